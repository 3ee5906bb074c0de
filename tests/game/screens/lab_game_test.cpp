// The lab in the running game on the shipped lab screen: the rows by the
// player's level and lab points, the information panel and the buy button,
// the purchases that change the field at once, and the way back into play or
// into the results.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/FlowerBed.h"
#include "game/core/units/Bug.h"
#include "game/core/units/BugType.h"
#include "game/core/data/TextTable.h"
#include "game/screens/LabUpgradeTable.h"
#include "game/screens/Menu.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/InputScript.h"
#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "scene/resources/XmlData.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/TextBlock.h"
#include "shell/input/Event.h"
#include "tests/game/screens/MenuGameFixture.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

class LabTest : public menugame::MenuGameTest {
 protected:
  LabUpgradeTable& Lab() { return app->GetLabTable(); }
  om::Color Colour(int32_t index) {
    auto* block = dynamic_cast<TextBlock*>(Find(L"Cost" + std::to_wstring(115 + index)));
    return block ? block->GetColor() : om::Color();
  }
  void Upgrades(const std::string& elements) {
    XmlData xml;
    ASSERT_TRUE(xml.Parse(("<globalUpgrades>" + elements + "</globalUpgrades>").c_str(), L""));
    Lab().ReadFrom(xml);
  }
  // Level 1 running, its intro skipped.
  void Play() {
    app->GetScript()->GetMenu().ShowMainMenu();
    game.RunFrames(1);
    Click(2);   // play: the level menu on level 1
    Click(39);  // start
    if (game.State() == TWScript::kMovie) plat::script::Tap(plat::KEY_SPACE, L' ');
    ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 10));
  }
};

TEST_F(LabTest, TheShippedTableHoldsTwentySevenUpgradesInBitOrder) {
  for (int32_t i = 0; i < LabUpgradeTable::kUpgrades; ++i) {
    const LabUpgrade& upgrade = Lab().At(i);
    EXPECT_EQ(upgrade.bit, 1u << i);
    EXPECT_FALSE(upgrade.name.empty()) << i;
    EXPECT_FALSE(upgrade.desc.empty()) << i;
    EXPECT_GT(upgrade.cost, 0) << i;
    if (i > 0) {
      EXPECT_GE(upgrade.lvl, Lab().At(i - 1).lvl) << i;
    }
    EXPECT_EQ(&Lab().FindByMask(upgrade.bit), &Lab().At(i));
  }
  EXPECT_EQ(&Lab().FindByMask(0), &Lab().At(0));
  EXPECT_EQ(&Lab().FindByMask(0x1000 | 0x4000), &Lab().At(12));
  EXPECT_FLOAT_EQ(app->LabUpgradeData(0x1000), Lab().At(12).data);
}

