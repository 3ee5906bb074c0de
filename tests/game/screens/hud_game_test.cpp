// The HUD on the shipped section "xml\Menus.XML:HUD", headless: its named
// items, the money roller and its digits, the ready button's slide and
// blink, the name labels, the shop as a table, the selection panels and
// bars, and a level start played with the HUD built (a gnome bought through
// the shop button and placed, the first wave started). With
// THORNWALL_TEST_FRAMES set to a folder the level's frame is saved there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/core/board/BugHouse.h"
#include "game/core/units/Defense.h"
#include "game/core/units/DefenseType.h"
#include "game/core/units/UnitLevelStats.h"
#include "game/screens/HUD.h"
#include "game/screens/Menu.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/InputScript.h"
#include "scene/core/ClassIds.h"
#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "scene/widgets/Button.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/ProgressBar.h"
#include "shell/input/Event.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

// The game as a table: every answer is a field.
struct TableRules : HudRules {
  int32_t money = 0;
  bool between = true;
  int32_t step = 0;
  bool playing = false;
  float speed = 1.0f;
  int32_t wave = 1, waves = 3;
  // One bit per shop object, counted from 0: plant03 is object 5 and answers to 0x20. The default
  // sets the nine low bits, so the mask holds back none of the objects 0 to 8.
  uint32_t mask = 0x1FF, owned = 0;
  // Compared with the rule asked for; -1 matches no rule number from 0 up, so by default nothing
  // is forbidden.
  int32_t forbidden = -1;
  bool lab = false;
  float bugCooldown = 0.0f, wmdCooldown = 0.0f;
  int32_t bed = 50, bedMax = 100;
  float manna = 12.9f;
  int32_t buyCost = 60;
  Defense* defense = nullptr;
  bool canUpgrade = false;
  int32_t upgradeCost = 45;
  // A null entry means that the object is not a bug house, and its shop row is then hidden. The
  // pointers are borrowed from the test that sets them.
  BugHouse* houses[3] = {};
  int32_t inPlay = 0;
  HudBugKind bugKind;
  // Counts the calls of HideToolTip, so a test can tell that the HUD asked for it and how often.
  int32_t hidden = 0;

  int32_t Money() override { return money; }
  bool BetweenWaves() override { return between; }
  int32_t HandholdStep() override { return step; }
  bool StatusDisplay() override { return true; }
  bool RadiusDisplay() override { return false; }
  bool Playing() override { return playing; }
  float GameSpeed() override { return speed; }
  int32_t CurrentWave() override { return wave; }
  int32_t WaveCount() override { return waves; }
  bool ChallengeLevel() override { return false; }
  bool IsRuleAllowed(int32_t rule) override { return rule != forbidden; }
  uint32_t AllowMask() override { return mask; }
  uint32_t OwnedUpgrades() override { return owned; }
  float LabData(uint32_t) override { return 0.5f; }
  bool IsLabAvailable() override { return lab; }
  int32_t SkillPoints() override { return 7; }
  float BugReleaseCooldown() override { return bugCooldown; }
  float WmdCooldown() override { return wmdCooldown; }
  // Keys come back as their own text, except the house format, which needs its %ls placeholder for
  // the name put into it.
  std::wstring Text(const std::wstring& key) override { return key == L"hud_house_display_format" ? L"%ls house" : key; }
  std::wstring LevelName() override { return L"Front Lawn"; }
  int32_t BedHealth() override { return bed; }
  int32_t BedHealthMax() override { return bedMax; }
  float RecoverManna() override { return manna; }
  void HideToolTip() override { ++hidden; }
  int32_t BuyCost(int32_t) override { return buyCost; }
  Defense* SelectedDefense() override { return defense; }
  bool CanUpgrade(const Defense&) override { return canUpgrade; }
  int32_t GadgetUpgradeCost(const Defense&) override { return upgradeCost; }
  int32_t PlantUpgradeCost(const Defense&) override { return upgradeCost; }
  int32_t SalvageValue(const Defense&) override { return 30; }
  // The index goes straight into the array, so it must be 0 to 2.
  BugHouse* House(int32_t index) override { return houses[index]; }
  BugHouse* SelectedHouse() override { return nullptr; }
  int32_t SummonCost(const BugHouse&) override { return 40; }
  int32_t HouseUpgradeCost(const BugHouse&) override { return 0; }
  bool CanAffordHouseUpgrade(const BugHouse&) override { return true; }
  int32_t BugsInPlay(const BugHouse&) override { return inPlay; }
  // Both arguments are ignored: all houses share one kind, and a test that sets maxDeployed sets
  // it for each of them.
  HudBugKind BugKind(int32_t, int32_t) override { return bugKind; }
  bool SelectedBug(HudBugView&) override { return false; }
  Enemy* SelectedEnemy() override { return nullptr; }
};

