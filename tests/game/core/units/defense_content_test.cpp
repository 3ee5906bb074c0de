// The game's own defenses from its content: the loader reads xml\Defenses.XML
// once, and the gnome, the flamingo and the sunflower placed by hand on a
// headless level build, turn to their enemies, animate and fire.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "game/core/units/NameList.h"
#include "game/core/units/ProjectileType.h"
#include "scene/core/Actor.h"
#include "scene/particles/ParticleRect.h"
#include "tests/game/core/units/DefenseFixture.h"

namespace {

using unittest::DefenseFixture;

class DefenseContentTest : public DefenseFixture {};

TEST_F(DefenseContentTest, TheLoaderReadsTheKindsOnce) {
  for (int32_t kind = kGnome; kind <= kSneezingCactus; ++kind) {
    SCOPED_TRACE(kind);
    const DefenseType& t = GetDefenseType(kind);
    EXPECT_FALSE(t.name.empty());
    EXPECT_NE(t.image, nullptr);
    EXPECT_NE(t.animation[DefenseType::kIdle], nullptr);
    EXPECT_NE(t.animation[DefenseType::kFire], nullptr);
    if (Defense::IsPlantKind(kind)) {
      EXPECT_NE(t.budAnimation[DefenseType::kIdle], nullptr);
    }
    for (int32_t level = 0; level < 4; ++level) {
      const UnitLevelStats& s = t.stats[level];
      // The chick comes free with its super flamingo.
      if (kind != kFlamingoCompanion) {
        EXPECT_GT(s.cost, 0) << level;
      }
      EXPECT_GT(s.rateOfFire, 0.0f) << level;
      EXPECT_NE(s.slowMod, 0.0f) << level;  // every level was read
      EXPECT_TRUE(s.groundDamage + s.splashGroundDamage + s.airDamage + s.splashAirDamage > 0.0f) << level;
      EXPECT_LE(s.damageBars1, t.damageBarMax1) << level;
      EXPECT_LE(s.rangeBars1, t.rangeBarMax1) << level;
      if (level > 0) {  // an upgrade reaches at least as far
        EXPECT_GE(s.attackRange, t.stats[level - 1].attackRange) << level;
      }
      if (s.projectile) {
        EXPECT_GE(t.firePointCount, 8) << level;
      }
    }
    EXPECT_GE(t.events[DefenseType::kFireEvent].id, 0);
    EXPECT_FALSE(t.fireSFX.empty());
  }
  // A super form is stronger than the top level of the kind it grows from.
  for (auto [base, super] : {std::pair{kGnome, kSuperGnome}, std::pair{kCherub, kCupid},
                             std::pair{kFlamingo, kSuperFlamingo}, std::pair{kSunflower, kSuperSunflower},
                             std::pair{kDigitalis, kPoisonPlant}, std::pair{kCactus, kSneezingCactus}}) {
    EXPECT_GE(GetDefenseType(super).stats[0].attackRange, GetDefenseType(base).stats[3].attackRange) << super;
    EXPECT_GT(GetDefenseType(super).stats[0].cost, GetDefenseType(base).stats[3].cost) << super;
  }
  EXPECT_NE(GetDefenseType(kGnome).stats[0].projectile, nullptr);
  EXPECT_EQ(GetDefenseType(kFlamingo).stats[0].projectile, nullptr);
  EXPECT_NE(GetDefenseType(kFlamingo).animation[DefenseType::kRampUp], nullptr);
  EXPECT_NE(GetDefenseType(kCherub).budAnimation[DefenseType::kIdle], nullptr);  // the puddle
  EXPECT_EQ(GetDefenseType(kGnome).firePointCount, 8);
  EXPECT_FALSE(game.Logged(L"has no upgrade of level"));
  EXPECT_FALSE(game.Logged(L"Defenses.XML: "));
  const int32_t projectiles = tw->GetProjectileTypes().Count();
  EXPECT_EQ(projectiles, 9);  // the defenses' 8 and the fire breather's fireball
  EXPECT_TRUE(LoadDefenseTypes());  // read once: nothing more
  EXPECT_EQ(tw->GetProjectileTypes().Count(), projectiles);
  // The names the kinds ask for exist.
  std::set<std::wstring> categories;
  for (int32_t i = 0; i < tw->GetNames().Count(); ++i) categories.insert(tw->GetNames()[i].category);
  for (int32_t kind = kGnome; kind <= kSneezingCactus; ++kind) {
    const std::wstring& tag = GetDefenseType(kind).namertag;
    EXPECT_TRUE(tag.empty() ? kind == kFlamingoCompanion : categories.count(tag) == 1) << kind;
  }
}

TEST_F(DefenseContentTest, TheThreeKindsTurnAnimateAndFire) {
  tw->SetBetweenWaves(false);
  Defense& gnome = *tw->AddDefense(kGnome, om::Point(250, 200));
  Defense& flamingo = *tw->AddDefense(kFlamingo, om::Point(450, 200));
  Defense& sunflower = *tw->AddDefense(kSunflower, om::Point(650, 200));
  EXPECT_EQ(gnome.state, DefenseState::Building);
  EXPECT_EQ(sunflower.state, DefenseState::Idle);
  EXPECT_NE(gnome.displayName, NameList::kDefaultName);
  EXPECT_FALSE(gnome.displayName.empty());
  // An enemy to the right of each (the rows turn from facing down).
  AddEnemy(310.0f, 200.0f);
  AddEnemy(510.0f, 200.0f);
  AddEnemy(710.0f, 200.0f);
  const int32_t gnomeRow = gnome.body->GetLoop();
  std::set<int32_t> sunflowerCels;
  bool flamingoRamped = false;
  bool flamingoSprayed = false;
  for (int i = 0; i < 400; ++i) {  // 6.4 s
    Frame();
    sunflowerCels.insert(sunflower.body->GetCel());
    flamingoRamped |= flamingo.state == DefenseState::RampUp;
    flamingoSprayed |= flamingo.state == DefenseState::Attacking && flamingo.effectSlot >= 0;
  }
  EXPECT_NE(gnome.state, DefenseState::Building);
  EXPECT_NE(gnome.body->GetLoop(), gnomeRow);
  EXPECT_EQ(gnome.body->GetLoop(), 2);  // right: a quarter turn on from down
  EXPECT_EQ(sunflower.body->GetLoop(), 2);
  EXPECT_GT(sunflowerCels.size(), 2u);  // it animates
  EXPECT_TRUE(flamingoRamped);
  EXPECT_TRUE(flamingoSprayed);
  EXPECT_TRUE(flamingo.fireSoundOn);
  EXPECT_EQ(flamingo.state, DefenseState::Attacking);
  // The spray loops in its slot while the flamingo attacks.
  ASSERT_TRUE(tw->EffectSlotHolds(flamingo.effectSlot, flamingo.type->events[DefenseType::kFireEvent].priority));
  // Shots from the gnome and the sunflower, each with its projectile.
  std::set<std::wstring> fired;
  for (const Shot& shot : tw->GetShots()) {
    ASSERT_NE(shot.projectile, nullptr);
    fired.insert(shot.projectile->name);
    EXPECT_TRUE(std::isfinite(shot.vx) && std::isfinite(shot.vy));
    EXPECT_GT(shot.vx, 0.0f);  // toward the enemy on the right
  }
  EXPECT_EQ(fired, (std::set<std::wstring>{L"pebble", L"seed"}));
  // The enemies leave: the flamingo ramps down and its spray stops.
  tw->ClearEnemies();
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(flamingo.state, DefenseState::Idle);
  EXPECT_FALSE(flamingo.fireSoundOn);
  EXPECT_EQ(flamingo.effectSlot, -1);
  game.RunFrames(1);
  tw->RemoveDefense(gnome.self);
  EXPECT_EQ(tw->GetDefenses().LiveCount(), 2);
}

}  // namespace

