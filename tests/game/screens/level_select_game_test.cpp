// The level-select commands in the whole game, headless: the ids of the
// level range pick a level and its file; those past the fifteenth level
// change nothing.
#include <gtest/gtest.h>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/screens/LevelSelect.h"
#include "tests/support/GameHarness.h"

namespace {

TEST(LevelSelectInTheGame, TheLevelCommandsPickALevelOfTheCampaignOnly) {
  testsupport::GameHarness harness(testsupport::GameHarness::Quick());
  ASSERT_TRUE(harness.RunUntilState(TWScript::kMainMenu));
  Thornwall& game = *harness.Game();
  ASSERT_NE(g_pLevelSelect, nullptr);
  game.ShowLevelInfo(4);
  EXPECT_EQ(game.GetCurrentLevel(), 4);
  EXPECT_EQ(game.GetLevelPath(), L"levels\\level05.lvl");
  for (int32_t index = 15; index <= 23; ++index) {
    game.ShowLevelInfo(index);
    EXPECT_EQ(game.GetCurrentLevel(), 4) << index;
    EXPECT_EQ(game.GetLevelPath(), L"levels\\level05.lvl") << index;
  }
}

}  // namespace