// Tests a HUD of its own inside a started game. The harness supplies the shipped content and the
// scene root, TableRules answers what the HUD asks about the game, and time moves when a test
// moves it. SetUp does not build the HUD, because Build already reads the rules: a test sets its
// fields first and then calls Build.
class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
    // The money roller treats the first update of a run differently, and that state is static,
    // shared by all HUDs. Without the reset a test would depend on those run before it.
    HUD::ResetRun();
    hud.SetRules(&rules);
    // The lambdas capture the fixture and read now at the time of the call, so a change of now
    // reaches the HUD and its digits without setting the clocks again.
    hud.SetClock([this] { return now; });
    hud.SetDigitClock([this] { return static_cast<uint32_t>(now); });
    g_pRootItem->AddChild(&hud);
  }
  // The HUD is a member of the fixture and not owned by the root, so it has to leave the scene
  // before it is destroyed.
  void TearDown() override { hud.RemoveFromScene(true); }

  Item* Get(const wchar_t* name) { return hud.GetTree().FindDescendant(name); }
  // False for a missing item as well as for a hidden one: a true result also proves that the item
  // exists, while a false one does not. Enabled works the same way.
  bool Visible(const wchar_t* name) { return Get(name) && Get(name)->GetVisible(); }
  bool Enabled(const wchar_t* name) { return Get(name) && Get(name)->GetEnabled(); }
  // The marker text keeps a missing item, or one that is not a Label, apart from a label whose
  // text is empty.
  std::wstring Text(const wchar_t* name) {
    auto* label = dynamic_cast<Label*>(Get(name));
    return label ? label->GetText() : L"<none>";
  }
  // Moves the time first and then cycles the HUD once, so a large step is one long frame and not
  // many short ones. Tests that follow a rolling digit call the digit's own Cycle.
  void Frame(int32_t ms) {
    now += ms;
    hud.Cycle();
  }

  // Members are destroyed in reverse order: the HUD goes before the rules it points to, and the
  // harness with the scene goes last.
  GameHarness game{GameHarness::Quick()};
  TableRules rules;
  HUD hud;
  int32_t now = 1000;
};

