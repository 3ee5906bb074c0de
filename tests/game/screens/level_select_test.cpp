// The level select: the level buttons and their badges, the preselected
// level, the trophy per difficulty and the super trophy, the info panel's
// last and best results, the difficulty marker, and levels it has no button
// for.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/LevelSelect.h"
#include "scene/core/Actor.h"
#include "scene/core/Item.h"
#include "scene/widgets/Label.h"
#include "tests/game/screens/ScreenFixtures.h"

namespace {

using screenfixtures::Widget;

class Host : public LevelSelectHost {
 public:
  int32_t HighestLevel() override { return highest; }
  int32_t Difficulty() override { return difficulty; }
  // No range check here or in the getters below: level must be 0 to 14 and d 0 to 4, the sizes of
  // the arrays.
  LevelResultView Best(int32_t level, int32_t d) override { return best[level][d]; }
  LevelResultView Last(int32_t level) override { return last[level]; }
  int32_t LastDifficulty(int32_t level) override { return lastDifficulty[level]; }
  int32_t Enemies(int32_t level) override { return enemies[level]; }
  int32_t CurrentLevel() override { return current; }
  void SetCurrentLevel(int32_t level) override { current = level; }
  void SetLevelPath(const std::wstring& p) override { path = p; }
  std::wstring LevelName(int32_t level) override { return L"Lawn " + std::to_wstring(level); }
  std::wstring Format(const std::wstring& key, const std::wstring& text) override { return key + L"(" + text + L")"; }
  std::wstring Format(const std::wstring& key, int32_t n) override { return key + L"(" + std::to_wstring(n) + L")"; }
  // The angle brackets mark a key that was looked up. ls_difficulty(<ls_hardTag>) therefore proves
  // that the tag went through Text before it was passed to Format.
  std::wstring Text(const std::wstring& key) override { return L"<" + key + L">"; }
  Item* Tree() override { return tree; }

  int32_t highest = 0;
  int32_t difficulty = 2;
  LevelResultView best[15][5];
  LevelResultView last[15];
  int32_t lastDifficulty[15] = {};
  int32_t enemies[15] = {};
  int32_t current = 0;
  std::wstring path;
  Item* tree = nullptr;
};

// The tests expect flag 4 to give badge step 2, flag 2 alone step 1 and no flag step 0.
LevelResultView Won(int32_t value, int32_t flags, int32_t health = 80, int32_t kills = 0) {
  LevelResultView e;
  e.value = value;
  e.bonusFlags = flags;
  e.healthPercent = health;
  e.kills = kills;
  return e;
}

class LevelSelectTest : public ::testing::Test {
 protected:
  LevelSelectTest() {
    host.tree = &tree;
    select.SetHost(&host);
    // Names count from 1 and levels from 0: level 0 is levelSelect01 at x 140, level 1 is
    // levelSelect02 at x 180.
    for (int i = 1; i <= 15; ++i) {
      wchar_t name[32];
      std::swprintf(name, 32, L"levelSelect%02d", i);
      Add(name)->SetPosition(om::Point(100 + 40 * i, 300));
    }
    for (const wchar_t* name : {L"levelSelect", L"levelIcon", L"difficultySelect", L"superTrophy"}) Add(name);
    for (int c = 0; c < 5; ++c) {
      Add(LevelSelect::kTrophies[c]);
      // Normal, index 2, lands at (560, 100). The marker is expected 3 left and 10 above that, at
      // (557, 90).
      Add(LevelSelect::kDifficultyWidgets[c])->SetPosition(om::Point(500 + 30 * c, 100));
    }
    for (const wchar_t* name : {L"lvlName", L"lvlValueLast", L"lvlValueBest", L"difficultyLast", L"difficultyBest",
                                L"killratioLast", L"killratioBest", L"killratioLbl"}) {
      auto label = std::make_unique<Label>();
      label->SetName(name);
      tree.AddChild(label.get());
      // Moving the unique_ptr leaves the Label where it is, so the pointer already given to the
      // tree stays good.
      labels[name] = std::move(label);
    }
  }

  // The fixture owns the widget and the tree gets a raw pointer. When the vector grows it moves
  // only the unique_ptrs, so earlier pointers still hold.
  Widget* Add(const std::wstring& name) {
    widgets.push_back(std::make_unique<Widget>());
    widgets.back()->SetName(name);
    tree.AddChild(widgets.back().get());
    return widgets.back().get();
  }
  // The lookup is dereferenced unchecked, so name must be one that Add has made. Labels are read
  // through Text instead.
  Widget& W(const std::wstring& name) { return *dynamic_cast<Widget*>(tree.FindChild(name)); }
  Widget& Button(int level) {
    wchar_t name[32];
    std::swprintf(name, 32, L"levelSelect%02d", level + 1);
    return W(name);
  }
  std::wstring Text(const std::wstring& name) { return labels[name]->GetText(); }
  // Trophy loops, -1 for a hidden one.
  std::vector<int32_t> Trophies() {
    std::vector<int32_t> t;
    for (int c = 0; c < 5; ++c) {
      Widget& w = W(LevelSelect::kTrophies[c]);
      t.push_back(w.GetVisible() ? w.loop : -1);
    }
    return t;
  }

