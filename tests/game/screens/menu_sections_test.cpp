// The shipped xml/Menus.XML: every screen section builds under the menu's
// tree with the items the game looks up by name, of the kind and with the
// click id the game expects, found the way the game finds them (a direct
// child of the tree, or anywhere below it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/screens/Menu.h"
#include "scene/movie/MovieActor.h"
#include "scene/widgets/Button.h"
#include "scene/widgets/Edit.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/SliderKnob.h"
#include "scene/widgets/TextBlock.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

// Checks the shipped menu sections against a table of expected items. Rows makes the table; the
// first test walks it in order, runs a section's script into the live menu's tree whenever the
// section name differs from the row before, and then looks up and checks that row's item. The tree
// is shared by all the rows, so it is taken down before the next section is built. A section may
// come up again later in the table, at the price of another build. The second test runs a few
// other scripts into items of its own and asks only that something was made.
enum class Kind { kItem, kActor, kButton, kLabel, kEdit, kTextBlock, kSlider, kMovie };
// The place is part of the check: a kChild row fails if its item is moved into a container below
// the tree, while kDescendant accepts any depth.
enum Where { kChild, kDescendant };
// Lies outside the ids in the table, which are all positive. A row without an item name must not
// use it, because its id is the only way to find the item.
constexpr int kAnyId = -2;

// An empty item means the lookup goes by clickId, and where is then not used. section is only a
// pointer, so it must outlive the row, as the string literals in Rows do.
struct Row {
  const wchar_t* section;
  std::wstring item;
  Kind kind;
  int clickId;  // kAnyId: not checked
  Where where;
};

// A null item is of no kind, since dynamic_cast of null gives null. The casts also accept derived
// classes, so kActor means an Actor or anything built on it.
bool IsKind(Item* item, Kind kind) {
  switch (kind) {
    case Kind::kItem:
      return item != nullptr;
    case Kind::kActor:
      return dynamic_cast<Actor*>(item) != nullptr;
    case Kind::kButton:
      // Sliders have a kind of their own, so a knob that also casts to Button is refused: a slider
      // in the place of a plain button fails its row.
      return dynamic_cast<Button*>(item) != nullptr && dynamic_cast<SliderKnob*>(item) == nullptr;
    case Kind::kLabel:
      return dynamic_cast<Label*>(item) != nullptr;
    case Kind::kEdit:
      return dynamic_cast<Edit*>(item) != nullptr;
    case Kind::kTextBlock:
      return dynamic_cast<TextBlock*>(item) != nullptr;
    case Kind::kSlider:
      return dynamic_cast<SliderKnob*>(item) != nullptr;
    case Kind::kMovie:
      return dynamic_cast<MovieActor*>(item) != nullptr;
  }
  // Reached only with a value outside the enum, as each enumerator returns above.
  return false;
}