TEST_F(LabTest, RowsFollowTheLevelReachedTheLabPointsAndOwnership) {
  g_pTextTable->SetText(L"x", L"Thorns");
  g_pTextTable->SetText(L"d", L"Sharper thorns.");
  Upgrades(
      "<u name='x' desc='d' cost='50' lvl='0'/>"    // 0: affordable, exactly the points
      "<u name='x' desc='d' cost='51' lvl='0'/>"    // 1: too dear
      "<u name='x' desc='d' cost='10' lvl='0'/>"    // 2: owned
      "<u name='x' desc='d' cost='10' lvl='4'/>");  // 3: above the level, owned
  Rose().highestLevel = 3;
  Rose().labPoints = 50;
  app->SetOwnedUpgrades(0x4 | 0x8);
  app->GetScript()->GetMenu().ShowLabMenu();
  EXPECT_TRUE(Lab().IsScreenOpen());
  EXPECT_EQ(Text(L"Cost115"), L"Thorns");
  EXPECT_EQ(Colour(0), LabUpgradeTable::AffordableColor());
  EXPECT_EQ(Colour(1), LabUpgradeTable::TooDearColor());
  EXPECT_EQ(Colour(2), LabUpgradeTable::OwnedColor());
  EXPECT_TRUE(Find(L"Check117")->GetVisible());
  EXPECT_FALSE(Find(L"Check116")->GetVisible());
  // Above the level reached: hidden, disabled, no check mark though owned.
  EXPECT_FALSE(Find(L"Cost118")->GetVisible());
  EXPECT_FALSE(Find(L"Unlock118")->GetEnabled());
  EXPECT_FALSE(Find(L"Check118")->GetVisible());
  // Records the file did not fill have bit 0: they count as owned.
  EXPECT_TRUE(Find(L"Check119")->GetVisible());
  EXPECT_FALSE(Find(L"LabInformation")->GetVisible());
  EXPECT_FALSE(Find(L"buyButton")->GetEnabled());

  struct Case {
    int32_t index;
    bool buyable;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    Click(115 + c.index);
    EXPECT_EQ(Lab().GetSelected(), c.index);
    EXPECT_TRUE(Find(L"LabInformation")->GetVisible());
    EXPECT_EQ(Text(L"LabInformation"), L"Sharper thorns.");
    EXPECT_NE(Text(L"LabCostAmt").find(std::to_wstring(Lab().At(c.index).cost)), std::wstring::npos);
    EXPECT_EQ(Find(L"buyButton")->GetEnabled(), c.buyable) << c.index;
  }
  Rose().labPoints = 1500;
  Lab().RefreshScreen();
  EXPECT_EQ(Text(L"TotalMannaAmt"), L"999");
}

TEST_F(LabTest, BuyingSpendsTheLabPointsAndOwnsTheBitInGameAndProfile) {
  Rose().highestLevel = 15;
  Rose().labPoints = 500;
  app->GetScript()->GetMenu().ShowLabMenu();
  const LabUpgrade& upgrade = Lab().At(7);
  Click(115 + 7);
  Click(32);
  EXPECT_EQ(Rose().labPoints, 500 - upgrade.cost);
  EXPECT_TRUE(app->HasUpgrade(upgrade.bit));
  EXPECT_NE(Rose().flags & upgrade.bit, 0u);
  EXPECT_TRUE(Find(L"Check122")->GetVisible());
  EXPECT_EQ(Lab().GetSelected(), -1) << "the screen is filled again";
  // Nothing is selected any more: buy does nothing; an owned one is refused.
  Click(32);
  Lab().BuyUpgrade(7);
  EXPECT_EQ(Rose().labPoints, 500 - upgrade.cost);
  if (const char* folder = std::getenv("THORNWALL_TEST_FRAMES")) {
    Click(115 + 4, 30);  // the screen with an upgrade's information
    game.Frame().SavePng(std::string(folder) + "/lab.png");
  }
}

