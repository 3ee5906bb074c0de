// The pests: walking a straight path at a fixed step, facing rows, poison and
// slows, animation lengths, deaths (rewards, the field guide, segmented
// pests), the picture fallbacks and leaving the field.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/units/Enemy.h"
#include "game/core/units/EnemyType.h"
#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"
#include "scene/resources/ResAnim.h"
#include "tests/game/core/units/EnemyFixtures.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

class EnemyTest : public enemyfixtures::World {
 protected:
  void SetUp() override {
    World::SetUp();
    ReadKinds(enemyfixtures::kKinds);
    root->AddChild(&game->GetObjectLayer());
  }
  void TearDown() override {
    root->DetachChild(&game->GetObjectLayer());
    World::TearDown();
  }
  // One frame: the scene's clock and cycle, then every pest's update.
  void Step(float dt) {
    Frame(static_cast<uint32_t>(dt * 1000.0f + 0.5f));
    StableList<Enemy>& enemies = game->GetEnemies();
    for (int32_t i = 0; i < enemies.Count(); ++i)
      if (enemies.IsLive(i)) enemies[i].Update(dt);
  }
};

TEST_F(EnemyTest, WalksTheStraightPathAtItsSpeedFacingAlongIt) {
  Enemy& e = Make(EnemyType::kBeetle, 32.0f);
  EXPECT_FALSE(e.active);
  EXPECT_EQ(e.hp, 20.0f);
  EXPECT_EQ(e.size, 16.0f * 16.0f);  // the walk picture's origin
  ASSERT_NE(e.shadow, nullptr);
  EXPECT_EQ(e.shadow->GetOrigin(), om::Point(10, 5));  // the middle of the shadow
  EXPECT_EQ(e.shadow->GetPriority(), game->GetMiscSettings().drawOrderShadows);
  EXPECT_EQ(e.body->GetPriority(), game->GetMiscSettings().drawOrderObjectsOffset);
  Activate(e);
  // 4 pixels a frame; the actors stand on the position truncated to pixels.
  for (float expectedX : {116.0f, 120.0f, 124.0f, 128.0f, 132.0f}) {
    Step(0.125f);
    EXPECT_NEAR(e.x, expectedX, 1e-3f);
    EXPECT_NEAR(e.y, 100.0f, 1e-3f);
    EXPECT_EQ(e.body->GetPosition(), om::Point::FromFloat(e.x, e.y));
    EXPECT_EQ(e.shadow->GetPosition(), om::Point::FromFloat(e.x, e.y));
  }
  EXPECT_NEAR(e.progress, 20.0f, 1e-4f);
  EXPECT_NEAR(e.x, 132.0f, 1e-3f);
  // Along +x with "startDirection" 180 (row 0 faces down the screen, later
  // rows counter-clockwise): row 2.
  EXPECT_EQ(e.body->GetLoop(), 2);
  // The health bar: hidden, 28 x 5, centred above the picture, on the
  // record's own health.
  ASSERT_NE(e.healthBar, nullptr);
  EXPECT_FALSE(e.healthBar->GetVisible());
  EXPECT_EQ(e.healthBar->GetDimension(), om::Point(28, 5));
  EXPECT_EQ(e.healthBar->GetOffset(), om::Point(-14, -21));
  EXPECT_EQ(e.healthBar->GetValueSource(), &e.hp);
  EXPECT_EQ(e.healthBar->GetPriority(), game->GetMiscSettings().drawOrderOverlays);
}

TEST_F(EnemyTest, ABossHasTheBigBar) {
  Enemy boss;
  boss.SetType(EnemyType::kBeetle);
  boss.boss = true;
  boss.Spawn();
  EXPECT_EQ(boss.healthBar->GetDimension(), om::Point(66, 10));
  EXPECT_EQ(boss.healthBar->GetOffset(), om::Point(-33, -26));
  boss.Discard();
}

