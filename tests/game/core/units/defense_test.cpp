// The defenses on the field: the state machine, bursts, looping attacks,
// locked targets, the superflamingo's companion, building, stable records
// with their handles, and the aimed shot, on the headless game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/core/units/ProjectileType.h"
#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"
#include "tests/game/core/units/DefenseFixture.h"

namespace {

using unittest::DefenseFixture;
using S = DefenseState;

class DefenseTest : public DefenseFixture {
 protected:
  void SetUp() override {
    DefenseFixture::SetUp();
    UseTestKinds();
  }
  Defense& Place(int32_t kind, int x = 300, int y = 300) {
    Defense* d = tw->AddDefense(kind, om::Point(x, y));
    EXPECT_NE(d, nullptr);
    return *d;
  }
};

TEST_F(DefenseTest, CreateBuildsTheActorsAndTheRecord) {
  Defense& g = Place(kGnome, 250, 260);
  ASSERT_NE(g.body, nullptr);
  EXPECT_EQ(g.body->GetName(), L"Gnome");
  EXPECT_EQ(g.body->GetParent(), &tw->GetObjectLayer());
  EXPECT_EQ(g.body->GetPosition(), om::Point(250, 260));
  EXPECT_EQ(g.body->GetOrigin(), om::Point(10, 20));
  EXPECT_EQ(g.radiusActor->GetName(), L"DefensePlacementRadii");
  EXPECT_EQ(g.radiusActor->GetPriority(), g.body->GetPriority() - 2);
  EXPECT_FALSE(g.radiusActor->GetVisible());
  for (Actor* pip : g.levelPips) {
    ASSERT_NE(pip, nullptr);
    EXPECT_EQ(pip->GetName(), L"defense level indicator bar");
  }
  EXPECT_EQ(g.iconActor->GetName(), L"Stopwatch");
  EXPECT_EQ(g.budActor, nullptr);
  EXPECT_EQ(g.state, S::Idle);
  EXPECT_EQ(g.shotsLeft, 3);
  EXPECT_FLOAT_EQ(g.rangeSquared, 100.0f * 100.0f);
  EXPECT_EQ(g.effectSlot, -1);
  EXPECT_TRUE(g.IsGadget());
  EXPECT_FALSE(g.displayName.empty());  // a gnome name (or the default one)

  Defense& s = Place(kSunflower, 400, 300);
  EXPECT_TRUE(s.IsPlant());
  ASSERT_NE(s.budActor, nullptr);
  EXPECT_EQ(s.budActor->GetName(), L"Plant Bud");
  EXPECT_EQ(s.iconActor->GetName(), L"Fertilizer");
  EXPECT_TRUE(s.displayName.empty());  // no name category
  // The plant's growth meter: under the pip row, as wide as it, hidden
  // until the level pips show.
  ASSERT_NE(s.growthBar, nullptr);
  EXPECT_EQ(g.growthBar, nullptr);
  const int32_t pipWidth = s.levelPips[0]->GetWidth();
  EXPECT_EQ(s.growthBar->GetSize().x, 4 * pipWidth + 6);
  EXPECT_EQ(s.growthBar->GetFollowed(), s.body);
  EXPECT_EQ(s.growthBar->GetOffset().x, -2 * pipWidth - 3);
  EXPECT_EQ(s.growthBar->GetOffset().y, s.levelPips[0]->GetPosition().y + s.levelPips[0]->GetHeight() + 1 - 300);
  EXPECT_FALSE(s.growthBar->GetVisible());
  s.growth = 50;
  s.Update(0.016f);
  EXPECT_FLOAT_EQ(s.growthBar->Fraction(), 0.5f);
  s.ShowLevelIndicators(true);
  EXPECT_TRUE(s.growthBar->GetVisible());
  s.ShowLevelIndicators(false);
  s.level = 3;
  s.ShowLevelIndicators(true);
  EXPECT_FALSE(s.growthBar->GetVisible());  // fully grown: no meter

  for (int kind = 0; kind <= 14; ++kind) {
    const bool plant = kind == 4 || kind == 5 || kind == 6 || kind == 11 || kind == 12 || kind == 13;
    EXPECT_EQ(Defense::IsPlantKind(kind), plant) << kind;
  }
  EXPECT_EQ(tw->AddDefense(0, om::Point(1, 1)), nullptr);
  EXPECT_EQ(tw->AddDefense(14, om::Point(1, 1)), nullptr);
}

TEST_F(DefenseTest, StateMachineTable) {
  struct Case {
    const char* what;
    int32_t kind;
    S state;
    int32_t playing;  // animation running (-1: the body's animation has ended)
    bool target;
    S next;
  } cases[] = {
      {"idle sees a target: the shot's attack starts", kGnome, S::Idle, DefenseType::kIdle, true, S::Attacking},
      {"idle sees a target: an instant attack ramps up", kFlamingo, S::Idle, DefenseType::kIdle, true, S::RampUp},
      {"idle without a target stays", kGnome, S::Idle, DefenseType::kIdle, false, S::Idle},
      {"ramping up runs on", kFlamingo, S::RampUp, DefenseType::kRampUp, true, S::RampUp},
      {"a finished ramp-up attacks", kFlamingo, S::RampUp, -1, true, S::Attacking},
      {"ramping down runs on", kFlamingo, S::RampDown, DefenseType::kRampDown, false, S::RampDown},
      {"a finished ramp-down rests", kFlamingo, S::RampDown, -1, false, S::Idle},
      {"an attack without a target ramps down", kFlamingo, S::Attacking, -1, false, S::RampDown},
      {"an attack without a target and no ramp-down rests", kGnome, S::Attacking, -1, false, S::Idle},
      {"an attack mid-animation without a target runs on", kGnome, S::Attacking, DefenseType::kFire, false,
       S::Attacking},
      {"an attack with a target goes on", kGnome, S::Attacking, -1, true, S::Attacking},
      {"an instant attack with a target goes on", kFlamingo, S::Attacking, DefenseType::kFire, true, S::Attacking},
  };
  for (const Case& c : cases) {
    tw->ClearDefenses();
    tw->ClearEnemies();
    Defense& d = Place(c.kind);
    if (c.target) AddEnemy(d.x + 30.0f, d.y);
    d.state = c.state;
    if (c.playing >= 0) {
      d.SetAnimState(c.playing);
      if (c.playing == DefenseType::kFire) {
        game.RunFrames(8);  // past cel 0
        ASSERT_GT(d.body->GetCel(), 0);
      }
    } else {
      d.body->DeleteAllModifiers();
    }
    d.Update(0.016f);
    EXPECT_EQ(d.state, c.next) << c.what;
  }
}

TEST_F(DefenseTest, ABurstOfThreeThenTheReload) {
  Defense& g = Place(kGnome);
  AddEnemy(g.x + 50.0f, g.y);
  std::vector<double> attacks;
  for (int i = 1; i <= 60; ++i) {
    const int32_t before = g.shotsLeft;
    const float timer = g.fireTimer;
    g.Update(0.125f);
    if (g.shotsLeft != before || g.fireTimer > timer) attacks.push_back(i * 0.125);
  }
  ASSERT_GE(attacks.size(), 7u);
  const double expected[] = {0.125, 0.625, 1.125, 3.625, 4.125, 4.625, 7.125};
  for (size_t i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(attacks[i], expected[i]) << i;
}

TEST_F(DefenseTest, ALoopingAttackRunsOnWhileAOneShotAttackRestarts) {
  Defense& f = Place(kFlamingo, 200, 200);
  Defense& g = Place(kGnome, 500, 200);
  AddEnemy(230.0f, 200.0f);
  AddEnemy(530.0f, 200.0f);
  f.state = S::Attacking;
  f.SetAnimState(DefenseType::kFire);
  g.state = S::Attacking;
  g.SetAnimState(DefenseType::kFire);
  f.Update(0.016f);
  g.Update(0.016f);
  const int32_t flamingoStart = BodyCycler(f)->GetStartTime();
  const int32_t gnomeStart = BodyCycler(g)->GetStartTime();
  game.RunFrames(3);
  f.fireTimer = 0.0f;
  g.fireTimer = 0.0f;
  f.Update(0.016f);
  g.Update(0.016f);
  ASSERT_NE(BodyCycler(f), nullptr);
  ASSERT_NE(BodyCycler(g), nullptr);
  EXPECT_EQ(BodyCycler(f)->GetStartTime(), flamingoStart);
  EXPECT_NE(BodyCycler(g)->GetStartTime(), gnomeStart);
  EXPECT_EQ(BodyCycler(f)->GetLoops(), Defense::kLoopForever);
}

TEST_F(DefenseTest, AMultiShotAimsBetweenItsTargetsAndShootsEachOnce) {
  DefenseTypes()[kGnome].stats[0].multiShot = 2;
  Defense& g = Place(kGnome, 300, 300);
  AddEnemy(340.0f, 300.0f);  // right
  AddEnemy(300.0f, 260.0f);  // up
  AddEnemy(300.0f, 500.0f);  // out of reach
  for (int i = 0; i < 12 && tw->GetShots().Empty(); ++i) Frame();
  // Aimed between the two: up and to the right.
  EXPECT_NEAR(g.facing, std::numbers::pi / 4, 1e-4);
  ASSERT_EQ(tw->GetShots().Count(), 2);
  EXPECT_EQ(tw->GetShots()[0].aimed.index, 0);
  EXPECT_EQ(tw->GetShots()[1].aimed.index, 1);
}

TEST_F(DefenseTest, AnInstantAttackHitsEveryEnemyInReachOnce) {
  Defense& f = Place(kFlamingo, 300, 300);
  AddEnemy(330.0f, 300.0f);
  AddEnemy(300.0f, 340.0f).flying = true;  // splashAirDamage 0
  AddEnemy(260.0f, 300.0f);
  AddEnemy(300.0f, 500.0f);  // out of reach
  AddEnemy(320.0f, 310.0f).dead = true;  // skipped
  f.state = DefenseState::RampUp;
  f.body->DeleteAllModifiers();  // the ramp-up is over
  f.Update(0.016f);
  ASSERT_EQ(f.state, DefenseState::Attacking);
  StableList<Enemy>& enemies = tw->GetEnemies();
  EXPECT_FLOAT_EQ(enemies[0].hp, 98.0f);
  EXPECT_FLOAT_EQ(enemies[1].hp, 100.0f);
  EXPECT_FLOAT_EQ(enemies[2].hp, 98.0f);
  EXPECT_FLOAT_EQ(enemies[3].hp, 100.0f);
  EXPECT_TRUE(f.target.IsNull());
  // The next attack waits for the rate of fire.
  f.Update(0.1f);
  EXPECT_FLOAT_EQ(enemies[0].hp, 98.0f);
  f.Update(0.2f);
  EXPECT_FLOAT_EQ(enemies[0].hp, 96.0f);
}

TEST_F(DefenseTest, ALockedTargetOutOfTheBaseRangeIsDropped) {
  Defense& g = Place(kGnome, 300, 300);
  ASSERT_TRUE(g.stats->targetLock);
  g.range = 150.0f;  // as a lab upgrade widens it
  g.rangeSquared = g.range * g.range;
  AddEnemy(300.0f, 500.0f);  // 0: out of reach for now
  AddEnemy(350.0f, 300.0f);  // 1: the first target
  g.Update(0.016f);
  EXPECT_EQ(g.target.index, 1);
  // Within the widened range, past the base range: the lock lets go and the
  // search in the widened range finds the first enemy now near.
  tw->GetEnemies()[1].x = 420.0f;
  tw->GetEnemies()[0].y = 360.0f;
  g.fireTimer = 0.0f;
  g.Update(0.016f);
  EXPECT_EQ(g.target.index, 0);
  // The player's forced target in reach comes before the locked one.
  tw->SetForcedTargetHandle(tw->EnemyHandle(&tw->GetEnemies()[1]));
  g.fireTimer = 0.0f;
  g.Update(0.016f);
  EXPECT_EQ(g.target.index, 1);
  tw->SetForcedTargetHandle(RecordHandle{});
  // A locked target inside the base range is kept, though another comes
  // first in the list.
  tw->GetEnemies()[1].x = 340.0f;
  g.target = tw->EnemyHandle(&tw->GetEnemies()[1]);
  g.fireTimer = 0.0f;
  g.Update(0.016f);
  EXPECT_EQ(g.target.index, 1);
}

TEST_F(DefenseTest, TheSuperflamingoAndItsCompanionBothAttackAndMoveTogether) {
  Defense& sf = Place(kSuperFlamingo, 300, 300);
  Defense& comp = Place(kFlamingoCompanion, 300, 300);
  EXPECT_EQ(comp.body->GetPriority(), sf.body->GetPriority() - 1);
  EXPECT_EQ(sf.FindCompanion(), &comp);
  EXPECT_EQ(comp.FindCompanion(), nullptr);
  AddEnemy(340.0f, 300.0f);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(sf.state, S::Attacking);
  EXPECT_TRUE(sf.fireSoundOn);  // the instant attack's sound runs on
  EXPECT_EQ(comp.state, S::Attacking);
  ASSERT_FALSE(tw->GetShots().Empty());
  EXPECT_EQ(tw->GetShots()[0].defense, comp.self);
  EXPECT_EQ(tw->GetShots()[0].defenseKind, kFlamingoCompanion);
  ASSERT_NE(tw->GetShots()[0].projectile, nullptr);
  EXPECT_EQ(tw->GetShots()[0].projectile->name, L"feather");

  sf.SetPosition(420.0f, 310.0f);
  EXPECT_EQ(comp.x, 420.0f);
  EXPECT_EQ(comp.y, 310.0f);
  EXPECT_EQ(comp.body->GetPosition(), om::Point(420, 310));
  EXPECT_EQ(sf.FindCompanion(), &comp);
  // The companion shows no level pips.
  comp.ShowLevelIndicators(true);
  EXPECT_FALSE(comp.levelPips[0]->GetVisible());
  sf.ShowLevelIndicators(true);
  EXPECT_TRUE(sf.levelPips[0]->GetVisible());
}

TEST_F(DefenseTest, HandlesOutliveTheListsGrowthAndNotTheRemoval) {
  std::vector<Defense*> placed;
  for (int i = 0; i < 64; ++i) placed.push_back(&Place(kGnome, 150 + (i % 8) * 60, 40 + (i / 8) * 60));
  ASSERT_EQ(tw->GetDefenses().Capacity(), 64);
  tw->SelectDefense(placed[3]->self);
  tw->SetHoverDefense(placed[5]->self);
  tw->SetTransplantSource(placed[7]->self);
  Enemy& e = AddEnemy(placed[2]->x + 20.0f, placed[2]->y);
  placed[2]->FireProjectile(e);
  placed[9]->FireProjectile(e);
  ASSERT_EQ(tw->GetShots().Count(), 2);

  Defense& last = Place(kGnome, 700, 500);  // the 65th: a new block
  EXPECT_GT(tw->GetDefenses().Capacity(), 64);
  EXPECT_EQ(tw->GetDefenses().Get(tw->GetSelectedDefense()), placed[3]);
  EXPECT_EQ(tw->GetDefenses().Get(tw->GetHoverDefense()), placed[5]);
  EXPECT_EQ(tw->GetDefenses().Get(tw->GetTransplantSource()), placed[7]);
  EXPECT_EQ(tw->GetDefenses().Get(tw->GetShots()[0].defense), placed[2]);
  EXPECT_EQ(placed[3]->body->GetName(), L"Gnome");
  EXPECT_EQ(tw->GetDefenses().Get(last.self), &last);

  // Removing the selected one clears the selection; a shot's shooter that
  // is gone reads null, its kind stays.
  tw->RemoveDefense(placed[3]->self);
  EXPECT_TRUE(tw->GetSelectedDefense().IsNull());
  tw->RemoveDefense(placed[2]->self);
  EXPECT_EQ(tw->GetDefenses().Get(tw->GetShots()[0].defense), nullptr);
  EXPECT_EQ(tw->GetShots()[0].defenseKind, kGnome);
  EXPECT_EQ(tw->GetDefenses().Get(tw->GetShots()[1].defense), placed[9]);
  EXPECT_EQ(tw->GetDefenses().LiveCount(), 63);
}

TEST_F(DefenseTest, AShotAtAnEnemyOnTheDefenseAimsAtAPointOnThePath) {
  Path& path = tw->GetLevel().paths[0];
  path.Clear();
  for (int i = 0; i < 4; ++i) path.points.Add(PathPoint{100.0f + 100.0f * static_cast<float>(i), 300.0f});
  path.BuildArcLength();
  tw->GetLevel().pathCount = 1;
  Defense& g = Place(kGnome, 200, 300);
  Enemy& e = AddEnemy(200.0f, 300.0f);
  e.path = 0;
  e.progress = 100.0f;
  g.FireProjectile(e);
  ASSERT_EQ(tw->GetShots().Count(), 1);
  const Shot& shot = tw->GetShots()[0];
  EXPECT_TRUE(std::isfinite(shot.targetX));
  EXPECT_TRUE(std::isfinite(shot.targetY));
  EXPECT_NEAR(shot.targetX, 200.0f, 0.5f);
  EXPECT_NEAR(shot.targetY, 300.0f, 0.5f);
  EXPECT_TRUE(g.shotReleased);
  // It leaves from the fire point of the facing row, less the origin.
  const int32_t row = g.body->GetLoop();
  EXPECT_FLOAT_EQ(shot.x, 200.0f - 10.0f + static_cast<float>(row + 1));
  // The nearest path point sets the facing: straight along the path here.
  g.x = 250.0f;
  g.y = 250.0f;
  g.FaceNearestPath();
  EXPECT_NEAR(g.facing, -std::numbers::pi / 2, 0.05);
}

TEST_F(DefenseTest, AGadgetBuildsWithItsStopwatchUnlessBetweenWaves) {
  tw->SetBetweenWaves(false);
  Defense& g = Place(kGnome, 300, 300);
  EXPECT_EQ(g.state, S::Building);
  EXPECT_EQ(g.body->GetColor(), tw->GetMiscSettings().slowDeployColorMask);
  EXPECT_EQ(g.iconActor->GetParent(), &tw->GetObjectLayer());
  EXPECT_NE(g.iconActor->FindModifierByClass(classid::kCycler), nullptr);
  EXPECT_TRUE(g.AnimationEnded());  // stopped while it builds
  AddEnemy(330.0f, 300.0f);
  const float delay = tw->GetMiscSettings().gadgetBuildDelay;
  g.Update(delay - 0.1f);
  EXPECT_EQ(g.state, S::Building);
  g.Update(0.2f);
  EXPECT_EQ(g.state, S::Attacking);  // built, and at once at its target
  EXPECT_EQ(g.body->GetColor(), om::Color(255, 255, 255, 255));
  EXPECT_EQ(g.iconActor->GetParent(), nullptr);
  // A companion builds without a stopwatch; a plant never builds.
  Defense& c = Place(kFlamingoCompanion, 500, 300);
  EXPECT_EQ(c.state, S::Building);
  EXPECT_EQ(c.iconActor->GetParent(), nullptr);
  EXPECT_EQ(Place(kSunflower, 600, 300).state, S::Idle);
  tw->SetOwnedUpgrades(Defense::kInstantGadgetsBit);
  EXPECT_EQ(Place(kGnome, 600, 400).state, S::Idle);
}

TEST_F(DefenseTest, AnimationsFaceTheirRowAndFollowTheGameSpeed) {
  Defense& g = Place(kGnome, 300, 300);
  // Start direction 180 (down); rows counter-clockwise: facing right is a
  // quarter turn on from down, row 2 of 8.
  g.facing = 0.0f;
  g.SetAnimState(DefenseType::kFire);
  EXPECT_EQ(g.body->GetLoop(), 2);
  Cycler* cycler = BodyCycler(g);
  ASSERT_NE(cycler, nullptr);
  EXPECT_EQ(cycler->GetDuration(), 200);  // 4 cels at 20 fps
  EXPECT_EQ(cycler->GetLoops(), 1);
  g.facing = static_cast<float>(-std::numbers::pi / 2);  // down: row 0
  g.SetAnimState(DefenseType::kIdle);
  EXPECT_EQ(g.body->GetLoop(), 0);
  EXPECT_EQ(BodyCycler(g)->GetLoops(), Defense::kLoopForever);
  EXPECT_EQ(BodyCycler(g)->GetDuration(), 500);
  // Four times the speed: a quarter of the time, the phase kept.
  game.RunFrames(10);
  Cycler* idle = BodyCycler(g);
  const int32_t now = g.body->GetTime();
  const int32_t phase = (now - idle->GetStartTime()) % 500;
  g.SetSpeed(4.0f);
  EXPECT_EQ(idle->GetDuration(), 125);
  EXPECT_EQ((now - idle->GetStartTime()) % 125, phase * 125 / 500);
}

}  // namespace
