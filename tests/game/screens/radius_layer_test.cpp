// The range display: ring pictures by radius, composed on the overlay with
// merging overlaps, clipping at the field's edges and erasing that repaints
// the neighbours.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/core/app/Thornwall.h"
#include "tests/game/core/units/DefenseFixture.h"
#include "game/screens/RadiusLayer.h"

namespace unittest {
namespace {

class Rings : public DefenseFixture {
 protected:
  void SetUp() override {
    DefenseFixture::SetUp();
    UseTestKinds();
    layer.SetDefenses(&tw->GetDefenses());
    layer.SetTuning(RadiusLayer::Tuning{});
    const float ranges[] = {5.0f, 100.0f, 80.0f};
    layer.Preload(ranges, 3);
    ASSERT_NE(layer.GetLayerSurface(), nullptr);
  }
  static uint32_t Pixel(om::Surface& s, int32_t x, int32_t y) {
    int pitch = 0;
    void* bits = nullptr;
    s.Lock(nullptr, &pitch, &bits);
    uint32_t v = 0;
    if (bits) v = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + pitch * y)[x];
    s.Unlock();
    return v;
  }
  uint32_t LayerAlpha(int32_t x, int32_t y) { return Pixel(*layer.GetLayerSurface(), x, y) >> 24; }
  // A gnome (range 100) placed by hand at the screen point.
  Defense& Gnome(float x, float y) {
    Defense* d = tw->AddDefense(kGnome, om::Point(static_cast<int32_t>(x), static_cast<int32_t>(y)));
    EXPECT_NE(d, nullptr);
    return *d;
  }
  RadiusLayer layer;
};

TEST_F(Rings, ARingOfRadiusFiveByItsZones) {
  om::RefPtr<om::Surface> ring = layer.FindCircle(5.0f);
  ASSERT_TRUE(ring);
  // Half-size trunc(5 + 0.5 + 1) = 6: 13 x 13. Zones (thickness 1, fade-in
  // 2, fade-out 1): q <= 6 inner 48; q < 20 rising; 20..30 line 202; to 42
  // falling; beyond 0.
  ASSERT_EQ(ring->GetWidth(), 13);
  const auto alpha = [&](int32_t dx, int32_t dy) { return Pixel(*ring, 6 + dx, 6 + dy) >> 24; };
  EXPECT_EQ(alpha(0, 0), 48u);
  EXPECT_EQ(alpha(2, 1), 48u);                             // q 5
  EXPECT_EQ(alpha(3, 0), 48u + (9 - 6) * (202 - 48) / 14);  // q 9
  EXPECT_EQ(alpha(4, 2), 202u);                            // q 20
  EXPECT_EQ(alpha(5, 2), 202u);                            // q 29
  EXPECT_EQ(alpha(6, 0), 202u - (36 - 30) * 202 / 12);     // q 36
  EXPECT_EQ(alpha(6, 3), 0u);                              // q 45
  EXPECT_EQ(alpha(-6, -6), 0u);
  // The eight symmetric places agree.
  for (int32_t dx = -6; dx <= 6; ++dx) {
    for (int32_t dy = -6; dy <= 6; ++dy) EXPECT_EQ(alpha(dx, dy), alpha(dy, -dx)) << dx << "," << dy;
  }
  EXPECT_EQ(Pixel(*ring, 6, 6) & 0xFFFFFFu, 0x64FF32u);
  // The same radius again makes no entry.
  const int32_t count = layer.GetCount();
  layer.CreateCircle(5.0f);
  EXPECT_EQ(layer.GetCount(), count);
  EXPECT_FALSE(layer.FindCircle(5.5f));
}

TEST_F(Rings, OverlapsMergeTheLeftEdgeClipsAndErasingRepaintsTheNeighbour) {
  Defense& a = Gnome(400, 200);
  Defense& b = Gnome(500, 200);
  const float at[2] = {a.x, a.y};
  const float bt[2] = {b.x, b.y};
  layer.DrawAt(at, a.range);
  layer.DrawAt(bt, b.range);
  // Inside both discs: the dimmer one, at least the overlap alpha.
  EXPECT_EQ(LayerAlpha(450 - 112, 200), 80u);
  EXPECT_EQ(LayerAlpha(400 - 112, 200), 80u);  // a's inner 48 under b's line 202
  EXPECT_EQ(Pixel(*layer.GetLayerSurface(), 450 - 112, 200) & 0xFFFFFFu, 0xE6FFA0u);

  // Removing a: its part goes, b's part inside a's rectangle comes back.
  tw->RemoveDefense(tw->GetDefenses().HandleOf(0));
  layer.EraseAt(at, 100.0f);
  EXPECT_EQ(LayerAlpha(330 - 112, 200), 0u);
  EXPECT_EQ(LayerAlpha(450 - 112, 200), 48u);
  EXPECT_EQ(LayerAlpha(500 - 112 + 100, 200), 202u);

  // A ring at the field's left edge keeps its right part in place.
  layer.Clear();
  const float edge[2] = {120.0f, 300.0f};
  layer.DrawAt(edge, 100.0f);
  EXPECT_EQ(LayerAlpha(0, 300), 48u);
  EXPECT_EQ(LayerAlpha(120 - 112 + 100, 300), 202u);
  // A radius without a ring, and a carried point, draw nothing.
  layer.Clear();
  layer.DrawAt(edge, 33.0f);
  const float carried[2] = {-2e10f, -2e10f};
  layer.DrawAt(carried, 100.0f);
  EXPECT_EQ(LayerAlpha(0, 300), 0u);
  EXPECT_EQ(LayerAlpha(0, 0), 0u);
}

TEST_F(Rings, TheRangeDisplayShowsTheGamesLayerAndEveryDefensesPips) {
  Defense& a = Gnome(300, 300);
  Defense& b = Gnome(600, 100);
  tw->SetupPlayField();
  Actor& shown = tw->GetRadiusLayer().GetActor();
  EXPECT_EQ(shown.GetParent(), &tw->GetObjectLayer());
  EXPECT_FALSE(shown.GetVisible());
  tw->SelectDefense(b.self);
  tw->SetRadiusDisplay(true);
  EXPECT_TRUE(shown.GetVisible());
  EXPECT_TRUE(a.levelPips[0]->GetVisible());
  tw->SetRadiusDisplay(false);
  EXPECT_FALSE(shown.GetVisible());
  EXPECT_FALSE(a.levelPips[0]->GetVisible());
  EXPECT_TRUE(b.levelPips[0]->GetVisible());  // the selection keeps its pips
}

TEST_F(Rings, RedrawPaintsEveryDefenseAgain) {
  Gnome(300, 300);
  Gnome(600, 100);
  layer.Redraw();
  EXPECT_EQ(LayerAlpha(300 - 112, 300), 48u);
  EXPECT_EQ(LayerAlpha(600 - 112, 100), 48u);
  EXPECT_EQ(LayerAlpha(700 - 112, 300), 0u);
}

}  // namespace
}  // namespace unittest
