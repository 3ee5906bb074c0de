// The level select, the results screen and the challenges page in the whole
// game, headless, on the shipped menus: a gardener wins level 1 (lab points
// credited once, a challenge unlocked on the chalkboard), the level menu then
// offers level 2 and shows level 1's badge, and the unlocked challenge is
// tried and won from its page. With THORNWALL_TEST_FRAMES set to a folder,
// each screen's frame is saved there as a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/play/ChallengeList.h"
#include "game/core/play/Profile.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/Menu.h"
#include "game/screens/ResultsScreen.h"
#include "scene/core/Actor.h"
#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "scene/widgets/Label.h"
#include "shell/input/Event.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/InputScript.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

class LevelEndScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
    app = game.Game();
    app->SetNameEntryActive(false);
    Rose().name = L"Rose";
    Rose().slot = 0;
    Rose().difficulty = 3;
    Menu().ShowMainMenu();
    game.RunFrames(1);
  }

  ::Menu& Menu() { return app->GetScript()->GetMenu(); }
  Profile& Rose() { return app->GetProfile(0); }
  Item* Find(const wchar_t* name) { return Menu().GetTree().FindDescendant(name); }
  bool Visible(const wchar_t* name) {
    Item* item = Find(name);
    return item && item->GetVisible();
  }
  std::wstring Text(const wchar_t* name) {
    auto* label = dynamic_cast<Label*>(Find(name));
    return label ? label->GetText() : L"<none>";
  }
  void Click(int32_t id, int frames = 2) {
    om::EventQueue::Push(om::EventRecord{sceneevent::kClick, id, 1, 0, 0});
    game.RunFrames(frames);
  }
  // The level is played to its end with every flower left: the menu comes
  // back over the level and shows the results.
  void WinLevel() {
    // Level 1's intro movie plays first: a key skips it.
    if (game.State() == TWScript::kMovie) {
      plat::script::Tap(plat::KEY_SPACE, L' ');
      game.RunFrames(2);
    }
    ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 4));
    Level& level = app->GetLevel();
    level.flowerHealth = level.flowerHealthMax;
    level.perfect = true;
    g_pRootItem->AddChild(&Menu());
    Menu().ShowResults(true, true);
  }
  void SaveFrame(const std::string& name) {
    const char* folder = std::getenv("THORNWALL_TEST_FRAMES");
    if (!folder) return;
    game.RunFrames(60);  // past a fade
    game.Frame().SavePng(std::string(folder) + "/" + name + ".png");
  }
  om::Point MarkerFor(int32_t difficulty) {
    return Find(LevelSelect::kDifficultyWidgets[difficulty])->GetPosition() - om::Point(3, 10);
  }

  GameHarness game{GameHarness::Quick()};
  Thornwall* app = nullptr;
};

TEST_F(LevelEndScreensTest, TheLevelMenuShowsTheReachedLevelsAndMovesTheDifficultyMarker) {
  Rose().highestLevel = 2;
  Click(2);  // play: no saved game, the level menu
  for (int32_t level = 0; level < 15; ++level) {
    wchar_t name[32];
    std::swprintf(name, 32, L"levelSelect%02d", level + 1);
    EXPECT_EQ(Visible(name), level <= 2) << level;
  }
  EXPECT_EQ(app->GetCurrentLevel(), 2);
  EXPECT_EQ(app->GetLevelPath(), L"levels\\level03.lvl");
  ASSERT_NE(Find(L"difficultySelect"), nullptr);
  EXPECT_EQ(Find(L"difficultySelect")->GetPosition(), MarkerFor(3));
  EXPECT_NE(Text(L"lvlName"), L"<none>");
  EXPECT_EQ(Text(L"lvlName").find(L'%'), std::wstring::npos) << "the level name fills its placeholder";
  Click(186);  // very easy
  EXPECT_EQ(Rose().difficulty, 0);
  EXPECT_EQ(Find(L"difficultySelect")->GetPosition(), MarkerFor(0));
  SaveFrame("level_menu");
}

