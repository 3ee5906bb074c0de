// The player's bugs in the whole game, headless, on the first level with the
// shipped bug kinds: a built house releases bugs that walk back along the
// path, fight a pest and die or win; the widow comes down on its spot and
// cocoons the pests in its reach; the houses' prices, ranks and salvage; the
// bug file's reading rules on small files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/BugHouse.h"
#include "game/core/board/Level.h"
#include "game/core/combat/AreaEffect.h"
#include "game/core/combat/EffectEvent.h"
#include "game/core/units/ProjectileType.h"
#include "game/core/units/Bug.h"
#include "game/core/units/BugType.h"
#include "game/core/units/Enemy.h"
#include "game/core/units/EnemyType.h"
#include "game/core/units/UnitReader.h"
#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"
#include "scene/core/RootItem.h"
#include "scene/particles/EffectTemplate.h"
#include "scene/particles/ParticleLibrary.h"
#include "scene/resources/XmlData.h"
#include "tests/game/core/units/BugFixtures.h"
#include "tests/support/GameHarness.h"

namespace {

// Googletest builds a new fixture, and with it a new harness, for each test, so money, houses and
// upgrades changed in one test don't carry over. Unlike small test kinds, the shipped ones bring
// their real prices and pictures, and the sums expected below depend on them.
class BugGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.RunUntilState(TWScript::kMainMenu));
    game = harness.Game();
    // The bug kinds must already be read by the time the main menu is up; a missing table is
    // caught here rather than as odd failures in every test.
    ASSERT_EQ(GetBugType(BugType::kStinkBug).name, L"Stink Bug");
    game->SetNextState(TWScript::kLevelStart);
    ASSERT_TRUE(harness.RunUntilState(TWScript::kPlaying, 3));
    // The layer may be without a parent at this point, and bugs released into it would then not be
    // in the scene; TearDown detaches it again.
    if (!game->GetObjectLayer().GetParent()) g_pRootItem->AddChild(&game->GetObjectLayer());
    path = game->GetLevel().GetPath(game->GetLevel().startPath);
    ASSERT_NE(path, nullptr);
    ASSERT_NE(game->HouseAt(0), nullptr);
  }
  void TearDown() override {
    game->ClearBugs();
    if (Item* parent = game->GetObjectLayer().GetParent()) parent->DetachChild(&game->GetObjectLayer());
    // The table names the pictures of this run's resources.
    ResetBugTypes();
  }

  // A pest on the bugs' path at arc length `at`, walking.
  Enemy& Pest(float at, int32_t type = EnemyType::kBeetle, float hp = 40.0f, int32_t attackBug = 3) {
    Enemy e;
    e.SetType(type);
    e.speed = 20.0f;
    e.maxHp = hp;
    e.attackBug = attackBug;
    e.Spawn();
    // The record to work on from here is the one AddEnemy returns, not the local e, which ends
    // with this function.
    Enemy& added = game->AddEnemy(e);
    added.path = game->GetLevel().startPath;
    added.progress = at;
    float point[2];
    path->PointAt(point, path->LengthToParam(at));
    added.x = point[0];
    added.y = point[1];
    added.active = true;
    game->GetObjectLayer().AddChild(added.body);
    game->GetObjectLayer().AddChild(added.healthBar);
    added.SetState(Enemy::kWalking);
    // The pest did not come through the spawner, so the count of living pests is raised by hand to
    // stay in step with the list.
    game->AddEnemiesAlive(1);
    return added;
  }
  // Game time in frames of the harness (the game step runs in each).
  void Play(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame, so a product such as 0.1 x 60 that
    // falls a hair short of 6 still gives 6 frames.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    harness.RunFrames(frames);
  }
  // Counts flags rather than using Count(), which also includes records that are free for reuse.
  int32_t ActiveBugs() {
    int32_t n = 0;
    for (int32_t i = 0; i < game->GetBugs().Count(); ++i) n += game->GetBugs()[i].active ? 1 : 0;
    return n;
  }

  testsupport::GameHarness harness{testsupport::GameHarness::Quick()};
  Thornwall* game = nullptr;
  const Path* path = nullptr;
};