TEST_F(EnemyTest, FacingRowsTurnCounterClockwiseFromTheStartDirection) {
  struct Case {
    int startDirection;
    float angle;
    int loop;
  };
  const Case cases[] = {
      {90, 0.0f, 0},         {90, kPi / 2, 2},     {90, kPi, 4},          {90, -kPi / 2, 6},
      {90, 0.38f, 0},        {90, 0.40f, 1},     {90, -0.1f, 0},  // the turn past the last row
      {180, 0.0f, 2},        {180, kPi / 2, 4},    {180, kPi, 6},         {180, -kPi / 2, 0},
      {270, 0.0f, 4},        {0, 0.0f, 6},         {450, kPi / 2, 2},
  };
  for (const Case& c : cases) {
    ReadKinds("<e><enemy name='Beetle' startDirection='" + std::to_string(c.startDirection) +
              "'><animation name='Walk' rgb='walk.png' cels='4' loops='8' fps='8'/></enemy></e>");
    Enemy e;
    e.SetType(EnemyType::kBeetle);
    e.speed = 30.0f;
    e.Spawn();
    e.SetFacing(c.angle);
    EXPECT_EQ(e.body->GetLoop(), c.loop) << c.startDirection << " " << c.angle;
    e.Discard();
  }
}

TEST_F(EnemyTest, WithHighDetailThePictureTurnsOntoThePath) {
  game->SetHighDetail(true);
  for (int startDirection : {90, 180}) {
    ReadKinds("<e><enemy name='Beetle' startDirection='" + std::to_string(startDirection) +
              "'><animation name='Walk' rgb='walk.png' cels='4' loops='8' fps='8'/></enemy></e>");
    Enemy e;
    e.SetType(EnemyType::kBeetle);
    e.Spawn();
    // 0.3 rad off the row's direction either way: turned back by 17.19 degrees.
    e.SetFacing(0.3f);
    EXPECT_NEAR(e.body->GetRotation(), -0.3 * 180.0 / kPi, 1e-3) << startDirection;
    e.Discard();
  }
  game->SetHighDetail(false);
  Enemy e;
  e.SetType(EnemyType::kBeetle);
  e.Spawn();
  e.SetFacing(0.3f);
  EXPECT_EQ(e.body->GetRotation(), 0.0);
  e.Discard();
}

TEST_F(EnemyTest, PoisonKillsInTheThirdSecondAndStopsOnTime) {
  Enemy& weak = Make(EnemyType::kBeetle, 30.0f, 10.0f);
  Enemy& strong = Make(EnemyType::kBeetle, 30.0f, 100.0f);
  for (Enemy* e : {&weak, &strong}) {
    Activate(*e);
    e->poisonDamage = 4.0f;
    e->poisonTime = 3.0f;
  }
  float diedAt = -1.0f;
  for (int frame = 1; frame <= 32; ++frame) {
    Step(0.125f);
    if (diedAt < 0.0f && weak.state == Enemy::kDying) diedAt = frame * 0.125f;
  }
  EXPECT_EQ(diedAt, 2.5f);
  EXPECT_EQ(strong.poisonDamage, 0.0f);
  EXPECT_EQ(strong.hp, 88.0f);
  EXPECT_EQ(strong.state, Enemy::kWalking);
}

TEST_F(EnemyTest, ASlowHalvesSpeedAndCycleUntilItRunsOut) {
  Enemy& e = Make(EnemyType::kBeetle, 30.0f);
  Activate(e);
  ASSERT_NE(CycleOf(e), nullptr);
  EXPECT_EQ(CycleOf(e)->GetDuration(), 500);  // 4 cels at 8 fps, walkSpeed = speed
  // The hit: factor 0.5 for 2 s, the cycle re-timed.
  e.slow = 0.5f;
  e.slowTime = 2.0f;
  e.RetimeAnimation(1.0f);
  EXPECT_EQ(CycleOf(e)->GetDuration(), 1000);
  for (int i = 0; i < 16; ++i) Step(0.125f);
  EXPECT_NEAR(e.progress, 30.0f, 0.01f);
  EXPECT_EQ(e.slow, 1.0f);
  EXPECT_EQ(CycleOf(e)->GetDuration(), 500);
  for (int i = 0; i < 8; ++i) Step(0.125f);
  EXPECT_NEAR(e.progress, 60.0f, 0.01f);
}

TEST_F(EnemyTest, ARetimedCycleKeepsItsPhase) {
  Enemy& e = Make(EnemyType::kBeetle, 30.0f);
  Activate(e);
  Cycler* cycle = CycleOf(e);
  ASSERT_NE(cycle, nullptr);
  const int32_t start = cycle->GetStartTime();
  Frame(200);  // 200 ms into a pass of 500
  e.RetimeAnimation(0.5f);
  EXPECT_EQ(cycle->GetDuration(), 1000);
  EXPECT_EQ(cycle->GetStartTime(), start + 200 - 400);  // still 40 per cent through
  // A one-pass cycle that is over is left as it is.
  Cycler once(300, L"", 1, 1);
  once.SetStartTime(once.OwnerTime() - 400);
  Thornwall::RetimeAnimation(&once, 50);
  EXPECT_EQ(once.GetDuration(), 300);
}

