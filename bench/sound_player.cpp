// Cost of the sound player's per-frame cycle with every channel busy and many
// requests waiting for their time-out, and of one sound-effect play (a random
// member of a kept group) on a busy player, which interrupts a channel.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/SoundFile.h"
#include "platform/system/Debug.h"
#include "scene/core/RootItem.h"
#include "scene/resources/ResourceManager.h"
#include "scene/sound/SoundPlayer.h"
#include "shell/audio/AudioDevice.h"
#include "shell/audio/Channel.h"
#include "shell/util/StringUtil.h"

namespace {

constexpr int kChannels = 29;  // the game's sound-effect player

// The null audio device, a scene root and a resource manager over a few
// long sounds in a temporary folder (removed at exit).
struct Scene {
  Scene() {
    setenv("THORNWALL_HEADLESS", "1", 1);
    plat::SetDebugSink([](const std::wstring&) {});  // the lines, not their output
    om::OpenAudioDevice();
    om::Channel::Allocate(32);
    folder = std::filesystem::temp_directory_path() / ("sound_player_bench_" +
                                                       std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::vector<float> samples(44100 * 10, 0.1f);  // 10 s: never ends while measured
    for (const char* name : {"beep.wav", "hit1.wav", "hit2.wav", "hit3.wav"}) {
      plat::audio::WriteSoundFile((folder / name).string(), samples.data(),
                                  static_cast<int>(samples.size()), 1, 44100,
                                  plat::audio::SoundFileType::WavFloat);
    }
    const std::string dir = folder.string();
    const std::string list = "<r><sound id='beep' file='" + dir + "/beep.wav' preload='yes'/>" +
                             "<sound id='hit' file='" + dir +
                             "/hit.wav' group='3' preload='yes'/></r>";
    FILE* file = std::fopen((folder / "sounds.xml").string().c_str(), "wb");
    std::fwrite(list.data(), 1, list.size(), file);
    std::fclose(file);
    g_pRootItem = &root;
    root.SetInactive(false);
    g_pResourceManager = &manager;
    manager.LoadResourceList(om::ToWide((folder / "sounds.xml").string()));
  }
  ~Scene() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
  RootItem root;
  ResourceManager manager;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void GiveChannels(SoundPlayer& player) {
  for (int i = 0; i < kChannels; ++i) player.AssignChannel(i);
}

void BM_CycleBusyPlayer(benchmark::State& state) {
  TheScene();
  SoundPlayer player;
  GiveChannels(player);
  player.SetDefaults(SoundPlayer::SPQM_IF_FREE, 100, 1000000);
  for (int i = 0; i < kChannels + state.range(0); ++i) {
    player.PlayId(L"beep", L"", 1);  // beyond the channels: only timed
    player.Cycle();
  }
  for (auto _ : state) player.Cycle();
  state.counters["timed"] = player.GetTimedCount();
  player.StopAll();
}
BENCHMARK(BM_CycleBusyPlayer)->Arg(0)->Arg(100);

void BM_PlayRandomOnBusyPlayer(benchmark::State& state) {
  TheScene();
  SoundPlayer player;
  GiveChannels(player);
  player.SetDefaults(SoundPlayer::SPQM_INTERRUPT, 100, 30000);
  for (auto _ : state) {
    player.PlayRandom(L"hit", L"", 1);
    player.Cycle();  // a new frame, so the same id plays again
  }
  player.StopAll();
}
BENCHMARK(BM_PlayRandomOnBusyPlayer);

}  // namespace

BENCHMARK_MAIN();