TEST_F(HudTest, TheShippedSectionHasEveryNamedItemWithItsKindHolderAndClickId) {
  hud.Build();
  struct Row {
    const wchar_t* name;
    int32_t classId;  // 0: any item
    const wchar_t* holder;
    int32_t clickId;  // -1: not checked
  };
  const Row rows[] = {
      {L"statusButton", classid::kButton, HUD::kTreeName, 87}, {L"defenseButton", classid::kButton, HUD::kTreeName, 185},
      {L"rollerBg", 0, HUD::kTreeName, -1},                   {L"money10000", classid::kActor, L"rollerBg", -1},
      {L"money1", classid::kActor, L"rollerBg", -1},          {L"displayActor", classid::kActor, L"TVBg", -1},
      {L"nameLabel", classid::kLabel, HUD::kTreeName, -1},    {L"nameLabel2", classid::kLabel, HUD::kTreeName, -1},
      {L"levelLabel", classid::kLabel, HUD::kTreeName, -1},   {L"rewardCash", classid::kLabel, HUD::kTreeName, -1},
      {L"itemHealth", classid::kProgressBar, HUD::kTreeName, -1},
      {L"costLabel", classid::kLabel, L"DisplayBackground", -1}, {L"worthLabel", classid::kLabel, L"DisplayBackground", -1},
      {L"summonLabel", classid::kLabel, L"DisplayBackground", -1},
      {L"readyButton", classid::kButton, HUD::kTreeName, 91}, {L"labButton", classid::kButton, HUD::kTreeName, 75},
      {L"skillPointsLabel", classid::kLabel, L"labButton", -1}, {L"WaveLabel", classid::kLabel, HUD::kTreeName, -1},
      {L"menuButton", classid::kButton, HUD::kTreeName, 74},  {L"delOBJyes", classid::kButton, HUD::kTreeName, 85},
      {L"delOBJno", classid::kButton, HUD::kTreeName, 86},    {L"gadget01", classid::kButton, HUD::kTreeName, 65},
      {L"plant03", classid::kButton, HUD::kTreeName, 70},     {L"plant03Label", classid::kLabel, HUD::kTreeName, -1},
      {L"bug01", classid::kButton, HUD::kTreeName, 71},       {L"bug03", classid::kButton, HUD::kTreeName, 73},
      {L"bughouse02Label", classid::kLabel, HUD::kTreeName, -1}, {L"bugCount3_8", classid::kActor, HUD::kTreeName, -1},
      {L"widowButton", classid::kButton, HUD::kTreeName, 92}, {L"WMDLabel", classid::kLabel, HUD::kTreeName, -1},
      {L"speed01", classid::kButton, HUD::kTreeName, 88},     {L"speed03", classid::kButton, HUD::kTreeName, 90},
      {L"speedNeedle", classid::kActor, HUD::kTreeName, -1},  {L"gadgetMove", classid::kButton, HUD::kTreeName, 76},
      {L"gadgetUpgrade", classid::kButton, HUD::kTreeName, 77}, {L"gadgetSalvage", classid::kButton, HUD::kTreeName, 78},
      {L"plantBud", classid::kButton, HUD::kTreeName, 79},    {L"plantFertilize", classid::kButton, HUD::kTreeName, 80},
      {L"plantMulch", classid::kButton, HUD::kTreeName, 81},  {L"bugGo", classid::kButton, HUD::kTreeName, 82},
      {L"bugStop", classid::kButton, HUD::kTreeName, 83},     {L"bugKamikaze", classid::kButton, HUD::kTreeName, 84},
      {L"bughouseUse", classid::kButton, HUD::kTreeName, 145}, {L"bughouseSalvage", classid::kButton, HUD::kTreeName, 146},
      {L"bughouseUpgrade", classid::kButton, HUD::kTreeName, 147}, {L"bgDamage", classid::kActor, HUD::kTreeName, 196},
      {L"bgRadius", classid::kActor, HUD::kTreeName, 198},    {L"growBar4", 0, HUD::kTreeName, -1},
      {L"healthMarker", 0, HUD::kTreeName, -1},               {L"statBarCover", 0, HUD::kTreeName, -1},
      {L"damageReach", classid::kActor, HUD::kTreeName, -1},  {L"pestType", classid::kActor, HUD::kTreeName, -1},
      {L"delOBJWindow", 0, HUD::kTreeName, -1},
  };
  // The lookup searches the whole tree, so finding a name does not prove where it hangs; the
  // parent's name is compared for that. The asserts stop the test before a null item or parent is
  // used.
  for (const Row& row : rows) {
    Item* item = Get(row.name);
    ASSERT_NE(item, nullptr) << row.name;
    if (row.classId != 0) { EXPECT_TRUE(item->IsA(row.classId)) << row.name; }
    ASSERT_NE(item->GetParent(), nullptr) << row.name;
    EXPECT_EQ(item->GetParent()->GetName(), row.holder) << row.name;
    if (row.clickId >= 0) { EXPECT_EQ(item->GetClickID(), row.clickId) << row.name; }
  }
  EXPECT_FALSE(game.Logged(L"the HUD section has no")) << game.Log();
  // Shop column left of x 112, the strip below y 536.
  for (const wchar_t* name : {L"gadget01", L"plant03", L"bug03", L"widowButton", L"readyButton", L"menuButton"})
    EXPECT_LT(Get(name)->GetX() + Get(name)->GetWidth(), 113) << name;
  for (const wchar_t* name : {L"DisplayBackground", L"gadgetUpgrade", L"nameLabel", L"itemHealth"})
    EXPECT_GE(Get(name)->GetY(), 536) << name;
}