TEST_F(BugGame, ABuiltHouseReleasesBugsThatFightAPest) {
  BugHouse& house = *game->HouseAt(0);
  game->SetMoney(1000);
  ASSERT_EQ(house.GetUpgradeCost(), 60);
  house.Upgrade();
  EXPECT_EQ(house.state, BugHouse::kBuilt);
  // The upgrade takes 60 from 1000, and the release below another 10 for both bugs together,
  // leaving 930.
  EXPECT_EQ(game->GetMoney(), 940);
  EXPECT_EQ(house.invested, 60);
  EXPECT_EQ(game->GetLevelActionFlag(5), 1);
  // The first pest stands well ahead of where the bugs come out.
  Enemy& pest = Pest(path->Length() - 160.0f);
  house.SpawnBugs();
  EXPECT_EQ(game->GetMoney(), 930);
  EXPECT_EQ(house.bugsOnField, 2);
  EXPECT_GT(game->GetBugReleaseCooldown(), 0.0f);
  // A release selects its first bug, which is how the tests get hold of it; the other has to be
  // found by looking for an active record that isn't this one.
  const Bug* first = game->GetBug(game->GetSelectedBug());
  ASSERT_NE(first, nullptr);
  const Bug* second = nullptr;
  for (int32_t i = 0; i < game->GetBugs().Count(); ++i) {
    if (game->GetBugs()[i].active && &game->GetBugs()[i] != first) second = &game->GetBugs()[i];
  }
  ASSERT_NE(second, nullptr);
  // The bugs of one release come out one after another: the second starts with a negative delay
  // and stays hidden until it has run out.
  EXPECT_FLOAT_EQ(second->spawnDelay, -0.8f);
  EXPECT_FALSE(second->body->GetVisible());
  EXPECT_TRUE(first->body->GetVisible());
  EXPECT_EQ(first->body->GetParent(), &game->GetObjectLayer());
  ASSERT_NE(first->shadow, nullptr);
  EXPECT_FALSE(first->name.empty());
  const float start = first->progress;

  // It walks back along the path until the pest is in reach, then fights.
  const float pestHp = pest.hp;
  // Bugs come out at the path's end and their progress falls as they walk, so it must be below the
  // starting value when the fight begins. The wait is at most 10 seconds of frames.
  for (int i = 0; i < 600 && pest.engagedBug.IsNull(); ++i) harness.RunFrames(1);
  ASSERT_FALSE(pest.engagedBug.IsNull());
  EXPECT_EQ(game->GetBug(pest.engagedBug)->kind, BugType::kStinkBug);
  EXPECT_LT(game->GetBug(pest.engagedBug)->progress, start);
  EXPECT_EQ(pest.state, Enemy::kFighting);
  EXPECT_LT(pest.hp, pestHp);
  EXPECT_TRUE(second->body->GetVisible());
  // Saves a picture of the fight only when the variable is set; the outcome of the test doesn't
  // depend on it.
  if (const char* file = std::getenv("THORNWALL_BUG_FRAME")) harness.Frame().SavePng(file);

  // The fight runs to its end: the pest dies (or the bugs do).
  for (int i = 0; i < 1200 && pest.active && ActiveBugs() > 0; ++i) harness.RunFrames(1);
  EXPECT_TRUE(!pest.active || ActiveBugs() == 0);
  EXPECT_EQ(house.bugsOnField, ActiveBugs());
}