  // Members are destroyed from the bottom up: select goes before the host it was given, and the
  // widgets and labels before the tree that lists them.
  Item tree{L"Menu Tree"};
  std::vector<std::unique_ptr<Widget>> widgets;
  std::map<std::wstring, std::unique_ptr<Label>> labels;
  Host host;
  LevelSelect select;
};

TEST_F(LevelSelectTest, ANewProfileShowsOnlyTheFirstLevelAndNoResults) {
  // A level beyond highest, which is 0 here, so the build has to pull it back to 0.
  host.current = 4;
  select.BuildButtons();
  EXPECT_EQ(host.current, 0);
  EXPECT_EQ(host.path, L"levels\\level01.lvl");
  EXPECT_TRUE(Button(0).GetVisible());
  EXPECT_EQ(Button(0).anim, L"levelUnlocked");
  EXPECT_EQ(Button(0).loop, 0);
  for (int i = 1; i < 15; ++i) EXPECT_FALSE(Button(i).GetVisible()) << i;
  for (const wchar_t* name :
       {L"lvlValueLast", L"lvlValueBest", L"difficultyLast", L"difficultyBest", L"killratioLast", L"killratioBest"}) {
    EXPECT_EQ(Text(name), L"<ls_noData>") << name;
  }
  EXPECT_EQ(Text(L"killratioLbl"), L"<ls_pestsNone>");
  EXPECT_EQ(Text(L"lvlName"), L"ls_lvlName(Lawn 0)");
  EXPECT_EQ(W(L"levelIcon").loop, 0);
  for (int c = 0; c < 5; ++c) EXPECT_FALSE(W(LevelSelect::kDifficultyWidgets[c]).GetVisible()) << c;
  EXPECT_EQ(Trophies(), (std::vector<int32_t>{-1, -1, -1, -1, -1}));
  EXPECT_FALSE(W(L"superTrophy").GetVisible());
  // The frame on the first button, the marker at normal less (3, 10).
  EXPECT_EQ(W(L"levelSelect").GetPosition(), om::Point(140, 300));
  EXPECT_EQ(W(L"difficultySelect").GetPosition(), om::Point(557, 90));
}

TEST_F(LevelSelectTest, PreselectsTheNextLevelUntilEveryLevelIsWon) {
  struct Case {
    int32_t current, highest, selected;
  } cases[] = {{1, 3, 3}, {3, 3, 3}, {5, 3, 3}, {-2, 0, 0}, {7, 15, 7}, {0, 15, 0}, {15, 15, 14}, {20, 4, 4}};
  // With highest below 15 the pick is highest, whatever current is: 1, 3 and 5 with highest 3 all
  // give 3. At 15 no next level is left, so current stays (7 gives 7) but is held to the last
  // index (15 gives 14).
  for (const Case& c : cases) {
    EXPECT_EQ(LevelSelect::Preselect(c.current, c.highest), c.selected) << c.current << " " << c.highest;
  }
  host.highest = 3;
  host.current = 1;
  select.BuildButtons();
  EXPECT_EQ(host.current, 3);
  EXPECT_EQ(host.path, L"levels\\level04.lvl");
  EXPECT_EQ(Button(3).anim, L"levelUnlocked");
  EXPECT_FALSE(Button(4).GetVisible());
}

TEST_F(LevelSelectTest, TheBadgeUsesTheHighestDifficultyWonAndThePanelTheBestValue) {
  host.highest = 2;
  host.current = 0;
  // Value and difficulty pull apart on purpose: easy has the higher value, hard the higher
  // difficulty, so badge and panel must choose different results.
  host.best[0][1] = Won(900, 4 | 2, 100, 30);  // easy, perfect
  host.best[0][3] = Won(300, 0, 40, 12);       // hard, lower value
  host.last[0] = Won(300, 0, 40, 12);
  host.lastDifficulty[0] = 3;
  host.enemies[0] = 41;
  host.best[1][2] = Won(400, 2, 90, 20);  // normal, health bonus
  host.best[1][3] = Won(400, 0, 50, 18);  // hard, the same value
  select.BuildButtons();
  EXPECT_EQ(Button(0).anim, L"levelBadge");
  // The loop is 3 * difficulty + step. Hard without a bonus gives 9; picking the easy perfect
  // result would give 3 * 1 + 2 = 5.
  EXPECT_EQ(Button(0).loop, 3 * 3 + 0);
  EXPECT_EQ(Button(1).loop, 3 * 3 + 0);
  EXPECT_EQ(Button(2).anim, L"levelUnlocked");

  // BuildButtons has preselected level 2, so the panel must be moved to level 0 first.
  select.ShowLevelInfo(0);
  EXPECT_EQ(Text(L"lvlValueLast"), L"ls_value(300)");
  EXPECT_EQ(Text(L"lvlValueBest"), L"ls_value(900)");
  EXPECT_EQ(Text(L"difficultyLast"), L"ls_difficulty(<ls_hardTag>)");
  EXPECT_EQ(Text(L"difficultyBest"), L"ls_difficulty(<ls_easyTag>)");
  EXPECT_EQ(Text(L"killratioLast"), L"ls_performance(12)");
  EXPECT_EQ(Text(L"killratioBest"), L"ls_performance(30)");
  EXPECT_EQ(Text(L"killratioLbl"), L"ls_pests(41)");
  EXPECT_EQ(W(L"levelSelect").GetPosition(), om::Point(140, 300));
  // Easy perfect (loop 2), hard won (loop 0), the others hidden.
  std::vector<int32_t> shown;
  for (int c = 0; c < 5; ++c) {
    Widget& w = W(LevelSelect::kDifficultyWidgets[c]);
    shown.push_back(w.GetVisible() ? w.loop : -1);
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{-1, 2, -1, 0, -1}));