std::vector<Row> Rows() {
  // Item names repeat between sections with different ids: yesButton is 28 in DeleteDialog, 37 in
  // ExitDialog and 99 in RestartDialog. A row therefore means something only together with its
  // section. Rows of one section are best kept together, which saves builds but does not change
  // the result.
  std::vector<Row> rows = {
      {L"MainMenu", L"welcomeLabel", Kind::kLabel, kAnyId, kDescendant},
      {L"IntroNameDialog", L"enterNameEdit", Kind::kEdit, kAnyId, kDescendant},
      {L"IntroNameDialog", L"acceptButton", Kind::kButton, 161, kDescendant},
      {L"PlayerMenu", L"backButton", Kind::kButton, 25, kDescendant},
      {L"EnterNameDialog", L"enterNameEdit", Kind::kEdit, kAnyId, kDescendant},
      {L"EnterNameDialog", L"acceptButton", Kind::kButton, 27, kDescendant},
      {L"EnterNameDialog", L"cancelButton", Kind::kButton, 26, kDescendant},
      {L"DeleteDialog", L"deleteGameLabel", Kind::kLabel, kAnyId, kDescendant},
      {L"DeleteDialog", L"yesButton", Kind::kButton, 28, kDescendant},
      {L"DeleteDialog", L"noButton", Kind::kButton, 29, kDescendant},
      {L"PlayDialog", L"curLvlName", Kind::kLabel, kAnyId, kDescendant},
      {L"PlayDialog", L"curWaveNum", Kind::kLabel, kAnyId, kDescendant},
      {L"PlayDialog", L"continueButton", Kind::kButton, 162, kDescendant},
      {L"PlayDialog", L"newLevelButton", Kind::kButton, 163, kDescendant},
      {L"LevelMenu", L"levelSelect", Kind::kActor, kAnyId, kChild},
      {L"LevelMenu", L"levelIcon", Kind::kActor, kAnyId, kChild},
      {L"LevelMenu", L"difficultySelect", Kind::kActor, kAnyId, kChild},
      {L"LevelMenu", L"superTrophy", Kind::kActor, 199, kChild},
      {L"LevelMenu", L"startButton", Kind::kButton, 39, kChild},
      {L"LevelMenu", L"backButton", Kind::kButton, 64, kChild},
      {L"OptionsMenu", L"musicSlider", Kind::kSlider, 200, kChild},
      {L"OptionsMenu", L"soundSlider", Kind::kSlider, 201, kChild},
      {L"OptionsMenu", L"voiceSlider", Kind::kSlider, 202, kChild},
      {L"OptionsMenu", L"backButton", Kind::kButton, 36, kChild},
      {L"SpecialMenu", L"moviesButton", Kind::kButton, 148, kChild},
      {L"SpecialMenu", L"catalogButton", Kind::kButton, 149, kChild},
      {L"SpecialMenu", L"fieldGuideButton", Kind::kButton, 150, kChild},
      {L"SpecialMenu", L"challengesButton", Kind::kButton, 171, kChild},
      {L"SpecialMenu", L"backButton", Kind::kButton, 164, kChild},
      {L"HelpMenu", L"page", Kind::kLabel, kAnyId, kChild},
      {L"HelpMenu", L"description", Kind::kTextBlock, kAnyId, kChild},
      {L"HelpMenu", L"swf", Kind::kMovie, kAnyId, kChild},
      {L"HelpMenu", L"image", Kind::kActor, kAnyId, kChild},
      {L"HelpMenu", L"prevButton", Kind::kButton, 105, kChild},
      {L"HelpMenu", L"nextButton", Kind::kButton, 106, kChild},
      {L"HelpMenu", L"backButton", Kind::kButton, 107, kChild},
      {L"ExitDialog", L"yesButton", Kind::kButton, 37, kDescendant},
      {L"ExitDialog", L"noButton", Kind::kButton, 38, kDescendant},
      {L"MoviesMenu", L"name", Kind::kLabel, kAnyId, kChild},
      {L"MoviesMenu", L"portrait", Kind::kMovie, kAnyId, kChild},
      {L"MoviesMenu", L"playButton", Kind::kButton, 113, kChild},
      {L"MoviesMenu", L"prevButton", Kind::kButton, 111, kChild},
      {L"MoviesMenu", L"nextButton", Kind::kButton, 112, kChild},
      {L"MoviesMenu", L"backButton", Kind::kButton, 114, kChild},
      {L"GardenCatalog", L"pageLabel", Kind::kLabel, kAnyId, kChild},
      {L"GardenCatalog", L"categoryLabel", Kind::kLabel, kAnyId, kChild},
      {L"GardenCatalog", L"name", Kind::kLabel, kAnyId, kChild},
      {L"GardenCatalog", L"description", Kind::kTextBlock, kAnyId, kChild},
      {L"GardenCatalog", L"portrait", Kind::kMovie, kAnyId, kChild},
      {L"GardenCatalog", L"nextButton", Kind::kButton, 165, kChild},
      {L"GardenCatalog", L"prevButton", Kind::kButton, 166, kChild},
      {L"GardenCatalog", L"backButton", Kind::kButton, 167, kChild},
      {L"FieldGuide", L"name", Kind::kLabel, kAnyId, kChild},
      {L"FieldGuide", L"description", Kind::kTextBlock, kAnyId, kChild},
      {L"FieldGuide", L"portrait", Kind::kMovie, kAnyId, kChild},
      {L"FieldGuide", L"nextButton", Kind::kButton, 168, kChild},
      {L"FieldGuide", L"prevButton", Kind::kButton, 169, kChild},
      {L"FieldGuide", L"backButton", Kind::kButton, 170, kChild},
      {L"Challenges", L"name", Kind::kLabel, kAnyId, kChild},
      {L"Challenges", L"levelIcon", Kind::kActor, kAnyId, kChild},
      {L"Challenges", L"description", Kind::kTextBlock, kAnyId, kChild},
      {L"Challenges", L"trophy", Kind::kActor, kAnyId, kChild},
      {L"Challenges", L"tryButton", Kind::kButton, 175, kChild},
      {L"Challenges", L"nextButton", Kind::kButton, 173, kChild},
      {L"Challenges", L"prevButton", Kind::kButton, 174, kChild},
      {L"Challenges", L"backButton", Kind::kButton, 176, kChild},
      {L"InGameMenu", L"resumeButton", Kind::kButton, 93, kChild},
      {L"InGameMenu", L"optionsButton", Kind::kButton, 94, kChild},
      {L"InGameMenu", L"helpButton", Kind::kButton, 95, kChild},
      {L"InGameMenu", L"restartButton", Kind::kButton, 96, kChild},
      {L"InGameMenu", L"giveUpButton", Kind::kButton, 97, kChild},
      {L"InGameMenu", L"quitButton", Kind::kButton, 98, kChild},
      {L"RestartDialog", L"yesButton", Kind::kButton, 99, kDescendant},
      {L"RestartDialog", L"noButton", Kind::kButton, 100, kDescendant},
      {L"GiveUpDialog", L"yesButton", Kind::kButton, 101, kDescendant},
      {L"GiveUpDialog", L"noButton", Kind::kButton, 102, kDescendant},
      {L"QuitGameDialog", L"yesButton", Kind::kButton, 103, kDescendant},
      {L"QuitGameDialog", L"noButton", Kind::kButton, 104, kDescendant},
      {L"LabMenu", L"TotalMannaAmt", Kind::kLabel, kAnyId, kChild},
      {L"LabMenu", L"LabInformation", Kind::kTextBlock, kAnyId, kChild},
      {L"LabMenu", L"LabCostAmt", Kind::kTextBlock, kAnyId, kChild},
      {L"LabMenu", L"buyButton", Kind::kButton, 32, kChild},
      {L"LabMenu", L"backButton", Kind::kButton, 142, kChild},
      {L"ResultsMenu", L"ResultsIcon", Kind::kActor, kAnyId, kChild},
      {L"ResultsMenu", L"difficultyNotify", Kind::kTextBlock, kAnyId, kChild},
      {L"ResultsMenu", L"difficultySelect", Kind::kActor, kAnyId, kChild},
      {L"ResultsMenu", L"labResults", Kind::kButton, 75, kChild},
      {L"ResultsMenu", L"continueButton", Kind::kButton, 144, kChild},
      {L"tutorialBox", L"textHigh", Kind::kTextBlock, kAnyId, kChild},
      {L"tutorialBox", L"textLow", Kind::kTextBlock, kAnyId, kChild},
      {L"tutorialBox", L"portrait", Kind::kActor, kAnyId, kChild},
      {L"tutorialBox", L"swf", Kind::kMovie, kAnyId, kChild},
      {L"tutorialBox", L"illustration", Kind::kActor, kAnyId, kChild},
      {L"tutorialBox", L"callout", Kind::kActor, kAnyId, kChild},
      {L"tutorialBox", L"cancelCheckmark", Kind::kItem, 158, kChild},
      {L"tutorialBox", L"tutorialsOff", Kind::kButton, 158, kChild},
      {L"tutorialBox", L"backButton", Kind::kButton, 159, kChild},
      {L"tutorialBox", L"continueButton", Kind::kButton, 160, kChild},
      {L"tutorialBox", L"doneButton", Kind::kButton, 151, kChild},
  };
  // The numbered families.
  for (int i = 1; i <= 6; ++i) {
    const std::wstring n = L"0" + std::to_wstring(i);
    // The ids run on from slot to slot: newButton01 to newButton06 have 13 to 18, and the delete
    // buttons below follow with 19 to 24.
    rows.push_back({L"PlayerMenu", L"newButton" + n, Kind::kButton, 12 + i, kDescendant});
    rows.push_back({L"PlayerMenu", L"profileLabel" + n, Kind::kLabel, kAnyId, kDescendant});
    rows.push_back({L"PlayerMenu", L"deleteButton" + n, Kind::kButton, 18 + i, kDescendant});
  }
  for (int i = 1; i <= 15; ++i) {
    // Names have two digits, so only 1 to 9 get the zero: levelSelect09, then levelSelect10.
    const std::wstring n = (i < 10 ? L"0" : L"") + std::to_wstring(i);
    // Gives 40 for levelSelect01 up to 54 for levelSelect15, right after startButton's 39.
    rows.push_back({L"LevelMenu", L"levelSelect" + n, Kind::kButton, 39 + i, kChild});
  }
  // The order counts: the index is added to the first trophy id, so VeryEasy must have 191 and
  // VeryHard 195.
  const wchar_t* difficulties[] = {L"VeryEasy", L"Easy", L"Normal", L"Hard", L"VeryHard"};
  for (int k = 0; k < 5; ++k) {
    const std::wstring d = difficulties[k];
    rows.push_back({L"LevelMenu", L"lvl" + d, Kind::kActor, kAnyId, kChild});
    rows.push_back({L"LevelMenu", L"trophy" + d, Kind::kActor, 191 + k, kChild});
    // The loop swings between LevelMenu and ResultsMenu, and the test builds the section again at
    // each swing.
    rows.push_back({L"ResultsMenu", L"lvl" + d, Kind::kActor, kAnyId, kChild});
    rows.push_back({L"ResultsMenu", L"lvl" + d + L"Butt", Kind::kActor, kAnyId, kChild});
    rows.push_back({L"ResultsMenu", L"lvl" + d + L"Label", Kind::kLabel, kAnyId, kChild});
  }
  // Counts up once per name, so difficulty1 has 186 and difficulty5 has 190, just below the
  // trophies.
  int difficultyId = 186;
  for (const wchar_t* name : {L"difficulty1", L"difficulty2", L"difficulty3", L"difficulty4", L"difficulty5"})
    rows.push_back({L"LevelMenu", name, Kind::kButton, difficultyId++, kChild});
  // These are labels LevelSelect fills. It is expected to pass over a missing widget without
  // complaint, so a renamed label has to be caught here.
  for (const wchar_t* name : {L"lvlName", L"lvlValueLast", L"lvlValueBest", L"difficultyLast", L"difficultyBest",
                              L"killratioLast", L"killratioBest", L"killratioLbl"})
    rows.push_back({L"LevelMenu", name, Kind::kLabel, kAnyId, kChild});
  // Listed one by one because the ids are not a run: the fourth box has 143, not 36, which is the
  // options' back button.
  const int checkIds[] = {33, 34, 35, 143};
  for (int k = 0; k < 4; ++k)
    rows.push_back({L"OptionsMenu", L"checkBoxWindow0" + std::to_wstring(k + 1), Kind::kItem, checkIds[k], kChild});
  // These buttons are looked up without a name, so the empty item sends the test to ChildWithId.
  for (int id : {152, 153, 154, 155, 156, 157}) rows.push_back({L"OptionsMenu", L"", Kind::kButton, id, kChild});
  // The number is both the end of the name and the click id: Unlock115 must have id 115. The range
  // gives 27 upgrades with three rows each, and the cost and check items have no id checked.
  for (int n = 115; n <= 141; ++n) {
    rows.push_back({L"LabMenu", L"Cost" + std::to_wstring(n), Kind::kTextBlock, kAnyId, kChild});
    rows.push_back({L"LabMenu", L"Unlock" + std::to_wstring(n), Kind::kButton, n, kChild});
    rows.push_back({L"LabMenu", L"Check" + std::to_wstring(n), Kind::kItem, kAnyId, kChild});
  }
  for (const wchar_t* name : {L"AvgHealthAmt", L"CashBonusAmt", L"ChalBonusAmt", L"EndCashAmt", L"FBHealthAmt",
                              L"HealthBonusAmt", L"KillsAmt", L"PerfectBonusAmt", L"SPEarnedAmt", L"SPTotalAmt",
                              L"SurviveAmt", L"ValueAmt", L"WaveAmt", L"CashBonusTxt", L"ChalBonusTxt", L"HealthBonusTxt",
                              L"PerfectBonusTxt", L"chalkboardLine1", L"chalkboardLine2", L"chalkboardLine3",
                              L"chalkboardLine4"})
    rows.push_back({L"ResultsMenu", name, Kind::kLabel, kAnyId, kChild});
  return rows;
}