TEST_F(BugGame, ABugWalkingOffThePathStartFreesItsHouseSlot) {
  BugHouse& house = *game->HouseAt(2);
  game->SetMoney(1000);
  house.Upgrade();
  house.SpawnBugs();
  ASSERT_EQ(house.bugsOnField, 1);
  Bug* bug = game->GetBug(game->GetSelectedBug());
  ASSERT_NE(bug, nullptr);
  const RecordHandle handle = game->BugHandle(*bug);
  // Placed 5 from the path's start, the bug walks off within half a second instead of crossing the
  // whole level.
  bug->progress = 5.0f;
  Play(0.5);
  EXPECT_EQ(house.bugsOnField, 0);
  EXPECT_FALSE(bug->active);
  // The pointer can still be read because the record stays in the list, marked as removed and
  // without its body. The old handle, however, no longer finds a bug, and the selection that named
  // it is cleared.
  EXPECT_EQ(bug->kind, Bug::kRemoved);
  EXPECT_EQ(bug->body, nullptr);
  EXPECT_EQ(game->GetBug(handle), nullptr);
  EXPECT_TRUE(game->GetSelectedBug().IsNull());
}

TEST_F(BugGame, TheWidowComesDownAndCocoonsThePestsInReach) {
  game->SetMoney(500);
  // Pests standing on the path: two at one spot (a beetle and a centipede,
  // which the widow spares) and one far along.
  Enemy& near = Pest(100.0f);
  Enemy& centipede = Pest(100.0f, 18);
  Enemy& far = Pest(500.0f);
  // The speeds are set on the listed records, so the pests stay put through the whole descent and
  // their distances to the spot hold.
  for (Enemy* e : {&near, &centipede, &far}) e->speed = 0.0f;
  const float x = near.x + 40.0f;
  const float y = near.y;
  // The path bends, so being far along it does not ensure being far away; the straight distance is
  // checked before the test relies on this pest being out of reach.
  ASSERT_GT(std::hypot(far.x - x, far.y - y), 140.0f);
  game->BeginWmdPlacement();
  EXPECT_TRUE(game->GetWmdPlacement());
  ASSERT_TRUE(game->DeployWmd(x, y));
  EXPECT_FALSE(game->GetWmdPlacement());
  // Deploying costs 150, ends placement and starts the 60 second pause, all in the one call.
  EXPECT_EQ(game->GetMoney(), 350);
  EXPECT_FLOAT_EQ(game->GetWmdCooldown(), 60.0f);
  Bug* widow = nullptr;
  // DeployWmd only reports success, so the widow's record is found by its kind.
  for (int32_t i = 0; i < game->GetBugs().Count(); ++i) {
    if (game->GetBugs()[i].kind == Bug::kWidow) widow = &game->GetBugs()[i];
  }
  ASSERT_NE(widow, nullptr);
  EXPECT_EQ(widow->healthBar, nullptr);
  ASSERT_NE(g_wmdActor, nullptr);
  EXPECT_TRUE(g_wmdActor->GetVisible());
  harness.RunFrames(1);
  // It hangs speed x time-left pixels above its spot, coming down.
  EXPECT_NEAR(widow->body->GetPosition().y, y - 35.0f * widow->attackTimer, 1.0f);
  // More than 30 pixels up at 35 pixels a second means over 0.85 seconds remain. The separate
  // widow actor must follow the bug's body all the way down.
  EXPECT_LT(widow->body->GetPosition().y, y - 30.0f);
  EXPECT_EQ(g_wmdActor->GetPosition(), widow->body->GetPosition());
  Play(0.5);
  if (const char* file = std::getenv("THORNWALL_WMD_FRAME")) harness.Frame().SavePng(file);
  Play(0.4);
  // By now 1 + 30 + 24 = 55 frames have run and the widow is still in the air, so nothing is
  // cocooned. The next 12 frames carry it past its landing.
  EXPECT_EQ(near.state, Enemy::kWalking);
  Play(0.2);
  EXPECT_EQ(widow->state, Bug::kDie);
  EXPECT_FALSE(g_wmdActor->GetVisible());
  EXPECT_EQ(near.state, Enemy::kCocooned);
  // The centipede stands on the same spot as the cocooned beetle, so it is spared for its kind and
  // not for its distance.
  EXPECT_NE(centipede.state, Enemy::kCocooned);
  EXPECT_NE(far.state, Enemy::kCocooned);
  EXPECT_LT(near.hp, near.maxHp);
  Play(2.0);
  EXPECT_FALSE(widow->active);
  // The pause runs on game time; the shop wakes when it is over.
  EXPECT_LT(game->GetWmdCooldown(), 60.0f);
}

