// Building a wave: the enemy records with their scaled numbers, the gaps
// before each, the heads and body segments of the long pests, and a wave
// the level does not have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/board/Level.h"
#include "game/core/board/LevelFile.h"
#include "game/core/units/Enemy.h"
#include "game/core/units/EnemyNames.h"
#include "tests/game/core/board/LevelFixtures.h"

namespace {

// Passes short wave texts through Level::Take and Level::LoadWave and compares the two lists that
// come out: the records in `enemies` and the gaps in level.spawnTimes, one gap for each record.
// The recording host supplies the health and speed scalars and counts enemies, so a test sets the
// scalars before it calls Build. Build can be called again within a test, as each load replaces
// what the last one left in both lists.
class LevelWaveTest : public ::testing::Test {
 protected:
  // The templates are read here because Take builds the bug houses and the flower bed from them.
  void SetUp() override {
    level.SetHost(&host);
    ASSERT_TRUE(level.ReadTemplates(levelfixtures::kTemplates));
  }

  // Takes a level of these waves and builds wave `wave`.
  void Build(const std::string& waves, int32_t wave = 1) {
    LevelFile file = levelfixtures::ExampleForBed();
    // The example geometry has a single path. The copy makes path number 1 valid too; without it a
    // wave with path="1" would be refused.
    file.paths.push_back(file.paths[0]);
    std::string error;
    ASSERT_TRUE(level.Take(file, levelfixtures::LevelXmlText(waves), error)) << error;
    // LoadWave takes the wave number from the level, so it has to be set first.
    level.currentWave = wave;
    level.LoadWave(enemies);
  }

  std::vector<float> Gaps() const { return std::vector<float>(level.spawnTimes.begin(), level.spawnTimes.end()); }

  // Declared before the level, which holds its address from SetUp on, so it is destroyed after the
  // level.
  levelfixtures::RecordingHost host;
  Level level;
  EnemyList enemies;
};

// Speed and health are multiplied by the host's scalars: 40 x 0.5 = 20 and 20 x 1 x 1.5 = 30.
// Reward and the two attack values go into the record unscaled.
TEST_F(LevelWaveTest, RecordsCarryTheElementsScaledNumbers) {
  host.healthScalar = 1.5f;
  host.speedScalar = 0.5f;
  Build(R"(<wave number="1"><delay/></wave>)"
        R"(<wave number="2" flowerbedRecovery="4" allow="01">)"
        R"(<enemy name="Ant" speed="40" path="1" hp="20" manna="3" attackBug="7" attackFlower="9")"
        R"( flying="true" branch="-14" boss="true"/></wave>)",
        2);
  ASSERT_EQ(enemies.Count(), 1);
  const Enemy& ant = enemies[0];
  EXPECT_EQ(ant.typeId, 1);
  EXPECT_FLOAT_EQ(ant.speed, 20.0f);
  EXPECT_EQ(ant.path, 1);
  EXPECT_FLOAT_EQ(ant.maxHp, 30.0f);  // no scale key points: x 1, then the health scalar
  EXPECT_EQ(ant.reward, 3);
  EXPECT_EQ(ant.attackBug, 7);
  EXPECT_EQ(ant.attackFlower, 9);
  EXPECT_TRUE(ant.flying);
  EXPECT_EQ(ant.branchCursor, Enemy::kBranchFromTable);
  EXPECT_TRUE(ant.boss);
  EXPECT_EQ(ant.leader, enemies.HandleOf(0));  // its own leader
  EXPECT_EQ(level.waveRecovery, 4);
  // The mask text is read from the left, its first character being bit 0, so "01" sets bit 1,
  // which is 2.
  EXPECT_EQ(level.waveAllow, 2u);
  EXPECT_EQ(host.enemies, 1);

  // The defaults of an element that says nothing but its name.
  host.healthScalar = 1.0f;
  // Both scalars are back at 1, so the numbers below are the plain defaults.
  host.speedScalar = 1.0f;
  Build(R"(<wave number="1"><enemy name="Slug"/></wave>)");
  ASSERT_EQ(enemies.Count(), 1);
  EXPECT_EQ(enemies[0].typeId, 2);
  EXPECT_FLOAT_EQ(enemies[0].speed, 2.0f);
  EXPECT_FLOAT_EQ(enemies[0].maxHp, 50.0f);
  EXPECT_EQ(enemies[0].reward, 1);
  EXPECT_EQ(enemies[0].attackFlower, 5);
  EXPECT_EQ(enemies[0].branchCursor, Enemy::kBranchRandom);
  EXPECT_FALSE(enemies[0].flying);
  // Intervals are in thousandths of the gap's unit, so a gap of 1 is what interval="1000" would
  // give.
  EXPECT_EQ(Gaps(), std::vector<float>({1.0f}));
}

// Each enemy of an element waits interval / 1000. A pending delay is added to the first enemy of
// the next element and then used up: 2000 and 250 give 2.25, the second enemy again 0.25. A
// spacing above 0 replaces the interval with spacing / scaled speed, so 40 / (40 x 0.5) = 2. With
// a scaled speed of 0 that division has no result, and the interval stays.
TEST_F(LevelWaveTest, GapsFollowIntervalsDelaysAndSpacing) {
  struct Case {
    const char* name;
    std::string wave;
    float speedScalar;
    std::vector<float> gaps;
  };
  const Case cases[] = {
      {"quantity 3, interval 500", R"(<enemy name="Ant" interval="500" quantity="3"/>)", 1.0f, {0.5f, 0.5f, 0.5f}},
      {"a delay before the next element",
       R"(<enemy name="Ant" interval="500" quantity="2"/><delay length="2000"/><enemy name="Ant" interval="250" quantity="2"/>)",
       1.0f,
       {0.5f, 0.5f, 2.25f, 0.25f}},
      {"a later delay replaces one not applied",
       R"(<delay length="3000"/><delay length="1000"/><enemy name="Ant" interval="0"/>)", 1.0f, {1.0f}},
      {"a delay at the end adds nothing", R"(<enemy name="Ant" interval="100"/><delay length="9000"/>)", 1.0f,
       {0.1f}},
      {"spacing 40 at a scaled speed of 20", R"(<enemy name="Ant" speed="40" spacing="40" quantity="2"/>)", 0.5f,
       {2.0f, 2.0f}},
      {"spacing 0 keeps the interval", R"(<enemy name="Ant" spacing="0" interval="300"/>)", 1.0f, {0.3f}},
      {"a speed scalar of 0 keeps the interval", R"(<enemy name="Ant" spacing="40" interval="300"/>)", 0.0f,
       {0.3f}},
      {"quantity 0 makes nothing", R"(<enemy name="Ant" quantity="0"/><enemy name="Ant" quantity="-4"/>)", 1.0f,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the build, since gaps made from a spacing depend on the scaled speed.
    host.speedScalar = c.speedScalar;
    Build("<wave number=\"1\">" + c.wave + "</wave>");
    const std::vector<float> gaps = Gaps();
    // This stops the case on a wrong count, so the loop below cannot index past the expected gaps.
    ASSERT_EQ(gaps.size(), c.gaps.size());
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], c.gaps[i], 1e-6f) << i;
    EXPECT_EQ(enemies.Count(), static_cast<int32_t>(c.gaps.size()));
    EXPECT_EQ(level.nextEnemy, 0);
  }
}

