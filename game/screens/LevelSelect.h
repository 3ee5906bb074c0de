#pragma once
// The level-select screen's logic: the level buttons with their badges, the
// trophy per difficulty and the super trophy, and the info panel of the
// picked level (name, icon, last and best result, the difficulties won and
// how). The screen's items are the direct children of the menu tree
// ("xml\Menus.XML:LevelMenu"); a missing one is skipped with a debug line.
// One LevelSelect (g_pLevelSelect) holds no data of its own: the current
// level, the level file and the profile's difficulty carry the choice to the
// level start. What it reads of the game and the profile it asks its host
// (LevelSelectHost; GameLevelSelectHost() unless a test sets another).
#include <cstdint>
#include <string>

class Item;

// One result of a level at one difficulty, as the profile keeps it (the
// profile's own record is its host's business).
struct LevelResultView {
  int32_t healthPercent = 0;
  int32_t perfect = 0;
  int32_t averageHealthPercent = 0;
  int32_t value = 0;
  int32_t kills = 0;
  int32_t bonusFlags = 0;  // LevelSelect::kHealthBonus, kPerfectBonus
};

struct LevelResultEntry;
// A profile's stored result as the screens read it, and back (the stored
// health percentage and perfect flag are bytes: held at 0..255 and 0/1).
LevelResultView ResultView(const LevelResultEntry& entry);
LevelResultEntry ResultEntry(const LevelResultView& view);

class LevelSelectHost {
 public:
  virtual ~LevelSelectHost() = default;
  // The current profile: its highest level reached (0 to 15), difficulty
  // (0 to 4), and per level (0 to 14) the best entry at a difficulty, the
  // last entry, the last difficulty and the enemy count.
  virtual int32_t HighestLevel() = 0;
  virtual int32_t Difficulty() = 0;
  virtual LevelResultView Best(int32_t level, int32_t difficulty) = 0;
  virtual LevelResultView Last(int32_t level) = 0;
  virtual int32_t LastDifficulty(int32_t level) = 0;
  virtual int32_t Enemies(int32_t level) = 0;
  // The application's current level and the level file the start loads.
  virtual int32_t CurrentLevel() = 0;
  virtual void SetCurrentLevel(int32_t level) = 0;
  virtual void SetLevelPath(const std::wstring& path) = 0;
  // The level's name from the level info table.
  virtual std::wstring LevelName(int32_t level) = 0;
  // The text table's text of the key, its one placeholder filled.
  virtual std::wstring Format(const std::wstring& key, const std::wstring& text) = 0;
  virtual std::wstring Format(const std::wstring& key, int32_t number) = 0;
  virtual std::wstring Text(const std::wstring& key) = 0;
  // The menu tree; null when no menu is up.
  virtual Item* Tree() = 0;
};

class LevelSelect {
 public:
  static constexpr int32_t kLevels = 15;
  static constexpr int32_t kDifficulties = 5;
  static constexpr int32_t kPerfectBonus = 4;
  static constexpr int32_t kHealthBonus = 2;
  static constexpr const wchar_t* kDifficultyWidgets[kDifficulties] = {L"lvlVeryEasy", L"lvlEasy", L"lvlNormal",
                                                                       L"lvlHard", L"lvlVeryHard"};
  static constexpr const wchar_t* kTrophies[kDifficulties] = {L"trophyVeryEasy", L"trophyEasy", L"trophyNormal",
                                                              L"trophyHard", L"trophyVeryHard"};
  static constexpr const wchar_t* kDifficultyTags[kDifficulties] = {L"ls_veryEasyTag", L"ls_easyTag", L"ls_normalTag",
                                                                    L"ls_hardTag", L"ls_veryHardTag"};

  // A result's badge rank: 2 with the perfect bonus, 1 with the health
  // bonus, 0 when won, -1 when not.
  static int32_t BadgeRank(const LevelResultView& entry);
  // The level a freshly built screen selects (see BuildButtons).
  static int32_t Preselect(int32_t current, int32_t highest);

  // Fills the level buttons, the trophies and the info panel.
  void BuildButtons();
  // Makes the level (0 to 14) current and fills the info panel; a level
  // outside 0 to 14 is ignored with a debug line.
  void ShowLevelInfo(int32_t level);
  // Moves "difficultySelect" to the difficulty's widget.
  void ShowDifficulty(int32_t difficulty);

  void SetHost(LevelSelectHost* host);
  LevelSelectHost& Host();

 private:
  LevelSelectHost* _host = nullptr;
};

// The game's host (GameLevelSelectHost.cpp).
LevelSelectHost& GameLevelSelectHost();

// The factory's level select; null before CreateApplication.
extern LevelSelect* g_pLevelSelect;