// The direct child of the tree with that click id (items named by id only).
Item* ChildWithId(Item& tree, int id) {
  // Looks at direct children only and returns the first match in sorted order, or null. An id
  // looked up this way should be unique in its section; 158 in tutorialBox is on two items, so
  // those rows go by name.
  FastVector<Item*>& children = tree.GetSortedChildren();
  for (int32_t i = 0; i < children.count; ++i)
    if (children.data[i]->GetClickID() == id) return children.data[i];
  return nullptr;
}

TEST(MenuSections, EveryShippedSectionBuildsWithTheItemsTheGameLooksUp) {
  GameHarness game(GameHarness::Quick());
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Menu& menu = game.Game()->GetScript()->GetMenu();
  Item& tree = menu.GetTree();
  const std::vector<Row> rows = Rows();
  // Starts empty and so matches no section name, which makes the first row build its section.
  std::wstring built;
  for (const Row& row : rows) {
    if (built != row.section) {
      // Names such as backButton recur, so an item left over from the section before could answer
      // the next lookup and hide a missing one.
      tree.RemoveFromScene(false);
      tree.RunScript(Menu::SectionRef(row.section), L"");
      built = row.section;
      // Not fatal, so a section that made nothing is named in the output before its first missing
      // item ends the test.
      EXPECT_GT(tree.GetSortedChildren().count, 0) << "section " << row.section << " made no items";
    }
    // For a row found by id the id check below cannot fail, but the kind check still counts.
    Item* item = row.item.empty()                ? ChildWithId(tree, row.clickId)
                 : row.where == kChild ? tree.FindChild(row.item)
                                       : tree.FindDescendant(row.item);
    // Names the row in a failure, as LevelMenu:startButton or, for an unnamed item, OptionsMenu:id
    // 152.
    const std::wstring what = std::wstring(row.section) + L":" + (row.item.empty() ? L"id " + std::to_wstring(row.clickId) : row.item);
    // Fatal, unlike the checks around it, because the lines below use the item. The first missing
    // item thus ends the test, while a wrong kind or id is noted and the walk goes on.
    ASSERT_NE(item, nullptr) << "missing " << what;
    EXPECT_TRUE(IsKind(item, row.kind)) << what << " is of another kind";
    if (row.clickId != kAnyId) {
      EXPECT_EQ(item->GetClickID(), row.clickId) << what;
    }
    // Goes by what the item really is and not by row.kind, so any text field the table reaches
    // must have the limit of 31 characters.
    if (Edit* edit = dynamic_cast<Edit*>(item)) {
      EXPECT_EQ(edit->GetMaxChars(), 31) << what;
    }
  }
  // No further section follows to take down the last one, so it is done here.
  tree.RemoveFromScene(false);
}

TEST(MenuSections, TheHandholdAndHudShadeScriptsMakeTheirItems) {
  GameHarness game(GameHarness::Quick());
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  for (const wchar_t* section : {L"handhold1", L"handhold2", L"handhold3", L"tut_disableHUD"}) {
    // A new item each turn, so the count below can only come from this section's script and the
    // menu's own tree is left alone.
    Item layer(L"layer");
    layer.RunScript(Menu::SectionRef(section), L"");
    EXPECT_GT(layer.GetSortedChildren().count, 0) << section;
    // Must come before the end of the turn, when layer itself is destroyed.
    layer.RemoveFromScene(false);
  }
}

}  // namespace
