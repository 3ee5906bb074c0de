// The range display in the running game on level 1: two defenses whose
// reach overlaps show one merged ring on the game's own layer, and the
// frame shows it once the display is switched on.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/units/Defense.h"
#include "game/screens/RadiusLayer.h"
#include "shell/display/Surface.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

uint32_t LayerAlpha(om::Surface& s, int32_t x, int32_t y) {
  int pitch = 0;
  void* bits = nullptr;
  s.Lock(nullptr, &pitch, &bits);
  uint32_t v = 0;
  if (bits) v = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + pitch * y)[x - RadiusLayer::kFieldLeft];
  s.Unlock();
  return v >> 24;
}

TEST(RangeDisplay, OverlappingDefensesShowOneMergedRing) {
  GameHarness harness(GameHarness::Quick());
  ASSERT_TRUE(harness.RunUntilState(TWScript::kMainMenu));
  Thornwall& game = *harness.Game();
  game.SetNextState(TWScript::kLevelStart);
  ASSERT_TRUE(harness.RunUntilState(TWScript::kPlaying, 3));
  ASSERT_TRUE(game.PlaceObject(kGnome, 400, 300, 0, false, Thornwall::PlaceMode::kRestore));
  const float range = game.GetDefenses()[0].range;
  ASSERT_GT(range, 20.0f);
  const int32_t gap = static_cast<int32_t>(range);  // the second gnome's centre on the first one's ring
  ASSERT_TRUE(game.PlaceObject(kGnome, 400 + gap, 300, 0, false, Thornwall::PlaceMode::kRestore));

  RadiusLayer& layer = game.GetRadiusLayer();
  ASSERT_NE(layer.GetLayerSurface(), nullptr);
  om::Surface& rings = *layer.GetLayerSurface();
  const RadiusLayer::Tuning& tuning = layer.GetTuning();
  // Inside one disc only, inside both (merged, not added up), outside both.
  EXPECT_EQ(LayerAlpha(rings, 400 - gap / 2, 300), static_cast<uint32_t>(tuning.innerAlpha));
  EXPECT_EQ(LayerAlpha(rings, 400 + gap / 2, 300), static_cast<uint32_t>(tuning.overlapAlpha));
  EXPECT_EQ(LayerAlpha(rings, 400 + gap / 2, 300 - gap), 0u);

  harness.RunFrames(1);
  const uint32_t both = harness.Frame().At(400 + gap / 2, 300);
  const uint32_t neither = harness.Frame().At(400 + gap / 2, 300 - gap);
  game.SetRadiusDisplay(true);
  harness.RunFrames(1);
  EXPECT_TRUE(layer.GetActor().GetVisible());
  EXPECT_NE(harness.Frame().At(400 + gap / 2, 300), both) << "the merged ring shows on the field";
  EXPECT_EQ(harness.Frame().At(400 + gap / 2, 300 - gap), neither);
}

}  // namespace
