// The whole threaded load of the shipped content: from the application's
// start-up (the loading thread started) until the loader has ended, with the
// main thread waiting for it (no splash frames counted), headless. One
// iteration: the unit tables are read once per process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "game/core/app/TWScript.h"
#include "tests/support/GameHarness.h"

namespace {

void BM_ThreadedLoad(benchmark::State& state) {
  for (auto _ : state) {
    testsupport::GameHarness::Settings settings;
    settings.splash = false;
    testsupport::GameHarness game(settings);
    const auto start = std::chrono::steady_clock::now();
    if (!game.Start()) {
      state.SkipWithError("the game did not start (is the content built?)");
      return;
    }
    while (game.LoaderRunning()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_ThreadedLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
