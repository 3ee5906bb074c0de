// The game's per-frame and per-event sound work: UpdateMusicFade every frame
// (idle, and during a crossfade), PlayAudio of an effect among the game's 40
// cues, and a text-table lookup (the tool tips and labels), over players that
// record nothing and play nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/core/data/GameAudio.h"
#include "game/core/data/TextTable.h"
#include "scene/core/RootItem.h"
#include "scene/sound/SoundPlayer.h"
#include "shell/config/OptionList.h"

namespace {

// A player that keeps nothing: the cost measured is game audio's own.
class SilentPlayer : public SoundPlayer {
 public:
  void PlayId(std::wstring, const std::wstring&, int32_t) override { _busy = true; }
  void PlayRandom(std::wstring, const std::wstring&, int32_t) override {}
  void SetVolume(int32_t) override {}
  void StopAll() override { _busy = false; }
  bool AnyBusy() override { return _busy; }
  bool AssignChannel(int32_t) override { return true; }

 private:
  bool _busy = false;
};

// Game audio over silent players with the game's number of cues (40, the
// effect looked up last of them) read from a file in the temporary folder.
struct Audio {
  Audio() {
    g_pSoundPlayer = &sfx;
    options.SetFileName(L"bench_options.cfg");
    options.Load();
    options.SetValue(om::OptionList::kMusicVolume, L"100");
    audio = std::make_unique<GameAudio>(32, [] { return std::make_unique<SilentPlayer>(); });
    audio->SetOptions(&options);
    std::string xml = "<audio><sound id='a' type='music' loops='2'/>"
                      "<sound id='b' type='music' loops='2' blendTime='3600'/>";
    for (int i = 0; i < 37; ++i) xml += "<sound id='sf_effect" + std::to_string(i) + "' loops='1'/>";
    xml += "<sound id='sf_enemyDeath' loops='1'/></audio>";
    file = (std::filesystem::temp_directory_path() / "thornwall_bench_audio.xml").string();
    std::ofstream(file) << xml;
    audio->LoadAudioXml(std::wstring(file.begin(), file.end()));
  }
  ~Audio() {
    audio.reset();
    g_pSoundPlayer = nullptr;
    std::filesystem::remove(file);
  }
  SilentPlayer sfx;
  om::OptionList options;
  std::unique_ptr<GameAudio> audio;
  std::string file;
};

void BM_UpdateMusicFadeIdle(benchmark::State& state) {
  Audio a;
  for (auto _ : state) a.audio->UpdateMusicFade(0.016f);
}
BENCHMARK(BM_UpdateMusicFadeIdle);

void BM_UpdateMusicFadeCrossfading(benchmark::State& state) {
  Audio a;
  // A crossfade of an hour: every frame is one of its steps.
  a.audio->PlayAudio(L"a");
  a.audio->PlayAudio(L"b");
  for (auto _ : state) a.audio->UpdateMusicFade(0.0001f);
}
BENCHMARK(BM_UpdateMusicFadeCrossfading);

void BM_PlayAudioEffect(benchmark::State& state) {
  Audio a;
  for (auto _ : state) a.audio->PlayAudio(L"sf_enemyDeath");
}
BENCHMARK(BM_PlayAudioEffect);

void BM_TextLookup(benchmark::State& state) {
  TextTable table(L"bench_missing_text.xml");
  for (int i = 0; i < 125; ++i) table.SetText(L"tt_key" + std::to_wstring(i), L"A tool tip of a few words.");
  for (auto _ : state) benchmark::DoNotOptimize(table.GetText(L"tt_key77"));
}
BENCHMARK(BM_TextLookup);

}  // namespace

BENCHMARK_MAIN();
