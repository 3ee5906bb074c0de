// The one hit rule: damage by kind and directness, a kill that applies
// nothing more, poison and slowing kept at the stronger, segments hit
// through their leader, grasshoppers jumping when struck.
#include <gtest/gtest.h>

#include "game/core/units/EnemyType.h"
#include "tests/game/core/units/DefenseFixture.h"

namespace {

using unittest::DefenseFixture;

// Strikes enemies placed by the fixture with a hit of known numbers, then compares the returned
// kill flag and the enemy's own fields. The shared hit gives each of its four damage values a
// different number, so using the wrong one shows up in the health that remains. Tests change
// single fields of the hit or the enemy to reach poison, slowing, leaders and jumps. The return
// value speaks for whoever took the damage, which for a segment is its leader.
class ApplyHitTest : public DefenseFixture {
 protected:
  static AreaEffectDamage Damage() {
    AreaEffectDamage d;
    d.groundDamage = 10.0f;
    d.airDamage = 7.0f;
    d.splashGroundDamage = 3.0f;
    d.splashAirDamage = 2.0f;
    d.slowMod = 1.0f;  // no slowing
    return d;
  }
};

// Slow is a speed factor, so the smaller number is the stronger slowing and 1 means none. Poison
// rate and time are compared separately: a rate of 2 scaled by 2 gives 4 and beats 3, while the
// old time of 5 outlasts the new 1.
TEST_F(ApplyHitTest, DamageByKindAndDirectnessThenPoisonAndSlowing) {
  struct Case {
    const char* what;
    bool flying, direct;
    float hp, scale;
    float poisonDamage, poisonTime, slow, slowTime;  // the enemy before
    float dps, poisonDuration, slowMod, slowDuration;  // the hit
    bool killed;
    float hpAfter, poisonDamageAfter, poisonTimeAfter, slowAfter, slowTimeAfter;
  };
  // Health follows from the base hit: direct ground at scale 2 takes 20 and leaves 80, splash
  // ground at scale 2 takes 6 and leaves 94. In the kill case 10 - 10 = 0 already counts as dead,
  // and the hit's poison and slowing stay off the enemy.
  const Case cases[] = {
      {"direct ground, scaled", false, true, 100, 2, 0, 0, 1, 0, 0, 0, 1, 0, false, 80, 0, 0, 1, 0},
      {"direct air", true, true, 100, 1, 0, 0, 1, 0, 0, 0, 1, 0, false, 93, 0, 0, 1, 0},
      {"splash ground", false, false, 100, 1, 0, 0, 1, 0, 0, 0, 1, 0, false, 97, 0, 0, 1, 0},
      {"splash air", true, false, 100, 1, 0, 0, 1, 0, 0, 0, 1, 0, false, 98, 0, 0, 1, 0},
      {"a kill applies nothing more", false, true, 10, 1, 0, 0, 1, 0, 5, 4, 0.5f, 3, true, 0, 0, 0, 1, 0},
      {"poison: the stronger of each, the rate scaled", false, false, 100, 2, 3, 5, 1, 0, 2, 1, 1, 0, false, 94, 4,
       5, 1, 0},
      {"poison: a longer one lasts longer", false, false, 100, 1, 3, 1, 1, 0, 1, 6, 1, 0, false, 97, 3, 6, 1, 0},
      {"no slowing renews the slow time", false, false, 100, 1, 0, 0, 1, 0.5f, 0, 0, 1, 3, false, 97, 0, 0, 1, 3},
      {"a stronger slowing takes over", false, false, 100, 1, 0, 0, 0.5f, 1, 0, 0, 0.3f, 3, false, 97, 0, 0, 0.3f,
       3},
      {"an equal slowing renews", false, false, 100, 1, 0, 0, 0.5f, 1, 0, 0, 0.5f, 3, false, 97, 0, 0, 0.5f, 3},
      {"a weaker slowing changes nothing", false, false, 100, 1, 0, 0, 0.3f, 1, 0, 0, 0.5f, 3, false, 97, 0, 0,
       0.3f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new enemy for each case, so no poison, slowing or death carries over from the one before.
    Enemy& e = AddEnemy(400, 300);
    e.flying = c.flying;
    e.hp = c.hp;
    e.poisonDamage = c.poisonDamage;
    e.poisonTime = c.poisonTime;
    e.slow = c.slow;
    e.slowTime = c.slowTime;
    AreaEffectDamage d = Damage();
    d.poisonDPS = c.dps;
    d.poisonDuration = c.poisonDuration;
    d.slowMod = c.slowMod;
    d.slowDuration = c.slowDuration;
    EXPECT_EQ(tw->ApplyHit(d, e, c.direct, c.scale), c.killed);
    EXPECT_EQ(e.dead, c.killed);
    EXPECT_FLOAT_EQ(e.hp, c.hpAfter);
    EXPECT_FLOAT_EQ(e.poisonDamage, c.poisonDamageAfter);
    EXPECT_FLOAT_EQ(e.poisonTime, c.poisonTimeAfter);
    EXPECT_FLOAT_EQ(e.slow, c.slowAfter);
    EXPECT_FLOAT_EQ(e.slowTime, c.slowTimeAfter);
  }
}

TEST_F(ApplyHitTest, ASegmentIsHitThroughItsLeaderWhileTheLeaderIsOnTheField) {
  Enemy& head = AddEnemy(400, 300);
  Enemy& segment = AddEnemy(420, 300);
  segment.leader = head.self;
  EXPECT_FALSE(tw->ApplyHit(Damage(), segment, true, 1.0f));
  // The leader loses the direct ground damage of 10, and the segment that was struck keeps its
  // full health.
  EXPECT_FLOAT_EQ(head.hp, 90.0f);
  EXPECT_FLOAT_EQ(segment.hp, 100.0f);
  head.hp = 5.0f;
  // The kill is reported although the struck segment lives on: 5 health is less than the 10 of
  // damage, and it is the leader that dies.
  EXPECT_TRUE(tw->ApplyHit(Damage(), segment, true, 1.0f));
  EXPECT_TRUE(head.dead);
  EXPECT_FALSE(segment.dead);
  // With health and the dead flag restored, being inactive is all that sets this leader apart from
  // the one hit at first. The hit is then lost: neither leader nor segment is hurt.
  head.active = false;
  head.hp = head.maxHp;
  head.dead = false;
  EXPECT_FALSE(tw->ApplyHit(Damage(), segment, true, 1.0f));
  EXPECT_FLOAT_EQ(head.hp, 100.0f);
  EXPECT_FLOAT_EQ(segment.hp, 100.0f);
}

TEST_F(ApplyHitTest, AStruckGrasshopperJumpsOncePerCooldown) {
  EnemyType kind;
  kind.grasshopperCooldown = 2.0f;
  // The three hits take 23 health on the ground and 16 in the air, so the enemy survives and no
  // kill cuts the jump short.
  for (bool flying : {false, true}) {
    SCOPED_TRACE(flying ? "in the air" : "on the ground");
    Enemy& e = AddEnemy(400, 300);
    e.typeId = EnemyType::kGrasshopper;
    e.type = &kind;
    e.flying = flying;
    // A splash hit as well as a direct one.
    tw->ApplyHit(Damage(), e, false, 1.0f);
    // The jump switches between ground and air: a flying one lands, a walking one takes off.
    EXPECT_EQ(e.state, flying ? Enemy::kLanding : Enemy::kTakingOff);
    EXPECT_FLOAT_EQ(e.grasshopperCooldown, 2.0f);
    // Within the cooldown a walking one stays on its way.
    e.state = Enemy::kWalking;
    tw->ApplyHit(Damage(), e, true, 1.0f);
    EXPECT_EQ(e.state, Enemy::kWalking);
    // After it, one that is not walking only restarts the cooldown.
    e.grasshopperCooldown = 0.0f;
    e.state = Enemy::kFighting;
    tw->ApplyHit(Damage(), e, true, 1.0f);
    EXPECT_EQ(e.state, Enemy::kFighting);
    // The cooldown is back at the type's 2 seconds although no jump took place.
    EXPECT_FLOAT_EQ(e.grasshopperCooldown, 2.0f);
  }
}

}  // namespace
