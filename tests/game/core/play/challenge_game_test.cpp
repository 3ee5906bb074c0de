// The challenges in the whole game, headless: the game's own list is read at
// start-up, and every challenge, tried from the page's command, starts on its
// map with its own waves, its rules and its enemy health, and leaves the
// player's rules and health scalar as they were when given up.
#include <gtest/gtest.h>

#include <string>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/Level.h"
#include "game/core/play/ChallengeList.h"
#include "game/core/play/ChallengesMenu.h"
#include "tests/support/GameHarness.h"

namespace {

TEST(ChallengesInTheGame, EveryChallengeStartsOnItsMapWithItsWavesAndRules) {
  testsupport::GameHarness harness(testsupport::GameHarness::Quick());
  ASSERT_TRUE(harness.RunUntilState(TWScript::kMainMenu));
  Thornwall& game = *harness.Game();
  ASSERT_NE(g_pChallengeList, nullptr);
  ChallengeList& list = *g_pChallengeList;
  ASSERT_EQ(list.Count(), ChallengeList::kProfileChallenges);
  EXPECT_EQ(list.At(0).internalName, L"gnomesOnly");
  const float normal = game.GetHealthScalar(ChallengeList::kNormalDifficulty);
  for (int32_t i = 0; i < list.Count(); ++i) {
    const ChallengeRecord& record = list.At(i);
    SCOPED_TRACE(std::string(record.internalName.begin(), record.internalName.end()));
    EXPECT_EQ(record.points, 10);
    EXPECT_FALSE(record.constraints.empty());
    EXPECT_FALSE(record.prerequisites.empty());
    list.SetIndex(i);
    game.CmdChallengesTry();
    EXPECT_EQ(game.GetCurrentLevel(), ChallengeList::kChallengeLevel);
    ASSERT_TRUE(harness.RunUntilState(TWScript::kPlaying, 3));
    EXPECT_TRUE(game.GetLevel().challenge);
    EXPECT_EQ(game.GetLevel().xmlName, record.waves);
    EXPECT_EQ(game.GetLevelPath(), record.map);
    // The waves are the challenge's own, not the map's.
    EXPECT_EQ(game.GetLevel().waveCount, 3);
    EXPECT_GT(game.GetLevel().startingManna, 150);
    EXPECT_FLOAT_EQ(game.GetHealthScalar(ChallengeList::kNormalDifficulty), record.difficulty);
    int32_t forbidden = 0;
    for (int32_t rule = 0; rule < ChallengeRules::kRules; ++rule) forbidden += game.IsRuleAllowed(rule) ? 0 : 1;
    EXPECT_GT(forbidden, 0);
    ChallengesMenu(list).Refresh(false);
    EXPECT_FLOAT_EQ(game.GetHealthScalar(ChallengeList::kNormalDifficulty), normal);
    for (int32_t rule = 0; rule < ChallengeRules::kRules; ++rule) EXPECT_TRUE(game.IsRuleAllowed(rule));
    game.ClearLevel();
    game.SetNextState(TWScript::kMainMenu);
    ASSERT_TRUE(harness.RunUntilState(TWScript::kMainMenu, 3));
  }
}

}  // namespace
