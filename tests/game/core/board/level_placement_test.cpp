// The placement test: the field's margins, the spacing from defenses (with
// their rings), the reach of level objects and the grid bytes for gadgets and
// plants.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/units/Defense.h"
#include "game/core/board/Level.h"
#include "game/core/board/LevelObj.h"
#include "scene/core/Actor.h"

namespace {

// A ring that keeps the cel it was last given (a real one needs a picture of
// two cels for that).
class Ring : public Actor {
 public:
  void SetCel(int32_t cel) override { last = cel; }
  int32_t GetCel() const override { return last; }
  int32_t last = -1;
};

class PlacementTest : public ::testing::Test {
 protected:
  void SetUp() override { std::fill(level.placementGrid.begin(), level.placementGrid.end(), uint8_t{3}); }

  uint8_t At(float x, float y) const {
    const float point[2] = {x, y};
    return level.CanPlaceAt(point, defenses);
  }

  Level level;
  StableList<Defense> defenses;
};

TEST_F(PlacementTest, MarginsOfTheField) {
  struct Case {
    float x, y;
    uint8_t result;
  };
  const Case cases[] = {
      {23.0f, 100.0f, 0}, {23.99f, 100.0f, 0}, {24.0f, 100.0f, 3}, {100.0f, 23.0f, 0},  {100.0f, 24.0f, 3},
      {663.9f, 100.0f, 3}, {664.0f, 100.0f, 0}, {100.0f, 511.9f, 3}, {100.0f, 512.0f, 0}, {-5.0f, -5.0f, 0},
      {NAN, 100.0f, 0},    {1e20f, 100.0f, 0},  {100.0f, -1e20f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(At(c.x, c.y), c.result);
  }
}

TEST_F(PlacementTest, GridBytesForGadgetsAndPlants) {
  // The caller asks bit 0 for gadgets (the gnome) and bit 1 for plants (the
  // sunflower); the grid is read at the truncated point.
  for (uint8_t g : {0, 1, 2, 3}) {
    level.placementGrid[200 * Level::kFieldWidth + 300] = g;
    const uint8_t result = At(300.7f, 200.9f);
    EXPECT_EQ(result, g);
    EXPECT_EQ((result & Level::kGadgets) != 0, g == 1 || g == 3) << int{g};
    EXPECT_EQ((result & Level::kPlants) != 0, g == 2 || g == 3) << int{g};
  }
  EXPECT_EQ(At(301.0f, 200.0f), 3);
}

TEST_F(PlacementTest, SpacingFromDefensesSetsEveryRing) {
  Ring nearRing, farRing;
  Defense near;
  near.x = 112.0f + 300.0f;
  near.y = 200.0f;
  near.radiusActor = &nearRing;
  Defense far = near;
  far.x += 200.0f;
  far.radiusActor = &farRing;
  defenses.Add(near);
  defenses.Add(far);
  Defense ringless = far;
  ringless.radiusActor = nullptr;
  defenses.Add(ringless);

  EXPECT_EQ(At(348.0f, 200.0f), 0);  // exactly 48 pixels: refused
  EXPECT_EQ(nearRing.GetCel(), 1);
  EXPECT_EQ(farRing.GetCel(), 0);
  EXPECT_EQ(At(348.01f, 200.0f), 3);
  EXPECT_EQ(nearRing.GetCel(), 0);
  // Between the two, near both: both rings show as blocked.
  farRing.last = -1;
  defenses[1].x = 112.0f + 396.0f;
  EXPECT_EQ(At(348.0f, 200.0f), 0);
  EXPECT_EQ(nearRing.GetCel(), 1);
  EXPECT_EQ(farRing.GetCel(), 1);
}

TEST_F(PlacementTest, ObjectsBlockTwiceTheirRadius) {
  auto* house = new LevelObj(LevelObj::kBugHouse);
  house->x = 112.0f + 400.0f;
  house->y = 300.0f;
  house->radius = 20.0f;
  level.objects.Add(house);
  EXPECT_EQ(At(440.0f, 300.0f), 0);  // exactly 2r
  EXPECT_EQ(At(400.0f, 340.0f), 0);
  EXPECT_EQ(At(440.5f, 300.0f), 3);
  EXPECT_EQ(At(400.0f, 341.0f), 3);
}

TEST(LevelTest, ObjectsByIndexAndKind) {
  Level level;
  EXPECT_EQ(level.pathCount, 1);
  EXPECT_EQ(level.levelFilePath, L"levels\\level01.lvl");
  EXPECT_EQ(level.placementGrid.size(), static_cast<size_t>(Level::kGridBytes));
  EXPECT_EQ(level.objects.Capacity(), 64);
  auto* house = new LevelObj(LevelObj::kBugHouse);
  auto* bed = new LevelObj(LevelObj::kFlowerBed);
  auto* bed2 = new LevelObj(LevelObj::kFlowerBed);
  level.objects.Add(house);
  level.objects.Add(bed);
  level.objects.Add(bed2);
  EXPECT_EQ(level.GetObject(0), house);
  EXPECT_EQ(level.GetObject(2), bed2);
  EXPECT_EQ(level.GetObject(3), nullptr);
  EXPECT_EQ(level.GetObject(-1), nullptr);
  EXPECT_EQ(level.FindObjectByKind(LevelObj::kFlowerBed), bed);
  EXPECT_EQ(level.FindObjectByKind(LevelObj::kSign), nullptr);
  level.ClearObjects();
  EXPECT_EQ(level.objects.Count(), 0);
  EXPECT_EQ(level.GetObject(0), nullptr);
}

TEST(LevelTest, WaveScaled) {
  Level level;
  level.waveScale.Add(1.0f);
  level.waveScale.Add(1.5f);
  level.currentWave = 2;
  EXPECT_FLOAT_EQ(level.WaveScaled(10.0f, 2.0f), 30.0f);
  level.currentWave = 3;  // no scale entry: 1
  EXPECT_FLOAT_EQ(level.WaveScaled(10.0f, 2.0f), 20.0f);
  level.currentWave = 0;
  EXPECT_FLOAT_EQ(level.WaveScaled(10.0f, 0.5f), 5.0f);
}

TEST(GrowArrayTest, GrowsInBlocksOneStepBeforeFull) {
  GrowArray<int> list;
  EXPECT_EQ(list.Capacity(), 64);
  for (int i = 0; i < 63; ++i) list.Add(i);
  EXPECT_EQ(list.Capacity(), 64);
  list.Add(63);  // the 64th entry grows it
  EXPECT_EQ(list.Capacity(), 128);
  list.RemoveAt(0);
  list.RemoveAt(500);
  EXPECT_EQ(list.Count(), 63);
  EXPECT_EQ(list[0], 1);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 128);

  // Past the first blocks it at least doubles, in whole blocks, keeping the
  // order; a reservation beyond the doubling takes the block step above it.
  for (int i = 0; i < 128; ++i) list.Add(i);
  EXPECT_EQ(list.Capacity(), 256);  // not 192
  for (int i = 128; i < 256; ++i) list.Add(i);
  EXPECT_EQ(list.Capacity(), 512);
  list.Reserve(1000);
  EXPECT_EQ(list.Capacity(), 1280);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(list[i], i);
}

}  // namespace
