// The coins thrown by a dying pest: thrown only with high detail, one per
// unit of reward with its own motion; the flight, the bounces and the fade
// by game time (also at frames shorter than a millisecond); the pause; the
// spin re-timed with the game speed; and the speed switch over the field.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/core/combat/AreaEffect.h"
#include "game/core/combat/EffectEvent.h"
#include "game/screens/FlyingCoin.h"
#include "scene/core/Actor.h"
#include "scene/core/ClassIds.h"
#include "scene/modifiers/Cycler.h"
#include "scene/particles/ParticleEmitter.h"
#include "scene/particles/ParticleRect.h"
#include "tests/game/core/units/DefenseFixture.h"

namespace {

using unittest::DefenseFixture;

class FlyingCoinTest : public DefenseFixture {
 protected:
  void TearDown() override {
    tw->ClearCoins();
    tw->ClearAreaEffects();
    tw->SetGameSpeedValue(1.0f);
    tw->SetHighDetail(true);
    DefenseFixture::TearDown();
  }
  static Cycler* Spin(const FlyingCoin& coin) {
    return static_cast<Cycler*>(coin.actor->FindModifierByClass(classid::kCycler));
  }
};

TEST_F(FlyingCoinTest, ARewardThrowsOneCoinPerUnitOnlyWithHighDetail) {
  tw->SetHighDetail(false);
  tw->SpawnCoins(3, 200, 300, 0);
  EXPECT_TRUE(tw->GetCoins().Empty());
  tw->SetHighDetail(true);
  tw->SpawnCoins(3, 200.7f, 300.2f, 0);
  ASSERT_EQ(tw->GetCoins().Count(), 3);
  std::set<float> directions;
  for (const FlyingCoin& c : tw->GetCoins()) {
    ASSERT_NE(c.actor, nullptr);
    EXPECT_EQ(c.actor->GetName(), L"Flying Coin");
    EXPECT_EQ(c.actor->GetParent(), &tw->GetObjectLayer());
    EXPECT_EQ(c.actor->GetPosition(), om::Point(200, 300));
    EXPECT_GE(c.spinPeriod, 400);
    EXPECT_LT(c.spinPeriod, 600);
    ASSERT_NE(Spin(c), nullptr);
    EXPECT_EQ(Spin(c)->GetDuration(), c.spinPeriod);
    EXPECT_EQ(c.life, 5000);
    // Speed 75 to 149, thrown upward at 45 to 90 degrees.
    const float s = std::sqrt(c.vx * c.vx + c.vy * c.vy + c.vz * c.vz);
    EXPECT_GE(s, 74.9f);
    EXPECT_LT(s, 150.0f);
    EXPECT_GE(c.vz, std::sqrt(c.vx * c.vx + c.vy * c.vy) - 0.01f);
    directions.insert(std::atan2(c.vy, c.vx));
  }
  EXPECT_EQ(directions.size(), 3u);  // independent throws
  // The level's end destroys them.
  tw->ClearLevel();
  EXPECT_TRUE(tw->GetCoins().Empty());
}

TEST_F(FlyingCoinTest, ACoinBouncesLowerFadesOverItsLastMomentsAndPausesAtZero) {
  FlyingCoin coin;
  coin.Create(100, 100, 0);
  coin.vx = 20.0f;
  coin.vy = 0.0f;
  coin.vz = 30.0f;
  coin.z = 1.0f;
  coin.Update(0.1f);  // in flight: gravity
  EXPECT_FLOAT_EQ(coin.z, 4.0f);
  EXPECT_FLOAT_EQ(coin.vz, 0.0f);
  EXPECT_FALSE(coin.bounced);
  EXPECT_EQ(coin.actor->GetPosition(), om::Point(102, 100 - 2));  // trunc(-0.707 x 4)
  EXPECT_EQ(coin.actor->GetPriority(), 100 + 2);
  coin.vz = -50.0f;
  coin.Update(0.1f);  // lands: the first bounce keeps 65 %, up 32.5 px/s
  EXPECT_TRUE(coin.bounced);
  EXPECT_EQ(coin.z, 0.0f);
  EXPECT_FLOAT_EQ(coin.vz, 32.5f);
  EXPECT_FLOAT_EQ(coin.vx, 13.0f);
  EXPECT_EQ(coin.life, 4800);
  coin.vz = -30.0f;
  coin.z = 0.0f;
  coin.Update(0.1f);  // a low bounce: the fade starts
  EXPECT_FLOAT_EQ(coin.vz, 19.5f);
  EXPECT_EQ(coin.life, 650);
  EXPECT_EQ(coin.actor->GetAlpha(), 650 * 255 / 750);
  // A paused frame changes nothing.
  const om::Point at = coin.actor->GetPosition();
  coin.Update(0.0f);
  EXPECT_EQ(coin.life, 650);
  EXPECT_EQ(coin.actor->GetPosition(), at);
  EXPECT_EQ(coin.actor->GetAlpha(), 650 * 255 / 750);
  for (int i = 0; i < 6; ++i) coin.Update(0.1f);
  EXPECT_FALSE(coin.done);
  coin.Update(0.1f);
  EXPECT_TRUE(coin.done);
  coin.Destroy();
  EXPECT_EQ(coin.actor, nullptr);
}

TEST_F(FlyingCoinTest, FramesShorterThanAMillisecondStillAgeACoin) {
  FlyingCoin coin;
  coin.Create(100, 100, 0);
  int frames = 0;
  while (!coin.done && frames < 20000) {
    coin.Update(0.0005f);
    ++frames;
  }
  EXPECT_TRUE(coin.done);
  EXPECT_LE(frames, 10001);  // 5 s of game time at most
  coin.Destroy();
}

TEST_F(FlyingCoinTest, TheSpeedSwitchRetimesTheFieldKeepingPhases) {
  UseTestKinds();
  Defense& gnome = *tw->AddDefense(kGnome, om::Point(300, 300));
  Cycler* body = BodyCycler(gnome);
  ASSERT_NE(body, nullptr);
  const int32_t bodyMs = body->GetDuration();
  AreaEffectDamage damage;
  AreaEffectType cloud;
  cloud.damage = &damage;
  cloud.duration = 5.0f;
  cloud.animation1 = GetDefenseType(kGnome).animation[DefenseType::kIdle];
  cloud.animationDuration = 0.4f;
  AreaEffectType* live = tw->SpawnAreaEffect(cloud, 300, 300, nullptr);
  ASSERT_NE(live, nullptr);
  Actor* layer = live->layer1;
  EffectEvent sparkle;
  sparkle.id = 1;
  sparkle.lowId = -1;
  sparkle.priority = 1;
  const int32_t slot = tw->SpawnEffect(sparkle, nullptr);
  ASSERT_GE(slot, 0);
  tw->SpawnCoins(1, 300, 300, 0);
  FlyingCoin& coin = tw->GetCoins()[0];
  game.RunFrames(7);  // into the loops
  Cycler* spin = Spin(coin);
  const int32_t now = coin.actor->GetTime();
  const int32_t spinPhase = (now - spin->GetStartTime()) % coin.spinPeriod;
  ASSERT_GT(spinPhase, 0);

  tw->SetGameSpeed(0.25f);
  EXPECT_EQ(tw->GetGameSpeed(), 0.25f);
  EXPECT_EQ(body->GetDuration(), bodyMs * 4);
  Cycler* layerCycle = static_cast<Cycler*>(layer->FindModifierByClass(classid::kCycler));
  ASSERT_NE(layerCycle, nullptr);
  EXPECT_EQ(layerCycle->GetDuration(), 1600);
  EXPECT_EQ(spin->GetDuration(), coin.spinPeriod * 4);
  EXPECT_EQ(now - spin->GetStartTime(), spinPhase * 4);  // the same phase
  ParticleEmitter* emitter = tw->GetEffectSlots()[slot].effect->FindEmitter(0);
  if (emitter) {
    EXPECT_FLOAT_EQ(emitter->GetTimeScale(), 0.25f);
  }
  tw->SetGameSpeed(4.0f);
  EXPECT_EQ(spin->GetDuration(), coin.spinPeriod / 4);
  EXPECT_EQ(layerCycle->GetDuration(), 100);
}

}  // namespace