TEST_F(HudTest, TheRollerCapsRollsOnlyChangedDigitsAndTheirRightHandNeighbours) {
  // More than five digits can show, so the roller stops at 99999: each digit is 9 and stands nine
  // cells down its strip.
  rules.money = 123456;
  hud.Build();
  for (int32_t i = 0; i < HUD::kDigits; ++i) {
    EXPECT_FALSE(hud.Digit(i).Rolling()) << "the first update of the run rolls nothing";
    EXPECT_EQ(hud.Digit(i).ShownOffset(), 9 * hud.Digit(i).CellHeight());
  }
  ASSERT_GT(hud.Digit(4).CellHeight(), 0);
  struct Case {
    int32_t from, to;
    bool rolls[5];
    bool upward;
  };
  // The roller compares the five shown digits. 123456 is capped to 99999, so going to 99990
  // changes the last digit alone, downward. 01999 to 02000 changes all but the first. 02500 to
  // 02600 changes the hundreds, and the tens and units to their right roll along although they
  // stay 0.
  const Case cases[] = {
      {123456, 99990, {false, false, false, false, true}, false},
      {1999, 2000, {false, true, true, true, true}, true},
      {2500, 2600, {false, false, true, true, true}, true},
  };
  for (const Case& c : cases) {
    // Brings the roller to rest on the starting amount: the time of a whole roll passes and the
    // digits are cycled, so that Rolling below reports the second change and nothing left from the
    // case before.
    rules.money = c.from;
    hud.UpdateMoneyRoller();
    Frame(HUD::kRollMs);
    for (int32_t i = 0; i < HUD::kDigits; ++i) hud.Digit(i).Cycle();
    rules.money = c.to;
    hud.UpdateMoneyRoller();
    for (int32_t i = 0; i < HUD::kDigits; ++i) {
      EXPECT_EQ(hud.Digit(i).Rolling(), c.rolls[i]) << c.from << " -> " << c.to << " digit " << i;
      if (c.rolls[i]) { EXPECT_EQ(hud.Digit(i).RollDistance() > 0, c.upward) << c.to << " digit " << i; }
    }
  }
  // 2500 -> 2600: the tens keep their value and make a full turn.
  EXPECT_EQ(hud.Digit(3).RollDistance(), hud.Digit(3).WrapLength());
  // Half way through the roll the hundreds stand half a cell on.
  const int32_t cell = hud.Digit(2).CellHeight();
  // Continues from the last case, whose roll has not advanced yet: the hundreds are on their way
  // from 5 to 6.
  now += HUD::kRollMs / 2;
  hud.Digit(2).Cycle();
  EXPECT_EQ(hud.Digit(2).ShownOffset(), 5 * cell + cell / 2);
  // One and a half roll times have now passed; the digit must stop exactly on its cell and not run
  // past it.
  now += HUD::kRollMs;
  hud.Digit(2).Cycle();
  EXPECT_EQ(hud.Digit(2).ShownOffset(), 6 * cell);
  EXPECT_FALSE(hud.Digit(2).Rolling());
}

TEST_F(HudTest, ADigitRollsTheShortWayRoundInItsDirectionAndRestartsFromWhatItShows) {
  hud.Build();
  NumberActor& digit = hud.Digit(4);
  const int32_t cell = digit.CellHeight();
  ASSERT_GT(cell, 0);
  // A time of 0 puts the digit on 9 at once, which gives the next roll a known start.
  digit.SetValue(9, true, 0);
  // The strip is a ring of ten cells: upward from 9 to 1 is 1 - 9 = -8, and a turn of 10 more
  // makes 2 cells.
  digit.SetValue(1, true, 400);
  EXPECT_EQ(digit.RollDistance(), 2 * cell) << "9 up to 1 passes 0";
  now += 400;
  digit.Cycle();
  digit.SetValue(9, false, 400);
  EXPECT_EQ(digit.RollDistance(), -2 * cell) << "1 down to 9 passes 0";
  // A quarter of the roll, so the digit is caught between two cells when the next value arrives.
  now += 100;
  digit.Cycle();
  const int32_t shown = digit.ShownOffset();
  digit.SetValue(5, true, 400);
  // The new roll has to start at the offset on the screen; starting from the old target, 9, would
  // make the digit jump.
  EXPECT_EQ(digit.ShownOffset(), shown);
  // In C++ the remainder keeps the sign of the dividend, so one wrap is added and the remainder
  // taken again to get an upward distance of 0 or more. From 8 cells to 5, for example, -3 becomes
  // 7.
  EXPECT_EQ(digit.RollDistance(), ((5 * cell - shown) % digit.WrapLength() + digit.WrapLength()) % digit.WrapLength());
  // Without a strip the counter rests at 0 and never rolls (no cells to
  // divide by).
  NumberActor bare;
  bare.SetValue(5, true, 500);
  EXPECT_FALSE(bare.Rolling());
  EXPECT_EQ(bare.ShownOffset(), 0);
}

