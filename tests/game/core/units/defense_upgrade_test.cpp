// Upgrades, growth, fertilizer, the super kinds and salvage of placed
// defenses, and the shop's prices, over kinds with known costs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"
#include "tests/game/core/units/DefenseFixture.h"
#include "tests/support/GameRecorder.h"

namespace {

// Each kind's level costs: gnome 60 45 70 100, supergnome 150 80 90 120,
// flamingo 80 60 90 130, superflamingo 200 .., companion 0 30 30 30,
// sunflower 50 40 60 90, supersunflower 120 ...
const char* kPricedKinds = R"(<defenses>
<d id='1' name='Gnome'>
  <animation name='idle' rgb='i.png' cels='2' loops='8' fps='4' loop='true'/>
  <upgrade level='0' cost='60' attackRange='100' groundDamage='1'/>
  <upgrade level='1' cost='45' attackRange='110' groundDamage='1'/>
  <upgrade level='2' cost='70' attackRange='120' groundDamage='1'/>
  <upgrade level='3' cost='100' attackRange='130' groundDamage='1'/>
</d>
<d id='7' name='Supergnome'>
  <animation name='idle' rgb='i.png' cels='2' loops='8' fps='4' loop='true'/>
  <upgrade level='0' cost='150' attackRange='140' groundDamage='1'/>
  <upgrade level='1' cost='80'/><upgrade level='2' cost='90'/><upgrade level='3' cost='120'/>
</d>
<d id='3' name='Flamingo'>
  <animation name='idle' rgb='i.png' cels='2' loops='8' fps='4' loop='true'/>
  <upgrade level='0' cost='80' attackRange='80' groundDamage='1'/>
  <upgrade level='1' cost='60'/><upgrade level='2' cost='90'/><upgrade level='3' cost='130'/>
</d>
<d id='9' name='Superflamingo'>
  <animation name='idle' rgb='i.png' cels='2' loops='8' fps='4' loop='true'/>
  <upgrade level='0' cost='200' attackRange='90' groundDamage='1'/>
  <upgrade level='1' cost='50'/><upgrade level='2' cost='50'/><upgrade level='3' cost='50'/>
</d>
<d id='10' name='Companion'>
  <animation name='idle' rgb='i.png' cels='2' loops='8' fps='4' loop='true'/>
  <upgrade level='0' cost='0' attackRange='90' groundDamage='1'/>
  <upgrade level='1' cost='30'/><upgrade level='2' cost='30'/><upgrade level='3' cost='30'/>
</d>
<d id='4' name='Sunflower'>
  <animation name='idle' rgb='i.png' cels='2' loops='8' fps='4' loop='true'/>
  <upgrade level='0' cost='50' attackRange='120' groundDamage='1'/>
  <upgrade level='1' cost='40' attackRange='130' groundDamage='1'/>
  <upgrade level='2' cost='60' attackRange='140' groundDamage='1'/>
  <upgrade level='3' cost='90' attackRange='150' groundDamage='1'/>
</d>
<d id='11' name='Supersunflower'>
  <animation name='idle' rgb='i.png' cels='2' loops='8' fps='4' loop='true'/>
  <upgrade level='0' cost='120' attackRange='160' groundDamage='1'/>
  <upgrade level='1' cost='70'/><upgrade level='2' cost='70'/><upgrade level='3' cost='70'/>
</d>
</defenses>)";

