// What the tool tips read of the game: the HUD tree (a disabled control shows
// no tip), the profile names and the lab costs of the format texts.
#include "game/core/app/Thornwall.h"

Item* Thornwall::ToolTipServices::ToolTipHudTree() { return _game.GetHudTree(); }

std::wstring Thornwall::ToolTipServices::ToolTipProfileName(int32_t slot) {
  if (slot < 0 || slot >= kProfiles) return std::wstring();
  return _game.GetProfile(slot).name;
}

std::wstring Thornwall::ToolTipServices::ToolTipCurrentProfileName() {
  const Profile* current = _game.CurrentProfile();
  return current ? current->name : std::wstring();
}

// The lab's upgrade table is not kept yet: every price reads 0 until it is.
int32_t Thornwall::ToolTipServices::ToolTipLabCost(int32_t) { return 0; }