TEST_F(HudTest, TheReadyButtonSlidesBlinksAndFollowsTheHandhold) {
  // Set before Build, since the button's first visibility follows from it.
  rules.between = false;
  hud.Build();
  Item* ready = Get(L"readyButton");
  const int32_t home = ready->GetY();
  EXPECT_FALSE(ready->GetVisible()) << "hidden during a wave";
  // During a wave the slide leads away from home, so the hidden button is shown for the trip but
  // cannot be pressed.
  hud.StartReadyButtonSlide();
  EXPECT_TRUE(ready->GetVisible());
  EXPECT_FALSE(ready->GetEnabled());
  Frame(250);
  // The slide covers 100 pixels in 500 ms, so half the time gives 50; larger y is further down.
  EXPECT_EQ(ready->GetY(), home + 50);
  Frame(250);
  EXPECT_EQ(ready->GetY(), home + 100);
  EXPECT_FALSE(hud.SlideActive());
  // Between waves it comes back and is enabled at the end.
  rules.between = true;
  hud.StartReadyButtonSlide();
  // Longer than the slide's 500 ms: the button must stop at home and not overshoot it.
  Frame(600);
  EXPECT_EQ(ready->GetY(), home);
  EXPECT_TRUE(ready->GetEnabled());
  // Blinks every 500 ms, not after 499.
  const bool selected = ready->GetSelected();
  Frame(499);
  EXPECT_EQ(ready->GetSelected(), selected);
  Frame(1);
  EXPECT_NE(ready->GetSelected(), selected);
  // A slide time of 0 ends at once.
  HudTuning quick;
  quick.readyButtonSlideTime = 0;
  hud.ApplyTuning(quick, StatBarLayout());
  hud.StartReadyButtonSlide();
  // The slide ends inside Cycle, so one frame is still needed, even when no time passes. With a
  // time of 0 there is no elapsed share to divide out.
  Frame(0);
  EXPECT_FALSE(hud.SlideActive());
  EXPECT_EQ(ready->GetY(), home);
  // Hand-hold steps 1 and 2 hold the button; step 3 leaves it enabled.
  for (int32_t step : {1, 2, 3}) {
    // The hand-hold step is tried on a fresh build each time; the old tree is emptied first so
    // that its items do not remain beside the new ones.
    rules.step = step;
    hud.GetTree().RemoveFromScene(false);
    hud.Build();
    EXPECT_EQ(Enabled(L"readyButton"), step == 3) << step;
  }
}

TEST_F(HudTest, NameLabelsSwapOnceAFrameAfterThreeSeconds) {
  hud.Build();
  hud.ShowNameLabels(L"Garden Gnome", L"Bob");
  Frame(3000);
  EXPECT_TRUE(Visible(L"nameLabel"));
  // The swap comes when more than 3000 ms have passed: at exactly 3000 the first label still
  // stands.
  Frame(1);
  EXPECT_FALSE(Visible(L"nameLabel"));
  EXPECT_TRUE(Visible(L"nameLabel2"));
  EXPECT_EQ(Text(L"nameLabel2"), L"Bob");
  hud.ShowNameLabels(L"a", L"b");
  // 7000 ms hold two periods, but one Cycle makes one swap. The timer moves on by a period and is
  // not set to the present, so 4000 ms remain due and the next frame swaps again after a single
  // millisecond.
  Frame(7000);
  EXPECT_TRUE(Visible(L"nameLabel2"));
  Frame(1);
  EXPECT_TRUE(Visible(L"nameLabel")) << "the second swap of a long frame comes on the next frame";
  hud.SetLevelLabel(0);
  EXPECT_FALSE(Visible(L"levelLabel"));
  // The number is shown as given, and 0 hides the label. The plant panel passes its level counted
  // from 0 plus one.
  hud.SetLevelLabel(4);
  EXPECT_EQ(Text(L"levelLabel"), L"4");
  EXPECT_EQ(Text(L"WaveLabel"), L"1 / 3");
}