TEST_F(EnemyTest, AnimationLengths) {
  ReadKinds(R"(<e><enemy name='Beetle' walkSpeed='30'>
      <animation name='Walk' rgb='walk.png' cels='4' loops='8' fps='8' loop='true'/>
      <animation name='Die' rgb='die.png' cels='1' loops='8' fps='5000'/></enemy></e>)");
  Enemy e;
  e.SetType(EnemyType::kBeetle);
  e.speed = 30.0f;
  e.Spawn();
  struct Case {
    float speed, slow, gameSpeed;
    int32_t ms;
  };
  const Case walks[] = {
      {30.0f, 1.0f, 1.0f, 500},    {60.0f, 1.0f, 1.0f, 250},           {30.0f, 1.0f, 4.0f, 125},
      {30.0f, 0.5f, 1.0f, 1000},   {30.0f, 1.0f, 0.25f, 2000},
      {0.0f, 1.0f, 1.0f, Enemy::kFrozenMs},  // standing still: frozen, never divided by 0
      {30.0f, 0.0f, 1.0f, Enemy::kFrozenMs}, {-5.0f, 1.0f, 1.0f, Enemy::kFrozenMs},
      {1e-9f, 1.0f, 1.0f, Enemy::kFrozenMs},  // too slow to show: held at the frozen length
  };
  for (const Case& c : walks) {
    e.speed = c.speed;
    e.slow = c.slow;
    EXPECT_EQ(e.AnimationMs(EnemyType::kWalk, c.gameSpeed), c.ms) << c.speed << " " << c.slow << " " << c.gameSpeed;
  }
  // A pass shorter than a millisecond lasts one.
  EXPECT_EQ(e.AnimationMs(EnemyType::kDie, 1.0f), 1);
  // The walk started while stopped is a frozen cycle.
  e.speed = 30.0f;
  e.slow = 0.0f;
  e.PlayAnimation(EnemyType::kWalk);
  ASSERT_NE(CycleOf(e), nullptr);
  EXPECT_EQ(CycleOf(e)->GetDuration(), Enemy::kFrozenMs);
  e.Discard();
}

TEST_F(EnemyTest, ADeathWithoutADiePictureEndsAtOnce) {
  ReadKinds("<e><enemy name='Ant'><animation name='Walk' rgb='walk.png' cels='4' loops='8' fps='8'/></enemy></e>");
  Enemy& e = Make(EnemyType::kAnt);
  Activate(e);
  EXPECT_EQ(game->GetEnemiesAlive(), 1);
  e.hp = 0.0f;
  Step(0.03f);
  EXPECT_EQ(e.state, Enemy::kDying);
  EXPECT_EQ(CycleOf(e), nullptr);
  Step(0.03f);
  EXPECT_FALSE(e.active);
  EXPECT_EQ(e.body, nullptr);
  EXPECT_EQ(game->GetEnemiesAlive(), 0);
}

TEST_F(EnemyTest, ADeathPaysRecordsTheKindAndPlaysItsDieCycle) {
  game->SetHighDetail(false);
  Enemy& e = Make(EnemyType::kBeetle, 30.0f, 20.0f, 3);
  Enemy& other = Make(EnemyType::kBeetle, 30.0f, 20.0f, 3);
  Activate(e);
  Activate(other);
  game->SetOwnedUpgrades(Enemy::kMoneyUpgrade);
  game->SetLabUpgradeData(Enemy::kMoneyUpgrade, 1.5f);
  game->SetForcedTargetHandle(e.self);
  game->GetTargetMarker().SetVisible(true);
  e.hp = -1.0f;
  Step(0.03f);
  EXPECT_EQ(game->GetMoney(), 5);  // ceil(3 x 1.5)
  EXPECT_TRUE(e.dead);
  EXPECT_EQ(e.shadow, nullptr);
  EXPECT_EQ(e.healthBar->GetParent(), nullptr);
  EXPECT_EQ(game->GetLevelKills(), 1);
  EXPECT_TRUE(game->GetForcedTarget().IsNull());
  EXPECT_FALSE(game->GetTargetMarker().GetVisible());
  // The Die cycle: 4 cels at 10 fps, then the pest leaves.
  ASSERT_NE(CycleOf(e), nullptr);
  EXPECT_EQ(CycleOf(e)->GetDuration(), 400);
  EXPECT_EQ(e.body->GetOrigin(), om::Point(16, 14));
  for (int i = 0; i < 16 && e.body; ++i) Step(0.03f);
  EXPECT_EQ(e.body, nullptr);
  EXPECT_EQ(game->GetEnemiesAlive(), 1);

  game->SetOwnedUpgrades(0);
  other.hp = 0.0f;
  Step(0.03f);
  EXPECT_EQ(game->GetMoney(), 8);
  EXPECT_EQ(guide.Count(), 1);  // the Beetle was known already
}

