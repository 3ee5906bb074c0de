// Shots in flight: the arrival rule, the hit test, impacts with their
// splash, streak images at the fast speed, and a shot that outlives its
// shooter.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/combat/Shot.h"
#include "game/core/units/ProjectileType.h"
#include "scene/core/Actor.h"
#include "tests/game/core/units/DefenseFixture.h"

namespace {

using unittest::DefenseFixture;

// Move reports arrival once an axis that is moving reaches or passes the aim, and then puts both
// coordinates on the aim. With velocity (100, 100), aim (50, 5) and 0.1 s, y would reach 10 and
// pass 5, so the shot ends at (50, 5) although x had only come to 10.
TEST(ShotMoveTest, ArrivesWhenEitherAxisPassesTheAim) {
  struct Case {
    float vx, vy, targetX, targetY, dt;
    bool arrived;
    float x, y;  // after the move
  };
  // In the straight-up cases x already equals its aim but has no speed, so it must not count as
  // passed, or the 0.1 s step would land 40 px early.
  const Case cases[] = {
      {100, 0, 5, 0, 0.01f, false, 1, 0},
      {100, 0, 5, 0, 0.1f, true, 5, 0},
      {-100, 0, -5, 0, 0.1f, true, -5, 0},
      {-100, 0, -5, 0, 0.01f, false, -1, 0},
      {100, 100, 50, 5, 0.01f, false, 1, 1},
      {100, 100, 50, 5, 0.1f, true, 50, 5},  // y passes first
      {0, -100, 0, -50, 0.1f, false, 0, -10},
      {0, -100, 0, -50, 1.0f, true, 0, -50},
      {0, 0, 0, 0, 0.1f, true, 0, 0},  // no direction: lands at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vx << "," << c.vy << " dt " << c.dt);
    Shot s;
    s.vx = c.vx;
    s.vy = c.vy;
    s.targetX = c.targetX;
    s.targetY = c.targetY;
    EXPECT_EQ(s.Move(c.dt), c.arrived);
    EXPECT_FLOAT_EQ(s.x, c.x);
    EXPECT_FLOAT_EQ(s.y, c.y);
  }
}

class ShotTest : public DefenseFixture {
 protected:
  void SetUp() override {
    DefenseFixture::SetUp();
    pebble.name = L"pebble";
    pebble.speed = 100.0f;
    stats.groundDamage = 10.0f;
    stats.slowMod = 1.0f;
  }
  // The streak test leaves the speed at 4, so it goes back to 1 here. Shots are cleared while the
  // fixture's game still stands.
  void TearDown() override {
    tw->ClearShots();
    tw->SetGameSpeedValue(1.0f);
    DefenseFixture::TearDown();
  }
  // Builds the shot locally but returns the list's own record, so the reference is good only until
  // that shot lands or the list is cleared.
  Shot& Fire(float fromX, float fromY, float toX, float toY, RecordHandle shooter = {}, int32_t kind = 0) {
    const float from[2] = {fromX, fromY};
    const float to[2] = {toX, toY};
    Shot s;
    s.InitFromDefense(&pebble, from, to, &stats, shooter, kind, 1.0f);
    return tw->GetShots().Add(s);
  }
  ProjectileType pebble;
  UnitLevelStats stats;
};

// The struck pest takes 10 and then 3, leaving 87. Squared distances decide the splash: 15 px
// gives 225, within 400, while 21 px gives 441, outside it.
TEST_F(ShotTest, ADirectHitAndItsSplashBothStrikeASurvivor) {
  stats.splashGroundDamage = 3.0f;
  stats.splashRangeSquared = 400.0f;
  Enemy& struck = AddEnemy(300, 300);
  Enemy& near = AddEnemy(315, 300);
  Enemy& far = AddEnemy(321, 300);
  // Size adds to the squared reach, so zero keeps the distances exact.
  struck.size = near.size = far.size = 0.0f;
  Fire(200, 300, 300, 300);
  // The 100 px flight needs about ten steps; the limit of 20 ends the loop if a shot never lands.
  for (int i = 0; i < 20 && !tw->GetShots().Empty(); ++i) tw->UpdateShots(0.1f);
  EXPECT_TRUE(tw->GetShots().Empty());
  EXPECT_FLOAT_EQ(struck.hp, 87.0f);
  EXPECT_FLOAT_EQ(near.hp, 97.0f);
  EXPECT_FLOAT_EQ(far.hp, 100.0f);
}

TEST_F(ShotTest, AMissSplashesAtItsAimAndNoSplashDamageMeansNoSplash) {
  stats.splashRangeSquared = 400.0f;
  for (float splash : {3.0f, 0.0f}) {
    SCOPED_TRACE(splash);
    stats.splashGroundDamage = splash;
    // The first round's pest stays on the field, so each round checks a new one with full health.
    Enemy& e = AddEnemy(310, 300);  // beside the aim, never touched
    e.size = 0.0f;
    Fire(200, 300, 300, 300);
    tw->UpdateShots(0.5f);
    EXPECT_FALSE(tw->GetShots().Empty());
    // The shot stands at 250 after the first step; this one would carry it to 310, past the aim at
    // 300. A loss of 3 and not 13 shows that the pest took splash alone.
    tw->UpdateShots(0.6f);
    EXPECT_TRUE(tw->GetShots().Empty());
    EXPECT_FLOAT_EQ(e.hp, 100.0f - splash);
  }
}

TEST_F(ShotTest, TheSizeTermWidensTheHitAndAStartOnTheAimLandsAtOnce) {
  pebble.radiusSquared = 16.0f;
  Enemy& e = AddEnemy(250, 306);  // 6 px beside the flight line
  e.size = 20.0f;                 // 36 <= 16 + 20
  Fire(200, 300, 400, 300);
  tw->UpdateShots(0.5f);
  EXPECT_TRUE(tw->GetShots().Empty());
  EXPECT_FLOAT_EQ(e.hp, 90.0f);

  stats.splashGroundDamage = 1.0f;
  stats.splashRangeSquared = 120.0f;  // 136 <= 120 + 20: inside the splash
  // From 260 the squared distance is 100 + 36 = 136, beyond the direct reach of 36, so only the
  // splash can hurt the pest. Start and aim coincide, which must give zero velocity and not a
  // division by a zero length.
  Shot& still = Fire(260, 300, 260, 300);
  EXPECT_EQ(still.vx, 0.0f);
  EXPECT_EQ(still.vy, 0.0f);
  tw->UpdateShots(0.016f);
  EXPECT_TRUE(tw->GetShots().Empty());
  EXPECT_FLOAT_EQ(e.hp, 89.0f);  // splashed from the aim point
}

// Image i of n has alpha 255 / (n - i), rounded down, so the last is opaque: five images start at
// 255 / 5 = 51, eight at 255 / 8 = 31.
TEST_F(ShotTest, StreaksAtTheFastSpeedWithHighDetailOnly) {
  struct Case {
    float speed;
    bool detail;
    float distance;
    std::vector<int32_t> alphas;
  };
  const Case cases[] = {
      {4.0f, true, 90.0f, {51, 63, 85, 127, 255}},
      {4.0f, true, 400.0f, {31, 36, 42, 51, 63, 85, 127, 255}},
      {4.0f, true, 10.0f, {255}},
      {4.0f, false, 90.0f, {255}},
      {1.0f, true, 90.0f, {255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << (c.detail ? " high" : " low") << " " << c.distance);
    // Speed and detail must be set before firing, because the images already exist when Fire
    // returns.
    tw->SetGameSpeedValue(c.speed);
    tw->SetHighDetail(c.detail);
    Shot& s = Fire(200, 300, 200 + c.distance, 300);
    ASSERT_EQ(s.actorCount, static_cast<int32_t>(c.alphas.size()));
    for (int32_t i = 0; i < s.actorCount; ++i) {
      EXPECT_EQ(s.actors[i]->GetAlpha(), c.alphas[i]);
      EXPECT_EQ(s.actors[i]->GetParent(), &tw->GetObjectLayer());
    }
    tw->ClearShots();
  }
  // A streak stays put at the fast speed and collapses when the speed drops.
  tw->SetGameSpeedValue(4.0f);
  tw->SetHighDetail(true);
  Shot& s = Fire(200, 300, 400, 300);
  const om::Point first = s.actors[0]->GetPosition();
  // Move changes only the shot's own position, to x = 210; the images follow in UpdateTrail, which
  // goes by the speed passed to it.
  s.Move(0.1f);
  s.UpdateTrail(4.0f);
  EXPECT_EQ(s.actorCount, 8);
  EXPECT_EQ(s.actors[0]->GetPosition(), first);
  // The first image is kept, made opaque and brought to the shot's current position; the other
  // slots become null.
  s.UpdateTrail(1.0f);
  EXPECT_EQ(s.actorCount, 1);
  EXPECT_EQ(s.actors[0]->GetAlpha(), 255);
  EXPECT_EQ(s.actors[0]->GetPosition(), om::Point(210, 300));
  EXPECT_EQ(s.actors[1], nullptr);
}

TEST_F(ShotTest, AShotLandsAfterItsDefenseLeftTheList) {
  UseTestKinds();
  Defense* g = tw->AddDefense(kGnome, om::Point(150, 300));
  ASSERT_NE(g, nullptr);
  const RecordHandle shooter = g->self;
  Enemy& e = AddEnemy(300, 300);
  e.size = 0.0f;
  Fire(200, 300, 300, 300, shooter, kCupid);
  tw->RemoveDefense(shooter);
  // Makes sure the shot really flies with a handle that no longer finds a defense, so the full 10
  // damage cannot depend on looking up the shooter.
  ASSERT_EQ(tw->GetDefenses().Get(shooter), nullptr);
  for (int i = 0; i < 20 && !tw->GetShots().Empty(); ++i) tw->UpdateShots(0.1f);
  EXPECT_TRUE(tw->GetShots().Empty());
  EXPECT_FLOAT_EQ(e.hp, 90.0f);
}

}  // namespace
