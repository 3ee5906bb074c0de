// The game-state script: the entry actions of the seven states and the
// transitions of the state table that the game reaches today, with the rest
// of the game replaced by a GameRecorder.
#include <gtest/gtest.h>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "scene/core/RootItem.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;
using testsupport::GameRecorder;
using Calls = std::vector<std::wstring>;

// The game in its main menu, everything else recorded.
class TWScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<GameHarness>(GameHarness::Quick(&rec));
    ASSERT_TRUE(game->RunUntilState(TWScript::kMainMenu));
    app = game->Game();
    script = app->GetScript();
    rec.TakeCalls();
  }
  void TearDown() override { game.reset(); }

  // Asks for the state and runs one frame (the script applies it at the end).
  void Go(int32_t state) {
    app->SetNextState(state);
    game->RunFrames(1);
  }
  bool InRoot(Item& item) const { return item.GetParent() == g_pRootItem; }

  GameRecorder rec;
  std::unique_ptr<GameHarness> game;
  Thornwall* app = nullptr;
  TWScript* script = nullptr;
};

TEST_F(TWScriptTest, LevelStartRunsItsStepsInOrderAndPlaysInTheNextCycle) {
  app->SetCurrentLevel(4);
  app->SetLevelPath(L"levels\\level05.lvl");
  rec.currentWave = 1;
  rec.waveCount = 7;
  Go(TWScript::kLevelStart);
  EXPECT_EQ(game->State(), TWScript::kLevelStart);
  EXPECT_EQ(rec.TakeCalls(), (Calls{L"LoadLevel levels\\level05.lvl", L"SetupPlayField", L"BuildHud",
                                    L"RestoreGame", L"UpdateShopButtons", L"ShowWavesLeft 1 7",
                                    L"PrepareWaveWarning", L"ResetNames", L"CheckWaveTrigger 5 0"}));
  EXPECT_FALSE(InRoot(script->GetMenu()));
  EXPECT_EQ(script->GetMenuBackground().GetParent(), nullptr);
  EXPECT_FALSE(InRoot(script->GetLoadingScreen()));
  EXPECT_TRUE(InRoot(script->GetHud()));
  game->RunFrames(1);
  EXPECT_EQ(game->State(), TWScript::kPlaying);
  EXPECT_FALSE(app->GetVersionLabel().GetVisible());

  // A later wave (a resumed game): no tutorial trigger.
  rec.currentWave = 3;
  Go(TWScript::kPaused);
  Go(TWScript::kLevelStart);
  Calls calls = rec.TakeCalls();
  EXPECT_EQ(calls.back(), L"ResetNames");
}

TEST_F(TWScriptTest, AFailedLevelLoadGoesBackToTheMenuWithoutAHud) {
  rec.loadLevelResult = false;
  Go(TWScript::kLevelStart);
  EXPECT_EQ(rec.TakeCalls(), (Calls{L"LoadLevel levels\\level01.lvl", L"ClearLevel"}));
  EXPECT_EQ(game->Notices().back(), TWScript::kLevelLoadFailedText);
  EXPECT_FALSE(InRoot(script->GetLoadingScreen()));
  EXPECT_FALSE(InRoot(script->GetHud()));
  game->RunFrames(1);
  EXPECT_EQ(game->State(), TWScript::kMainMenu);
  EXPECT_TRUE(InRoot(script->GetMenu()));
  EXPECT_EQ(rec.Count(L"ShowMainMenu"), 0);  // the menu shown before stays
}

TEST_F(TWScriptTest, PlayingStartsTheHandholdOnlyForANewPlayerAtTheFirstWave) {
  struct Case {
    int32_t highest, wave, step;
    bool between;
    int32_t expected;
  };
  const Case cases[] = {
      {0, 1, 0, true, 1},    // a new player, wave 1, between waves: step 1
      {1, 1, 0, true, 0},    // has won a level
      {-1, 1, 0, true, 0},   // no current profile
      {0, 2, 0, true, 0},    // a later wave
      {0, 1, 0, false, 0},   // the wave runs
      {0, 1, 2, true, 2},    // a step already set is kept
  };
  for (const Case& c : cases) {
    rec.highestLevel = c.highest;
    rec.currentWave = c.wave;
    app->SetHandholdStep(c.step);
    app->SetBetweenWaves(c.between);
    Go(TWScript::kPaused);
    Go(TWScript::kPlaying);
    EXPECT_EQ(app->GetHandholdStep(), c.expected) << "highest " << c.highest << " wave " << c.wave;
  }
}