// Places defenses of kinds with known prices, sets money, owned upgrade bits and forbidden rules,
// and checks what upgrading, fertilizing, wave ends and salvage do to level, money and invested
// value. Every price comes from the XML text above, which SetUp reads before each test. The
// recorder answers which rules are forbidden and keeps the calls made to it. Money, owned bits and
// lab factors are held by tw, so each test sets what it needs and TearDown puts the bits and
// factors back.
class DefenseUpgradeTest : public unittest::DefenseFixture {
 protected:
  void SetUp() override {
    DefenseFixture::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // lines below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    // The sheet has to exist before the kinds are read, because every idle animation in the text
    // names it.
    Sheet("i.png", 2, 8, 20, 24);
    ReadKinds(kPricedKinds);
    // Stops here if the text was not read as meant; otherwise each test would fail later with
    // puzzling sums.
    ASSERT_EQ(GetDefenseType(kSuperGnome).stats[0].cost, 150);
    tw->SetCollaborators(&recorder);
    tw->SetOwnedUpgrades(0);
  }
  void TearDown() override {
    // The recorder is a member of this class and is destroyed before the base fixture's members,
    // so tw must let go of it first.
    tw->SetCollaborators(nullptr);
    tw->SetOwnedUpgrades(0);
    // Visits all 32 bits: the unsigned shift drops the top bit and ends at 0. A factor of 1 leaves
    // prices and ranges as listed, so a factor set by one test cannot reach the next.
    for (uint32_t bit = 1; bit != 0; bit <<= 1) tw->SetLabUpgradeData(bit, 1.0f);
    DefenseFixture::TearDown();
  }
  // Puts a defense down directly, without a purchase, so the money given is still whole
  // afterwards. The invested value is set to the listed price of level 0, ignoring any discount;
  // tests that need another value overwrite it. The reference must not be used once the defense is
  // removed or salvaged.
  Defense& Place(int32_t kind, int32_t money = 0) {
    tw->SetMoney(money);
    Defense& d = *tw->AddDefense(kind, om::Point(300, 300));
    d.invested = GetDefenseType(kind).stats[0].cost;
    return d;
  }
  int32_t Live() { return tw->GetDefenses().LiveCount(); }

  // Built anew with the fixture for each test, so no rule is forbidden at the start.
  testsupport::GameRecorder recorder;
};

// A refused change leaves the balance as it was. 10 - 11 would be negative and is refused, 10 - 10
// = 0 is allowed, and adding 2 to INT32_MAX - 1 would overflow and is refused.
TEST_F(DefenseUpgradeTest, MoneyRefusesWhatWouldGoBelowZeroOrBeyondTheIntRange) {
  tw->SetMoney(10);
  EXPECT_FALSE(tw->AddMoney(-11));
  EXPECT_EQ(tw->GetMoney(), 10);
  EXPECT_TRUE(tw->AddMoney(-10));
  EXPECT_EQ(tw->GetMoney(), 0);
  tw->SetMoney(INT32_MAX - 1);
  EXPECT_FALSE(tw->AddMoney(2));
  EXPECT_EQ(tw->GetMoney(), INT32_MAX - 1);
}

TEST_F(DefenseUpgradeTest, ARuleAgainstGlobalUpgradesHidesEveryOwnedBit) {
  tw->SetOwnedUpgrades(0x80000 | 0x2);
  EXPECT_TRUE(tw->HasUpgrade(0x2));
  EXPECT_FALSE(tw->HasUpgrade(0x4));
  // With this rule forbidden HasUpgrade answers false even for owned bits, while GetOwnedUpgrades
  // still returns them unchanged.
  recorder.forbiddenRules = {27};
  EXPECT_FALSE(tw->HasUpgrade(0x2));
  EXPECT_FALSE(tw->HasUpgrade(0x80000));
  EXPECT_EQ(tw->GetOwnedUpgrades() & 0x80000, 0x80000u);  // the shop's own test reads the bits
}

TEST_F(DefenseUpgradeTest, DiscountsAndRangeFactorsOfTheShop) {
  // Half a unit is added and the rest cut off, so halves round up: 37.5 + 0.5 gives 38, while 37 +
  // 0.5 gives 37.
  EXPECT_EQ(DefenseType::Discounted(0.5f, 75), 38);
  EXPECT_EQ(DefenseType::Discounted(0.5f, 74), 37);
  struct Case {
    uint32_t bits;
    int32_t gnomeCost, sunflowerCost;
    float gnomeRange, sunflowerRange;
  };
  // All four factors stay set for every row, so the first row also shows that a factor without its
  // owned bit has no effect. Each bit touches one value of one kind: 60 * 0.5 = 30 for the gnome's
  // price, 120 * 1.25 = 150 for the sunflower's range.
  tw->SetLabUpgradeData(0x8, 0.5f);
  tw->SetLabUpgradeData(0x800, 0.75f);
  tw->SetLabUpgradeData(0x10, 1.5f);
  tw->SetLabUpgradeData(0x1000, 1.25f);
  const Case cases[] = {
      {0, 60, 50, 100.0f, 120.0f},
      {0x8, 30, 50, 100.0f, 120.0f},
      {0x800, 60, 38, 100.0f, 120.0f},  // trunc(37.5 + 0.5)
      {0x10, 60, 50, 150.0f, 120.0f},
      {0x1000, 60, 50, 100.0f, 150.0f},
  };
  for (const Case& c : cases) {
    tw->SetOwnedUpgrades(c.bits);
    EXPECT_EQ(DefenseType::BuyCost(kGnome), c.gnomeCost) << c.bits;
    EXPECT_EQ(DefenseType::BuyCost(kSunflower), c.sunflowerCost) << c.bits;
    EXPECT_FLOAT_EQ(DefenseType::BuyRange(kGnome), c.gnomeRange) << c.bits;
    EXPECT_FLOAT_EQ(DefenseType::BuyRange(kSunflower), c.sunflowerRange) << c.bits;
  }
}