  // Equal best values: the lower difficulty is the best.
  select.ShowLevelInfo(1);
  EXPECT_EQ(Text(L"difficultyBest"), L"ls_difficulty(<ls_normalTag>)");
  EXPECT_EQ(host.path, L"levels\\level02.lvl");
  EXPECT_EQ(W(L"levelSelect").GetPosition(), om::Point(180, 300));
}

TEST_F(LevelSelectTest, TrophiesShowTheLowestBadgeOfEveryLevel) {
  host.highest = 15;
  for (int i = 0; i < 15; ++i) host.best[i][2] = Won(500, 4);
  host.best[9][2] = Won(500, 2);
  host.best[3][0] = Won(100, 0);
  select.BuildButtons();
  // The normal trophy takes the minimum over the 15 levels: level 9 has step 1 and the others step
  // 2, so it shows 1. Very easy is won on level 3 alone, which earns no trophy.
  EXPECT_EQ(Trophies(), (std::vector<int32_t>{-1, -1, 1, -1, -1}));
  EXPECT_FALSE(W(L"superTrophy").GetVisible());
  EXPECT_EQ(Button(9).loop, 3 * 2 + 1);
  EXPECT_EQ(Button(14).loop, 3 * 2 + 2);

  for (int i = 0; i < 15; ++i) {
    for (int c = 0; c < 5; ++c) host.best[i][c] = Won(100 + c, 4 | 2);
  }
  // The second build reuses the same widgets, so it must also show again what the first one hid.
  select.BuildButtons();
  EXPECT_EQ(Trophies(), (std::vector<int32_t>{2, 2, 2, 2, 2}));
  EXPECT_TRUE(W(L"superTrophy").GetVisible());
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Button(i).anim, L"levelBadge");
}

TEST_F(LevelSelectTest, LevelsWithoutAButtonAreIgnored) {
  host.highest = 4;
  // Sets a known level and path; a call that is ignored must leave both as they are.
  select.ShowLevelInfo(2);
  for (int32_t level : {15, 23, -1, 1000}) {
    select.ShowLevelInfo(level);
    EXPECT_EQ(host.current, 2) << level;
    EXPECT_EQ(host.path, L"levels\\level03.lvl") << level;
  }
  select.ShowDifficulty(4);
  EXPECT_EQ(W(L"difficultySelect").GetPosition(), om::Point(617, 90));
  // Only 0 to 4 are difficulties, so the marker stays where difficulty 4 put it, at 620 - 3 = 617.
  select.ShowDifficulty(7);
  EXPECT_EQ(W(L"difficultySelect").GetPosition(), om::Point(617, 90));
}

TEST_F(LevelSelectTest, MissingWidgetsAreSkipped) {
  // With no children every lookup comes back empty, yet the chosen level must still reach the
  // host.
  Item bare{L"Menu Tree"};
  host.tree = &bare;
  host.highest = 5;
  select.BuildButtons();
  EXPECT_EQ(host.current, 5);
  // Without a tree there is nothing to compare: the calls only have to return. It also drops the
  // pointer to bare before that local goes away.
  host.tree = nullptr;
  select.BuildButtons();
  select.ShowDifficulty(1);
}

}  // namespace
