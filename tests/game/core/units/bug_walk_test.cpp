// The bugs on a straight path (y = 100; they come out at its end, x = 712,
// and walk back toward x = 112): the states in the order a bug meets them
// (walking, standing and going on, a fight on the ground, taking off, a
// fight in the air and landing, a held bug coming to rest, dying, leaving at
// the start), the cel cycles re-timed for a new game speed, and the lab's
// fire range, large clouds and damage on bugs.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/board/BugHouse.h"
#include "game/core/combat/AreaEffect.h"
#include "game/core/combat/Shot.h"
#include "game/core/units/AnimationCycler.h"
#include "game/core/units/Bug.h"
#include "game/core/units/BugType.h"
#include "tests/game/core/units/BugFixtures.h"
#include "tests/game/core/units/EnemyFixtures.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Sheets of 4 cels x 8 facings (the fixture's 128 x 256 pictures). The
// walker's level runs its cycles twice as fast ("animSpeedMod" 2).
const char* kBugKinds = R"(<bugs>
<b name='Stink Bug' walkSpeed='30'>
  <animation name='move' rgb='walk.png' cels='4' loops='8' center='16,16' fps='8' loop='true'/>
  <animation name='idle' rgb='walk.png' cels='4' loops='8' center='16,16' fps='4' loop='true'/>
  <animation name='attack' rgb='die.png' cels='4' loops='8' center='16,14' fps='20'/>
  <animation name='die' rgb='fly.png' cels='4' loops='8' center='16,16' fps='10'/>
  <upgrade level='0' hp='20' speed='30' attackRange='40' rateOfFire='0.5' groundDamage='4' animSpeedMod='2'>
    <areaEffectSmall radius='30'/>
    <areaEffectLarge radius='50'/>
  </upgrade>
</b>
<b name='Dragonfly' walkSpeed='30'>
  <animation name='move' rgb='walk.png' cels='4' loops='8' center='16,16' fps='8' loop='true'/>
  <animation name='attack' rgb='die.png' cels='4' loops='8' center='16,14' fps='20'/>
  <animation name='takeOff' rgb='fly.png' cels='4' loops='8' center='16,16' fps='20'/>
  <animation name='die' rgb='fly.png' cels='4' loops='8' center='16,16' fps='10'/>
  <upgrade level='0' hp='20' speed='30' attackRange='40' rateOfFire='0.5' groundDamage='4' airDamage='4'/>
</b>
<b name='Vuzu Ziruzuziz Avidivaze' walkSpeed='30'>
  <animation name='move' rgb='walk.png' cels='4' loops='8' center='16,16' fps='8' loop='true'/>
  <upgrade level='0' hp='20' speed='30' attackRange='5' groundDamage='1'/>
</b>
<b name='Dragonfly Fireball'>
  <animation name='attack' rgb='fly.png' cels='4' loops='8' center='16,16' fps='8' fireFrame='2'/>
  <projectile name='fireball' radius='5' speed='100'/>
  <upgrade level='0' projectile='fireball' attackRange='200' rateOfFire='2' groundDamage='5'/>
</b>
</bugs>)";

class BugWalk : public enemyfixtures::World {
 protected:
  void SetUp() override {
    World::SetUp();
    ReadKinds(enemyfixtures::kKinds);
    bugfixtures::ReadKinds(*game, kBugKinds, g_pResourceManager);
    ASSERT_NE(GetBugType(BugType::kStinkBug).animation[BugType::kMove], nullptr);
    root->AddChild(&game->GetObjectLayer());
  }
  void TearDown() override {
    game->ClearBugs();
    root->DetachChild(&game->GetObjectLayer());
    ResetBugTypes();
    World::TearDown();
  }
  // One frame: the scene's clock and cycle, then every bug's update.
  void Step(float dt) {
    Frame(static_cast<uint32_t>(dt * 1000.0f + 0.5f));
    game->UpdateBugs(dt);
  }
  void Play(float seconds, float dt = 0.02f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) Step(dt);
  }
  // Frames of 20 ms until the bug is in the state (at most `seconds`); the
  // game time it took.
  float PlayUntil(const Bug& bug, int32_t state, float seconds) {
    float t = 0.0f;
    while (bug.state != state && t < seconds) {
      Step(0.02f);
      t += 0.02f;
    }
    return t;
  }
  Bug& Release(int32_t kind) {
    Bug* bug = game->TakeFreeBug();
    bug->spawnDelay = 0.0f;
    bug->Spawn(kind);
    return *bug;
  }
  // A beetle standing on the path at arc length `at` (x = 112 + at).
  Enemy& Pest(float at, float hp = 100.0f) {
    Enemy& e = Make(EnemyType::kBeetle, 0.0f, hp);
    e.attackBug = 2;
    e.progress = at;
    e.x = 112.0f + at;
    e.y = 100.0f;
    Activate(e);
    return e;
  }
  static int32_t CycleMs(const Bug& bug) {
    const AnimationCycler* cycler = AnimationCycler::Of(bug.body);
    return cycler ? cycler->GetDuration() : -1;
  }
};