TEST_F(LevelEndScreensTest, AWonLevelCreditsOnceUnlocksAChallengeAndItIsTriedAndWon) {
  ASSERT_NE(g_pChallengeList, nullptr);
  ChallengeList& challenges = *g_pChallengeList;
  ASSERT_GT(challenges.Count(), 0);
  ASSERT_FALSE(challenges.At(0).unlocked);

  Click(2);         // play: the level menu on level 1
  Click(39, 3);     // start
  WinLevel();
  EXPECT_TRUE(Menu().IsModal());
  EXPECT_EQ(g_pRootItem->FindChild(L"HUD"), nullptr) << "the level view leaves the screen";
  EXPECT_EQ(g_pRootItem->FindChild(L"Game Objects Tree"), nullptr);
  EXPECT_EQ(Text(L"HealthBonusAmt"), L"10");
  EXPECT_EQ(Text(L"PerfectBonusAmt"), L"10");
  EXPECT_EQ(Rose().labPoints, 20);
  EXPECT_EQ(Text(L"SPTotalAmt"), L"20");
  EXPECT_TRUE(app->GetLastLevelWon());
  // The level that was the highest reached counts as beaten for the unlocks.
  EXPECT_TRUE(challenges.At(0).unlocked);
  EXPECT_TRUE(Visible(L"chalkboardLine1"));
  EXPECT_EQ(Text(L"chalkboardLine2"), challenges.At(0).name);
  SaveFrame("results_won");
  // Back from the lab the page is built again without a second credit.
  Menu().ShowResults(true, false);
  EXPECT_EQ(Rose().labPoints, 20);

  Rose().highestLevel = 1;  // the wave end after the results
  Menu().SetModal(false);
  Click(144, 3);  // continue: the level menu offers level 2
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu, 3));
  EXPECT_TRUE(Visible(L"levelSelect02"));
  EXPECT_FALSE(Visible(L"levelSelect03"));
  EXPECT_EQ(app->GetCurrentLevel(), 1);
  // Level 1's badge: won on hard (3) without a lost petal (rank 2).
  auto* badge = dynamic_cast<Actor*>(Find(L"levelSelect01"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->GetLoop(), 3 * 3 + 2);
  EXPECT_EQ(Rose().levels[0].best[3].bonusFlags, 2 | 4);
  EXPECT_EQ(Rose().levels[0].lastDifficulty, 3);
  SaveFrame("level_menu_after_win");

  Click(171);  // the challenges page: the first one, unlocked
  EXPECT_EQ(Text(L"name"), challenges.At(0).name);
  EXPECT_TRUE(Visible(L"tryButton"));
  EXPECT_FALSE(Visible(L"trophy"));
  SaveFrame("challenges");
  Click(175, 3);  // try
  EXPECT_TRUE(challenges.IsRunning());
  EXPECT_EQ(Rose().difficulty, ChallengeList::kNormalDifficulty);
  WinLevel();
  EXPECT_EQ(Text(L"ChalBonusAmt"), std::to_wstring(challenges.At(0).points));
  EXPECT_EQ(Rose().labPoints, 30);
  Menu().SetModal(false);
  Click(144, 3);  // continue: back on the challenge's page, beaten
  EXPECT_FALSE(challenges.IsRunning());
  EXPECT_TRUE(challenges.At(0).beaten);
  EXPECT_EQ(Text(L"name"), challenges.At(0).name);
  EXPECT_TRUE(Visible(L"trophy"));
  SaveFrame("challenge_beaten");
  EXPECT_EQ(Rose().difficulty, 3) << "the gardener's difficulty comes back";
  Profile stored;
  ASSERT_TRUE(stored.Load(0));
  EXPECT_EQ(stored.labPoints, 30);
  EXPECT_EQ(stored.difficulty, 3);
}

}  // namespace
