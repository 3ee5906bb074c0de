/*
 * Copies whole profile records between the live object and a store in memory that holds one
 * optional record per slot. Save first brings the flags and the saved-game header into line with
 * the running game, then stores the copy; Load copies it back.
 */
#include "game/core/data/Profile.h"

#include <optional>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"

namespace {

// Does no range check: callers test ValidSlot first or loop below kSlots.
std::optional<Profile>& StoreOf(int32_t slot) {
  static std::optional<Profile> store[Profile::kSlots];
  return store[slot];
}

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < Profile::kSlots; }

}  // namespace

Profile::Profile() { ClearSavedGame(); }

void Profile::Reset() {
  const int32_t keep = slot;
  *this = Profile();
  slot = keep;
}

void Profile::ClearSavedGame() {
  savedLevel = kNoSavedLevel;
  savedWave = 0;
}

void Profile::ApplyToGame() const {
  if (!g_pThornwall) return;
  g_pThornwall->SetOwnedUpgrades(flags);
  g_pThornwall->SetSubtitles(subtitles != 0);
}

bool Profile::Load(int32_t from) {
  slot = from;
  if (!ValidSlot(from) || !StoreOf(from)) return false;
  // The copy below would bring in the stored count, so this object's own is carried across it.
  const int32_t count = saveCount;
  *this = *StoreOf(from);
  slot = from;
  saveCount = count;
  return true;
}

bool Profile::Save(bool keepGame) {
  if (!HasName() || !ValidSlot(slot)) return false;
  const Thornwall* game = g_pThornwall;
  SetLastUsed(game && game->GetCurrentProfile() == slot);
  const int32_t state = game ? game->GetState() : -1;
  const bool playing = state == TWScript::kPlaying || state == TWScript::kPaused;
  if (keepGame && game && game->GetCurrentLevel() < kLevels) {
    // Outside play an earlier saved game keeps its bit and header; only a level being played
    // refreshes the header.
    if (!HasSavedGame()) SetSavedGame(playing);
    if (playing) SaveGame();
  } else {
    SetSavedGame(false);
  }
  if (!HasSavedGame()) ClearSavedGame();
  // Raised before the copy, so the stored record includes this write.
  ++saveCount;
  StoreOf(slot) = *this;
  return true;
}

void Profile::SaveGame() {
  if (!g_pThornwall) return;
  const int32_t level = g_pThornwall->GetCurrentLevel();
  savedLevel = static_cast<uint8_t>(level >= 0 && level < kLevels ? level : kNoSavedLevel);
  savedWave = static_cast<uint8_t>(g_pThornwall->GetLevel().currentWave & 0xFF);
}

const Profile* Profile::Stored(int32_t slot) { return ValidSlot(slot) && StoreOf(slot) ? &*StoreOf(slot) : nullptr; }

void Profile::ForgetStored() {
  for (int32_t i = 0; i < kSlots; ++i) StoreOf(i).reset();
}