TEST_F(BugWalk, AWalkerGoesThroughItsStatesOnTheGround) {
  Bug& bug = Release(BugType::kStinkBug);
  EXPECT_EQ(bug.state, Bug::kMove);
  EXPECT_FLOAT_EQ(bug.progress, 600.0f);
  // Walking back: 30 pixels a second toward the path's start, facing along.
  Step(0.1f);
  EXPECT_NEAR(bug.progress, 597.0f, 1e-3f);
  EXPECT_NEAR(bug.x, 709.0f, 1e-3f);
  EXPECT_NEAR(bug.y, 100.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(bug.facing), kPi, 1e-3f);
  EXPECT_EQ(bug.body->GetPosition(), om::Point(709, 100));
  // Stopped it stands, sent on it walks again.
  bug.Stop();
  EXPECT_EQ(bug.state, Bug::kIdle);
  EXPECT_EQ(bug.animation, BugType::kIdle);
  Play(0.3f);
  EXPECT_NEAR(bug.progress, 597.0f, 1e-3f);
  bug.Go();
  EXPECT_EQ(bug.state, Bug::kMove);
  EXPECT_FALSE(bug.hold);

  // A pest ahead within reach: the fight starts at once, on the ground.
  Enemy& pest = Pest(560.0f);
  Step(0.02f);
  EXPECT_EQ(bug.state, Bug::kAttack);
  EXPECT_FALSE(bug.airborne);
  EXPECT_EQ(game->GetBug(pest.engagedBug), &bug);
  EXPECT_EQ(pest.state, Enemy::kFighting);
  EXPECT_FLOAT_EQ(pest.hp, 96.0f);
  EXPECT_FLOAT_EQ(bug.hp, 18.0f);
  const float fightAt = bug.progress;
  // One hit every half second, standing.
  Play(0.52f);
  EXPECT_FLOAT_EQ(pest.hp, 92.0f);
  EXPECT_FLOAT_EQ(bug.hp, 16.0f);
  EXPECT_FLOAT_EQ(bug.progress, fightAt);
  // Held during the fight: once its pest is gone it rests instead of walking.
  bug.Stop();
  EXPECT_EQ(bug.state, Bug::kAttack);
  pest.dead = true;
  pest.active = false;
  EXPECT_LE(PlayUntil(bug, Bug::kIdle, 1.0f), 0.52f);
  EXPECT_EQ(bug.state, Bug::kIdle);
  EXPECT_TRUE(pest.engagedBug.IsNull());
  bug.Go();
  EXPECT_EQ(bug.state, Bug::kMove);

  // Out of health it dies, leaves its cloud, and goes once its cycle is over.
  BugHouse* house = static_cast<BugHouse*>(game->GetLevel().GetObject(0));
  ASSERT_EQ(house->kind, LevelObj::kBugHouse);
  house->bugsOnField = 1;
  const int32_t clouds = game->GetAreaEffects().Count();
  bug.hp = 0.0f;
  Step(0.02f);
  EXPECT_EQ(bug.state, Bug::kDie);
  EXPECT_EQ(bug.animation, BugType::kDie);
  EXPECT_EQ(bug.healthBar->GetParent(), nullptr);
  ASSERT_EQ(game->GetAreaEffects().Count(), clouds + 1);
  EXPECT_FLOAT_EQ(game->GetAreaEffects()[clouds].x, bug.x);
  Play(0.24f);  // the die cycle: 4 cels at 10 fps, twice as fast
  EXPECT_FALSE(bug.active);
  EXPECT_EQ(bug.kind, Bug::kRemoved);
  EXPECT_EQ(house->bugsOnField, 0);

  // Another walks off the path's start and leaves.
  Bug& leaving = Release(BugType::kStinkBug);
  leaving.progress = 1.0f;
  Step(0.1f);
  EXPECT_FALSE(leaving.active);
  EXPECT_EQ(leaving.body, nullptr);
}

TEST_F(BugWalk, AFlierTakesOffFightsInTheAirAndLands) {
  Bug& bug = Release(BugType::kDragonfly);
  Step(0.02f);
  Enemy& pest = Pest(570.0f);
  Step(0.02f);
  EXPECT_EQ(bug.state, Bug::kTakeOff);
  EXPECT_FALSE(bug.airborne);
  EXPECT_TRUE(pest.engagedBug.IsNull()) << "no hit before it is up";
  // The take-off, 4 cels at 20 fps, then the first hit from the air.
  EXPECT_NEAR(PlayUntil(bug, Bug::kAttack, 1.0f), 0.2f, 0.03f);
  EXPECT_TRUE(bug.airborne);
  Step(0.02f);
  EXPECT_EQ(game->GetBug(pest.engagedBug), &bug);
  EXPECT_FLOAT_EQ(pest.hp, 96.0f);
  pest.dead = true;
  pest.active = false;
  // At its next hit it finds nobody and comes down.
  EXPECT_LE(PlayUntil(bug, Bug::kLand, 1.0f), 0.52f);
  EXPECT_TRUE(bug.airborne);
  // Without a land picture it lands on its take-off played backwards.
  EXPECT_EQ(bug.animation, BugType::kTakeOff);
  ASSERT_NE(AnimationCycler::Of(bug.body), nullptr);
  EXPECT_EQ(AnimationCycler::Of(bug.body)->GetCycleType(), 2);
  EXPECT_NEAR(PlayUntil(bug, Bug::kMove, 1.0f), 0.2f, 0.03f);
  EXPECT_FALSE(bug.airborne);
  EXPECT_EQ(bug.animation, BugType::kMove);
}

