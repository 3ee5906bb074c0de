// Guidance in the whole game, headless, on the shipped content: a new
// gardener's first level opens its pages at the start and between waves, the
// warning sign shows what the coming wave sends and hides while it runs, and
// the real end of the level brings the results page, whose continue leads to
// the level menu. With THORNWALL_TEST_FRAMES set to a folder, the first page
// and the sign are saved there as pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/play/Profile.h"
#include "game/screens/Menu.h"
#include "game/screens/TutorialManager.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/InputScript.h"
#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/TextBlock.h"
#include "shell/input/Event.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

class GuidanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
    app = game.Game();
    app->SetNameEntryActive(false);
    Profile& rose = app->GetProfile(0);
    rose.name = L"Rose";
    rose.slot = 0;
    app->GetScript()->GetMenu().ShowMainMenu();
    game.RunFrames(1);
    ASSERT_NE(app->CurrentProfile(), nullptr);
  }
  void Click(int32_t id, int frames = 2) {
    om::EventQueue::Push(om::EventRecord{sceneevent::kClick, id, 1, 0, 0});
    game.RunFrames(frames);
  }
  Item* InMenu(const wchar_t* name) { return app->GetScript()->GetMenu().GetTree().FindChild(name); }
  std::wstring Text(const wchar_t* name) {
    Item* item = InMenu(name);
    if (auto* block = dynamic_cast<TextBlock*>(item)) return block->GetText();
    if (auto* label = dynamic_cast<Label*>(item)) return label->GetText();
    return L"<none>";
  }
  bool SignShown() {
    Item* sign = app->GetObjectLayer().FindDescendant(L"WarningBack");
    return sign && sign->GetVisible();
  }
  void SaveFrame(const std::string& name) {
    const char* folder = std::getenv("THORNWALL_TEST_FRAMES");
    if (folder) game.Frame().SavePng(std::string(folder) + "/" + name + ".png");
  }

  static GameHarness::Settings WithTutorials() {
    GameHarness::Settings settings = GameHarness::Quick();
    settings.tutorials = true;
    return settings;
  }
  GameHarness game{WithTutorials()};
  Thornwall* app = nullptr;
};

TEST_F(GuidanceTest, TheFirstLevelGuidesANewGardenerAndEndsOnItsResults) {
  TutorialManager& tutorials = app->GetTutorials();
  ASSERT_GT(tutorials.Count(), 0);
  ASSERT_GT(tutorials.CountHelp(), 0);
  app->SetCurrentLevel(0);
  app->SetLevelPath(L"levels\\level01.lvl");
  app->SetNextState(TWScript::kLevelStart);
  ASSERT_TRUE(game.RunUntilState(TWScript::kPaused, 5));
  g_pRootItem->AddChild(&app->GetObjectLayer());

  // The level's first page, over the level, with its sign lit for wave 1.
  ASSERT_EQ(tutorials.CurrentIndex(), 0);
  EXPECT_EQ(app->GetScript()->GetMenu().GetParent(), g_pRootItem);
  EXPECT_EQ(Text(L"textLow"), tutorials.At(0).text);
  EXPECT_TRUE(InMenu(L"continueButton")->GetVisible());
  EXPECT_TRUE(SignShown());
  const std::wstring tip = app->GetToolTips().GetToolTipText(177);
  EXPECT_NE(tip.find(L"crawl"), std::wstring::npos) << "the sign's tip names the crawlers: " << std::string(tip.begin(), tip.end());
  game.RunFrames(30);
  SaveFrame("tutorial_page");

  // Through the chain to its end, then play.
  Click(160);
  EXPECT_EQ(tutorials.CurrentIndex(), 1);
  EXPECT_TRUE(InMenu(L"backButton")->GetVisible());
  Click(159);
  EXPECT_EQ(tutorials.CurrentIndex(), 0);
  Click(160);
  Click(160);
  EXPECT_FALSE(InMenu(L"continueButton")->GetVisible());
  Click(151, 3);
  ASSERT_EQ(game.State(), TWScript::kPlaying);
  EXPECT_EQ(tutorials.CurrentIndex(), -1);
  EXPECT_NE(app->GetScript()->GetMenu().GetParent(), g_pRootItem);
  SaveFrame("warning_sign");
  if (app->GetHandholdStep() != 0) app->SetHandholdStep(3);

  // Resting on the sign opens its tip.
  Item* sign = app->GetObjectLayer().FindDescendant(L"WarningBack");
  ASSERT_NE(sign, nullptr);
  om::Point at(sign->GetWidth() / 2, sign->GetHeight() / 2);
  for (Item* i = sign; i && i != g_pRootItem; i = i->GetParent()) at = at + i->GetPosition();
  game.MoveMouse(at.x, at.y);
  game.RunFrames(2);
  game.AdvanceClock(1000);
  game.RunFrames(2);
  EXPECT_EQ(app->GetToolTips().GetCurrentId(), 177);
  EXPECT_TRUE(app->GetToolTips().GetTextBlock().GetVisible());
  EXPECT_EQ(app->GetToolTips().GetTextBlock().GetText(), tip);
  game.MoveMouse(400, 590);
  game.RunFrames(2);

  // Every pest is killed as it comes; the pages between waves are closed.
  int pages = 0, wavesSeen = 0;
  bool signDuringWave = false;
  for (int frame = 0; frame < 6000; ++frame) {
    if (game.State() == TWScript::kPaused) {
      if (tutorials.CurrentIndex() < 0) break;  // the results
      ++pages;
      Click(151, 3);
      continue;
    }
    if (app->GetBetweenWaves()) {
      plat::script::Tap(plat::KEY_SPACE, L' ');
      game.RunFrames(2);
      if (!app->GetBetweenWaves()) ++wavesSeen;
      signDuringWave = signDuringWave || (!app->GetBetweenWaves() && SignShown());
      continue;
    }
    game.RunFrames(1);
    game.KillActiveEnemies();
  }
  EXPECT_EQ(wavesSeen, 3);
  EXPECT_FALSE(signDuringWave) << "the sign hides while its wave runs";
  EXPECT_EQ(pages, 2) << "after waves 1 and 2";

  // The real end: the results page, modal, with the level's own counts.
  ASSERT_EQ(game.State(), TWScript::kPaused);
  EXPECT_TRUE(app->GetScript()->GetMenu().IsModal());
  EXPECT_EQ(Text(L"SurviveAmt"), L"0");
  EXPECT_EQ(Text(L"KillsAmt"), L"18");
  EXPECT_GT(app->GetProfile(0).labPoints, 0);
  EXPECT_EQ(app->GetProfile(0).highestLevel, 1);

  // Continue leaves the modal page for the level menu.
  Click(144, 3);
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu, 5));
  EXPECT_FALSE(app->GetScript()->GetMenu().IsModal());
  Item* next = app->GetScript()->GetMenu().GetTree().FindDescendant(L"levelSelect02");
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->GetVisible());
  if (app->GetObjectLayer().GetParent() == g_pRootItem) g_pRootItem->DetachChild(&app->GetObjectLayer());
}

}  // namespace
