// The bugs' fights on the first level with small test kinds over the shipped
// pictures: a dragonfly takes off, fights in the air and lands (its take-off
// played backwards), a held one stands once down; a ladybug only slows and is
// not hurt; a bug waits unseen through its release delay; the fire-breathing
// dragonfly aims its fireball ahead of the pest, held at the path's end, and
// at the pest's own place when it is on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/Level.h"
#include "game/core/combat/EffectEvent.h"
#include "game/core/combat/EffectSlot.h"
#include "scene/particles/ParticleRect.h"
#include "game/core/combat/Shot.h"
#include "game/core/units/AnimationCycler.h"
#include "game/core/units/Bug.h"
#include "game/core/units/BugType.h"
#include "game/core/units/Enemy.h"
#include "game/core/units/EnemyType.h"
#include "game/core/units/UnitReader.h"
#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"
#include "scene/core/RootItem.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "tests/game/core/units/BugFixtures.h"
#include "tests/support/GameHarness.h"

namespace {

// The superfly kind itself reaches only 5 while its fireball entry reaches 200, so a pest between
// the two can be met with fire alone. The dragonfly has take-off pictures but none for landing,
// which the landing test relies on.
const char* kKinds = R"(<bugs>
<b name='Dragonfly'>
  <animation name='move' rgb='images/bug/dragonfly_move.png' cels='6' loops='8' center='20,20' fps='12' loop='true'/>
  <animation name='attack' rgb='images/bug/dragonfly_attack.png' cels='6' loops='8' center='20,20' fps='30'/>
  <animation name='takeOff' rgb='images/bug/dragonfly_takeoff.png' cels='6' loops='8' center='20,20' fps='30'/>
  <upgrade level='0' hp='50' speed='40' attackRange='60' rateOfFire='0.5' groundDamage='2'/>
</b>
<b name='Ladybug'>
  <animation name='move' rgb='images/bug/ladybug_move.png' cels='6' loops='8' center='20,20' fps='12' loop='true'/>
  <animation name='attack' rgb='images/bug/ladybug_attack.png' cels='6' loops='8' center='20,20' fps='30'/>
  <upgrade level='0' hp='50' speed='40' attackRange='60' rateOfFire='0.5' splashGroundDamage='1' slowMod='0.5'
           slowDuration='30'/>
</b>
<b name='Vuzu Ziruzuziz Avidivaze'>
  <animation name='move' rgb='images/bug/dragonfly_move.png' cels='6' loops='8' center='20,20' fps='12' loop='true'/>
  <upgrade level='0' hp='50' speed='40' attackRange='5' groundDamage='1'/>
</b>
<b name='Dragonfly Fireball'>
  <animation name='attack' rgb='images/bug/dragonfly_attack.png' cels='6' loops='8' center='20,20' fps='30'
             fireFrame='2'/>
  <projectile name='fireball' radius='5' speed='100'/>
  <upgrade level='0' projectile='fireball' attackRange='200' rateOfFire='2' groundDamage='5'/>
</b>
</bugs>)";