TEST_F(HudTest, TheShopShowsEnablesAndPricesByMoneyMaskAndRule) {
  hud.Build();
  struct Case {
    int32_t money;
    uint32_t mask;
    int32_t forbidden;
    bool shown, enabled;
  };
  const Case cases[] = {
      {60, 0x20, -1, true, true},    // money equal to the price
      {59, 0x20, -1, true, false},   // one less
      {999, 0x1F, -1, false, false}, // the level does not allow it
      {999, 0x20, 10, false, false}, // a challenge forbids "no_cactus"
  };
  for (const Case& c : cases) {
    rules.money = c.money;
    rules.mask = c.mask;
    rules.forbidden = c.forbidden;
    // Starts from disabled, so the enabled row passes only if the update itself enables the
    // button.
    Get(L"plant03")->SetEnabled(false);
    hud.UpdateShopButtons();
    EXPECT_EQ(Visible(L"plant03"), c.shown) << c.money << " " << c.mask;
    EXPECT_EQ(Visible(L"plant03Label"), c.shown);
    if (c.shown) { EXPECT_EQ(Enabled(L"plant03"), c.enabled) << c.money; }
    // The price is written for hidden rows too, so this holds in all four cases.
    EXPECT_EQ(Text(L"plant03Label"), L"$ 60");
  }
  // Houses: not a bug house hides the row; unbuilt with price 0 shows an
  // empty label; built with every bug out is disabled, its markers lit.
  BugHouse unbuilt, built;
  built.state = BugHouse::kBuilt;
  // The three entries cover the three kinds of row: a house not yet built, a built one, and a null
  // for the third.
  rules.houses[0] = &unbuilt;
  rules.houses[1] = &built;
  rules.mask = 0x1FF;
  rules.forbidden = -1;
  rules.money = 999;
  rules.bugKind.maxDeployed = 3;
  rules.inPlay = 3;
  hud.UpdateShopButtons();
  EXPECT_TRUE(Visible(L"bug01"));
  EXPECT_EQ(Text(L"bughouse01Label"), L"");
  EXPECT_FALSE(Visible(L"bugCountBG1"));
  EXPECT_FALSE(Visible(L"bug03")) << "object 2 is no bug house";
  EXPECT_FALSE(Enabled(L"bug02"));
  // A built house shows the price of summoning a bug, 40, instead of the price of the house.
  EXPECT_EQ(Text(L"bughouse02Label"), L"$ 40");
  EXPECT_TRUE(Visible(L"bugCountBG2"));
  // Nine markers exist per house. The first maxDeployed of them, here 3, are visible, and those
  // for bugs in play show cel 1; with 3 of 3 out all the visible ones are lit.
  for (int32_t j = 0; j < 9; ++j) {
    auto* marker = dynamic_cast<Actor*>(Get((L"bugCount2_" + std::to_wstring(j)).c_str()));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetVisible(), j < 3) << j;
    if (j < 3) { EXPECT_EQ(marker->GetCel(), 1) << j; }
  }
  // One bug of three is out, so there is room and money for another; the cooldown alone keeps the
  // button disabled.
  rules.inPlay = 1;
  rules.bugCooldown = 2.0f;
  hud.UpdateShopButtons();
  EXPECT_FALSE(Enabled(L"bug02")) << "the release cooldown holds it";
  rules.bugCooldown = 0.0f;
  hud.UpdateShopButtons();
  EXPECT_TRUE(Enabled(L"bug02"));
  // The WMD shows once bought, also in a challenge that forbids something else.
  rules.owned = 0x80000;
  rules.forbidden = 23;
  hud.UpdateShopButtons();
  EXPECT_TRUE(Visible(L"widowButton"));
  // The nine-cel needle: cel 4 at 1.0, 8 at 4.0, 0 at 0.25.
  auto* needle = dynamic_cast<Actor*>(Get(L"speedNeedle"));
  // The three points fit two cels for each doubling of the speed around cel 4: 4.0 is two
  // doublings, 4 + 2 x 2 = 8, and 0.25 is two halvings, 4 - 2 x 2 = 0.
  for (auto [speed, cel] : {std::pair{1.0f, 4}, std::pair{4.0f, 8}, std::pair{0.25f, 0}}) {
    rules.speed = speed;
    hud.UpdateShopButtons();
    EXPECT_EQ(needle->GetCel(), cel) << speed;
  }
  EXPECT_EQ(Text(L"skillPointsLabel"), L"7");
}