TEST_F(BugWalk, ANewGameSpeedRetimesTheRunningCycle) {
  // Walking: the level's speed-up counts when a cycle starts, not when the
  // game speed changes it (0.5 s a row, at its walking pace).
  Bug& walker = Release(BugType::kStinkBug);
  EXPECT_EQ(CycleMs(walker), 250);
  Play(0.14f);
  const int32_t cel = walker.body->GetCel();
  ASSERT_GT(cel, 0);
  game->SetBugsAnimationSpeed(4.0f);
  EXPECT_EQ(CycleMs(walker), 125);
  Frame(0);
  EXPECT_EQ(walker.body->GetCel(), cel) << "the cycle keeps its phase";
  // Standing (1 s a row), and walking faster than its pace.
  walker.Stop();
  game->SetBugsAnimationSpeed(4.0f);
  EXPECT_EQ(CycleMs(walker), 250);
  walker.Go();
  walker.speed = 60.0f;
  game->SetBugsAnimationSpeed(2.0f);
  EXPECT_EQ(CycleMs(walker), 125);
  // A fire breather's breath takes its length from the fireball's record.
  Bug& breather = Release(BugType::kSuperfly);
  Enemy& pest = Pest(480.0f);
  Step(0.02f);
  ASSERT_TRUE(breather.breathing);
  EXPECT_TRUE(pest.engagedBug.IsNull());
  game->SetBugsAnimationSpeed(4.0f);
  EXPECT_EQ(CycleMs(breather), 125);
  // A bug out of play has no cycle to change.
  breather.Remove();
  game->SetBugsAnimationSpeed(2.0f);
  EXPECT_EQ(breather.body, nullptr);
}

TEST_F(BugWalk, TheLabsFireRangeCloudsAndDamageOnBugs) {
  constexpr uint32_t kFireRange = Bug::kFireRangeBit;
  constexpr uint32_t kDamage = Bug::kDamageBit;
  game->SetLabUpgradeData(kFireRange, 1.5f);
  game->SetLabUpgradeData(kDamage, 1.5f);
  const struct {
    uint32_t owned;
    float fireRange, cloudRadius, pestHp, shotScale;
  } kCases[] = {
      {0, 200.0f, 30.0f, 96.0f, 1.0f},
      {kFireRange, 300.0f, 50.0f, 96.0f, 1.0f},
      {kDamage, 200.0f, 30.0f, 94.0f, 1.5f},
  };
  for (const auto& c : kCases) {
    game->SetOwnedUpgrades(c.owned);
    // The fire breather's reach, and its square, when it comes out.
    Bug& breather = Release(BugType::kSuperfly);
    EXPECT_FLOAT_EQ(breather.fireRange, c.fireRange) << c.owned;
    EXPECT_FLOAT_EQ(breather.fireRangeSquared, c.fireRange * c.fireRange) << c.owned;
    // Its fireball carries the damage scale.
    Enemy& target = Pest(300.0f);
    breather.x = target.x + 50.0f;
    breather.y = target.y;
    const int32_t shots = game->GetShots().Count();
    breather.FireFireball(target);
    ASSERT_EQ(game->GetShots().Count(), shots + 1);
    EXPECT_FLOAT_EQ(game->GetShots()[shots].damageScale, c.shotScale) << c.owned;
    // A walker's hit, and the cloud it leaves.
    Bug& walker = Release(BugType::kStinkBug);
    Enemy& pest = Pest(560.0f);
    Play(0.1f);
    EXPECT_FLOAT_EQ(pest.hp, c.pestHp) << c.owned;
    const int32_t clouds = game->GetAreaEffects().Count();
    walker.hp = 0.0f;
    Step(0.02f);
    ASSERT_EQ(game->GetAreaEffects().Count(), clouds + 1);
    EXPECT_FLOAT_EQ(game->GetAreaEffects()[clouds].damage->splashRange, c.cloudRadius) << c.owned;
    game->ClearBugs();
    game->ClearAreaEffects();
    game->ClearShots();
    for (Enemy* e : {&target, &pest}) {
      e->dead = true;
      e->active = false;
    }
  }
  game->SetOwnedUpgrades(0);
}

}  // namespace