TEST_F(DefenseUpgradeTest, CanUpgradeFollowsRulesLevelsLabBitsAndMoney) {
  struct Case {
    int32_t kind, level, money;
    uint32_t bits;
    std::vector<int32_t> forbidden;
    bool can;
    const char* what;
  };
  // Below the top level the price is that of the next level; at level 3 it is the super kind's
  // level 0 price, and that step also needs the lab bit and a rule that is not forbidden. Prices
  // are tested at the exact amount and one below it: 45 and 44, 150 and 149.
  const Case cases[] = {
      {kGnome, 0, 45, 0, {}, true, "next level affordable"},
      {kGnome, 0, 44, 0, {}, false, "one short"},
      {kGnome, 0, 1000, 0, {23}, false, "no gadget upgrades"},
      {kSunflower, 0, 1000, 0, {}, false, "plants are never upgraded"},
      {kGnome, 3, 1000, 0, {}, false, "top level without the lab bit"},
      {kGnome, 3, 150, 0x2, {}, true, "supergnome bought"},
      {kGnome, 3, 149, 0x2, {}, false, "supergnome one short"},
      {kGnome, 3, 1000, 0x2, {1}, false, "supergnome forbidden"},
      {kFlamingo, 3, 1000, 0x1, {5}, false, "superflamingo forbidden"},
      {kFlamingo, 3, 1000, 0x1, {1}, true, "another rule"},
      {kSuperGnome, 3, 1000, 0x2, {}, false, "a super kind at its top"},
      {kSuperGnome, 2, 120, 0, {}, true, "a super kind climbs"},
  };
  for (const Case& c : cases) {
    Defense& d = Place(c.kind, c.money);
    // The level is written directly to reach the wanted case without paying for the steps before
    // it.
    d.level = c.level;
    tw->SetOwnedUpgrades(c.bits);
    recorder.forbiddenRules = c.forbidden;
    EXPECT_EQ(d.CanUpgrade(), c.can) << c.what;
    tw->RemoveDefense(d.self);
    // The next row places its defense before it sets its own rules, so this row's rules must be
    // gone by then.
    recorder.forbiddenRules.clear();
  }
}

TEST_F(DefenseUpgradeTest, AGadgetPaysTheDiscountedNextLevelIntoItsValue) {
  tw->SetOwnedUpgrades(0x8);
  tw->SetLabUpgradeData(0x8, 0.5f);
  Defense& d = Place(kGnome, 100);
  // Matches a gnome bought at the same discount: 60 * 0.5 = 30.
  d.invested = 30;
  d.Upgrade();
  EXPECT_EQ(d.level, 1);
  EXPECT_EQ(tw->GetMoney(), 100 - 23);  // trunc(22.5 + 0.5)
  EXPECT_EQ(d.invested, 30 + 23);
  EXPECT_EQ(d.stats, &GetDefenseType(kGnome).stats[1]);
  EXPECT_FLOAT_EQ(d.range, 110.0f);
  // The pips up to the new level switch to cel 1, and those above it stay at cel 0.
  EXPECT_EQ(d.levelPips[1]->GetCel(), 1);
  EXPECT_EQ(d.levelPips[2]->GetCel(), 0);
  // A refused payment changes nothing.
  tw->SetMoney(10);
  // Level 2 would cost 70 * 0.5 = 35, more than the 10 at hand.
  d.Upgrade();
  EXPECT_EQ(d.level, 1);
  EXPECT_EQ(tw->GetMoney(), 10);
  EXPECT_EQ(d.invested, 53);
}