TEST_F(HudTest, BarsMetersAndPanelsFollowTheSelection) {
  hud.Build();
  // Segment bars: full scale 5, value 3, preview 5 and 1.
  hud.SetSegmentBar(StatBarLayout::kDamage, 5, 3, 5);
  // Cel 1 marks the value, segments 0 to 2, and cel 2 what the preview would add, segments 3 and
  // 4.
  const int32_t gain[] = {1, 1, 1, 2, 2};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(hud.Segment(StatBarLayout::kDamage, i).GetCel(), gain[i]) << i;
  EXPECT_FALSE(hud.Segment(StatBarLayout::kDamage, 5).GetVisible()) << "beyond the scale untouched";
  hud.SetSegmentBar(StatBarLayout::kDamage, 5, 3, 1);
  // With a preview below the value, cel 1 stays up to the preview, cel 3 marks the part that would
  // be lost, and cel 0 is empty.
  const int32_t lose[] = {1, 3, 3, 0, 0};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(hud.Segment(StatBarLayout::kDamage, i).GetCel(), lose[i]) << i;

  // The bed panel: income 12 x 50 / 100; a maximum of 0 gives 0, and so does
  // the health meter.
  hud.ShowBedPanel();
  EXPECT_EQ(Text(L"rewardCash"), L"$6");
  EXPECT_EQ(Text(L"nameLabel"), L"Front Lawn");
  // The panel stays open; UpdateSelectionDisplay has to recompute it from the rules without
  // another ShowBedPanel.
  rules.bedMax = 0;
  hud.UpdateSelectionDisplay();
  EXPECT_EQ(Text(L"rewardCash"), L"$0");
  EXPECT_EQ(dynamic_cast<ProgressBar*>(Get(L"itemHealth"))->GetPercentage(), 0);

  // A plant at level 1: level label 2, growth quarters, the fertilize rule.
  UnitLevelStats stats;
  stats.airDamage = 3;
  stats.slowMod = 0.5f;
  // A bare Defense on the stack is enough, as the panel reads its fields and the prices come from
  // the rules. The rules keep a pointer to it, so it must live as long as the HUD may ask for the
  // selection.
  Defense plant;
  plant.kind = 4;
  plant.level = 1;
  plant.growth = 74;
  plant.stats = &stats;
  plant.displayName = L"Sunny";
  rules.defense = &plant;
  // Exactly the upgrade cost of 45: money equal to the price is enough to enable fertilizing.
  rules.money = 45;
  hud.ShowPlantPanel();
  EXPECT_EQ(hud.GetSelectionKind(), HUD::kPlantPanel);
  EXPECT_EQ(Text(L"levelLabel"), L"2");
  EXPECT_TRUE(Enabled(L"plantFertilize"));
  EXPECT_EQ(Text(L"costLabel"), L"$ 45");
  EXPECT_EQ(Text(L"worthLabel"), L"+ 30");
  // A bar stands for 25 points of growth: 74 fills two, and the third appears at 75.
  EXPECT_TRUE(Visible(L"growBar2"));
  EXPECT_FALSE(Visible(L"growBar3"));
  plant.growth = 75;
  hud.UpdateSelectionDisplay();
  EXPECT_TRUE(Visible(L"growBar3"));
  // Air damage only: the flier icon; slowing shows the second icon.
  auto* reach = dynamic_cast<Actor*>(Get(L"damageReach"));
  EXPECT_TRUE(reach->GetVisible());
  EXPECT_TRUE(Visible(L"slowReach"));
  plant.fertilized = true;
  hud.UpdateShopButtons();
  EXPECT_FALSE(Enabled(L"plantFertilize")) << "fertilized in this wave";
  // No fertilize preview at growth 49 without the stronger fertilizer.
  plant.growth = 49;
  // Value and preview are both 2, so segment 2 starts empty. A fertilize preview with more range
  // would colour it, and cel 0 below shows that none was drawn.
  hud.SetSegmentBar(StatBarLayout::kRange, 16, 2, 2);
  hud.PreviewFertilizeStats();
  EXPECT_EQ(hud.Segment(StatBarLayout::kRange, 2).GetCel(), 0);

  // The destroy dialog holds the menu button until a panel opens again.
  hud.ShowDestroyDialog();
  EXPECT_TRUE(Visible(L"delOBJWindow"));
  EXPECT_FALSE(Enabled(L"menuButton"));
  // Opening the dialog hides the tool tip once; the panels shown earlier in this test did not ask
  // for it.
  EXPECT_EQ(rules.hidden, 1);
  hud.ShowBedPanel();
  EXPECT_FALSE(Visible(L"delOBJWindow"));
  EXPECT_TRUE(Enabled(L"menuButton"));

  // The tree emptied: every call is a no-op until the next build.
  hud.GetTree().RemoveFromScene(false);
  // Changes the amount, so the roller has a reason to roll while its digits are gone. These calls
  // have no result to compare; the test is that they return and that Build can fill the tree
  // again.
  rules.money = 5;
  hud.UpdateShopButtons();
  hud.UpdateMoneyRoller();
  hud.RefreshSelectionPanel();
  hud.UpdateSelectionDisplay();
  hud.ShowDestroyDialog();
  hud.Build();
  EXPECT_NE(Get(L"gadget01"), nullptr);
}

