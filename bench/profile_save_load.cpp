// Profiles at a wave end: the file of a player with a level in progress of 64
// defenses built in memory (what the save writes before its sync), and six
// profiles read and checked from disk, as the main menu reads every slot to
// find the one used last.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/core/play/Profile.h"
#include "platform/system/Files.h"

namespace {

profilefile::Image WaveEnd() {
  profilefile::Image image;
  ProfileData& d = image.data;
  d.name = L"Benchmark player";
  d.flags = Profile::kSavedGameBit | 0x3FF;
  d.savedGame.level = 4;
  d.savedGame.wave = 9;
  for (int i = 0; i < 64; ++i) {
    SavedObject o;
    o.kind = static_cast<uint8_t>(1 + i % 13);
    o.level = static_cast<uint8_t>(i % 4);
    o.growthQuarters = static_cast<uint8_t>(i % 4);
    o.bud = i % 2 == 0;
    o.x = static_cast<uint16_t>(130 + (i % 8) * 80);
    o.y = static_cast<uint16_t>(30 + (i / 8) * 60);
    o.name = L"Defense name " + std::to_wstring(i);
    d.savedObjects.push_back(o);
  }
  for (int32_t id = 0; id < 22; ++id) image.guide.push_back(id);
  image.challenges.assign(24, 1);
  return image;
}

void BM_WaveEndFileOf64Defenses(benchmark::State& state) {
  const profilefile::Image image = WaveEnd();
  for (auto _ : state) {
    std::string bytes = profilefile::Encode(image, 1);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_WaveEndFileOf64Defenses)->Unit(benchmark::kMicrosecond);

void BM_SixProfilesReadAndChecked(benchmark::State& state) {
  const std::string folder = "/tmp/thornwall-profile-bench-" + std::to_string(::getpid());
  plat::MakeDirectories(folder);
  const std::string bytes = profilefile::Encode(WaveEnd(), 1);
  for (int slot = 0; slot < 6; ++slot) {
    const std::string path = folder + "/profile" + std::to_string(slot) + ".dat";
    plat::WriteFileAtomic(path, bytes.data(), bytes.size());
  }
  const profilefile::Expect expect{1, 12};
  for (auto _ : state) {
    for (int slot = 0; slot < 6; ++slot) {
      std::vector<uint8_t> file;
      plat::ReadWholeFile(folder + "/profile" + std::to_string(slot) + ".dat", file);
      profilefile::Image image;
      profilefile::Refusal why;
      benchmark::DoNotOptimize(profilefile::Decode(file.data(), file.size(), expect, image, why));
    }
  }
  for (int slot = 0; slot < 6; ++slot) std::remove((folder + "/profile" + std::to_string(slot) + ".dat").c_str());
  ::rmdir(folder.c_str());
}
BENCHMARK(BM_SixProfilesReadAndChecked)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
