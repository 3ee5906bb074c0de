// Level 1 of the game's content played headless with the shipped defenses
// standing along its path: they kill the first wave with their shots, the
// flamingo's slowing spray and the foxglove's poison before a pest reaches
// the flowers. Then the
// economy over the waves: a gnome bought up to its top level and into the
// super gnome, a sunflower
// growing by waves and fertilizer, both salvaged for their refunds, and the
// speed switch re-timing the field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/units/Defense.h"
#include "game/core/units/DefenseType.h"
#include "scene/core/ClassIds.h"
#include "scene/core/RootItem.h"
#include "scene/modifiers/Cycler.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

constexpr int kMaxFrames = 6000;  // 16 ms each: about a minute and a half

class DefendedLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.RunUntilState(TWScript::kMainMenu));
    game = harness.Game();
    game->SetNextState(TWScript::kLevelStart);
    ASSERT_TRUE(harness.RunUntilState(TWScript::kPlaying, 3));
    if (game->GetHandholdStep() != 0) game->SetHandholdStep(3);
    g_pRootItem->AddChild(&game->GetObjectLayer());
    ASSERT_GT(game->GetLevel().pathCount, 0);
  }
  void TearDown() override {
    if (game) g_pRootItem->DetachChild(&game->GetObjectLayer());
  }

  // A defense beside the path, at a share of its length, `side` pixels
  // below it.
  Defense& Beside(int32_t kind, float share, float side) {
    const Path& path = game->GetLevel().paths[0];
    float at[2];
    path.PointAt(at, path.LengthToParam(path.Length() * share));
    Defense* d = game->AddDefense(kind, om::Point(static_cast<int32_t>(at[0]), static_cast<int32_t>(at[1] + side)));
    EXPECT_NE(d, nullptr);
    d->invested = DefenseType::BuyCost(kind);
    return *d;
  }

  // Starts the next wave and plays it to its end (or the frame limit).
  struct Seen {
    bool shots = false;
    bool slowed = false;
    bool poisoned = false;
    int frames = 0;
  };
  Seen PlayWave() {
    Seen seen;
    game->StartWave();
    EXPECT_FALSE(game->GetBetweenWaves());
    for (; seen.frames < kMaxFrames && !game->GetBetweenWaves() && harness.State() == TWScript::kPlaying;
         ++seen.frames) {
      harness.RunFrames(1);
      // A look at the fight (a PNG written where the variable says).
      if (seen.frames == 700) {
        if (const char* path = std::getenv("THORNWALL_FIGHT_FRAME")) harness.Frame().SavePng(path);
      }
      seen.shots = seen.shots || game->GetShots().Count() > 0;
      StableList<Enemy>& pests = game->GetEnemies();
      for (int32_t i = 0; i < pests.Count(); ++i) {
        if (!pests.IsLive(i)) continue;
        if (pests[i].slow < 1.0f) seen.slowed = true;
        if (pests[i].poisonTime > 0.0f && pests[i].poisonDamage > 0.0f) seen.poisoned = true;
      }
    }
    return seen;
  }

  GameHarness harness{GameHarness::Quick()};
  Thornwall* game = nullptr;
};

TEST_F(DefendedLevel, TheShippedDefensesKillAWaveBeforeItReachesTheFlowers) {
  Beside(kGnome, 0.25f, 40.0f);
  Beside(kFlamingo, 0.45f, 35.0f);
  Beside(kSunflower, 0.6f, 45.0f);
  Beside(kGnome, 0.75f, -40.0f);
  Beside(kDigitalis, 0.55f, -35.0f);
  const int32_t bed = game->GetLevel().flowerHealth;
  const int32_t money = game->GetMoney();
  const Seen seen = PlayWave();
  EXPECT_TRUE(game->GetBetweenWaves()) << "the wave did not end in " << seen.frames << " frames";
  EXPECT_EQ(game->GetLevel().currentWave, 2);
  EXPECT_EQ(game->GetLevelKills(), 5);  // every pest of the wave
  EXPECT_EQ(game->GetLevel().flowerHealth, bed);
  EXPECT_TRUE(seen.shots);
  EXPECT_TRUE(seen.slowed);    // the flamingo's spray slows as its stats say
  EXPECT_TRUE(seen.poisoned);  // the foxglove's cloud poisons
  EXPECT_GT(game->GetMoney(), money);  // rewards and the wave's income
  EXPECT_TRUE(game->GetShots().Empty());
  EXPECT_TRUE(game->GetCoins().Empty());  // the wave ends once the coins are gone
}