TEST_F(BugGame, TheWidowsPauseRunsOnGameTime) {
  game->SetMoney(500);
  game->SetGameSpeedValue(4.0f);
  ASSERT_TRUE(game->DeployWmd(400.0f, 300.0f));
  // 60 seconds of game time at speed 4: a quarter of a minute of frames.
  Play(14.0);
  EXPECT_GT(game->GetWmdCooldown(), 0.0f);
  Play(2.0);
  EXPECT_LE(game->GetWmdCooldown(), 0.0f);
  game->SetGameSpeedValue(1.0f);
}

TEST_F(BugGame, TheStatusDisplayShowsAndHidesTheBugsBars) {
  BugHouse& house = *game->HouseAt(0);
  game->SetMoney(1000);
  house.Upgrade();
  house.SpawnBugs();
  Bug* first = game->GetBug(game->GetSelectedBug());
  ASSERT_NE(first, nullptr);
  // The release has just selected this bug, and a selected bug keeps its bar even with the display
  // off, so the selection must be cleared before hiding can be seen.
  game->ClearSelection();
  EXPECT_TRUE(first->healthBar->GetVisible());
  game->SetStatusDisplay(false);
  EXPECT_FALSE(first->healthBar->GetVisible());
  game->SetSelectedBug(game->BugHandle(*first));
  game->SetStatusDisplay(false);
  EXPECT_TRUE(first->healthBar->GetVisible());
  game->SetStatusDisplay(true);
}

TEST_F(BugGame, WithEveryRecordInPlayNothingIsReleasedOrPaid) {
  BugHouse& house = *game->HouseAt(0);
  game->SetMoney(1000);
  house.Upgrade();
  // Marking the records active is enough to leave none free; no bugs are spawned for it.
  for (int32_t i = 0; i < game->GetBugs().Count(); ++i) game->GetBugs()[i].active = true;
  const int32_t money = game->GetMoney();
  house.SpawnBugs();
  EXPECT_EQ(game->GetMoney(), money);
  EXPECT_EQ(house.bugsOnField, 0);
  game->BeginWmdPlacement();
  EXPECT_FALSE(game->DeployWmd(400.0f, 300.0f));
  // A failed deployment still ends placement, but takes no money and starts no pause.
  EXPECT_FALSE(game->GetWmdPlacement());
  EXPECT_EQ(game->GetMoney(), money);
  EXPECT_EQ(game->GetWmdCooldown(), 0.0f);
  // One record free: a release of two takes the one.
  for (int32_t i = 0; i < game->GetBugs().Count(); ++i) game->GetBugs()[i].active = false;
  for (int32_t i = 1; i < game->GetBugs().Count(); ++i) game->GetBugs()[i].active = true;
  house.SpawnBugs();
  EXPECT_EQ(house.bugsOnField, 1);
  // The price is for the release, not for each bug: it is the full 10 although only one of the two
  // found a record.
  EXPECT_EQ(game->GetMoney(), money - 10);
  EXPECT_EQ(game->GetBugs()[0].kind, BugType::kStinkBug);
  // These records were only marked, never spawned, so the marks are taken back before TearDown
  // clears the bugs.
  for (int32_t i = 1; i < game->GetBugs().Count(); ++i) game->GetBugs()[i].active = false;
}

