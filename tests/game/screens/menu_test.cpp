// The menu's builders on the shipped screens: the main menu's profile pick,
// the player menu's slots, the level menu's level, modality and the lab's
// take-over of the scene, and the hover step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/screens/Menu.h"
#include "scene/core/ClassIds.h"
#include "scene/core/ClockHandler.h"
#include "scene/core/HoverHandler.h"
#include "scene/core/RootItem.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/MainMenu.h"
#include "scene/widgets/UrlButton.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
    app = game.Game();
  }
  Menu& TheMenu() { return app->GetScript()->GetMenu(); }
  Item* Find(const wchar_t* name) { return TheMenu().GetTree().FindDescendant(name); }
  std::wstring Text(const wchar_t* name) {
    auto* label = dynamic_cast<Label*>(Find(name));
    return label ? label->GetText() : L"<none>";
  }
  // Writes a gardener to slot, marked as last used or not, and forgets the
  // game's records, as at a new start.
  void Store(int32_t slot, const std::wstring& name, bool lastUsed) {
    Profile& p = app->GetProfile(slot);
    p.Reset();
    p.slot = slot;
    p.name = name;
    app->SetCurrentProfile(lastUsed ? slot : -1);
    ASSERT_TRUE(p.Save(false));
  }
  void NewStart() {
    for (int32_t i = 0; i < Profile::kSlots; ++i) {
      app->GetProfile(i).Reset();
      app->GetProfile(i).slot = -1;
    }
    app->SetCurrentProfile(-1);
    app->SetNameEntryActive(false);
  }

  GameHarness game{GameHarness::Quick()};
  Thornwall* app = nullptr;
};

TEST_F(MenuTest, AFirstStartAsksForANameOverTheMainMenu) {
  EXPECT_EQ(app->GetCurrentProfile(), 0);
  EXPECT_TRUE(app->GetNameEntryActive());
  EXPECT_EQ(Text(L"welcomeLabel"), L"");
  ASSERT_NE(Find(L"acceptButton"), nullptr);
  EXPECT_FALSE(Find(L"acceptButton")->GetEnabled());
  EXPECT_NE(Find(L"exitButton"), nullptr);  // the main menu stays under it
  ASSERT_NE(TheMenu().GetLinkWidget(), nullptr);
  EXPECT_EQ(TheMenu().GetLinkWidget()->GetParent(), &TheMenu().GetTree());
}

TEST_F(MenuTest, TheMainMenuPicksTheLowestLastUsedGardenerElseTheLowestNamed) {
  Store(2, L"Iris", true);
  Store(4, L"Tansy", true);
  Store(1, L"Basil", false);
  NewStart();
  TheMenu().ShowMainMenu();
  EXPECT_EQ(app->GetCurrentProfile(), 2);
  EXPECT_EQ(Text(L"welcomeLabel"), L"Iris");
  EXPECT_FALSE(app->GetProfile(4).IsLastUsed());
  EXPECT_EQ(Find(L"enterNameEdit"), nullptr);

  Store(2, L"Iris", false);
  Store(4, L"Tansy", false);
  NewStart();
  TheMenu().ShowMainMenu();
  EXPECT_EQ(app->GetCurrentProfile(), 1);
  EXPECT_EQ(Text(L"welcomeLabel"), L"Basil");

  // A later main menu keeps the current gardener and replaces the link
  // widget: one stays in the tree.
  TheMenu().ShowMainMenu();
  EXPECT_EQ(app->GetCurrentProfile(), 1);
  FastVector<Item*>& children = TheMenu().GetTree().GetSortedChildren();
  int32_t widgets = 0;
  for (int32_t i = 0; i < children.count; ++i) widgets += dynamic_cast<MainMenu*>(children.data[i]) ? 1 : 0;
  EXPECT_EQ(widgets, 1);
}

TEST_F(MenuTest, ThePlayerMenuShowsTheSlotsAndOffersBackOnlyToANamedCurrentGardener) {
  struct Case {
    std::vector<int32_t> named;
    int32_t current;
    bool back;
  };
  for (const Case& c : {Case{{}, 0, false}, Case{{1, 3}, 0, false}, Case{{1, 3}, 3, true}, Case{{1}, -1, false}}) {
    NewStart();
    for (int32_t slot : c.named) app->GetProfile(slot).name = L"Gardener" + std::to_wstring(slot);
    app->SetCurrentProfile(c.current);
    TheMenu().ShowPlayerMenu();
    ASSERT_NE(Find(L"backButton"), nullptr);
    EXPECT_EQ(Find(L"backButton")->GetEnabled(), c.back) << c.current;
    for (int32_t slot = 0; slot < Profile::kSlots; ++slot) {
      const std::wstring n = L"0" + std::to_wstring(slot + 1);
      const bool named = app->GetProfile(slot).HasName();
      EXPECT_EQ(TheMenu().GetTree().FindDescendant(L"newButton" + n)->GetVisible(), !named);
      EXPECT_EQ(TheMenu().GetTree().FindDescendant(L"deleteButton" + n)->GetVisible(), named);
      if (named) {
        EXPECT_EQ(Text((L"profileLabel" + n).c_str()), app->GetProfile(slot).name);
      }
    }
  }
}

