// What the event listener reads and calls besides the commands: the
// selection, the HUD's items, the challenge rules, the play-field handlers,
// the HUD's previews and dialogs, the tool tips, the movie player and the
// options sliders. Until their parts of the game are built they do nothing:
// nothing is selected. The rules are the challenge list's.
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/play/ChallengeList.h"

int32_t Thornwall::GetSelection() const { return kSelectedNothing; }

Item* Thornwall::GetHudTree() { return _script ? _script->GetHud().FindChild(L"HUD Tree") : nullptr; }

bool Thornwall::IsRuleAllowed(int32_t rule) { return g_pChallengeList == nullptr || g_pChallengeList->IsAllowed(rule); }

// The play field.
// Least form until the placement modes land (PlaceObject): a click on the
// play field with a placement open pays the shop's price and puts the
// defense there, selected, with its panel; the first hand-hold moves on to
// the ready button.
void Thornwall::OnFieldClick(int32_t x, int32_t y) {
  if (_placementMode == 0 || GetState() != TWScript::kPlaying) return;
  if (x < 112 || x >= 800 || y < 0 || y >= 536) return;
  const int32_t kind = _placementMode;
  if (!AddMoney(-_hudServices.BuyCost(kind))) return;
  _placementMode = 0;
  Defense* defense = AddDefense(kind, om::Point(x, y));
  if (!defense) return;
  _selectedDefense = defense->self;
  if (_handholdStep == 2) {
    RemoveHandhold();
    _handholdStep = 3;
  }
  if (HUD* hud = GetHud()) {
    if (defense->IsPlant()) {
      hud->ShowPlantPanel();
    } else {
      hud->ShowGadgetPanel();
    }
  }
}
void Thornwall::OnFieldRightClick(int32_t, int32_t) {}
void Thornwall::OnFieldRelease(int32_t, int32_t) {}
void Thornwall::ClearSelection() {
  _selectedDefense.Reset();
  ClearForcedTarget();
}
void Thornwall::FertilizeSelectedDefense() {}
void Thornwall::UpgradeSelectedDefense() {}
void Thornwall::UpgradeSelectedBugHouse() {}

// The HUD's calls are in ThornwallHud.cpp.

// The tool tips.
void Thornwall::ShowToolTip(int32_t id) { _toolTips.Show(id); }
void Thornwall::HideToolTip() { _toolTips.Hide(); }

// The movie player.
void Thornwall::ToggleMovieSize() {
  if (_script) _script->GetMoviePlayer().ToggleSize();
}

void Thornwall::EndMovie() {
  if (_script) _script->GetMoviePlayer().EndMovie();
}

// The options screen's sliders are in ThornwallOptions.cpp.