TEST_F(DefenseUpgradeTest, AGnomeRisesToASupergnomeOnlyWithItsLabBit) {
  Defense& d = Place(kGnome, 1000);
  for (int i = 0; i < 3; ++i) d.Upgrade();
  EXPECT_EQ(d.level, 3);
  EXPECT_EQ(tw->GetMoney(), 1000 - 45 - 70 - 100);
  d.Upgrade();  // no lab bit: nothing, free
  EXPECT_EQ(d.kind, kGnome);
  EXPECT_EQ(tw->GetMoney(), 785);
  tw->SetOwnedUpgrades(0x2);
  // At the top level the same call changes the kind in place: the level starts again at 0, type,
  // range and body name follow the new kind, and the 150 is added to what was already invested.
  d.Upgrade();
  EXPECT_EQ(d.kind, kSuperGnome);
  EXPECT_EQ(d.level, 0);
  EXPECT_EQ(d.type, &GetDefenseType(kSuperGnome));
  EXPECT_EQ(tw->GetMoney(), 785 - 150);
  EXPECT_EQ(d.invested, 60 + 45 + 70 + 100 + 150);
  EXPECT_FLOAT_EQ(d.range, 140.0f);
  EXPECT_EQ(d.body->GetName(), L"Supergnome");
}

TEST_F(DefenseUpgradeTest, FertilizerAndWavesGrowAPlant) {
  Defense& d = Place(kSunflower, 1000);
  // Fertilizer adds 50 and a full 100 makes a level, with the rest carried over: 75 + 50 = 125
  // gives one level and 25 left.
  d.growth = 75;
  d.Fertilize();
  EXPECT_EQ(d.level, 1);
  EXPECT_EQ(d.growth, 25);
  EXPECT_EQ(tw->GetMoney(), 1000 - 40);  // the next level's price
  EXPECT_EQ(d.invested, 50 + 40);
  EXPECT_TRUE(d.fertilized);
  EXPECT_TRUE(d.iconActor->GetVisible());
  // The plant is still marked as fertilized, so this call neither grows it nor takes money.
  d.Fertilize();  // once a wave
  EXPECT_EQ(tw->GetMoney(), 960);
  // Growth by waves pays nothing, yet the value rises by the listed price.
  d.OnWaveEnd();
  EXPECT_FALSE(d.fertilized);
  EXPECT_FALSE(d.iconActor->GetVisible());
  // Each wave end adds 25: from 25 to 50 here, then 75, then 100, which is level 2 with nothing
  // left over.
  EXPECT_EQ(d.growth, 50);
  d.OnWaveEnd();
  d.OnWaveEnd();
  EXPECT_EQ(d.level, 2);
  EXPECT_EQ(d.growth, 0);
  EXPECT_EQ(tw->GetMoney(), 960);
  EXPECT_EQ(d.invested, 90 + 60);
  // With the stronger fertilizer every one is a level; the top level
  // brings the bud and the first-bud hint.
  tw->SetOwnedUpgrades(0x4000);
  tw->SetFirstBudHint(0);
  d.Fertilize();
  EXPECT_EQ(d.level, 3);
  EXPECT_TRUE(d.bud);
  EXPECT_FALSE(d.growthBar->GetVisible());
  EXPECT_EQ(tw->GetFirstBudHint(), 1);
  // The trigger is called with the current level plus one, and exactly once.
  EXPECT_EQ(recorder.Count(L"CheckFirstBudTrigger " + std::to_wstring(tw->GetCurrentLevel() + 1)), 1);
  // The top level grows no more; a fertilizer without the super kind's bit
  // costs nothing and changes nothing.
  d.OnWaveEnd();
  EXPECT_EQ(d.growth, 0);
  const int32_t money = tw->GetMoney();
  // The wave end above cleared the fertilized mark, so the refusal here comes from the missing bit
  // and not from the limit of once a wave. The refused call sets no mark either, which lets the
  // following attempts run without another wave end.
  d.Fertilize();
  EXPECT_EQ(tw->GetMoney(), money);
  EXPECT_FALSE(d.fertilized);
  EXPECT_EQ(d.kind, kSunflower);
  // With the bit but its rule forbidden, still nothing; then the super kind.
  tw->SetOwnedUpgrades(0x400);
  recorder.forbiddenRules = {7};
  d.Fertilize();
  EXPECT_EQ(d.kind, kSunflower);
  recorder.forbiddenRules.clear();
  d.Fertilize();
  EXPECT_EQ(d.kind, kSuperSunflower);
  EXPECT_EQ(d.level, 0);
  // The change costs the super kind's level 0 price of 120, and the new plant starts at level 0
  // with no growth.
  EXPECT_EQ(tw->GetMoney(), money - 120);
  EXPECT_EQ(d.growth, 0);
}

