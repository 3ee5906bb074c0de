// Level 1 played headless from its start to its end: every wave is started by
// a scripted Space through the ready command. Undefended, the pests walk
// into the flower bed until it is lost (the results screen as a defeat); with
// every pest killed as it enters, all waves are won (the results screen as a
// victory). Both runs play a copy of level 1 kept with the tests and leave a
// trace that must match its golden text (THORNWALL_UPDATE_TRACES=1 rewrites
// the traces when a change is meant; review the diff).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/InputScript.h"
#include "scene/core/RootItem.h"
#include "tests/support/GameHarness.h"
#include "tests/support/GoldenImage.h"

namespace {

using testsupport::GameHarness;
using testsupport::GameRecorder;
using testsupport::GameTrace;
using Calls = std::vector<std::wstring>;

// At most this many frames of 16 ms: about a minute and a half of play.
constexpr int kMaxFrames = 6000;

struct Outcome {
  int frames = 0;
  int wavesStarted = 0;
  Calls calls;
  std::string trace;
};

// Plays the level to its end; with win, kills every pest as it enters.
Outcome Play(GameHarness& harness, bool win, bool copy) {
  Outcome out;
  EXPECT_TRUE(harness.RunUntilState(TWScript::kMainMenu));
  Thornwall& game = *harness.Game();
  if (copy) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(testsupport::TestDataFolder()) / "game_step";
    const fs::path run = fs::current_path();
    fs::copy_file(data / "trace01.lvl", run / "levels" / "trace01.lvl", fs::copy_options::overwrite_existing);
    fs::copy_file(data / "trace01.XML", run / "xml" / "trace01.XML", fs::copy_options::overwrite_existing);
    game.SetLevelPath(L"levels\\trace01.lvl");
  }
  game.SetNextState(TWScript::kLevelStart);
  EXPECT_TRUE(harness.RunUntilState(TWScript::kPlaying, 3));
  EXPECT_EQ(game.GetLevel().waveCount, 3);
  // A new player's first level opens the hand-hold, whose buttons lead on to
  // its step 3; the run plays from there (Space is taken at step 3).
  if (game.GetHandholdStep() != 0) game.SetHandholdStep(3);

  // The level start put the object layer into the scene; the pests'
  // pictures run on its clock.
  EXPECT_EQ(game.GetObjectLayer().GetParent(), g_pRootItem);
  // From here on the rest of the game is recorded; the step is the game's.
  GameRecorder rec;
  rec.onGameStep = [&game](float dt) { game.GameStep(dt); };
  game.SetCollaborators(&rec);
  GameTrace trace;
  bool spacePending = false;
  for (; out.frames < kMaxFrames && harness.State() == TWScript::kPlaying; ++out.frames) {
    if (game.GetBetweenWaves() && !spacePending) {
      plat::script::Tap(plat::KEY_SPACE, L' ');
      spacePending = true;
    }
    const bool between = game.GetBetweenWaves();
    harness.RunFrames(1);
    if (between && !game.GetBetweenWaves()) {
      ++out.wavesStarted;
      spacePending = false;
    }
    if (win) harness.KillActiveEnemies();
    trace.Record(game);
    // A look at the field in the second wave.
    if (out.frames == 3000 && copy && !win) {
      if (const char* path = std::getenv("THORNWALL_STEP_FRAME")) harness.Frame().SavePng(path);
    }
  }
  out.calls = rec.Calls();
  out.trace = trace.Text();
  game.SetCollaborators(nullptr);
  if (copy) {
    EXPECT_TRUE(trace.MatchesGolden(std::string("game_step/") + (win ? "victory" : "defeat") + ".trace"));
  }
  return out;
}

bool Has(const Calls& calls, const std::wstring& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

TEST(GameStepInTheGame, UndefendedTheFlowersAreLost) {
  GameHarness harness(GameHarness::Quick());
  const Outcome out = Play(harness, false, true);
  Thornwall& game = *harness.Game();
  EXPECT_EQ(harness.State(), TWScript::kPaused);
  EXPECT_LT(out.frames, kMaxFrames);
  EXPECT_LE(game.GetLevel().flowerHealth, 0);
  EXPECT_GE(out.wavesStarted, 2);  // the first wave leaves flowers
  EXPECT_TRUE(Has(out.calls, L"ShowResults 0 1"));
  EXPECT_FALSE(Has(out.calls, L"ShowResults 1 1"));
  EXPECT_TRUE(Has(out.calls, L"HidePanelButtons"));
  EXPECT_EQ(game.GetScript()->GetMenu().GetParent(), g_pRootItem);
  EXPECT_EQ(game.GetMoney(), 150 + 25 * 25 / 50);  // one wave's income: no pest was killed
}

TEST(GameStepInTheGame, WithEveryPestKilledAllWavesAreWon) {
  GameHarness harness(GameHarness::Quick());
  const Outcome out = Play(harness, true, true);
  Thornwall& game = *harness.Game();
  EXPECT_EQ(harness.State(), TWScript::kPaused);
  EXPECT_EQ(out.wavesStarted, 3);
  EXPECT_EQ(game.GetLevel().currentWave, 4);
  EXPECT_EQ(game.GetLevel().flowerHealth, 50);
  EXPECT_TRUE(Has(out.calls, L"ShowResults 1 1"));
  EXPECT_FALSE(Has(out.calls, L"ShowResults 0 1"));
  // Three perfect waves (the boss-wave flag comes with the wave warnings).
  EXPECT_EQ(std::count(out.calls.begin(), out.calls.end(), L"AddManna 1"), 3);
  EXPECT_EQ(game.GetLevelKills(), 5 + 8 + 5);
  EXPECT_EQ(game.GetLevel().flowerHealthWaveEndSum, 3 * 50);
}

TEST(GameStepInTheGame, SpaceStartsTheWaveOnlyAtAHandholdStepThatAllowsIt) {
  GameHarness harness(GameHarness::Quick());
  ASSERT_TRUE(harness.RunUntilState(TWScript::kMainMenu));
  Thornwall& game = *harness.Game();
  game.SetNextState(TWScript::kLevelStart);
  ASSERT_TRUE(harness.RunUntilState(TWScript::kPlaying, 3));
  for (int32_t step : {1, 2, 3}) {
    SCOPED_TRACE(step);
    game.SetHandholdStep(step);
    plat::script::Tap(plat::KEY_SPACE, L' ');
    harness.RunFrames(2);
    EXPECT_EQ(game.GetBetweenWaves(), step != 3);
    EXPECT_EQ(game.GetHandholdStep(), step == 3 ? 0 : step);
  }
  EXPECT_EQ(game.GetEnemies().Count(), 5);  // level 1's first wave
  EXPECT_EQ(g_pRootItem->FindChild(L"handholdTree"), nullptr);
}

TEST(GameStepInTheGame, TheShippedFirstLevelIsLostWithinAboutAMinute) {
  GameHarness harness(GameHarness::Quick());
  const Outcome out = Play(harness, false, false);
  EXPECT_EQ(harness.State(), TWScript::kPaused);
  EXPECT_LT(out.frames * 16, 90 * 1000);
  EXPECT_TRUE(Has(out.calls, L"ShowResults 0 1"));
}

}  // namespace
