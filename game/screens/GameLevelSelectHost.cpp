// The game's answers to the level select: the application's current level,
// level file and level names, the current profile's highest level,
// difficulty and level records (none: a new profile's), the text table and
// the menu tree.
#include <algorithm>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/FormatText.h"
#include "game/core/data/TextTable.h"
#include "game/core/play/Profile.h"
#include "game/screens/LevelSelect.h"
#include "scene/core/RootItem.h"

namespace {

// Holds no state: each answer is fetched anew through the global accessors, so a change of profile
// or level shows at the next call. Without a game the getters give defaults and the two setters do
// nothing.
class Host : public LevelSelectHost {
 public:
  int32_t HighestLevel() override {
    Thornwall* game = GetThornwall();
    const int32_t highest = game ? game->Collaborators().HighestLevelReached() : 0;
    // A negative level is reported as 0, so callers get a number they can compare without a check.
    return highest < 0 ? 0 : highest;
  }
  int32_t Difficulty() override {
    Thornwall* game = GetThornwall();
    return game ? game->CurrentDifficulty() : 2;
  }
  LevelResultView Best(int32_t level, int32_t difficulty) override {
    const LevelRecord* record = Record(level);
    // The difficulty indexes best directly, so it is checked here; Record has already checked the
    // level. Either failing gives an empty result.
    if (record == nullptr || difficulty < 0 || difficulty >= LevelRecord::kDifficulties) return {};
    return ResultView(record->best[difficulty]);
  }
  LevelResultView Last(int32_t level) override {
    const LevelRecord* record = Record(level);
    return record ? ResultView(record->last) : LevelResultView{};
  }
  int32_t LastDifficulty(int32_t level) override {
    const LevelRecord* record = Record(level);
    return record ? record->lastDifficulty : 2;
  }
  int32_t Enemies(int32_t level) override {
    const LevelRecord* record = Record(level);
    return record ? record->enemies : 0;
  }
  int32_t CurrentLevel() override {
    Thornwall* game = GetThornwall();
    return game ? game->GetCurrentLevel() : 0;
  }
  void SetCurrentLevel(int32_t level) override {
    if (Thornwall* game = GetThornwall()) game->SetCurrentLevel(level);
  }
  void SetLevelPath(const std::wstring& path) override {
    if (Thornwall* game = GetThornwall()) game->SetLevelPath(path);
  }
  std::wstring LevelName(int32_t level) override {
    Thornwall* game = GetThornwall();
    // The level is checked against the size of levelInfo, a different bound from the one Record
    // uses for the profile's levels.
    if (game == nullptr || level < 0 || level >= Level::kLevelInfos) return L"";
    return game->GetLevel().levelInfo[level].name;
  }
  std::wstring Format(const std::wstring& key, const std::wstring& text) override {
    // The key is first turned into its text, which then serves as the pattern for the one
    // argument.
    return FormatText128(Text(key), {text});
  }
  std::wstring Format(const std::wstring& key, int32_t number) override {
    return FormatText128(Text(key), {number});
  }
  std::wstring Text(const std::wstring& key) override { return g_pTextTable ? g_pTextTable->GetText(key) : L""; }
  Item* Tree() override { return g_pRootItem ? g_pRootItem->FindDescendant(L"Menu Tree") : nullptr; }

 private:
  // The current profile's record of a campaign level; null without one.
  static const LevelRecord* Record(int32_t level) {
    // The result points into the profile's own array, so use it at once and don't keep it across a
    // change of profile.
    Thornwall* game = GetThornwall();
    const Profile* current = game ? game->CurrentProfile() : nullptr;
    if (current == nullptr || level < 0 || level >= Profile::kLevels) return nullptr;
    return &current->levels[level];
  }
};

}  // namespace

// Copies field by field, so a new field of the entry must be added here and in ResultEntry, or it
// is lost on the way.
LevelResultView ResultView(const LevelResultEntry& entry) {
  LevelResultView view;
  view.healthPercent = entry.healthPercent;
  view.perfect = entry.perfect;
  view.averageHealthPercent = entry.averageHealthPercent;
  view.value = entry.value;
  view.kills = entry.kills;
  view.bonusFlags = entry.bonusFlags;
  return view;
}

LevelResultEntry ResultEntry(const LevelResultView& view) {
  LevelResultEntry entry;
  // The entry holds this percentage in one byte. Clamping turns 300 into 255 and -5 into 0, where
  // a bare cast would wrap 300 to 44.
  entry.healthPercent = static_cast<uint8_t>(std::clamp(view.healthPercent, 0, 255));
  // Any nonzero value becomes 1, so a view with perfect 7 comes back from ResultView with 1.
  entry.perfect = view.perfect != 0 ? 1 : 0;
  entry.averageHealthPercent = view.averageHealthPercent;
  entry.value = view.value;
  entry.kills = view.kills;
  entry.bonusFlags = view.bonusFlags;
  return entry;
}

// The one host is built at the first call and lives until the program ends; callers must not
// delete it.
LevelSelectHost& GameLevelSelectHost() {
  static Host host;
  return host;
}
