// What the event listener reads and calls besides the commands: the
// selection, the HUD's items, the challenge rules, the play-field handlers,
// the HUD's previews and dialogs, the tool tips, the movie player and the
// options sliders. Until their parts of the game are built they do nothing:
// nothing is selected. The rules are the challenge list's.
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/play/ChallengeList.h"


Item* Thornwall::GetHudTree() { return _script ? _script->GetHud().FindChild(L"HUD Tree") : nullptr; }

bool Thornwall::IsRuleAllowed(int32_t rule) { return g_pChallengeList == nullptr || g_pChallengeList->IsAllowed(rule); }

// The play field's handlers are in ThornwallPlacement.cpp.
void Thornwall::FertilizeSelectedDefense() {
  if (Defense* defense = _defenses.Get(_selectedDefense)) defense->Fertilize();
}
void Thornwall::UpgradeSelectedDefense() {
  Defense* defense = _defenses.Get(_selectedDefense);
  if (defense && defense->CanUpgrade()) defense->Upgrade();
}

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
