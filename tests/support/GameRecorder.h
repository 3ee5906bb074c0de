#pragma once
// A stand-in for the parts of the game that Thornwall and TWScript call
// (GameCollaborators): it records every call as one line of text, in order
// ("LoadLevel levels\level01.lvl", "CheckWaveTrigger 1 0"), and answers what
// the test chose. Put it in place with Thornwall::SetCollaborators, or through
// GameHarness::Settings::collaborators. Safe to call from the loading thread.
// Header-only, so that the support library stays below the game.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "game/core/app/GameCollaborators.h"

namespace testsupport {

class GameRecorder : public GameCollaborators {
 public:
  // Answers.
  bool loadLevelResult = true;
  int32_t currentWave = 1;
  int32_t waveCount = 3;
  int32_t highestLevel = 0;
  // Runs inside LoadGameDataStep (on the loading thread when it runs there).
  std::function<void(int32_t)> onLoaderStep;
  // Runs inside GameStep, after the frame time is kept.
  std::function<void(float)> onGameStep;
  // The challenge rules IsRuleAllowed refuses (every other is allowed).
  std::vector<int32_t> forbiddenRules;

  void InitAudioPlayers() override { Record(L"InitAudioPlayers"); }
  void LoadTuning() override { Record(L"LoadTuning"); }
  void ShowMainMenu() override { Record(L"ShowMainMenu"); }
  // Every playing frame: kept in steps, not in the calls; then onGameStep
  // (a test can run the application's own step there).
  void GameStep(float seconds) override {
    {
      std::lock_guard<std::mutex> guard(_lock);
      steps.push_back(seconds);
    }
    if (onGameStep) onGameStep(seconds);
  }
  void UpdateMovie() override { Record(L"UpdateMovie"); }
  void UpdateMusicFade(float) override {}  // every frame: not recorded
  void CmdMenu() override { Record(L"CmdMenu"); }
  void OnEnterNameEdit(int32_t key) override { Record(L"OnEnterNameEdit " + std::to_wstring(key)); }
  void CancelPlacement() override { Record(L"CancelPlacement"); }
  void CancelMove() override { Record(L"CancelMove"); }
  void CancelWmdPlacement() override { Record(L"CancelWmdPlacement"); }
  bool LoadLevel(const std::wstring& path) override {
    Record(L"LoadLevel " + path);
    return loadLevelResult;
  }
  void ClearLevel() override { Record(L"ClearLevel"); }
  void SetupPlayField() override { Record(L"SetupPlayField"); }
  void BuildHud() override { Record(L"BuildHud"); }
  void RestoreGame() override { Record(L"RestoreGame"); }
  void UpdateShopButtons() override { Record(L"UpdateShopButtons"); }
  void ShowBedPanel() override { Record(L"ShowBedPanel"); }
  void ShowGadgetPanel() override { Record(L"ShowGadgetPanel"); }
  void ShowPlantPanel() override { Record(L"ShowPlantPanel"); }
  void ShowBugPanel() override { Record(L"ShowBugPanel"); }
  void DeployWmd(int32_t x, int32_t y) override {
    Record(L"DeployWmd " + std::to_wstring(x) + L" " + std::to_wstring(y));
  }
  void CheckFirstBudTrigger(int32_t level) override { Record(L"CheckFirstBudTrigger " + std::to_wstring(level)); }
  void ShowWavesLeft(int32_t wave, int32_t waves) override {
    Record(L"ShowWavesLeft " + std::to_wstring(wave) + L" " + std::to_wstring(waves));
  }
  void PrepareWaveWarning() override { Record(L"PrepareWaveWarning"); }
  void ResetNames() override { Record(L"ResetNames"); }
  void CheckWaveTrigger(int32_t level, int32_t wave) override {
    Record(L"CheckWaveTrigger " + std::to_wstring(level) + L" " + std::to_wstring(wave));
  }
  int32_t CurrentWave() override { return currentWave; }
  int32_t WaveCount() override { return waveCount; }
  int32_t HighestLevelReached() override { return highestLevel; }
  // The game step's calls.
  void UpdateWaveLabel() override { Record(L"UpdateWaveLabel"); }
  void StartReadyButtonSlide() override { Record(L"StartReadyButtonSlide"); }
  void HidePanelButtons() override { Record(L"HidePanelButtons"); }
  void ShowResults(bool victory, bool record) override {
    Record(L"ShowResults " + std::to_wstring(victory) + L" " + std::to_wstring(record));
  }
  void HideToolTip() override { Record(L"HideToolTip"); }
  // Every frame: kept in fades, not in the calls.
  void FadeWavesLeft(float seconds) override {
    std::lock_guard<std::mutex> guard(_lock);
    fades.push_back(seconds);
  }
  bool IsRuleAllowed(int32_t rule) override {
    for (int32_t r : forbiddenRules) {
      if (r == rule) return false;
    }
    return true;
  }
  void AddManna(int32_t points) override { Record(L"AddManna " + std::to_wstring(points)); }
  void AddCatalogBits(uint32_t bits) override { Record(L"AddCatalogBits " + std::to_wstring(bits)); }
  void SetHighestLevelReached(int32_t level) override {
    highestLevel = level;
    Record(L"SetHighestLevelReached " + std::to_wstring(level));
  }
  void SaveProfile(bool keepGame) override { Record(L"SaveProfile " + std::to_wstring(keepGame)); }
  void LoadGameDataStep(int32_t step) override {
    Record(L"LoadGameDataStep " + std::to_wstring(step));
    if (onLoaderStep) onLoaderStep(step);
  }

  // The calls so far, in order.
  std::vector<std::wstring> Calls() {
    std::lock_guard<std::mutex> guard(_lock);
    return _calls;
  }
  // The calls so far, then the list is emptied.
  std::vector<std::wstring> TakeCalls() {
    std::lock_guard<std::mutex> guard(_lock);
    std::vector<std::wstring> calls;
    calls.swap(_calls);
    return calls;
  }
  int Count(const std::wstring& call) {
    std::lock_guard<std::mutex> guard(_lock);
    int n = 0;
    for (const std::wstring& c : _calls) n += c == call ? 1 : 0;
    return n;
  }
  // The frame times GameStep was given.
  std::vector<float> steps;
  // The frame times FadeWavesLeft was given.
  std::vector<float> fades;

 private:
  void Record(const std::wstring& call) {
    std::lock_guard<std::mutex> guard(_lock);
    _calls.push_back(call);
  }

  std::mutex _lock;
  std::vector<std::wstring> _calls;
};

}  // namespace testsupport