TEST_F(BugGame, HouseRanksUpgradesAndSalvage) {
  BugHouse& house = *game->HouseAt(0);
  // Not built: a click finds nothing.
  const float at[2] = {house.x, house.y};
  EXPECT_EQ(house.OnClick(at), nullptr);
  // Ranks and the sums invested along the way (60, 50, 70, 90 for the base
  // kind, then 200, 100, 130, 170 for the super stink bug).
  const struct {
    int32_t rank;
    uint8_t state, level;
    int32_t kind, invested;
  } kRanks[] = {{0, 0, 0, 0, 0},   {1, 1, 0, 0, 60},  {2, 1, 1, 0, 110}, {3, 1, 2, 0, 180}, {4, 1, 3, 0, 270},
                {5, 2, 0, 3, 470}, {8, 2, 3, 3, 870}, {9, 2, 3, 3, 870}};
  for (const auto& c : kRanks) {
    house.SetRank(c.rank);
    EXPECT_EQ(house.state, c.state) << c.rank;
    EXPECT_EQ(house.houseLevel, c.level) << c.rank;
    EXPECT_EQ(house.bugKind, c.kind) << c.rank;
    EXPECT_EQ(house.invested, c.invested) << c.rank;
    EXPECT_EQ(house.GetRank(), std::min(c.rank, 8)) << c.rank;
  }
  // A level-3 house without the lab's super upgrade has no further step.
  house.SetRank(4);
  // A cost of 0 means there is no next step, not a free one, so even 1000 money does not make it
  // affordable.
  EXPECT_EQ(house.GetUpgradeCost(), 0);
  game->SetMoney(1000);
  EXPECT_FALSE(house.CanAffordUpgrade());
  // Upgrading pays the next level and selects the house.
  house.SetRank(1);
  EXPECT_EQ(house.GetUpgradeCost(), 50);
  EXPECT_TRUE(house.CanAffordUpgrade());
  house.Upgrade();
  EXPECT_EQ(house.houseLevel, 1);
  EXPECT_EQ(game->GetMoney(), 950);
  EXPECT_EQ(game->GetSelectedObject(), &house);
  EXPECT_EQ(house.OnClick(at), &house);
  // The discount: trunc(price x factor + 0.5).
  game->SetOwnedUpgrades(BugHouse::kDiscountBit);
  game->SetLabUpgradeData(BugHouse::kDiscountBit, 0.75f);
  EXPECT_EQ(house.GetUpgradeCost(), 53);  // 70 x 0.75 = 52.5
  EXPECT_EQ(house.GetSummonCost(), 9);    // 12 x 0.75
  game->SetOwnedUpgrades(0);
  // Salvage refunds half of what went in; a super house goes back to its
  // base kind.
  house.invested = 150;
  EXPECT_EQ(house.Salvage(), 75);
  EXPECT_EQ(house.state, BugHouse::kNotBuilt);
  EXPECT_EQ(game->GetSelectedObject(), nullptr);
  house.SetRank(6);
  house.invested = 151;
  // Half of 151 is 75.5, and the fraction is dropped. The salvaged super house must also fall from
  // kind 3 to kind 0, or a rebuilt one would start with the wrong bugs.
  EXPECT_EQ(house.Salvage(), 75);
  EXPECT_EQ(house.bugKind, BugType::kStinkBug);
  EXPECT_EQ(house.GetRank(), 0);
}