TEST_F(EnemyTest, ACentipedeHeadTakesItsSegmentsWithItAndCountsOnce) {
  ReadKinds(R"(<e>
    <enemy name='Centipede' walkSpeed='30'>
      <animation name='Walk' rgb='walk.png' cels='4' loops='8' fps='8' loop='true'/>
      <animation name='Die' rgb='die.png' cels='4' loops='8' fps='10'/></enemy>
    <enemy name='CentipedeBody' walkSpeed='30'>
      <animation name='Walk' rgb='walk.png' cels='4' loops='8' fps='8' loop='true'/>
      <animation name='Die' rgb='die.png' cels='4' loops='8' fps='10'/></enemy></e>)");
  Enemy& head = Make(EnemyType::kCentipede, 30.0f, 50.0f, 4);
  Enemy* segments[3];
  for (Enemy*& s : segments) {
    s = &Make(EnemyType::kCentipedeBody, 30.0f, 50.0f, 4, head.self);
    s->attackFlower = 0;
  }
  EXPECT_EQ(head.leader, head.self);
  EXPECT_EQ(segments[0]->leader, head.self);
  Activate(head);
  Activate(*segments[0]);
  // The segments' walks ripple one cel (125 ms) apart.
  EXPECT_EQ(CycleOf(head)->GetStartTime() - CycleOf(*segments[0])->GetStartTime(), 125);
  game->GetLevel().nextEnemy = 2;
  head.hp = 0.0f;
  Step(0.03f);
  EXPECT_EQ(head.state, Enemy::kDying);
  EXPECT_EQ(segments[0]->state, Enemy::kDying);
  // Those not yet released are counted as spawned and gone at once.
  for (Enemy* s : {segments[1], segments[2]}) {
    EXPECT_TRUE(s->dead);
    EXPECT_EQ(s->body, nullptr);
    EXPECT_EQ(s->hp, 0.0f);
  }
  EXPECT_EQ(game->GetLevel().nextEnemy, 4);
  EXPECT_EQ(game->GetEnemiesAlive(), 2);
  EXPECT_EQ(game->GetMoney(), 4);  // the head alone pays
  EXPECT_EQ(game->GetLevelKills(), 1);
  ASSERT_EQ(guide.Count(), 2);
  EXPECT_EQ(guide.IdAt(1), EnemyType::kCentipede);
  for (int i = 0; i < 20; ++i) Step(0.03f);
  EXPECT_EQ(game->GetEnemiesAlive(), 0);
  EXPECT_EQ(game->GetMoney(), 4);
  EXPECT_FALSE(guide.Seen(EnemyType::kCentipedeBody));
}

TEST_F(EnemyTest, SegmentsReachingTheBedNeverHurtIt) {
  Enemy& head = Make(EnemyType::kCentipede, 100.0f);
  head.attackFlower = 3;
  Activate(head);
  for (int i = 0; i < 3; ++i) {
    Enemy& segment = Make(EnemyType::kCentipedeBody, 100.0f, 20.0f, 2, head.self);
    segment.attackFlower = 0;  // as the wave reader makes them
    segment.progress = -10.0f * static_cast<float>(i + 1);
    Activate(segment);
  }
  for (int frame = 0; frame < 80 && game->GetEnemiesAlive() > 0; ++frame) Step(0.125f);
  EXPECT_EQ(game->GetEnemiesAlive(), 0);
  EXPECT_EQ(game->GetLevel().flowerHealth, 47);
  EXPECT_EQ(game->GetMoney(), 0);
}

