// The lingering clouds: damage to every pest within reach (its edge
// included) each frame while time is left (the frame that reaches exactly
// 0 included), then half a second of fade and the removal.
#include <gtest/gtest.h>

#include "game/core/combat/AreaEffect.h"
#include "game/core/units/EnemyType.h"
#include "scene/core/Actor.h"
#include "tests/game/core/units/DefenseFixture.h"

namespace {

using unittest::DefenseFixture;

class AreaEffectTest : public DefenseFixture {
 protected:
  void TearDown() override {
    tw->ClearAreaEffects();
    DefenseFixture::TearDown();
  }
  // A one-second cloud of splash damage with a reach of 10 pixels.
  AreaEffectType Cloud(float splashDamage) {
    damage.splashGroundDamage = splashDamage;
    damage.splashRangeSquared = 100.0f;
    damage.slowMod = 1.0f;
    AreaEffectType cloud;
    cloud.damage = &damage;
    cloud.duration = 1.0f;
    return cloud;
  }
  AreaEffectDamage damage;
};

TEST_F(AreaEffectTest, DamagesWithinItsReachUntilItsTimeRunsOutThenFadesAndGoes) {
  UseTestKinds();
  AreaEffectType cloud = Cloud(2.0f);
  cloud.animation1 = GetDefenseType(kGnome).animation[DefenseType::kIdle];
  cloud.drawOrder1 = 7;
  Enemy& edge = AddEnemy(310, 300);    // exactly on the edge
  Enemy& inside = AddEnemy(303, 304);
  Enemy& outside = AddEnemy(310.1f, 300);
  AreaEffectType* live = tw->SpawnAreaEffect(cloud, 300, 300, nullptr);
  ASSERT_NE(live, nullptr);
  ASSERT_NE(live->layer1, nullptr);
  EXPECT_EQ(live->layer2, nullptr);
  EXPECT_EQ(live->layer1->GetParent(), &tw->GetObjectLayer());
  EXPECT_EQ(live->layer1->GetPriority(), 7);
  Actor* layer = live->layer1;

  tw->UpdateAreaEffects(0.5f);
  tw->UpdateAreaEffects(0.5f);  // exactly 0 left: still hits
  EXPECT_FLOAT_EQ(edge.hp, 96.0f);
  EXPECT_FLOAT_EQ(inside.hp, 96.0f);
  EXPECT_FLOAT_EQ(outside.hp, 100.0f);

  tw->UpdateAreaEffects(0.25f);  // fading: no more damage
  ASSERT_EQ(tw->GetAreaEffects().Count(), 1);
  EXPECT_TRUE(tw->GetAreaEffects()[0].done);
  EXPECT_EQ(layer->GetAlpha(), 128);  // 255 - trunc(0.25 x 510)
  EXPECT_FLOAT_EQ(edge.hp, 96.0f);

  tw->UpdateAreaEffects(0.25f);  // -0.5: gone
  EXPECT_TRUE(tw->GetAreaEffects().Empty());
}

TEST_F(AreaEffectTest, AGrasshopperInACloudJumpsAsIfStruck) {
  const AreaEffectType cloud = Cloud(1.0f);
  EnemyType kind;
  kind.grasshopperCooldown = 3.0f;
  Enemy& e = AddEnemy(300, 300);
  e.typeId = EnemyType::kGrasshopper;
  e.type = &kind;
  tw->SpawnAreaEffect(cloud, 300, 300, nullptr);
  tw->UpdateAreaEffects(0.1f);
  EXPECT_EQ(e.state, Enemy::kTakingOff);
  EXPECT_FLOAT_EQ(e.grasshopperCooldown, 3.0f);
}

}  // namespace