// With this rule forbidden a wave end adds no growth, though fertilizer still adds its 50. The
// wave end does clear the fertilized mark, but the icon stays visible.
TEST_F(DefenseUpgradeTest, WithoutGrowthTheFertilizerIconStays) {
  recorder.forbiddenRules = {21};
  Defense& d = Place(kSunflower, 1000);
  d.Fertilize();
  EXPECT_EQ(d.growth, 50);
  d.OnWaveEnd();
  EXPECT_FALSE(d.fertilized);
  EXPECT_TRUE(d.iconActor->GetVisible());
  EXPECT_EQ(d.growth, 50);
}

TEST_F(DefenseUpgradeTest, SalvageAndMulchRefunds) {
  struct Case {
    int32_t kind;
    uint32_t bits;
    int32_t refund;
  };
  // Refunds are a share of the invested 101, cut down to a whole number: half is 50.5 and gives
  // 50, a quarter is 25.25 and gives 25, three quarters are 75.75 and give 75. Each bit raises the
  // refund of one of the two kinds and leaves the other alone.
  const Case cases[] = {{kGnome, 0, 50}, {kGnome, 0x80, 75}, {kGnome, 0x8000, 50},
                        {kSunflower, 0, 25}, {kSunflower, 0x8000, 75}, {kSunflower, 0x80, 25}};
  for (const Case& c : cases) {
    tw->SetOwnedUpgrades(c.bits);
    Defense& d = Place(c.kind);
    d.invested = 101;
    // With false the call only works out the refund and the defense stays; with true it is removed
    // as well. The reference is dead after the second call.
    EXPECT_EQ(d.Salvage(false), c.refund) << c.kind << " " << c.bits;
    EXPECT_EQ(Live(), 1);
    EXPECT_EQ(d.Salvage(true), c.refund);
    EXPECT_EQ(Live(), 0);
  }
}

TEST_F(DefenseUpgradeTest, ASuperflamingoTakesItsCompanionAlong) {
  tw->SetOwnedUpgrades(0x1);
  Defense& d = Place(kFlamingo, 1000);
  d.level = 3;
  d.Upgrade();
  ASSERT_EQ(d.kind, kSuperFlamingo);
  // The change places the companion as a second defense of its own, with its own level and price.
  // Only the superflamingo's 200 is paid for this.
  ASSERT_EQ(Live(), 2);
  Defense* companion = d.FindCompanion();
  ASSERT_NE(companion, nullptr);
  EXPECT_EQ(companion->level, 0);
  EXPECT_EQ(tw->GetMoney(), 800);
  // Both rise and both pay.
  d.Upgrade();
  EXPECT_EQ(d.level, 1);
  EXPECT_EQ(companion->level, 1);
  EXPECT_EQ(tw->GetMoney(), 800 - 50 - 30);
  // The companion's payment refused: only the superflamingo rises.
  tw->SetMoney(60);
  d.Upgrade();
  EXPECT_EQ(d.level, 2);
  EXPECT_EQ(companion->level, 1);
  EXPECT_EQ(tw->GetMoney(), 10);
  // Another defense elsewhere stays when both go.
  tw->AddDefense(kGnome, om::Point(100, 100));
  // Three defenses stand here; salvaging the superflamingo removes its companion too and leaves
  // the gnome.
  d.Salvage(true);
  EXPECT_EQ(Live(), 1);
}

TEST_F(DefenseUpgradeTest, TheWaveEndReadiesGadgetsAndTheCommandsActOnTheSelection) {
  Defense& gnome = Place(kGnome, 1000);
  gnome.fireTimer = 2.0f;
  gnome.OnWaveEnd();
  EXPECT_EQ(gnome.fireTimer, 0.0f);
  tw->SelectDefense(gnome.self);
  tw->UpgradeSelectedDefense();
  EXPECT_EQ(gnome.level, 1);
  // 955 is left and the next level costs 70, so only the forbidden rule can stop this upgrade.
  recorder.forbiddenRules = {23};
  tw->UpgradeSelectedDefense();
  EXPECT_EQ(gnome.level, 1);
  recorder.forbiddenRules.clear();
  gnome.invested = 101;
  EXPECT_EQ(tw->SalvageSelectedDefense(), 50);
  EXPECT_EQ(Live(), 0);
  // The selection has to be cleared along with the salvaged defense, or it would still name one
  // that is gone.
  EXPECT_TRUE(tw->GetSelectedDefense().IsNull());
}

}  // namespace
