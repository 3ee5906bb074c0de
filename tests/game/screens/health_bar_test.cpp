// The health bar: its fill by orientation, the colour blend, the empty and
// over-full ends, an empty maximum, the position it follows and its sources.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"
#include "tests/support/SceneClockFixture.h"

namespace {

// The two ends of the blend. Half way between them red is 255 + (127 - 255) / 2 = 191 and green
// 255 / 2 = 127, the fraction cut off.
const om::Color kEmpty(255, 0, 0, 255);
const om::Color kFull(127, 255, 0, 255);

class HealthBarTest : public testsupport::SceneClockFixture {};

TEST_F(HealthBarTest, FillsHalfByOrientation) {
  struct Case {
    int32_t orientation;
    om::Point at, size;
  };
  // The border takes one pixel on each side, so a 28 x 5 bar leaves 26 x 3 for the fill. Half is
  // 13 across, or 1.5 cut to 1 in height. The fill stays against the side it grows from: kLeft
  // starts at 1 + 26 - 13 = 14, kUp at 1 + 3 - 1 = 3.
  const Case cases[] = {
      {HealthBar::kRight, {1, 1}, {13, 3}},
      {HealthBar::kLeft, {14, 1}, {13, 3}},
      {HealthBar::kUp, {1, 3}, {26, 1}},
      {HealthBar::kDown, {1, 1}, {26, 1}},
  };
  float hp = 5.0f, max = 10.0f;
  Actor unit;
  for (const Case& c : cases) {
    HealthBar bar(&hp, &max, kEmpty, kFull, om::Point(28, 5), &unit, om::Point(0, 0), c.orientation);
    bar.Cycle();
    EXPECT_EQ(bar.GetFill().GetPosition(), c.at) << c.orientation;
    EXPECT_EQ(bar.GetFill().GetDimension(), c.size) << c.orientation;
  }
}

TEST_F(HealthBarTest, TheEndsAndTheColourBlend) {
  struct Case {
    float hp, max;
    int32_t length;
    om::Color colour;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0.0f, 10.0f, 1, kEmpty},  // empty still shows one pixel
      {-3.0f, 10.0f, 1, kEmpty},
      {5.0f, 10.0f, 13, om::Color(191, 127, 0, 255)},
      {20.0f, 10.0f, 26, kFull},  // above the maximum: full
      {5.0f, 0.0f, 1, kEmpty},     // no maximum: empty, never divided by 0
      {0.0f, 0.0f, 1, kEmpty},
      {nan, 10.0f, 1, kEmpty},
  };
  Actor unit;
  for (const Case& c : cases) {
    // The bar reads its values through pointers, so the row is copied into locals that outlive the
    // bar.
    float hp = c.hp, max = c.max;
    HealthBar bar(&hp, &max, kEmpty, kFull, om::Point(28, 5), &unit, om::Point(0, 0), HealthBar::kRight);
    bar.Cycle();
    EXPECT_EQ(bar.GetFill().GetDimension().x, c.length) << c.hp << "/" << c.max;
    EXPECT_EQ(bar.GetFill().GetColor(), c.colour) << c.hp << "/" << c.max;
  }
}

TEST_F(HealthBarTest, FollowsItsItemOrStandsOffTheScreen) {
  float hp = 1.0f, max = 1.0f;
  Actor unit;
  unit.SetPosition(om::Point(200, 150));
  HealthBar followed(&hp, &max, kEmpty, kFull, om::Point(28, 5), &unit, om::Point(-14, -23), HealthBar::kRight);
  EXPECT_EQ(followed.GetName(), L"HealthBar");
  EXPECT_EQ(followed.GetFill().GetName(), L"HealthBar Bar");
  EXPECT_EQ(followed.GetFill().GetParent(), &followed);
  EXPECT_EQ(followed.GetColor(), om::Color(0, 0, 0, 255));
  followed.Cycle();
  // The unit's position plus the offset: 200 - 14 and 150 - 23.
  EXPECT_EQ(followed.GetPosition(), om::Point(186, 127));
  HealthBar alone(&hp, &max, kEmpty, kFull, om::Point(28, 5), nullptr, om::Point(10, 10), HealthBar::kRight);
  alone.Cycle();
  // With no item to follow, the offset (10, 10) plays no part.
  EXPECT_EQ(alone.GetPosition(), om::Point(-666, -666));
}

TEST_F(HealthBarTest, SourcesFloatOrIntegerOrNone) {
  Actor unit;
  HealthBar bar(static_cast<float*>(nullptr), nullptr, kEmpty, kFull, om::Point(28, 5), &unit, om::Point(3, 4),
                HealthBar::kRight);
  bar.Cycle();  // no source: nothing happens
  // Following the unit at (0, 0) would have given (3, 4), so Cycle stops before the position step
  // as well.
  EXPECT_EQ(bar.GetPosition(), om::Point(0, 0));
  int32_t value = 1, maximum = 4;
  bar.SetSources(&value, &maximum);
  bar.Cycle();
  // 26 x 1 / 4 = 6.5, cut to 6. An integer division 1 / 4 would give 0 and the one-pixel bar.
  EXPECT_EQ(bar.GetFill().GetDimension().x, 6);
  float hp = 3.0f, max = 4.0f;
  bar.SetSources(&hp, &max);
  bar.Cycle();
  // 26 x 3 / 4 = 19.5, cut to 19; the new float sources have replaced the integer ones.
  EXPECT_EQ(bar.GetFill().GetDimension().x, 19);
  EXPECT_EQ(bar.GetPosition(), om::Point(3, 4));
}

}  // namespace
