// Junctions: crossing an option position, handing an enemy to a linked
// object, the branch choice (reserved paths, the branch string, the start
// table, random choices) and the bugs following a sign's switch.
#include <gtest/gtest.h>

#include <string>

#include "game/core/units/Bug.h"
#include "game/core/units/Enemy.h"
#include "game/core/board/Level.h"
#include "game/core/board/LevelObj.h"
#include "platform/system/Random.h"

namespace {

// A level of three straight paths of 300 pixels each (x from 112 to 412):
// path 0 for every enemy, path 1 for fliers only, path 2 for crawlers only.
class JunctionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    level.pathCount = 3;
    const uint8_t flags[3] = {3, 2, 1};
    for (int32_t p = 0; p < 3; ++p) {
      Path& path = level.paths[p];
      path.flags = flags[p];
      for (int32_t i = 0; i < 4; ++i) path.points.Add(PathPoint{112.0f + 100.0f * i, 100.0f * p});
      path.BuildArcLength();
    }
  }

  Junction& AddJunction(int32_t type, JunctionOption a, JunctionOption b, int optionCount = 2) {
    Junction& junction = level.junctions[level.junctionCount++];
    junction.type = type;
    junction.options[0] = a;
    junction.options[1] = b;
    junction.optionCount = static_cast<uint8_t>(optionCount);
    return junction;
  }

  Level level;
};

class TakingObject : public LevelObj {
 public:
  int32_t OnEnemyArrives(Enemy*, Junction*, int32_t option) override {
    ++arrivals;
    lastOption = option;
    return 1;
  }
  int arrivals = 0;
  int32_t lastOption = -1;
};

TEST_F(JunctionTest, CrossingIsStrictBeforeAndInclusiveAfter) {
  auto* bed = new TakingObject;
  level.objects.Add(bed);
  Junction& junction = AddJunction(0, {0, 100.0f}, {}, 1);
  junction.linkCount = 1;
  junction.linkedObject = 0;
  struct Case {
    float previous, progress;
    int32_t path;
    int32_t result;
  };
  const Case cases[] = {
      {90.0f, 100.0f, 0, Junction::kTaken},   // lands exactly on the position
      {99.9f, 100.1f, 0, Junction::kTaken},   // just past it
      {100.0f, 110.0f, 0, Junction::kNothing},  // starts on it: crossed before
      {80.0f, 99.9f, 0, Junction::kNothing},  // not there yet
      {90.0f, 110.0f, 1, Junction::kNothing},  // another path
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.previous << " -> " << c.progress);
    Enemy enemy;
    enemy.path = c.path;
    enemy.progress = c.progress;
    EXPECT_EQ(level.CheckEnemyJunctions(enemy, c.previous), c.result);
  }
  EXPECT_EQ(bed->arrivals, 2);
  EXPECT_EQ(bed->lastOption, 0);
}

TEST_F(JunctionTest, MissingLinkedObjectTakesNothing) {
  Junction& junction = AddJunction(0, {0, 100.0f}, {}, 1);
  junction.linkCount = 1;
  junction.linkedObject = 4;
  std::string error;
  EXPECT_FALSE(Level::LinksFit({junction}, level.objects.Count(), error));
  Enemy enemy;
  enemy.progress = 105.0f;
  EXPECT_EQ(level.CheckEnemyJunctions(enemy, 95.0f), Junction::kNothing);
}

TEST_F(JunctionTest, BranchStringThenRandom) {
  // Paths 0 and 3 both admit everyone, so nothing is reserved and the
  // branch string decides.
  level.pathCount = 4;
  level.paths[3] = Path();
  level.paths[3].flags = 3;
  for (int32_t i = 0; i < 4; ++i) level.paths[3].points.Add(PathPoint{112.0f + 100.0f * i, 300.0f});
  level.paths[3].BuildArcLength();
  level.branch = L"lr";
  AddJunction(Junction::kBranch, {0, 50.0f}, {3, 20.0f});

  Enemy enemy;
  enemy.branchCursor = 0;
  enemy.progress = 52.0f;
  EXPECT_EQ(level.CheckEnemyJunctions(enemy, 48.0f), Junction::kStays);  // 'l': option 0, its own path
  EXPECT_EQ(enemy.branchCursor, 1);
  enemy.progress = 52.0f;
  EXPECT_EQ(level.CheckEnemyJunctions(enemy, 48.0f), Junction::kSwitched);  // 'r': option 1
  EXPECT_EQ(enemy.path, 3);
  EXPECT_FLOAT_EQ(enemy.progress, 22.0f);  // the 2 pixels past the junction carry over
  EXPECT_EQ(enemy.branchCursor, 2);

  // Past the string's end the choice is random; the seeded generator makes
  // it repeatable and both options come up.
  auto switches = [&](unsigned seed) {
    plat::SRand(seed);
    int switched = 0;
    for (int n = 0; n < 40; ++n) {
      Enemy walker;
      walker.branchCursor = 2;
      walker.progress = 52.0f;
      if (level.CheckEnemyJunctions(walker, 48.0f) == Junction::kSwitched) ++switched;
      EXPECT_EQ(walker.branchCursor, 2);
    }
    return switched;
  };
  const int switched = switches(12345);
  EXPECT_GT(switched, 0);
  EXPECT_LT(switched, 40);
  EXPECT_EQ(switches(12345), switched);
}

