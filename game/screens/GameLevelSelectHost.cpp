// The game's answers to the level select: the application's current level,
// level file and level names, the text table and the menu tree. The current
// profile's results answer as a new profile's (nothing won) until the
// profiles answer them.
#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/TextTable.h"
#include "game/screens/LevelSelect.h"
#include "scene/core/RootItem.h"

namespace {

// The text with its one placeholder of the kind ("%s"/"%ls" for a text,
// "%i"/"%d" for a number) filled; "%%" gives "%", any other '%' stays; at
// most a label's 127 characters.
std::wstring Fill(const std::wstring& format, const std::wstring& text, bool isText) {
  std::wstring out;
  bool filled = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != L'%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    const std::wstring rest = format.substr(i + 1, 2);
    size_t length = 0;
    if (rest[0] == L'%') {
      out += L'%';
      ++i;
      continue;
    }
    if (isText && rest[0] == L's') length = 1;
    if (isText && rest == L"ls") length = 2;
    if (!isText && (rest[0] == L'i' || rest[0] == L'd')) length = 1;
    if (length == 0 || filled) {
      out += format[i];
      continue;
    }
    out += text;
    filled = true;
    i += length;
  }
  if (out.size() > 127) out.resize(127);
  return out;
}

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
    return Fill(Text(key), text, true);
  }
  std::wstring Format(const std::wstring& key, int32_t number) override {
    return Fill(Text(key), std::to_wstring(number), false);
  }
  std::wstring Text(const std::wstring& key) override { return g_pTextTable ? g_pTextTable->GetText(key) : L""; }
  Item* Tree() override { return g_pRootItem ? g_pRootItem->FindDescendant(L"Menu Tree") : nullptr; }
};

}  // namespace

LevelSelectHost& GameLevelSelectHost() {
  static Host host;
  return host;
}