namespace {

// Damaged files in place of the content's: the table stays empty (or keeps
// what came before the damage is not trusted), with a debug line.
TEST_F(DefenseContentTest, AMissingOrBrokenFileLeavesTheTableEmpty) {
  const struct {
    const char* what;
    const char* text;  // null: no file
    bool empty;
  } cases[] = {
      {"missing", nullptr, true},
      {"cut short", "<defenses><defense id='1' name='Gnome'><animation name='idle'", true},
      {"not XML", "\x01\x02 garbage", true},
      {"empty root", "<defenses/>", true},
      {"one kind", "<defenses><defense id='1' name='Gnome'/></defenses>", false},
  };
  for (const auto& c : cases) {
    ResetDefenseTypes();
    std::remove((game.Folder().Path() + "/xml/Defenses.XMLe").c_str());
    std::remove((game.Folder().Path() + "/xml/Defenses.XML").c_str());
    if (c.text) {
      ASSERT_TRUE(game.Folder().Write("xml/Defenses.XML", c.text));
    }
    EXPECT_TRUE(LoadDefenseTypes());
    EXPECT_EQ(GetDefenseType(kGnome).name.empty(), c.empty) << c.what;
    if (c.empty && std::string(c.what) != "empty root") {
      EXPECT_TRUE(game.Logged(L"Defenses.XML: missing or not well-formed")) << c.what;
    }
  }
}

}  // namespace