TEST_F(MenuTest, TheLevelMenuOpensOnAReachableLevel) {
  struct Case {
    int32_t current, highest, expected;
  };
  app->GetProfile(0).name = L"Rose";
  // The level select then preselects the next level to play until every
  // level is won; after that a level already won stays picked.
  for (const Case c :
       {Case{15, 3, 3}, Case{15, 20, 14}, Case{2, 3, 3}, Case{5, 3, 3}, Case{0, 0, 0}, Case{2, 15, 2}}) {
    app->SetCurrentLevel(c.current);
    app->GetProfile(0).highestLevel = static_cast<uint8_t>(c.highest);
    TheMenu().ShowLevelMenu();
    EXPECT_EQ(app->GetCurrentLevel(), c.expected) << c.current << " " << c.highest;
  }
  ASSERT_NE(Find(L"startButton"), nullptr);
}

TEST_F(MenuTest, ModalityAddsOneClockHandlerAndTheLabTakesTheLevelAway) {
  Menu& menu = TheMenu();
  auto clockHandlers = [&menu]() {
    int32_t n = 0;
    while (EvtHandler* clock = menu.FindHandlerByClass(classid::kClockHandler)) {
      ++n;
      if (!menu.RemoveHandler(clock)) break;
      delete clock;
    }
    return n;
  };
  menu.SetModal(true);
  menu.SetModal(true);
  EXPECT_TRUE(Menu::GlobalModal());
  EXPECT_TRUE(menu.IsModal());
  EXPECT_EQ(clockHandlers(), 1);  // taken off here; put the modality back
  menu.AddHandler(new ClockHandler());
  menu.SetModal(false);
  EXPECT_FALSE(menu.IsModal());
  EXPECT_EQ(menu.FindHandlerByClass(classid::kClockHandler), nullptr);

  app->SetNextState(TWScript::kLevelStart);
  ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 4));
  g_pRootItem->AddChild(&app->GetObjectLayer());
  ASSERT_NE(g_pRootItem->FindChild(L"HUD"), nullptr);
  g_pRootItem->AddChild(&menu);
  menu.ShowLabMenu();
  EXPECT_EQ(g_pRootItem->FindChild(L"HUD"), nullptr);
  EXPECT_EQ(g_pRootItem->FindChild(L"Game Objects Tree"), nullptr);
  EXPECT_NE(Find(L"buyButton"), nullptr);
  EXPECT_NE(Find(L"hudShade"), nullptr);
  EXPECT_TRUE(Menu::GlobalModal());
  EXPECT_NE(menu.FindHandlerByClass(classid::kClockHandler), nullptr);
}

TEST_F(MenuTest, TheHoverStepGivesEachClickableChildOneHandler) {
  app->GetProfile(0).name = L"Rose";
  app->SetNameEntryActive(false);
  TheMenu().ShowMainMenu();
  TheMenu().ShowExitDialog();  // a dialog runs the step again over the screen
  Item& tree = TheMenu().GetTree();
  FastVector<Item*>& children = tree.GetSortedChildren();
  int32_t clickable = 0;
  for (int32_t i = 0; i < children.count; ++i) {
    Item* child = children.data[i];
    EvtHandler* hover = child->FindHandlerByClass(classid::kHoverHandler);
    EXPECT_EQ(hover != nullptr, child->GetClickID() > 0) << std::string(child->GetName().begin(), child->GetName().end());
    if (!hover) continue;
    ++clickable;
    EXPECT_EQ(static_cast<HoverHandler*>(hover)->GetDelay(), Menu::kHoverDelayMs);
    ASSERT_TRUE(child->RemoveHandler(hover));
    delete hover;
    EXPECT_EQ(child->FindHandlerByClass(classid::kHoverHandler), nullptr) << "a second hover handler";
  }
  EXPECT_EQ(clickable, 8);  // six main-menu buttons, yes and no
  // Items below the tree's children get none (the link widget's buttons).
  EXPECT_EQ(TheMenu().GetLinkWidget()->GetHostButton()->FindHandlerByClass(classid::kHoverHandler), nullptr);
}

}  // namespace