TEST_F(LabTest, APurchaseChangesTheFieldAtOnceAndTheLevelGoesOn) {
  Play();
  Rose().highestLevel = 15;
  Rose().labPoints = 900;
  Upgrades([] {
    std::string s;
    for (int i = 0; i < 27; ++i) {
      const char* data = i == 4 ? "1.5" : i == 12 ? "1.2" : i == 21 ? "1.5" : i == 24 ? "1.25" : "1";
      s += std::string("<u name='n' desc='d' cost='10' lvl='0' data='") + data + "'/>";
    }
    return s;
  }());
  // A gadget and a plant on the field.
  Defense& gnome = app->GetDefenses().Add();
  gnome.kind = 1;
  gnome.range = 100.0f;
  Defense& sunflower = app->GetDefenses().Add();
  sunflower.kind = 4;
  sunflower.range = 80.0f;
  Level& level = app->GetLevel();
  auto* bed = dynamic_cast<FlowerBed*>(level.FindObjectByKind(3));
  ASSERT_NE(bed, nullptr);
  level.flowerHealthMax = 100;
  const int32_t health = level.flowerHealth;
  // Bugs out: a fire breather, a dragonfly, and a fire breather's record out
  // of play; only the first reaches further.
  GrowArray<Bug>& bugs = app->GetBugs();
  const struct {
    int32_t kind;
    bool active;
  } kBugs[] = {{Bug::kSuperfly, true}, {BugType::kDragonfly, true}, {Bug::kSuperfly, false}};
  for (int32_t i = 0; i < 3; ++i) {
    bugs[i].kind = kBugs[i].kind;
    bugs[i].active = kBugs[i].active;
    bugs[i].fireRange = 100.0f;
    bugs[i].fireRangeSquared = 100.0f * 100.0f;
  }

  Click(75);  // the lab
  EXPECT_EQ(game.State(), TWScript::kPaused);
  EXPECT_TRUE(Lab().IsScreenOpen());
  EXPECT_EQ(g_pRootItem->FindChild(L"HUD"), nullptr);
  for (int32_t index : {12, 24, 4, 21}) {
    Click(115 + index);
    Click(32);
  }
  EXPECT_FLOAT_EQ(bugs[0].fireRange, 150.0f);
  EXPECT_FLOAT_EQ(bugs[0].fireRangeSquared, 150.0f * 150.0f);
  for (int32_t i : {1, 2}) {
    EXPECT_FLOAT_EQ(bugs[i].fireRange, 100.0f) << i;
    EXPECT_FLOAT_EQ(bugs[i].fireRangeSquared, 100.0f * 100.0f) << i;
  }
  for (int32_t i = 0; i < 3; ++i) bugs[i] = Bug();
  EXPECT_FLOAT_EQ(sunflower.range, 96.0f);
  EXPECT_FLOAT_EQ(sunflower.rangeSquared, 96.0f * 96.0f);
  EXPECT_FLOAT_EQ(gnome.range, 150.0f);
  EXPECT_EQ(level.flowerHealthMax, 125);
  EXPECT_EQ(level.flowerHealth, health + 25);
  EXPECT_EQ(Rose().labPoints, 860);

  Click(142, 3);  // back into the level
  EXPECT_FALSE(Lab().IsScreenOpen());
  EXPECT_EQ(game.State(), TWScript::kPlaying);
  EXPECT_NE(g_pRootItem->FindChild(L"HUD"), nullptr);
  EXPECT_NE(g_pRootItem->FindChild(L"Game Objects Tree"), nullptr);
  EXPECT_EQ(g_pRootItem->FindChild(L"Menu"), nullptr);
}

TEST_F(LabTest, BackFromTheLabAfterTheLastWaveShowsTheResultsAgain) {
  Play();
  Rose().highestLevel = 1;
  Level& level = app->GetLevel();
  level.currentWave = level.waveCount + 1;
  g_pRootItem->AddChild(&app->GetScript()->GetMenu());
  app->GetScript()->GetMenu().ShowResults(true, true);
  EXPECT_TRUE(app->IsLabAvailable());
  Click(75);  // the results' lab button
  EXPECT_TRUE(Lab().IsScreenOpen());
  Click(142, 3);
  EXPECT_NE(Find(L"ResultsIcon"), nullptr) << "the results page again";
  EXPECT_EQ(g_pRootItem->FindChild(L"Menu"), &app->GetScript()->GetMenu());
}

TEST_F(LabTest, TheLabIsAvailableOnceAnUpgradeIsOffered) {
  Upgrades("<u cost='1' lvl='2'/><u cost='1' lvl='5'/>");
  Rose().highestLevel = 1;
  // Records past the file's end have lvl 0 and make the lab available.
  EXPECT_TRUE(app->IsLabAvailable());
  std::string all;
  for (int i = 0; i < 27; ++i) all += "<u lvl='2'/>";
  Upgrades(all);
  EXPECT_FALSE(app->IsLabAvailable());
  Rose().highestLevel = 2;
  EXPECT_TRUE(app->IsLabAvailable());
  app->SetCurrentProfile(-1);
  EXPECT_FALSE(app->IsLabAvailable());
}

}  // namespace
