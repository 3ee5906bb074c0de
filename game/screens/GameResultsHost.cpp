// The game's answers to the results screen: the level that ended, the
// application's money and kills, the score scalars, game audio, the text
// table, the challenge list, the current profile's lab points and level
// records, and the menu that builds the page.
#include <algorithm>
#include <climits>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/GameAudio.h"
#include "game/core/data/TextTable.h"
#include "game/core/play/ChallengeList.h"
#include "game/core/play/Profile.h"
#include "game/screens/Menu.h"
#include "game/screens/ResultsScreen.h"
#include "scene/core/RootItem.h"

namespace {

// Holds no data of its own: the answers are looked up through the game's singletons at the time of
// the call. Where the game, profile or menu is absent, a query returns a fixed fallback and a
// command does nothing, so the results code needs no null checks.
class Host : public ResultsHost {
 public:
  void BuildPage() override {
    if (Menu* menu = TheMenu()) menu->BuildResultsPage();
  }
  Item* Tree() override { return g_pRootItem ? g_pRootItem->FindDescendant(L"Menu Tree") : nullptr; }

  bool HasProfile() override { return CurrentProfile() != nullptr; }
  // Gives -1 without a game, because 0 is a valid level index and could not stand for "none".
  int32_t HighestLevel() override {
    Thornwall* game = GetThornwall();
    return game ? game->Collaborators().HighestLevelReached() : -1;
  }
  int32_t ProfileDifficulty() override {
    Thornwall* game = GetThornwall();
    return game ? game->CurrentDifficulty() : 2;
  }
  // Copies the profile's record into the view entry by entry, so later changes to the view reach
  // the profile only through PutRecord. On false, with no profile or a level out of range, the
  // view is left as the caller passed it.
  bool GetRecord(int32_t level, LevelRecordView& view) override {
    const LevelRecord* record = Record(level);
    if (record == nullptr) return false;
    for (int32_t d = 0; d < LevelSelect::kDifficulties; ++d) view.best[d] = ResultView(record->best[d]);
    view.last = ResultView(record->last);
    view.lastDifficulty = record->lastDifficulty;
    view.enemies = record->enemies;
    return true;
  }
  // Overwrites the whole record, so a caller that changes one field must fill the view with
  // GetRecord first. Without a valid record the data is dropped and the caller is not told.
  void PutRecord(int32_t level, const LevelRecordView& view) override {
    LevelRecord* record = Record(level);
    if (record == nullptr) return;
    for (int32_t d = 0; d < LevelSelect::kDifficulties; ++d) record->best[d] = ResultEntry(view.best[d]);
    record->last = ResultEntry(view.last);
    record->lastDifficulty = view.lastDifficulty;
    record->enemies = view.enemies;
  }
  int32_t LabPoints() override {
    const Profile* current = CurrentProfile();
    return current ? current->labPoints : 0;
  }
  void AddLabPoints(int32_t points) override {
    Profile* current = CurrentProfile();
    if (current == nullptr) return;
    // The sum is taken in 64 bits and then clamped, since a 32-bit sum could overflow before the
    // clamp saw it. With 2147483000 points, adding 1000 stores 2147483647; with 50 points, adding
    // -80 stores 0.
    const int64_t sum = static_cast<int64_t>(current->labPoints) + points;
    current->labPoints = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
  }

  int32_t CurrentLevel() override { return Game() ? Game()->GetCurrentLevel() : 0; }
  int32_t FlowerHealth() override { return Game() ? Game()->GetLevel().flowerHealth : 0; }
  int32_t FlowerHealthMax() override { return Game() ? Game()->GetLevel().flowerHealthMax : 0; }
  int32_t WaveEndHealthSum() override { return Game() ? Game()->GetLevel().flowerHealthWaveEndSum : 0; }
  int32_t Waves() override { return Game() ? Game()->GetLevel().waveCount : 0; }
  bool Perfect() override { return Game() && Game()->GetLevel().perfect; }
  int32_t EnemiesCounted() override { return Game() ? Game()->GetLevelEnemies() : 0; }
  int32_t Kills() override { return Game() ? Game()->GetLevelKills() : 0; }
  int32_t Money() override { return Game() ? Game()->GetMoney() : 0; }
  int32_t LevelLabPoints() override { return Game() ? Game()->GetLevelLabPoints() : 0; }
  int64_t SalvageSum() override {
    if (!Game()) return 0;
    StableList<Defense>& defenses = Game()->GetDefenses();
    int64_t sum = 0;
    for (int32_t i = 0; i < defenses.Count(); ++i) {
      // The index runs over slots, and a slot may hold no live defense; such slots must be skipped
      // before their element is read.
      if (defenses.IsLive(i)) sum += defenses[i].SalvageValue();
    }
    return sum;
  }
  // Without a game the value comes back unscaled, not as 0.
  float ScoreScaled(float value, int32_t difficulty) override {
    return Game() ? Game()->ScaleByScoreScalar(value, difficulty) : value;
  }
  bool InChallenge() override { return g_pChallengeList && g_pChallengeList->IsRunning(); }
  int32_t ChallengePoints() override {
    const ChallengeRecord* running = g_pChallengeList ? g_pChallengeList->Running() : nullptr;
    return running ? running->points : 0;
  }
  void SetLastLevelWon(bool won) override {
    if (Game()) Game()->SetLastLevelWon(won);
  }

  void StopEffects() override {
    if (g_pGameAudio) g_pGameAudio->StopAudio(0);
  }
  void PlayAudio(const std::wstring& id) override {
    if (g_pGameAudio) g_pGameAudio->PlayAudio(id);
  }
  std::wstring Text(const std::wstring& key) override { return g_pTextTable ? g_pTextTable->GetText(key) : L""; }
  bool IsLabAvailable() override { return g_pThornwall && g_pThornwall->IsLabAvailable(); }
  // The raise-level flag is meant for this one check: it is set before CheckUnlocks and cleared
  // right after, so a later check made elsewhere does not inherit it. It is cleared to false
  // whatever it was before the call.
  void CheckUnlocks(bool raiseLevel) override {
    if (g_pChallengeList == nullptr) return;
    g_pChallengeList->SetResultsRaiseLevel(raiseLevel);
    g_pChallengeList->CheckUnlocks();
    g_pChallengeList->SetResultsRaiseLevel(false);
  }
  void Finish() override {
    if (Game()) Game()->ResetNames();
    if (Menu* menu = TheMenu()) menu->AttachHoverHandlers();
  }

 private:
  // The answers call this once for the null test and again for the value, which relies on the game
  // not going away between the two calls.
  static Thornwall* Game() { return GetThornwall(); }
  static Profile* CurrentProfile() { return Game() ? Game()->CurrentProfile() : nullptr; }
  // The one place where a level index is checked, for both reading and writing: 0 to kLevels - 1
  // is accepted. The pointer leads into the current profile, so use it at once and do not keep it
  // across a change of profile.
  static LevelRecord* Record(int32_t level) {
    Profile* current = CurrentProfile();
    if (current == nullptr || level < 0 || level >= Profile::kLevels) return nullptr;
    return &current->levels[level];
  }
  // The menu belongs to the state script, so it can be reached only while both the game and its
  // script exist.
  static Menu* TheMenu() {
    TWScript* script = Game() ? Game()->GetScript() : nullptr;
    return script ? &script->GetMenu() : nullptr;
  }
};

}  // namespace

// The host is built at the first call and the same object is returned from then on; callers must
// not delete it.
ResultsHost& GameResultsHost() {
  static Host host;
  return host;
}