TEST_F(DefendedLevel, UpgradesGrowthSalvageAndTheSpeedSwitchOverTheWaves) {
  Defense& gnome = Beside(kGnome, 0.3f, 40.0f);
  Defense& sunflower = Beside(kSunflower, 0.6f, 45.0f);
  const DefenseType& gnomes = GetDefenseType(kGnome);
  const DefenseType& sunflowers = GetDefenseType(kSunflower);
  game->SetMoney(1000);
  // The gnome bought up to its top level through the upgrade command.
  game->SelectDefense(gnome.self);
  for (int i = 0; i < 4; ++i) game->UpgradeSelectedDefense();
  EXPECT_EQ(gnome.level, 3);  // no fourth step without the lab's super gnome
  const int32_t paid = gnomes.stats[1].cost + gnomes.stats[2].cost + gnomes.stats[3].cost;
  EXPECT_EQ(game->GetMoney(), 1000 - paid);
  EXPECT_EQ(gnome.invested, gnomes.stats[0].cost + paid);
  EXPECT_FLOAT_EQ(gnome.range, gnomes.stats[3].attackRange);
  // With the lab's super gnome it rises to the super kind at level 0.
  game->SetOwnedUpgrades(Defense::kSuperGnomeBit);
  const int32_t beforeSuper = game->GetMoney();
  game->UpgradeSelectedDefense();
  game->SetOwnedUpgrades(0);
  EXPECT_EQ(gnome.kind, kSuperGnome);
  EXPECT_EQ(gnome.level, 0);
  EXPECT_EQ(gnome.body->GetName(), L"Super Gnome");
  const int32_t superCost = GetDefenseType(kSuperGnome).stats[0].cost;
  EXPECT_GT(superCost, 0);
  EXPECT_EQ(game->GetMoney(), beforeSuper - superCost);
  EXPECT_EQ(gnome.invested, gnomes.stats[0].cost + paid + superCost);

  // The sunflower grows 25 a wave; a fertilizer adds 50 and is paid.
  PlayWave();
  EXPECT_EQ(sunflower.growth, 25);
  game->SelectDefense(sunflower.self);
  const int32_t before = game->GetMoney();
  game->FertilizeSelectedDefense();
  EXPECT_EQ(game->GetMoney(), before - sunflowers.stats[1].cost);
  EXPECT_EQ(sunflower.growth, 75);
  EXPECT_TRUE(sunflower.fertilized);

  // The speed switch re-times the field mid-wave.
  game->StartWave();
  harness.RunFrames(30);
  Cycler* body = static_cast<Cycler*>(sunflower.body->FindModifierByClass(classid::kCycler));
  ASSERT_NE(body, nullptr);
  const int32_t normal = body->GetDuration();
  game->CmdSpeed01();
  EXPECT_EQ(game->GetGameSpeed(), 0.25f);
  EXPECT_NEAR(body->GetDuration(), normal * 4, 4);
  game->CmdSpeed02();
  EXPECT_NEAR(body->GetDuration(), normal, 1);
  for (int f = 0; f < kMaxFrames && !game->GetBetweenWaves(); ++f) harness.RunFrames(1);
  ASSERT_TRUE(game->GetBetweenWaves());
  // 75 + 25: a level up, paid for by nothing more, worth its listed price.
  EXPECT_EQ(sunflower.level, 1);
  EXPECT_EQ(sunflower.growth, 0);
  EXPECT_FALSE(sunflower.fertilized);
  EXPECT_EQ(sunflower.invested, sunflowers.stats[0].cost + sunflowers.stats[1].cost);

  // Both salvaged: half the gnome's value, a quarter of the sunflower's.
  const int32_t gnomeRefund = gnome.invested / 2;
  const int32_t mulch = sunflower.invested / 4;
  const int32_t money = game->GetMoney();
  game->SelectDefense(gnome.self);
  game->AddMoney(game->SalvageSelectedDefense());
  game->SelectDefense(sunflower.self);
  game->AddMoney(game->SalvageSelectedDefense());
  EXPECT_EQ(game->GetMoney(), money + gnomeRefund + mulch);
  EXPECT_EQ(game->GetDefenses().LiveCount(), 0);
}

}  // namespace