TEST_F(TWScriptTest, PausedAndMainMenuCloseOpenModesAndSetTheMenuModality) {
  Go(TWScript::kLevelStart);
  game->RunFrames(1);
  ASSERT_EQ(game->State(), TWScript::kPlaying);
  rec.TakeCalls();

  app->SetPlacementMode(3);
  app->SetWmdPlacement(true);
  Go(TWScript::kPaused);
  EXPECT_EQ(rec.TakeCalls(), (Calls{L"CancelPlacement", L"CancelWmdPlacement"}));
  EXPECT_TRUE(script->GetMenu().IsModal());

  Go(TWScript::kPlaying);  // resume
  EXPECT_FALSE(script->GetMenu().IsModal());

  app->SetPlacementMode(0);
  app->SetWmdPlacement(false);
  app->SetMoveMode(2);
  Go(TWScript::kPaused);
  Go(TWScript::kMainMenu);  // give up, quit or continue
  EXPECT_EQ(rec.TakeCalls(), (Calls{L"CancelMove", L"CancelMove"}));
  EXPECT_TRUE(InRoot(script->GetMenu()));
  EXPECT_FALSE(script->GetMenu().IsModal());
  EXPECT_EQ(script->GetMenuBackground().GetParent(), &script->GetMenu());
  EXPECT_TRUE(app->GetVersionLabel().GetVisible());
}

TEST_F(TWScriptTest, EveryTransitionOfTheTableEntersItsState) {
  // from -> to, in one road through the table.
  const int32_t road[] = {TWScript::kMovie,      TWScript::kMainMenu, TWScript::kMovie,  TWScript::kLevelStart,
                          TWScript::kPlaying,    TWScript::kPaused,   TWScript::kLevelStart, TWScript::kPlaying,
                          TWScript::kPaused,     TWScript::kMovie,    TWScript::kMainMenu, TWScript::kLevelStart,
                          TWScript::kPlaying,    TWScript::kPaused,   TWScript::kPlaying};
  for (int32_t state : road) {
    const int32_t from = game->State();
    if (from == TWScript::kLevelStart) {
      game->RunFrames(1);  // 103 always goes on to 105 by itself
      EXPECT_EQ(game->State(), TWScript::kPlaying);
      if (state == TWScript::kPlaying) continue;
    }
    Go(state);
    EXPECT_EQ(game->State(), state) << "from " << from;
    if (state == TWScript::kMovie) {
      EXPECT_FALSE(script->GetMenu().IsModal());
    }
  }
}

TEST_F(TWScriptTest, TheSecondRequestOfAFrameWins) {
  app->SetNextState(TWScript::kMovie);
  app->SetNextState(TWScript::kLevelStart);
  EXPECT_EQ(game->State(), TWScript::kMainMenu);  // the old state until the cycle
  game->RunFrames(1);
  EXPECT_EQ(game->State(), TWScript::kLevelStart);
  EXPECT_EQ(rec.Count(L"UpdateMovie"), 0);
}

TEST_F(TWScriptTest, SplashAndLoadingShowAndHideTheirActors) {
  Go(TWScript::kSplash);
  EXPECT_EQ(script->GetSplashActor().GetName(), L"Splash Screen");
  EXPECT_EQ(script->GetSplashActor().GetPriority(), TWScript::kSplashPriority);
  EXPECT_FALSE(script->GetLoadingScreen().GetVisible());
  EXPECT_FALSE(app->GetLoadBar().GetVisible());
  EXPECT_FALSE(app->GetVersionLabel().GetVisible());
  // The splash has no images: it ends in its first step and loading follows.
  game->RunFrames(1);
  EXPECT_EQ(game->State(), TWScript::kLoading);
  EXPECT_TRUE(app->GetLoadBar().GetVisible());
  EXPECT_TRUE(app->GetVersionLabel().GetVisible());
}

}  // namespace
