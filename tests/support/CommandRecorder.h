#pragma once
// A stand-in for what the game's event listener calls (GameCommands): every
// call becomes one line of text, in order ("CmdPlay", "CmdProfileSlot 3",
// "StepMusicVolume -10", "OnFieldClick 10 20"); the reads answer the fields
// below, or, with `reads` set, what that object answers (the running game's
// state, modes and HUD). Put it in place with ThornwallNode::SetTarget or
// Thornwall::SetCommandTarget. Header-only, so that the support library stays
// below the game.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/app/GameCommands.h"

namespace testsupport {

class CommandRecorder : public GameCommands {
 public:
  // Answers (when reads is null).
  int32_t state = 105;
  int32_t placementMode = 0;
  int32_t moveMode = 0;
  bool wmdPlacement = false;
  bool betweenWaves = true;
  int32_t handholdStep = 0;
  int32_t selection = kSelectedNothing;
  Item* hudTree = nullptr;
  // The rule IsRuleAllowed refuses; -1: none.
  int32_t forbiddenRule = -1;
  // Answers the reads instead of the fields when set (not owned).
  GameCommands* reads = nullptr;

  std::vector<std::string> calls;

#define RECORDER_PLAIN(name) \
  void name() override { Record(#name); }
#define RECORDER_INDEXED(name) \
  void name(int32_t index) override { Record(#name, index); }
#define RECORDER_STEP(name) \
  void name(float step) override { Record(#name, step); }
  THORNWALL_PLAIN_COMMANDS(RECORDER_PLAIN)
  THORNWALL_INDEXED_COMMANDS(RECORDER_INDEXED)
  THORNWALL_STEP_COMMANDS(RECORDER_STEP)
#undef RECORDER_PLAIN
#undef RECORDER_INDEXED
#undef RECORDER_STEP

  int32_t GetState() const override { return reads ? reads->GetState() : state; }
  int32_t GetPlacementMode() const override { return reads ? reads->GetPlacementMode() : placementMode; }
  int32_t GetMoveMode() const override { return reads ? reads->GetMoveMode() : moveMode; }
  bool GetWmdPlacement() const override { return reads ? reads->GetWmdPlacement() : wmdPlacement; }
  bool GetBetweenWaves() const override { return reads ? reads->GetBetweenWaves() : betweenWaves; }
  int32_t GetHandholdStep() const override { return reads ? reads->GetHandholdStep() : handholdStep; }
  int32_t GetSelection() const override { return reads ? reads->GetSelection() : selection; }
  Item* GetHudTree() override { return reads ? reads->GetHudTree() : hudTree; }
  bool IsRuleAllowed(int32_t rule) override {
    Record("IsRuleAllowed", rule);
    return reads ? reads->IsRuleAllowed(rule) : rule != forbiddenRule;
  }

  void OnMouseMove(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h) override {
    std::ostringstream line;
    line << "OnMouseMove " << a << " " << b << " " << c << " " << d << " " << e << " " << f << " " << g << " " << h;
    calls.push_back(line.str());
  }
  void OnFieldClick(int32_t x, int32_t y) override { Record("OnFieldClick", x, y); }
  void OnFieldRightClick(int32_t x, int32_t y) override { Record("OnFieldRightClick", x, y); }
  void OnFieldRelease(int32_t x, int32_t y) override { Record("OnFieldRelease", x, y); }
  void CancelPlacement() override { Record("CancelPlacement"); }
  void CancelMove() override { Record("CancelMove"); }
  void CancelWmdPlacement() override { Record("CancelWmdPlacement"); }
  void ClearSelection() override { Record("ClearSelection"); }
  void FertilizeSelectedDefense() override { Record("FertilizeSelectedDefense"); }
  void UpgradeSelectedDefense() override { Record("UpgradeSelectedDefense"); }
  void UpgradeSelectedBugHouse() override { Record("UpgradeSelectedBugHouse"); }
  void PreviewUpgradeStats() override { Record("PreviewUpgradeStats"); }
  void PreviewFertilizeStats() override { Record("PreviewFertilizeStats"); }
  void ShowDefenseStats() override { Record("ShowDefenseStats"); }
  void ShowBugHousePanel() override { Record("ShowBugHousePanel"); }
  void ShowDestroyDialog() override { Record("ShowDestroyDialog"); }
  void ShowToolTip(int32_t id) override { Record("ShowToolTip", id); }
  void HideToolTip() override { Record("HideToolTip"); }
  void ToggleMovieSize() override { Record("ToggleMovieSize"); }
  void EndMovie() override { Record("EndMovie"); }
  void SetMusicVolumeFromSlider(float value) override { Record("SetMusicVolumeFromSlider", value); }
  void SetSoundVolumeFromSlider(float value) override { Record("SetSoundVolumeFromSlider", value); }
  void SetVoiceVolumeFromSlider(float value) override { Record("SetVoiceVolumeFromSlider", value); }

  // The calls so far, then forgotten.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(calls);
    return taken;
  }

 private:
  template <typename... Args>
  void Record(const char* name, Args... args) {
    std::ostringstream line;
    line << name;
    ((line << " " << args), ...);
    calls.push_back(line.str());
  }
};

}  // namespace testsupport
