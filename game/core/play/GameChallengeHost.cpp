// The game's answers to the challenge list: the application's level, state
// script, tuning values and audio, the current profile (its catalog and
// field-guide entries, saved game, difficulty and save), the text table and
// the menu being shown.
#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/GameAudio.h"
#include "game/core/play/Profile.h"
#include "game/core/data/TextTable.h"
#include "game/core/play/ChallengeHost.h"
#include "game/core/play/ChallengeList.h"
#include "game/screens/ResultsScreen.h"
#include "scene/core/RootItem.h"

namespace {

// Holds no state: the game and the current profile are looked up on each call, so a change of
// profile takes effect at once. Without them a question gets a fixed fallback, and an order to the
// game or profile does nothing.
class Host : public ChallengeHost {
 public:
  bool GardenEntryUnlocked(int32_t n) override {
    const Profile* current = CurrentProfile();
    return current && current->IsGardenEntryUnlocked(n);
  }
  bool BugEntryUnlocked(int32_t n) override {
    const Profile* current = CurrentProfile();
    return current && current->IsBugEntryUnlocked(n);
  }
  // All bits of the mask must be owned: with 0x1 owned, mask 0x3 leaves 0x1 and the answer is
  // false. A mask of 0 is true as soon as there is a game.
  bool OwnsUpgrades(uint32_t mask) override {
    Thornwall* game = GetThornwall();
    if (game == nullptr) return false;
    // Ownership itself, whatever the running challenge's rules.
    return (game->GetOwnedUpgrades() & mask) == mask;
  }
  int32_t HighestLevelReached() override {
    Thornwall* game = GetThornwall();
    return game ? game->Collaborators().HighestLevelReached() : -1;
  }
  // The lab's upgrades are named by the lab table.
  bool UpgradeMask(const std::wstring&, uint32_t&) override { return false; }

  void PrepareChallengeLevel(int32_t level, const std::wstring& map, const std::wstring& waves) override {
    Thornwall* game = GetThornwall();
    if (game == nullptr) return;
    game->SetCurrentLevel(level);
    game->SetLevelPath(map);
    game->GetLevel().challenge = true;
    game->GetLevel().xmlName = waves;
  }
  void DropSavedGame() override {
    if (Profile* current = CurrentProfile()) current->SetSavedGame(false);
  }
  void RequestState(int32_t state) override {
    if (Thornwall* game = GetThornwall()) game->SetNextState(state);
  }
  int32_t ProfileDifficulty() override {
    Thornwall* game = GetThornwall();
    return game ? game->CurrentDifficulty() : ChallengeList::kNormalDifficulty;
  }
  // Goes to the profile's own field, while ProfileDifficulty asks the game; without a current
  // profile the value is dropped.
  void SetProfileDifficulty(int32_t difficulty) override {
    if (Profile* current = CurrentProfile()) current->difficulty = difficulty;
  }
  // Reads the scalar of the normal difficulty, whatever difficulty is set. The setter below writes
  // the same entry, so a value read here can be put back later.
  float NormalHealthScalar() override {
    Thornwall* game = GetThornwall();
    return game ? game->GetHealthScalar(ChallengeList::kNormalDifficulty) : 1.0f;
  }
  void SetNormalHealthScalar(float scalar) override {
    if (Thornwall* game = GetThornwall()) game->SetHealthScalar(ChallengeList::kNormalDifficulty, scalar);
  }
  void SaveProfile() override {
    // Save(false) also drops the profile's saved game before it writes.
    if (Profile* current = CurrentProfile()) current->Save(false);
  }

  void AddToChalkboard(const std::wstring& name) override { Results().FillChalkboard(name); }
  // Searched again on each call, so no pointer is kept to a tree that a menu change may replace.
  Item* PageTree() override { return g_pRootItem ? g_pRootItem->FindDescendant(L"Menu Tree") : nullptr; }
  std::wstring Text(const std::wstring& key) override { return g_pTextTable ? g_pTextTable->GetText(key) : L""; }
  void PlayAudio(const std::wstring& id) override {
    if (g_pGameAudio) g_pGameAudio->PlayAudio(id);
  }

 private:
  static Profile* CurrentProfile() {
    Thornwall* game = GetThornwall();
    return game ? game->CurrentProfile() : nullptr;
  }
};

}  // namespace

ChallengeHost& GameChallengeHost() {
  // Built on the first call and kept until the program ends, so a list may hold its address.
  static Host host;
  return host;
}