TEST_F(BugGame, EachHouseTakesItsSuperTierWithTheLabsUpgrade) {
  const struct {
    int32_t house;
    uint32_t labBit;
    const wchar_t* superName;
  } kHouses[] = {{0, 0x10000, L"Super Stink Bug"}, {1, 0x20000, L"Vuzu Ziruzuziz Avidivaze"},
                 {2, 0x40000, L"Super Ladybug"}};
  for (const auto& c : kHouses) {
    BugHouse& house = *game->HouseAt(c.house);
    // Each house's number is also its base kind, and the super form lies 3 further on: 0 to 3, 1
    // to 4, 2 to 5.
    const int32_t superKind = c.house + 3;
    // Rank 4 is the last base level, the only place from which the super step is offered.
    house.SetRank(4);
    game->SetOwnedUpgrades(0);
    EXPECT_EQ(house.GetUpgradeCost(), 0) << c.house << ": no super step without the lab";
    game->SetOwnedUpgrades(c.labBit);
    const int32_t price = house.GetUpgradeCost();
    EXPECT_EQ(price, GetBugType(superKind).stats[0].cost) << c.house;
    EXPECT_GE(price, GetBugType(c.house).stats[3].cost) << c.house;
    // Having exactly the price must be enough, and the purchase then leaves 0.
    game->SetMoney(price);
    ASSERT_TRUE(house.CanAffordUpgrade()) << c.house;
    const int32_t invested = house.invested;
    house.Upgrade();
    EXPECT_EQ(house.state, BugHouse::kSuper) << c.house;
    EXPECT_EQ(house.bugKind, superKind) << c.house;
    EXPECT_EQ(house.houseLevel, 0) << c.house;
    EXPECT_EQ(game->GetMoney(), 0) << c.house;
    EXPECT_EQ(house.invested, invested + price) << c.house;
    // After the step the house counts from level 0 of its new kind, so the next price comes from
    // the super kind's own table.
    EXPECT_EQ(house.GetUpgradeCost(), GetBugType(superKind).stats[1].cost) << c.house;
    // It releases the super kind, in its own pictures.
    game->SetMoney(1000);
    house.SpawnBugs();
    const Bug* bug = game->GetBug(game->GetSelectedBug());
    ASSERT_NE(bug, nullptr) << c.house;
    EXPECT_EQ(bug->kind, superKind);
    EXPECT_EQ(bug->body->GetName(), c.superName);
    EXPECT_EQ(bug->body->GetAnimRes(), GetBugType(superKind).animation[BugType::kMove]);
    // The fire range is not in the superfly's own numbers but in those of the separate fireball
    // kind, at the matching level.
    if (superKind == Bug::kSuperfly) {
      EXPECT_FLOAT_EQ(bug->fireRange, GetBugType(BugType::kFireball).stats[0].attackRange);
    }
    game->ClearBugs();
    house.bugsOnField = 0;
  }
  game->SetOwnedUpgrades(0);
}

