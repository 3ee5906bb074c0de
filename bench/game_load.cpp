// The whole threaded load of the shipped content: from the application's
// start-up (the loading thread started) until the loader has ended, with the
// main thread waiting for it (no splash frames counted), headless. One
// iteration per case: the unit tables are read once per process.
//
// Two starts: the first one in a fresh folder, where every file read also
// leaves its scrambled copy behind, and a later one, which finds those
// copies and reads only them (every start after the first). The counters
// give the process's processor time during the load (both threads), so that
// a machine busy with other work shows in the wall time only.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game/core/app/TWScript.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The scrambled copies below the working folder: every file whose name less
// its last character "e" lies beside it. Relative paths.
std::vector<fs::path> ScrambledCopies() {
  std::vector<fs::path> copies;
  const fs::path top = fs::current_path();
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(top, error); !error && it != fs::end(it); it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string name = it->path().filename().string();
    if (name.size() < 2 || name.back() != 'e') continue;
    if (fs::exists(it->path().parent_path() / name.substr(0, name.size() - 1), error))
      copies.push_back(fs::relative(it->path(), top, error));
  }
  return copies;
}

void CopyTree(const fs::path& from, const fs::path& to, const std::vector<fs::path>& files) {
  std::error_code error;
  for (const fs::path& file : files) {
    fs::create_directories((to / file).parent_path(), error);
    fs::copy_file(from / file, to / file, fs::copy_options::overwrite_existing, error);
  }
}

// One whole load; false (and the benchmark skipped) when the game did not start.
bool TimedLoad(benchmark::State& state, testsupport::GameHarness::Settings settings) {
  settings.splash = false;
  testsupport::GameHarness game(settings);
  const double cpuStart = ProcessCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  if (!game.Start()) {
    state.SkipWithError("the game did not start (is the content built?)");
    return false;
  }
  while (game.LoaderRunning()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpuStart) * 1000.0;
  return true;
}

void BM_FirstStartLoad(benchmark::State& state) {
  for (auto _ : state) {
    if (!TimedLoad(state, {})) return;
  }
}
BENCHMARK(BM_FirstStartLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LaterStartLoad(benchmark::State& state) {
  // A first start, untimed, leaves the copies; they are kept here.
  testsupport::TempDir kept;
  std::vector<fs::path> copies;
  {
    testsupport::GameHarness::Settings settings;
    settings.splash = false;
    testsupport::GameHarness first(settings);
    if (!first.Start()) {
      state.SkipWithError("the game did not start (is the content built?)");
      return;
    }
    while (first.LoaderRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    copies = ScrambledCopies();
    CopyTree(fs::current_path(), kept.Path(), copies);
  }
  for (auto _ : state) {
    testsupport::GameHarness::Settings settings;
    settings.prepare = [&] { CopyTree(kept.Path(), fs::current_path(), copies); };
    if (!TimedLoad(state, settings)) return;
  }
  state.counters["copies"] = static_cast<double>(copies.size());
}
BENCHMARK(BM_LaterStartLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