class BugFight : public ::testing::Test {
 protected:
  // The order matters: the kinds are replaced only once the level is playing, so these small
  // numbers stand in place of the shipped ones, and the path is looked up last because it belongs
  // to the loaded level.
  void SetUp() override {
    ASSERT_TRUE(harness.RunUntilState(TWScript::kMainMenu));
    game = harness.Game();
    game->SetNextState(TWScript::kLevelStart);
    ASSERT_TRUE(harness.RunUntilState(TWScript::kPlaying, 3));
    // Pests and bugs hang their actors on this layer, so it must be in the scene tree; it is added
    // only when it has no parent yet, and TearDown takes it out again.
    if (!game->GetObjectLayer().GetParent()) g_pRootItem->AddChild(&game->GetObjectLayer());
    bugfixtures::ReadKinds(*game, kKinds, g_pResourceManager);
    ASSERT_NE(GetBugType(BugType::kDragonfly).animation[BugType::kTakeOff], nullptr);
    path = game->GetLevel().GetPath(game->GetLevel().startPath);
    ASSERT_NE(path, nullptr);
  }
  // Bugs go before the kinds, since a bug in play still shows pictures its kind names. The layer
  // is detached from whatever parent it has by then.
  void TearDown() override {
    game->ClearBugs();
    if (Item* parent = game->GetObjectLayer().GetParent()) parent->DetachChild(&game->GetObjectLayer());
    ResetBugTypes();
  }
  // Puts a pest straight on the path without the spawner. With the default speed of 0 it stays
  // where it is placed, 1000 health outlasts the small damage of these kinds, and attackBug is
  // what one of its blows takes from a bug.
  Enemy& Pest(float at, float speed = 0.0f) {
    Enemy e;
    e.SetType(EnemyType::kBeetle);
    e.speed = speed;
    e.maxHp = 1000.0f;
    e.attackBug = 4;
    e.Spawn();
    Enemy& added = game->AddEnemy(e);
    added.path = game->GetLevel().startPath;
    added.progress = at;
    float point[2];
    // PointAt takes a curve parameter, not a distance, so the arc length is converted first;
    // progress and x, y then describe the same spot.
    path->PointAt(point, path->LengthToParam(at));
    added.x = point[0];
    added.y = point[1];
    added.active = true;
    game->GetObjectLayer().AddChild(added.body);
    added.SetState(Enemy::kWalking);
    game->AddEnemiesAlive(1);
    return added;
  }
  // The delay has to be set before Spawn, because a delayed bug is already hidden when Spawn
  // returns.
  Bug& Release(int32_t kind, float spawnDelay = 0.0f) {
    Bug* bug = game->TakeFreeBug();
    bug->spawnDelay = spawnDelay;
    bug->Spawn(kind);
    return *bug;
  }
  // Runs game seconds as frames at 60 a second, rounded to the nearest: 0.2 s gives 12 frames, 1.9
  // s gives 114.
  void Play(double seconds) { harness.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

  testsupport::GameHarness harness{testsupport::GameHarness::Quick()};
  Thornwall* game = nullptr;
  const Path* path = nullptr;
};

// The bug starts at the path's end and the pest stands 120 before it, twice the dragonfly's reach
// of 60, so it has to travel before it can fight.
TEST_F(BugFight, ADragonflyTakesOffFightsAndLands) {
  Enemy& pest = Pest(path->Length() - 120.0f);
  Bug& bug = Release(BugType::kDragonfly);
  bool tookOff = false;
  // Take-off lasts only a few frames, so it is noted on each frame as it passes; the limit of 600
  // frames keeps a bug that never attacks from hanging the test.
  for (int i = 0; i < 600 && !(bug.state == Bug::kAttack && bug.airborne); ++i) {
    harness.RunFrames(1);
    tookOff |= bug.state == Bug::kTakeOff;
  }
  EXPECT_TRUE(tookOff);
  ASSERT_EQ(bug.state, Bug::kAttack);
  // The attack state begins before the first blow lands. Stopping on the very frame the pest is
  // engaged means just one return blow has fallen: 50 - 4 = 46.
  for (int i = 0; i < 120 && pest.engagedBug.IsNull(); ++i) harness.RunFrames(1);
  EXPECT_EQ(game->GetBug(pest.engagedBug), &bug);
  EXPECT_FLOAT_EQ(bug.hp, 50.0f - 4.0f);
  // Held during the fight: it stands once down.
  bug.Stop();
  // The hold is recorded at once although the fight goes on; it shows later, when the bug ends in
  // kIdle after landing.
  EXPECT_TRUE(bug.hold);
  pest.hp = 0.0f;
  bool landedBackwards = false;
  for (int i = 0; i < 300 && bug.state != Bug::kIdle; ++i) {
    harness.RunFrames(1);
    if (bug.state == Bug::kLand) {
      const AnimationCycler* cycler = AnimationCycler::Of(bug.body);
      // With no landing pictures in the test kind, landing shows the take-off animation with cycle
      // type 2, the backward one.
      landedBackwards |= bug.animation == BugType::kTakeOff && cycler && cycler->GetCycleType() == 2;
    }
  }
  EXPECT_TRUE(landedBackwards);
  EXPECT_EQ(bug.state, Bug::kIdle);
  EXPECT_FALSE(bug.airborne);
}

TEST_F(BugFight, ALadybugSlowsWithoutFightingAndWaitsOutItsDelay) {
  Enemy& pest = Pest(path->Length() - 100.0f);
  Bug& bug = Release(BugType::kLadybug, -2.0f);
  EXPECT_FALSE(bug.body->GetVisible());
  EXPECT_FALSE(bug.healthBar->GetVisible());
  // 114 frames end just short of the 2 second delay, with the bug still unseen at the path's end;
  // 12 more make 2.1 seconds and bring it out.
  Play(1.9);
  EXPECT_FALSE(bug.body->GetVisible());
  EXPECT_FLOAT_EQ(bug.progress, path->Length());
  Play(0.2);
  EXPECT_TRUE(bug.body->GetVisible());
  // The slow factor is 1 for an unhindered pest and takes the kind's slowMod of 0.5 on the hit. No
  // engagement is recorded, so the pest never strikes back and the bug keeps its 50 health.
  for (int i = 0; i < 600 && pest.slow == 1.0f; ++i) harness.RunFrames(1);
  EXPECT_FLOAT_EQ(pest.slow, 0.5f);
  EXPECT_TRUE(pest.engagedBug.IsNull());
  EXPECT_FLOAT_EQ(bug.hp, 50.0f);
  EXPECT_EQ(bug.state, Bug::kAttack);
  // Once the pest is gone it walks on.
  pest.Remove();
  Play(1.0);
  EXPECT_EQ(bug.state, Bug::kMove);
}

TEST_F(BugFight, TheFireballAimsAheadHeldAtThePathEnd) {
  Bug& bug = Release(BugType::kSuperfly);
  EXPECT_FLOAT_EQ(bug.fireRange, 200.0f);
  const float length = path->Length();
  float end[2];
  path->PointAt(end, path->LengthToParam(length));
  // Near the end: the lead runs past it and is held there.
  Enemy& leaving = Pest(length - 2.0f, 500.0f);
  // From 60 away a fireball of speed 100 flies 0.6 s, in which a pest of speed 500 would cover
  // 300. Only 2 of the path remain, so the target is its end point.
  bug.x = leaving.x + 60.0f;
  bug.y = leaving.y;
  bug.FireFireball(leaving);
  ASSERT_GT(game->GetShots().Count(), 0);
  const Shot& atEnd = game->GetShots()[game->GetShots().Count() - 1];
  EXPECT_NEAR(atEnd.targetX, end[0], 0.01f);
  EXPECT_NEAR(atEnd.targetY, end[1], 0.01f);
  EXPECT_EQ(game->GetBug(atEnd.bug), &bug);
  EXPECT_TRUE(atEnd.defense.IsNull());
  EXPECT_TRUE(bug.fired);
  // On the bug: the pest's own place, no lead.
  Enemy& under = Pest(200.0f, 30.0f);
  // At distance zero there is no flight time and no direction, so the target must come out finite
  // and equal to the pest's position.
  bug.x = under.x;
  bug.y = under.y;
  bug.FireFireball(under);
  const Shot& onBug = game->GetShots()[game->GetShots().Count() - 1];
  EXPECT_TRUE(std::isfinite(onBug.targetX));
  EXPECT_NEAR(onBug.targetX, under.x, 0.01f);
  EXPECT_NEAR(onBug.targetY, under.y, 0.01f);
  // In between: ahead of the pest along its path.
  Enemy& walking = Pest(300.0f, 30.0f);
  bug.x = walking.x + 50.0f;
  bug.y = walking.y + 50.0f;
  bug.FireFireball(walking);
  const Shot& ahead = game->GetShots()[game->GetShots().Count() - 1];
  float lead[2];
  // The distance is about 70.7, hence 0.707 s of flight and 21.2 of walking: the expected target
  // lies near arc length 321.2. The tolerance of 8 leaves room for a lead worked out less exactly.
  path->PointAt(lead, path->LengthToParam(300.0f + 30.0f * std::hypot(50.0f, 50.0f) / 100.0f));
  EXPECT_NEAR(ahead.targetX, lead[0], 8.0f);
  EXPECT_NEAR(ahead.targetY, lead[1], 8.0f);
}

TEST_F(BugFight, TheFireBreatherBreathesAtAPestOutOfItsReach) {
  Enemy& pest = Pest(path->Length() - 150.0f);
  Bug& bug = Release(BugType::kSuperfly);
  const int32_t shots = game->GetShots().Count();
  // Standing 150 off, the pest is beyond the bite of 5 but inside the fire range of 200. The loop
  // ends on the frame the shot appears, so the cooldown of 2 has hardly run down when it is read.
  for (int i = 0; i < 120 && game->GetShots().Count() == shots; ++i) harness.RunFrames(1);
  EXPECT_EQ(game->GetShots().Count(), shots + 1);
  EXPECT_TRUE(bug.fired);
  EXPECT_GT(bug.cooldown, 1.5f);  // the pause set when the breath began
  EXPECT_TRUE(pest.engagedBug.IsNull());
  // The breath ends and it flies on.
  Play(0.5);
  EXPECT_EQ(bug.state, Bug::kMove);
}

TEST_F(BugFight, AnEffectStaysWhereItStarted) {
  Actor owner;
  owner.SetPosition(om::Point(100, 100));
  owner.SetPriority(50);
  EffectEvent event;
  event.id = 1;
  event.offsetX = 5;
  // The place and priority are taken from the owner at this moment: 100 + 5 across, and 50 + 1 to
  // draw just above it. Moving the owner afterwards must change neither.
  const int32_t slot = game->SpawnEffect(event, &owner);
  ASSERT_GE(slot, 0);
  owner.SetPosition(om::Point(300, 300));
  harness.RunFrames(3);
  ASSERT_TRUE(game->EffectSlotHolds(slot, event.priority));
  EXPECT_EQ(game->GetEffectSlots()[slot].effect->GetPosition(), om::Point(105, 100));
  EXPECT_EQ(game->GetEffectSlots()[slot].effect->GetPriority(), 51);
  game->KillEffectSlot(slot);
}

}  // namespace