TEST_F(BugGame, TheShippedKindsHaveEveryLevelAndRiseToTheirSuperForms) {
  // This loop and the one over the base kinds rely on the six kinds being numbered in a row, base
  // forms first.
  for (int32_t kind = BugType::kStinkBug; kind <= BugType::kSuperLadybug; ++kind) {
    const BugType& type = GetBugType(kind);
    EXPECT_FALSE(type.name.empty()) << kind;
    for (int32_t a : {BugType::kMove, BugType::kAttack, BugType::kDie}) {
      EXPECT_NE(type.animation[a], nullptr) << kind << " animation " << a;
    }
    EXPECT_NE(type.shadow, nullptr) << kind;
    for (int32_t level = 0; level < 4; ++level) {
      EXPECT_GT(type.stats[level].cost, 0) << kind << " level " << level;
      EXPECT_GT(type.bugCost[level], 0) << kind << " level " << level;
      EXPECT_GT(type.stats[level].hp, 0.0f) << kind << " level " << level;
    }
  }
  for (int32_t base = 0; base < 3; ++base) {
    const BugType& plain = GetBugType(base);
    const BugType& super = GetBugType(base + 3);
    // A super form must not be cheaper or weaker at its first level than its base form at its
    // last, or the step up would be a step back.
    EXPECT_GE(super.stats[0].cost, plain.stats[3].cost) << base;
    EXPECT_GE(super.stats[0].hp, plain.stats[3].hp) << base;
    EXPECT_GE(super.bugCost[0], plain.bugCost[3]) << base;
  }
  // The fire breather's fireball at each of its levels, reaching past its bite.
  const BugType& fireball = GetBugType(BugType::kFireball);
  EXPECT_NE(fireball.animation[BugType::kAttack], nullptr);
  for (int32_t level = 0; level < 4; ++level) {
    EXPECT_NE(fireball.stats[level].projectile, nullptr) << level;
    EXPECT_GT(fireball.stats[level].attackRange, GetBugType(BugType::kSuperfly).stats[level].attackRange) << level;
    EXPECT_GT(fireball.stats[level].rateOfFire, 0.0f) << level;
  }
  // Every effect the kinds name is one the effect file defines (a read
  // effect has its sheet), the stink bugs' clouds with a burst, wisps that
  // last while the cloud does, and a fading.
  const auto defined = [](const EffectEvent& e) {
    return e.id >= 0 && ParticleLibrary::Instance().GetTemplate(e.id)->animation != nullptr;
  };
  for (int32_t kind = 0; kind < BugType::kKinds; ++kind) {
    for (const EffectEvent& e : GetBugType(kind).events) {
      // Events a kind leaves empty are passed over in this sweep; the ones that must exist are
      // demanded by name below.
      if (e.id >= 0) {
        EXPECT_TRUE(defined(e)) << kind << " effect " << e.id;
      }
    }
  }
  EXPECT_TRUE(defined(GetBugType(Bug::kWidow).events[BugType::kDieEvent]));
  EXPECT_TRUE(defined(fireball.events[BugType::kFireEvent]));
  EXPECT_TRUE(defined(fireball.stats[0].projectile->hit));
  for (int32_t kind : {BugType::kStinkBug, BugType::kSuperStinkBug}) {
    EXPECT_TRUE(defined(GetBugType(kind).events[BugType::kSpawnEvent])) << kind;
    for (int32_t level = 0; level < 4; ++level) {
      for (const AreaEffectType* cloud : {GetBugType(kind).areaEffectSmall[level], GetBugType(kind).areaEffectLarge[level]}) {
        ASSERT_NE(cloud, nullptr) << kind << " level " << level;
        EXPECT_TRUE(defined(cloud->spawnEffect));
        EXPECT_TRUE(defined(cloud->constantEffect));
        // The constant effect has to loop, since the cloud may outlast a single run of it.
        EXPECT_TRUE(cloud->constantEffect.loop);
        EXPECT_TRUE(defined(cloud->doneEffect));
      }
    }
  }
}

TEST_F(BugGame, StopHoldsABugAndGoSendsItOn) {
  BugHouse& house = *game->HouseAt(2);
  game->SetMoney(1000);
  house.Upgrade();
  house.SpawnBugs();
  Bug* bug = game->GetBug(game->GetSelectedBug());
  ASSERT_NE(bug, nullptr);
  Play(0.2);
  // Stop, go and explode act on the selected bug, which here is the one just released.
  game->CmdObjectStop();
  EXPECT_EQ(bug->state, Bug::kIdle);
  EXPECT_TRUE(bug->hold);
  const float at = bug->progress;
  Play(0.5);
  EXPECT_FLOAT_EQ(bug->progress, at);
  game->CmdObjectGo();
  EXPECT_EQ(bug->state, Bug::kMove);
  EXPECT_FALSE(bug->hold);
  Play(0.5);
  // Progress counts down toward the path's start, so moving on shows as a smaller value.
  EXPECT_LT(bug->progress, at);
  // Explode: it dies in its next frame and leaves when its die cycle ends.
  game->CmdObjectExplode();
  harness.RunFrames(1);
  EXPECT_EQ(bug->state, Bug::kDie);
  // The bar leaves the scene as soon as dying begins, while the record stays active and counted by
  // the house until the die cycle is over.
  EXPECT_EQ(bug->healthBar->GetParent(), nullptr);
  Play(1.5);
  EXPECT_FALSE(bug->active);
  EXPECT_EQ(house.bugsOnField, 0);
}