// The whole game: a new gardener's level 1 with the HUD.
TEST(HudLevelTest, ANewGardenerBuysAGnomeThroughTheShopPlacesItAndStartsTheWave) {
  // Here the game makes its own HUD with its real rules; the fixture's table and hand-moved clock
  // are not used.
  GameHarness game{GameHarness::Quick()};
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall* app = game.Game();
  app->SetNameEntryActive(false);
  Profile& rose = app->GetProfile(0);
  rose.name = L"Rose";
  rose.slot = 0;
  app->SetCurrentProfile(0);
  app->GetScript()->GetMenu().ShowMainMenu();
  game.RunFrames(1);
  // Sends the click event by id, without the mouse, so no position or hit test is involved. The
  // frames that follow let the game take it from the queue.
  auto click = [&](int32_t id, int frames) {
    om::EventQueue::Push(om::EventRecord{sceneevent::kClick, id, 1, 0, 0});
    game.RunFrames(frames);
  };
  click(2, 2);   // play: the level menu on level 1
  click(39, 3);  // start
  // Level 1's intro movie plays first; a key skips it.
  if (game.State() == TWScript::kMovie) plat::script::Tap(plat::KEY_SPACE, L' ');
  ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 10));
  game.RunFrames(2);
  ASSERT_NE(app->GetHud(), nullptr);
  Item* tree = app->GetHudTree();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(app->GetHandholdStep(), 1);
  ASSERT_NE(tree->FindChild(L"gadget01"), nullptr);
  EXPECT_TRUE(tree->FindChild(L"gadget01")->GetVisible());
  EXPECT_TRUE(tree->FindChild(L"gadget01")->GetEnabled());
  EXPECT_FALSE(tree->FindChild(L"readyButton")->GetEnabled()) << "the hand-hold holds the ready button";
  EXPECT_EQ(dynamic_cast<Label*>(tree->FindChild(L"WaveLabel"))->GetText(), L"1 / " + std::to_wstring(app->WaveCount()));
  game.RunFrames(30);
  if (const char* folder = std::getenv("THORNWALL_TEST_FRAMES"))
    game.Frame().SavePng(std::string(folder) + "/hud_level1_start.png");
  const int32_t money = app->GetMoney();
  const int32_t price = GetDefenseType(1).stats[0].cost;
  // With a price of 0 the money check after the purchase would pass even if nothing had been
  // charged.
  ASSERT_GT(price, 0);
  ASSERT_GE(money, price);

  ASSERT_TRUE(game.ClickItem(L"gadget01"));
  game.RunFrames(3);
  // The shop button only begins the placement; the money is compared after the click on the lawn
  // has put the gnome down.
  EXPECT_EQ(app->GetPlacementMode(), 1);
  EXPECT_EQ(app->GetHandholdStep(), 2);
  game.Click(420, 260);
  game.RunFrames(3);
  EXPECT_EQ(app->GetPlacementMode(), 0);
  EXPECT_EQ(app->GetMoney(), money - price);
  EXPECT_EQ(app->GetDefenses().Count(), 1);
  EXPECT_EQ(app->GetHud()->GetSelectionKind(), HUD::kGadgetPanel);
  EXPECT_EQ(app->GetHandholdStep(), 3);
  game.RunFrames(2);
  EXPECT_TRUE(tree->FindChild(L"readyButton")->GetEnabled());

  // The scan code is pressed and released directly, with no character given, so the ready key has
  // to work from the key alone.
  plat::script::KeyDown(0x39);  // Space
  plat::script::KeyUp(0x39);
  game.RunFrames(3);
  EXPECT_FALSE(app->GetBetweenWaves()) << "the wave started";
  // After three frames the slide may still be running or may already have carried the button down,
  // so either one counts.
  EXPECT_TRUE(app->GetHud()->SlideActive() || tree->FindChild(L"readyButton")->GetY() > 552);
  game.RunFrames(60);
  if (const char* folder = std::getenv("THORNWALL_TEST_FRAMES")) game.Frame().SavePng(std::string(folder) + "/hud_level1.png");

  // A restored game's wave and money reach the HUD.
  app->GetLevel().currentWave = 2;
  app->SetMoney(1234);
  app->RestoreGame();
  EXPECT_EQ(dynamic_cast<Label*>(tree->FindChild(L"WaveLabel"))->GetText(), L"2 / " + std::to_wstring(app->WaveCount()));
  // 1234 is shown as 01234, so digit 1 has to reach 1, one cell down. The target is compared
  // because the digit may still be rolling towards it.
  EXPECT_EQ(app->GetHud()->Digit(1).TargetOffset(), app->GetHud()->Digit(1).CellHeight());

  // The level's end takes the HUD out; the next start builds a fresh one.
  app->ClearLevel();
  // The HUD must be gone from the scene and the game's own access to its tree must be null, or
  // later code would reach the items of a finished level.
  EXPECT_EQ(g_pRootItem->FindChild(L"HUD"), nullptr);
  EXPECT_EQ(app->GetHudTree(), nullptr);
}

}  // namespace