// For a long pest the quantity is its whole length, head included: 5 gives head 18 and four
// segments 19, and 2 gives head 20 and one segment 21. With the two ants that makes 9 records.
TEST_F(LevelWaveTest, ALongPestIsOneHeadAndItsSegments) {
  Build(R"(<wave number="1"><enemy name="Ant"/><enemy name="Centipede" quantity="5" attackFlower="8"/>)"
        R"(<enemy name="millipede" quantity="2"/><enemy name="Ant"/></wave>)");
  ASSERT_EQ(enemies.Count(), 9);
  const int32_t types[] = {1, 18, 19, 19, 19, 19, 20, 21, 1};
  // Indices of the records each one follows: a segment names its head, while heads and ants name
  // themselves.
  const int32_t leaders[] = {0, 1, 1, 1, 1, 1, 6, 6, 8};
  for (int32_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(enemies[i].typeId, types[i]);
    EXPECT_EQ(enemies[i].leader, enemies.HandleOf(leaders[i]));
  }
  EXPECT_EQ(enemies[1].attackFlower, 8);  // the head hurts the bed
  for (int32_t i = 2; i < 6; ++i) EXPECT_EQ(enemies[i].attackFlower, 0);
  EXPECT_EQ(enemies[7].attackFlower, 0);
  // Segments are not counted as enemies, so 9 records come to 4.
  EXPECT_EQ(host.enemies, 4);  // the ants and the two heads
}

// The waves stand in reverse order in the text, which shows that they are found by their number.
// Wave 2 takes its scale from scale2, so 10 x 3 = 30.
TEST_F(LevelWaveTest, AWaveScaleAndAMissingWave) {
  LevelFile file = levelfixtures::ExampleForBed();
  std::string error;
  ASSERT_TRUE(level.Take(file,
                         levelfixtures::LevelXmlText(R"(<wave number="2"><enemy name="Ant" hp="10"/></wave>)"
                                                     R"(<wave number="1"><enemy name="Ant" hp="10"/></wave>)",
                                                     R"(scale2="3")"),
                         error))
      << error;
  level.currentWave = 2;
  level.LoadWave(enemies);
  ASSERT_EQ(enemies.Count(), 1);
  EXPECT_FLOAT_EQ(enemies[0].maxHp, 30.0f);

  // A saved game's wave past the count: an empty wave, the warnings hidden,
  // the flags of the previous wave gone.
  level.waveDamage = true;
  level.currentWave = 3;
  level.LoadWave(enemies);
  EXPECT_EQ(enemies.Count(), 0);
  EXPECT_EQ(level.spawnTimes.Count(), 0);
  EXPECT_FALSE(level.waveDamage);
  EXPECT_EQ(level.waveRecovery, 0);
  EXPECT_FLOAT_EQ(level.WaveScaled(10.0f, 1.0f), 10.0f);  // no scale entry: 1
}

}  // namespace