TEST_F(BugGame, ADyingStinkBugLeavesItsCloud) {
  BugHouse& house = *game->HouseAt(0);
  game->SetMoney(1000);
  house.Upgrade();
  house.SpawnBugs();
  Bug* bug = game->GetBug(game->GetSelectedBug());
  ASSERT_NE(bug, nullptr);
  Play(0.1);
  const int32_t clouds = game->GetAreaEffects().Count();
  // Setting the health to zero is enough; the next frame notices it and starts the death that
  // leaves the cloud.
  bug->hp = 0.0f;
  harness.RunFrames(1);
  ASSERT_EQ(game->GetAreaEffects().Count(), clouds + 1);
  // The new cloud is added at the end, so the count taken beforehand is its index.
  const AreaEffectType& cloud = game->GetAreaEffects()[clouds];
  EXPECT_FLOAT_EQ(cloud.x, bug->x);
  EXPECT_FLOAT_EQ(cloud.y, bug->y);
  EXPECT_FLOAT_EQ(cloud.damage->splashRange, 40.0f);
}

// --- the bug file -------------------------------------------------------------------

class BugFile : public BugGame {
 protected:
  // No resource manager is passed, which suits these texts because they name no picture files.
  void Read(const std::string& text) { bugfixtures::ReadKinds(*game, text.c_str(), nullptr); }
};

TEST_F(BugFile, DefaultsNamesAndTheWidowActor) {
  // The widow's actor must take its origin from the Idle animation, 3,9, whether Die is read
  // before or after it; running both orders shows that the last one read does not win.
  for (const char* order : {"idle-first", "idle-last"}) {
    const std::string idle = "<animation name='Idle' cels='1' center='3,9'/>";
    const std::string die = "<animation name='Die' cels='1' center='1,1'/>";
    const bool first = std::string(order) == "idle-first";
    Read("<bugs><b name='stink bug'/><b name='Ladybug'><upgrade level='0'/></b>"
         "<b name='Widow of Mass Destruction'>" + (first ? idle + die : die + idle) + "</b></bugs>");
    // Kind names must match in case, so this entry is ignored. The name read from the shipped file
    // is gone too, because reading new kinds starts from an empty table.
    EXPECT_TRUE(GetBugType(BugType::kStinkBug).name.empty()) << order;
    const BugType& lady = GetBugType(BugType::kLadybug);
    // An upgrade without attributes still gives usable numbers: one bug a release, one deployed,
    // an interval of 1.
    EXPECT_EQ(lady.spawnNumber[0], 1);
    EXPECT_EQ(lady.maxDeployed[0], 1);
    EXPECT_FLOAT_EQ(lady.spawnInterval[0], 1.0f);
    EXPECT_EQ(lady.shadow, nullptr);
    EXPECT_FALSE(lady.stats[0].targetLock);
    ASSERT_NE(g_wmdActor, nullptr);
    EXPECT_EQ(g_wmdActor->GetOrigin(), om::Point(3, 9)) << order;
    // One below the overlays, the widow is drawn over the field but under them.
    EXPECT_EQ(g_wmdActor->GetPriority(), game->GetMiscSettings().drawOrderOverlays - 1) << order;
    EXPECT_FALSE(g_wmdActor->GetVisible());
  }
  const struct {
    const char* name;
    int32_t index;
  } kAnimations[] = {{"move", 0}, {"Move", 0}, {"idle", 1}, {"Attack", 2}, {"airAttack", 3}, {"Air Attack", 3},
                     {"take off", 4}, {"TakeOff", 4}, {"Land", 5}, {"die", 6}, {"Die ", -1}, {"fly", -1}};
  // Animation names are accepted in a few fixed spellings, yet a trailing space is enough to be
  // refused with -1. Widening character by character works because the names are plain ASCII.
  for (const auto& c : kAnimations) EXPECT_EQ(BugAnimationIndex(std::wstring(c.name, c.name + std::strlen(c.name))), c.index) << c.name;
  EXPECT_EQ(BugKindOfName(L"Vuzu Ziruzuziz Avidivaze"), BugType::kSuperfly);
  EXPECT_EQ(BugKindOfName(L"ladybug"), -1);
}

}  // namespace
