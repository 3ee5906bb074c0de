// The game's answers to the level select: the application's current level,
// level file and level names, the current profile's highest level and
// difficulty, the text table and the menu tree. The profile keeps no level
// records yet: every level answers as a new profile's (nothing won).
#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/FormatText.h"
#include "game/core/data/TextTable.h"
#include "game/screens/LevelSelect.h"
#include "scene/core/RootItem.h"

namespace {

class Host : public LevelSelectHost {
 public:
  int32_t HighestLevel() override {
    Thornwall* game = GetThornwall();
    const int32_t highest = game ? game->Collaborators().HighestLevelReached() : 0;
    return highest < 0 ? 0 : highest;
  }
  int32_t Difficulty() override {
    Thornwall* game = GetThornwall();
    return game ? game->CurrentDifficulty() : 2;
  }
  LevelResultView Best(int32_t, int32_t) override { return {}; }
  LevelResultView Last(int32_t) override { return {}; }
  int32_t LastDifficulty(int32_t) override { return 2; }
  int32_t Enemies(int32_t) override { return 0; }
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
    if (game == nullptr || level < 0 || level >= Level::kLevelInfos) return L"";
    return game->GetLevel().levelInfo[level].name;
  }
  std::wstring Format(const std::wstring& key, const std::wstring& text) override {
    return FormatText128(Text(key), {text});
  }
  std::wstring Format(const std::wstring& key, int32_t number) override {
    return FormatText128(Text(key), {number});
  }
  std::wstring Text(const std::wstring& key) override { return g_pTextTable ? g_pTextTable->GetText(key) : L""; }
  Item* Tree() override { return g_pRootItem ? g_pRootItem->FindDescendant(L"Menu Tree") : nullptr; }
};

}  // namespace

LevelSelectHost& GameLevelSelectHost() {
  static Host host;
  return host;
}