TEST_F(JunctionTest, StartTableCursorAndIndicesPastTheString) {
  level.branch = std::wstring(40, L'r');
  level.branch[15] = L'l';
  int32_t cursor = Enemy::kBranchFromTable;
  EXPECT_EQ(level.BranchPreference(cursor), 1);  // table[0] = 0: 'r'
  EXPECT_EQ(cursor, 1);
  cursor = Enemy::kBranchFromTable;
  EXPECT_EQ(level.BranchPreference(cursor), 0);  // table[1] = 15: 'l'
  EXPECT_EQ(cursor, 16);
  EXPECT_EQ(level.branchStartCursor, 2);
  level.branchStartCursor = kBranchStartCount - 1;
  cursor = Enemy::kBranchFromTable;
  level.BranchPreference(cursor);  // table[49] = 15
  EXPECT_EQ(cursor, 16);
  EXPECT_EQ(level.branchStartCursor, 0);  // wraps

  // A table index at or past the string's end gives no preference.
  level.branch = L"llll";
  level.branchStartCursor = 1;  // 15
  cursor = Enemy::kBranchFromTable;
  EXPECT_EQ(level.BranchPreference(cursor), -1);
  cursor = 4;  // the string's length: no terminating character is read
  EXPECT_EQ(level.BranchPreference(cursor), -1);
  cursor = Enemy::kBranchRandom;
  EXPECT_EQ(level.BranchPreference(cursor), -1);
  cursor = -7;
  EXPECT_EQ(level.BranchPreference(cursor), -1);
}

TEST_F(JunctionTest, ReservedPathsAndEligibility) {
  AddJunction(Junction::kBranch, {0, 100.0f}, {1, 10.0f});
  // A flier prefers the fliers' path (flags exactly 2).
  Enemy flier;
  flier.flying = true;
  flier.branchCursor = 0;
  level.branch = L"llll";  // the reservation wins over the string
  flier.progress = 101.0f;
  EXPECT_EQ(level.CheckEnemyJunctions(flier, 99.0f), Junction::kSwitched);
  EXPECT_EQ(flier.path, 1);
  EXPECT_EQ(flier.branchCursor, 0);

  // A crawler never takes the fliers' path: its own path is the only
  // eligible option, whatever the generator says.
  for (int n = 0; n < 20; ++n) {
    Enemy crawler;
    crawler.progress = 101.0f;
    EXPECT_EQ(level.CheckEnemyJunctions(crawler, 99.0f), Junction::kStays);
    EXPECT_EQ(crawler.path, 0);
  }
  // Not even when the branch string prefers that path.
  level.branch = L"rrrr";
  Enemy crawler;
  crawler.branchCursor = 0;
  crawler.progress = 101.0f;
  EXPECT_EQ(level.CheckEnemyJunctions(crawler, 99.0f), Junction::kStays);
  EXPECT_EQ(crawler.path, 0);
  EXPECT_EQ(crawler.branchCursor, 1);  // the string was read
}

TEST_F(JunctionTest, AllOptionsIneligibleLeavesTheEnemy) {
  // Its own path's option sits 1 pixel before the end; the other path's
  // option lies past that path's end less 1.1.
  AddJunction(Junction::kBranch, {0, 299.5f}, {2, 299.5f});
  Enemy enemy;
  enemy.progress = 299.6f;
  EXPECT_EQ(level.CheckEnemyJunctions(enemy, 299.0f), Junction::kStays);
  EXPECT_EQ(enemy.path, 0);
  EXPECT_FLOAT_EQ(enemy.progress, 299.6f);

  // No options at all stays too.
  Junction empty;
  empty.type = Junction::kBranch;
  EXPECT_EQ(empty.ChooseBranch(level, enemy), Junction::kStays);
}

TEST_F(JunctionTest, BugsFollowTheSwitch) {
  Junction& junction = AddJunction(Junction::kBranch, {0, 150.0f}, {1, 40.0f});
  Bug dragonfly;
  dragonfly.kind = 1;
  dragonfly.progress = 149.0f;
  junction.currentSwitch = 1;
  EXPECT_EQ(level.CheckBugJunctions(dragonfly, 151.0f), Junction::kSwitched);
  EXPECT_EQ(dragonfly.path, 1);
  EXPECT_FLOAT_EQ(dragonfly.progress, 40.0f);  // exactly the option's position

  // A Stink Bug does not follow the sign onto the fliers' path.
  for (int32_t kind : {Bug::kStinkBug, Bug::kSuperStinkBug}) {
    Bug stink;
    stink.kind = kind;
    stink.progress = 149.0f;
    EXPECT_EQ(level.CheckBugJunctions(stink, 151.0f), Junction::kStays);
    EXPECT_EQ(stink.path, 0);
  }

  // Walking forwards, or starting on the position, crosses nothing.
  Bug other;
  other.kind = 1;
  other.progress = 151.0f;
  EXPECT_EQ(level.CheckBugJunctions(other, 149.0f), Junction::kNothing);
  other.progress = 140.0f;
  EXPECT_EQ(level.CheckBugJunctions(other, 150.0f), Junction::kNothing);
}

TEST_F(JunctionTest, SwitchOntoAPathThatBeginsHereTakesTheOther) {
  // Option 1 lies at the start of path 2: a bug walking backwards would leave
  // it at once, so the switch's choice falls to option 0.
  Junction& junction = AddJunction(Junction::kBranch, {0, 150.0f}, {2, 5.0f});
  junction.currentSwitch = 1;
  Bug bug;
  bug.kind = 1;
  bug.progress = 149.0f;
  EXPECT_EQ(level.CheckBugJunctions(bug, 151.0f), Junction::kStays);

  // A one-option branch junction (refused by the loader) sends no bug away.
  Junction single;
  single.type = Junction::kBranch;
  single.optionCount = 1;
  single.options[0] = {0, 150.0f};
  EXPECT_EQ(single.CheckSwitch(level, bug, 151.0f), Junction::kStays);
}

}  // namespace
