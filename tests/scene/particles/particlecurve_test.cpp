// Key curves of particles: when they are active, how advancing crosses keys
// and drops tiny steps, and the random offset of the deviation.
#include "scene/particles/ParticleCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/system/Random.h"

namespace {

// Checks how a key curve yields its value as time advances, and how its key list and random offset
// are kept. The tests get a ready curve from this helper, which sets the given keys and then calls
// Init, or build one by hand. A new curve already has keys at 0 and 1 with value 0, so a test
// names just the keys that differ.
ParticleCurve Curve(std::initializer_list<ParticleCurve::Key> keys) {
  ParticleCurve curve;
  for (const ParticleCurve::Key& key : keys) curve.SetKey(key.first, key.second);
  curve.Init();
  return curve;
}

TEST(ParticleCurveTest, TwoEqualKeysAreInactiveAndAThirdKeyMakesItActive) {
  ParticleCurve flat = Curve({{0.0f, 5.0f}, {1.0f, 5.0f}});
  EXPECT_FALSE(flat.IsActive());
  flat.Advance(0.5f);
  EXPECT_FLOAT_EQ(flat.Get(), 5.0f);
  EXPECT_FLOAT_EQ(flat.GetT(), 0.0f);  // not moved at all
  // Activity here comes from the number of keys, since all three values are equal.
  ParticleCurve three = Curve({{0.0f, 5.0f}, {0.5f, 5.0f}, {1.0f, 5.0f}});
  EXPECT_TRUE(three.IsActive());
  three.Advance(0.7f);
  EXPECT_FLOAT_EQ(three.Get(), 5.0f);
  EXPECT_TRUE(Curve({{1.0f, 2.0f}}).IsActive());  // {0: 0, 1: 2}
}

TEST(ParticleCurveTest, AdvancingFollowsTheSegmentsAndLandsOnCrossedKeys) {
  ParticleCurve tent = Curve({{0.5f, 10.0f}});  // {0: 0, 0.5: 10, 1: 0}
  EXPECT_FLOAT_EQ(tent.NextKey(0.0f), 0.5f);
  EXPECT_FLOAT_EQ(tent.NextKey(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(tent.NextKey(1.0f), 1.0f);
  tent.Advance(0.25f);
  EXPECT_FLOAT_EQ(tent.Get(), 5.0f);
  tent.Advance(0.25f);
  EXPECT_FLOAT_EQ(tent.Get(), 10.0f);
  ParticleCurve crossing = Curve({{0.5f, 10.0f}});
  crossing.Advance(0.6f);  // lands on 10, then 0.1 down the second segment
  // The second segment falls 10 over 0.5, so the 0.1 left after the key takes off 2: 10 - 2 = 8.
  EXPECT_NEAR(crossing.Get(), 8.0f, 1e-4);
  // Past the end the value stays at the last key.
  crossing.Advance(5.0f);
  EXPECT_FLOAT_EQ(crossing.Get(), 0.0f);
  crossing.Advance(0.5f);
  EXPECT_FLOAT_EQ(crossing.Get(), 0.0f);
}

TEST(ParticleCurveTest, StepsOfAThousandthOrLessAreDropped) {
  ParticleCurve ramp = Curve({{1.0f, 100.0f}});
  // These steps add up to 2.0, twice the curve's length, so a dropped step is not saved up for
  // later.
  for (int i = 0; i < 2000; ++i) ramp.Advance(0.001f);
  EXPECT_FLOAT_EQ(ramp.Get(), 0.0f);
  ramp.Advance(std::numeric_limits<float>::quiet_NaN());
  ramp.Advance(-1.0f);
  EXPECT_FLOAT_EQ(ramp.Get(), 0.0f);
  ramp.Advance(0.01f);
  EXPECT_NEAR(ramp.Get(), 1.0f, 1e-4);
}

TEST(ParticleCurveTest, KeysReplaceEqualTimesAndIgnoreNonNumbers) {
  ParticleCurve curve;
  curve.SetKey(0.5f, 1.0f);
  curve.SetKey(0.5f, 2.0f);
  curve.SetKey(0.25f, 3.0f);
  curve.SetEndKey(4.0f);
  curve.SetKey(std::numeric_limits<float>::quiet_NaN(), 1.0f);
  curve.SetKey(0.75f, std::numeric_limits<float>::infinity());
  using Keys = std::vector<ParticleCurve::Key>;
  // Keys come out sorted by time, although 0.25 was set after 0.5, and the later value 2 replaced
  // 1.
  EXPECT_EQ(curve.GetKeys(), (Keys{{0.0f, 0.0f}, {0.25f, 3.0f}, {0.5f, 2.0f}, {1.0f, 4.0f}}));
  ParticleCurve copy;
  copy.Assign(curve);
  EXPECT_EQ(copy.GetKeys(), curve.GetKeys());
  copy.Assign(copy);
  EXPECT_EQ(copy.GetKeys(), curve.GetKeys());
}

TEST(ParticleCurveTest, TheOffsetLiesWithinTheDeviation) {
  // A fixed seed repeats the same draws on each run, which keeps the range checks below stable.
  plat::SRand(5);
  ParticleCurve curve;
  curve.SetKey(0.0f, 10.0f);
  curve.SetEndKey(10.0f);
  curve.SetDeviation(2.0f);
  // Both start beyond the opposite limit, so the first draw replaces them.
  float lowest = 10.0f, highest = -10.0f;
  for (int i = 0; i < 2000; ++i) {
    curve.Init();
    lowest = std::min(lowest, curve.GetOffset());
    highest = std::max(highest, curve.GetOffset());
    EXPECT_FLOAT_EQ(curve.Get(), 10.0f + curve.GetOffset());
  }
  // The range is half open: -2 may be drawn, 2 may not.
  EXPECT_GE(lowest, -2.0f);
  EXPECT_LT(highest, 2.0f);
  EXPECT_LT(lowest, -1.9f);
  EXPECT_GT(highest, 1.9f);
}

}  // namespace