TEST_F(EnemyTest, MissingPicturesFallBackToTheirPartner) {
  ReadKinds(R"(<e><enemy name='Moth'>
      <animation name='Fly' rgb='fly.png' cels='4' loops='8' fps='8' loop='true'/>
      <animation name='DieFlying' rgb='die.png' cels='4' loops='8' fps='10'/></enemy>
    <enemy name='Ant'>
      <animation name='Walk' rgb='walk.png' cels='4' loops='8' fps='8' loop='true'/>
      <animation name='Die' rgb='die.png' cels='4' loops='8' fps='10'/></enemy></e>)");
  const EnemyType* moth = EnemyType::Get(EnemyType::kMoth);
  const EnemyType* ant = EnemyType::Get(EnemyType::kAnt);
  Enemy walker = Enemy();
  walker.SetType(EnemyType::kMoth);
  walker.speed = 30.0f;
  walker.Spawn();  // walking, not flying: the Fly picture stands in
  EXPECT_EQ(walker.body->GetAnimRes(), moth->animations[EnemyType::kFly].image);
  walker.SetState(Enemy::kDying);
  EXPECT_EQ(walker.body->GetAnimRes(), moth->animations[EnemyType::kDieFlying].image);
  walker.Discard();
  Enemy flier;
  flier.SetType(EnemyType::kAnt);
  flier.flying = true;
  flier.speed = 30.0f;
  flier.Spawn();
  EXPECT_EQ(flier.body->GetAnimRes(), ant->animations[EnemyType::kWalk].image);
  flier.SetState(Enemy::kDying);
  EXPECT_EQ(flier.body->GetAnimRes(), ant->animations[EnemyType::kDie].image);
  flier.Discard();
}

TEST_F(EnemyTest, RemoveReleasesEveryLinkToThePestAndItsSegmentsOnce) {
  Enemy& head = Make(EnemyType::kCentipede, 30.0f);
  Enemy& segment = Make(EnemyType::kCentipedeBody, 30.0f, 20.0f, 2, head.self);
  Enemy& other = Make(EnemyType::kBeetle);
  for (Enemy* e : {&head, &segment, &other}) Activate(*e);
  game->SetForcedTargetHandle(head.self);
  game->SetSelectedEnemy(other.self);
  game->SetHoverEnemy(segment.self);
  head.Remove();
  EXPECT_TRUE(game->GetForcedTarget().IsNull());
  EXPECT_TRUE(game->GetSelectedEnemy().IsNull());  // released with the forced target
  EXPECT_TRUE(game->GetHoverEnemy().IsNull());     // on a segment it leads
  EXPECT_EQ(head.body, nullptr);
  EXPECT_EQ(head.healthBar, nullptr);
  EXPECT_EQ(head.shadow, nullptr);
  EXPECT_EQ(game->GetEnemiesAlive(), 2);
  head.Remove();
  EXPECT_EQ(game->GetEnemiesAlive(), 2);
  // A link to a pest it does not lead stays.
  game->SetHoverEnemy(other.self);
  segment.Remove();
  EXPECT_EQ(game->GetHoverEnemy(), other.self);
  EXPECT_EQ(game->GetEnemiesAlive(), 1);
}

TEST_F(EnemyTest, WalkingIntoTheBedEndsItsFrameThere) {
  Enemy& e = Make(EnemyType::kBeetle, 300.0f);
  Activate(e);
  // A slow still running when the bed takes it: nothing of the pest is
  // touched after it left.
  e.slow = 0.5f;
  e.slowTime = 100.0f;
  int frames = 0;
  while (e.active && frames < 200) {
    Step(0.1f);
    ++frames;
  }
  EXPECT_EQ(game->GetLevel().flowerHealth, 49);  // its attackFlower of 1
  EXPECT_TRUE(game->GetLevel().waveDamage);
  EXPECT_EQ(e.body, nullptr);
  EXPECT_EQ(game->GetEnemiesAlive(), 0);
  // 592 pixels at 150 pixels a second.
  EXPECT_EQ(frames, 40);
}

TEST(EnemyRoundUp, IsCeil) {
  EXPECT_EQ(RoundUp(4.5f), 5.0f);
  EXPECT_EQ(RoundUp(5.0f), 5.0f);
  EXPECT_EQ(RoundUp(-0.5f), -0.0f);
}

}  // namespace
