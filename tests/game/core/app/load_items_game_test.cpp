// The load bar's "loadItems" matches the shipped content: a whole load counts
// exactly that many steps, so the bar ends at 100 per cent. When content adds
// or removes pictures the loader reads, this names the number to write into
// cfg/Resources.xml.
#include <gtest/gtest.h>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/MiscSettings.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

TEST(LoadItems, TheShippedCountIsTheLoadersSteps) {
  GameHarness game(GameHarness::Quick());
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  TuningValues tuning;
  ASSERT_TRUE(tuning.Load());
  EXPECT_EQ(game.Game()->GetLoadItemsDone(), tuning.loadItems)
      << "write loadItems=\"" << game.Game()->GetLoadItemsDone() << "\" into cfg/Resources.xml";
  EXPECT_EQ(game.Game()->GetLoadBar().GetPercentage(), 100);
}

}  // namespace
