// The tool-tip box: its texts by id, the formats, the frame and where it
// opens, the HUD's disabled controls, and (headless) a rest on a menu button.
#include "game/screens/ToolTipBox.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/app/CommandTable.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/TextTable.h"
#include "scene/core/ClassIds.h"
#include "scene/core/HoverHandler.h"
#include "shell/input/MousePosition.h"
#include "tests/support/GameHarness.h"

namespace {

// Lines measured at 6 pixels a character and 10 a line.
class MeasuredBox : public ToolTipBox {
 protected:
  // Walks the text once and keeps the longest run of characters. The added newline closes the last
  // line, which would otherwise be left out of both the width and the line count.
  // "abcdefghij\nabc" has runs of 10 and 3 over two lines, so it measures 60 x 20. An empty text
  // still counts as one line, 0 x 10.
  om::Point MeasureText() override {
    int32_t widest = 0, lines = 0, run = 0;
    const std::wstring text = GetTextBlock().GetText();
    for (wchar_t c : text + L"\n") {
      if (c == L'\n') {
        widest = std::max(widest, run);
        run = 0;
        ++lines;
      } else {
        ++run;
      }
    }
    return om::Point(widest * 6, lines * 10);
  }
};

// Gives answers that can be recognised in the finished texts: only slot 3 has a name, and a lab
// cost ends in 07, so upgrade 5 reads 507. With no HUD tree set, no control can hold a tip back.
class FakeHost : public ToolTipHost {
 public:
  Item* ToolTipHudTree() override { return hud; }
  std::wstring ToolTipProfileName(int32_t slot) override { return slot == 3 ? L"Mira" : L""; }
  std::wstring ToolTipCurrentProfileName() override { return current; }
  int32_t ToolTipLabCost(int32_t upgrade) override { return upgrade * 100 + 7; }

  Item* hud = nullptr;
  std::wstring current;
};

class ToolTipBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table is global, so the previous one is kept and put back in TearDown; otherwise later
    // tests would read a table destroyed with this fixture.
    saved = g_pTextTable;
    g_pTextTable = &table;
    table.SetText(L"tt_help_back", L"Back to the game.");
    table.SetText(L"tt_play", L"Play.");
    table.SetText(L"tt_profile_delete", L"Delete %ls's garden.");
    table.SetText(L"tt_delete_game_yes", L"Yes, delete %ls's garden.");
    table.SetText(L"tt_lab_upgrade", L"This costs %d points.");
    table.SetText(L"tt_gadget02", L"A gadget.");
    // The texts must be in the table before Load, which looks each id's key up there. The box is
    // declared after the host, so it is destroyed first and its host pointer stays valid to the
    // end.
    box.SetHost(&host);
    box.Load();
  }
  void TearDown() override { g_pTextTable = saved; }

  TextTable table{L""};
  TextTable* saved = nullptr;
  FakeHost host;
  MeasuredBox box;
};

// The 200 ids need four steps of 64, hence the capacity of 256. Several ids can share one key, as
// 107 to 110 do, and a key without an entry leaves its id with an empty text.
TEST_F(ToolTipBoxTest, LoadFillsEveryIdFromItsKeyAndStartsHidden) {
  EXPECT_EQ(box.GetCount(), 200);
  EXPECT_EQ(box.GetCapacity(), 256);
  EXPECT_EQ(box.GetCurrentId(), 0);
  for (int32_t id : {107, 108, 109, 110}) EXPECT_EQ(box.GetToolTipText(id), L"Back to the game.") << id;
  EXPECT_EQ(box.GetToolTipText(2), L"Play.");
  EXPECT_EQ(box.GetToolTipText(3), L"") << "a key the table lacks";
  EXPECT_EQ(box.GetTextBlock().GetName(), L"Tool Tip");
  EXPECT_EQ(box.GetTextBlock().GetPriority(), ToolTipBox::kTextPriority);
  // The back hangs under the text block, so its position is relative to the text and it moves
  // along when the block is placed.
  EXPECT_EQ(box.GetBack().GetParent(), &box.GetTextBlock());
  EXPECT_EQ(box.GetRight().GetName(), L"ToolTipRight");
  for (Item* part : {static_cast<Item*>(&box.GetTextBlock()), static_cast<Item*>(&box.GetBack()),
                     static_cast<Item*>(&box.GetLeft())}) {
    EXPECT_FALSE(part->GetVisible());
    EXPECT_FALSE(part->GetEnabled());
  }
}

TEST_F(ToolTipBoxTest, TextsGrowInStepsOfSixtyFourAndClear) {
  ToolTipBox fresh;
  EXPECT_EQ(fresh.GetCapacity(), 64);
  EXPECT_EQ(fresh.GetCount(), 0);
  box.GrowTexts(100);  // (200 + 100) / 64 + 1 = 5 steps, the texts kept
  EXPECT_EQ(box.GetCapacity(), 320);
  EXPECT_EQ(box.GetToolTipText(2), L"Play.");
  // Clearing gives up the storage too: the capacity drops to 0, not to the 64 of a new box.
  // Lookups must then treat every id as out of range.
  box.ClearTexts();
  EXPECT_EQ(box.GetCount(), 0);
  EXPECT_EQ(box.GetCapacity(), 0);
  EXPECT_EQ(box.GetToolTipText(2), L"");
  EXPECT_FALSE(box.IsEnabled(2));
}

TEST_F(ToolTipBoxTest, FormatsFillOnlyTheirOwnPlaceholder) {
  // The id decides what is filled in: 22 asks the host for slot 3, 19 for a slot without a name,
  // 28 for the current profile and 120 for the cost of upgrade 5, 5 * 100 + 7 = 507.
  EXPECT_EQ(box.FormattedText(22), L"Delete Mira's garden.");
  EXPECT_EQ(box.FormattedText(19), L"Delete 's garden.") << "an empty slot";
  EXPECT_EQ(box.FormattedText(28), L"Yes, delete 's garden.") << "no current profile";
  host.current = L"Ned";
  EXPECT_EQ(box.FormattedText(28), L"Yes, delete Ned's garden.");
  EXPECT_EQ(box.FormattedText(120), L"This costs 507 points.");
  // Data texts are never handed to printf: strays print as they stand.
  box.SetToolTipText(22, L"%n %s and %s %d 100%");
  // Only the first name placeholder is replaced, whether it is written %s or, as in the table's
  // texts, %ls. The second %s, the %d and the lone percent sign stay.
  EXPECT_EQ(box.FormattedText(22), L"%n Mira and %s %d 100%");
  box.SetToolTipText(120, L"%s costs %d");
  EXPECT_EQ(box.FormattedText(120), L"%s costs 507");
  // A plain text is not a format.
  box.SetToolTipText(2, L"50% %s");
  EXPECT_EQ(box.FormattedText(2), L"50% %s");
  // At most 255 characters.
  box.SetToolTipText(22, std::wstring(300, L'a') + L"%s");
  // The 300 letters alone pass the limit, so the cut falls before the placeholder and no part of
  // the name appears.
  EXPECT_EQ(box.FormattedText(22), std::wstring(255, L'a'));
  box.SetToolTipText(2, std::wstring(300, L'b'));
  EXPECT_EQ(box.FormattedText(2).size(), 255u);
}

TEST_F(ToolTipBoxTest, IdsOutsideTheTableNeverShow) {
  // The valid ids are 0 to 199, so -1 and 200 test both edges and the others lie far outside.
  // Current id 0 means that no tip is open, which is why a refused Show must leave it there.
  for (int32_t id : {-1, 200, 100000, INT32_MIN}) {
    EXPECT_FALSE(box.IsEnabled(id)) << id;
    box.Show(id);
    EXPECT_EQ(box.GetCurrentId(), 0) << id;
    EXPECT_FALSE(box.GetTextBlock().GetVisible()) << id;
    EXPECT_EQ(box.FormattedText(id), L"") << id;
  }
  box.Show(3);  // an empty text
  EXPECT_EQ(box.GetCurrentId(), 0);
}

TEST_F(ToolTipBoxTest, ShowFramesTheTextAndHideTakesItAway) {
  om::SetMousePosition(om::Point(400, 300));
  box.SetToolTipText(2, L"abcdefghij\nabc");  // 60 x 20 measured
  box.Show(2);
  EXPECT_EQ(box.GetCurrentId(), 2);
  EXPECT_EQ(box.GetTextBlock().GetText(), L"abcdefghij\nabc");
  // Positions are relative to the text. A 60 x 20 text gets a back 4 larger each way, starting at
  // (-3, -1) and ending before x 61 and y 23. The four lines lie just outside it: top at y -2,
  // bottom at y 23, left at x -4, right at x 61. The top is 66 wide to cover both upper corners.
  struct Part {
    ColorRect& rect;
    om::Point size, at;
  } parts[] = {{box.GetBack(), {64, 24}, {-3, -1}},   {box.GetTop(), {66, 1}, {-4, -2}},
               {box.GetBottom(), {65, 1}, {-3, 23}},  {box.GetLeft(), {1, 25}, {-4, -1}},
               {box.GetRight(), {1, 25}, {61, -1}}};
  for (const Part& p : parts) {
    EXPECT_EQ(p.rect.GetDimension(), p.size) << std::string(p.rect.GetName().begin(), p.rect.GetName().end());
    EXPECT_EQ(p.rect.GetPosition(), p.at);
    EXPECT_TRUE(p.rect.GetVisible());
    EXPECT_TRUE(p.rect.GetEnabled());
  }
  // Below the pointer, a quarter of the back's width to its left.
  EXPECT_EQ(box.GetTextBlock().GetPosition(), om::Point(400 - 16, 330));
  // It stays where it opened when the pointer moves on.
  om::SetMousePosition(om::Point(10, 10));
  EXPECT_EQ(box.GetTextBlock().GetPosition(), om::Point(384, 330));

  box.Hide();
  EXPECT_EQ(box.GetCurrentId(), 0);
  EXPECT_FALSE(box.GetTextBlock().GetVisible());
  EXPECT_FALSE(box.GetBack().GetEnabled());
  // The pointer is at (10, 10) by now, so a hidden box that still followed it would leave (384,
  // 330).
  box.Position();  // nothing while hidden
  EXPECT_EQ(box.GetTextBlock().GetPosition(), om::Point(384, 330));
}

// The tip starts a quarter of its width left of the pointer and 30 below it, while pointer y +
// height + 50 is at most 600. Otherwise it goes above: 580 - 100 - 5 = 475. Sideways it keeps 2
// pixels from the edges of an 800 wide screen: 790 - 30 = 760 would run over, so x becomes 800 -
// 120 - 2 = 678.
TEST(ToolTipPlacement, OpensBelowOrAboveThePointerAndStaysOnScreen) {
  struct Case {
    om::Point pointer, size, expected;
  } cases[] = {
      {{400, 580}, {100, 100}, {375, 475}},  // no room below: above
      {{400, 420}, {100, 100}, {375, 450}},  // 420 + 100 + 50 = 570: below
      {{400, 420}, {100, 130}, {375, 450}},  // exactly 600: still below
      {{790, 100}, {120, 20}, {678, 130}},   // held off the right edge
      {{3, 100}, {40, 20}, {2, 130}},        // held off the left edge
      {{0, 0}, {0, 0}, {2, 30}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToolTipBox::PlaceNear(c.pointer, c.size), c.expected) << c.pointer.x << "," << c.pointer.y;
  }
}

TEST_F(ToolTipBoxTest, ADisabledHudControlShowsNoTip) {
  Item hud;
  Item enabled, disabled, other;
  disabled.SetClickID(66);
  disabled.SetEnabled(false);
  other.SetClickID(65);
  hud.AddChild(&disabled);
  hud.AddChild(&other);
  // The box finds the control by comparing the tip's id with the click ids of the HUD's children,
  // so 66 meets the disabled item first and the same item enabled later.
  host.hud = &hud;
  box.Show(66);
  EXPECT_EQ(box.GetCurrentId(), 0);
  disabled.SetEnabled(true);
  box.Show(66);
  EXPECT_EQ(box.GetCurrentId(), 66);
  EXPECT_EQ(box.GetTextBlock().GetText(), L"A gadget.");
  // An id no HUD child carries shows.
  EXPECT_TRUE(box.IsEnabled(2));
  // The items are locals and die before the HUD item declared ahead of them, so they are detached
  // first and the parent never holds a destroyed child.
  hud.DetachChild(&disabled);
  hud.DetachChild(&other);
}

TEST(ToolTipHover, HandlersGoToClickableItemsFromFirstOnOnce) {
  Item parent, a, b, c, d;
  a.SetClickID(5);
  b.SetClickID(0);
  c.SetClickID(7);
  d.SetClickID(9);
  for (Item* i : {&a, &b, &c, &d}) parent.AddChild(i);
  FastVector<Item*>& children = parent.GetChildren();
  // Starting at index 2 reaches c and d only. The later pass from 0 adds a and meets c again,
  // which must keep its single handler, or one rest would be reported twice.
  ToolTipBox::AttachHoverHandlers(children, 2);
  EXPECT_EQ(a.FindHandlerByClass(classid::kHoverHandler), nullptr) << "before first";
  EXPECT_EQ(b.FindHandlerByClass(classid::kHoverHandler), nullptr);
  auto* hover = static_cast<HoverHandler*>(c.FindHandlerByClass(classid::kHoverHandler));
  ASSERT_NE(hover, nullptr);
  EXPECT_EQ(hover->GetDelay(), 1000);
  ToolTipBox::AttachHoverHandlers(children, 0);
  EXPECT_EQ(c.GetHandlers().count, 1) << "one handler each";
  EXPECT_NE(a.FindHandlerByClass(classid::kHoverHandler), nullptr);
  for (Item* i : {&a, &b, &c, &d}) parent.DetachChild(i);
}

// Headless: resting on a main-menu button opens its tip after a second and
// leaving the button closes it.
TEST(ToolTipGame, RestingOnAMenuButtonOpensItsTip) {
  testsupport::GameHarness game{testsupport::GameHarness::Quick()};
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall* app = game.Game();
  Item* tree = &app->GetScript()->GetMenu().GetTree();
  Item* button = nullptr;
  FastVector<Item*>& children = tree->GetSortedChildren();
  // Takes the first child in sorted order that can be hovered and has a tip text; a button without
  // a text would never open a tip and the test would wait in vain.
  for (int32_t i = 0; i < children.count && !button; ++i) {
    Item* child = children.data[i];
    if (child->GetClickID() > 0 && child->GetVisible() && child->GetEnabled() &&
        !app->GetToolTips().GetToolTipText(child->GetClickID()).empty())
      button = child;
  }
  ASSERT_NE(button, nullptr);
  om::Point at(button->GetWidth() / 2, button->GetHeight() / 2);
  // Positions are relative to the parent, so the button's centre is carried up the chain to get
  // the scene point the mouse needs.
  for (Item* i = button; i && i != g_pRootItem; i = i->GetParent()) at = at + i->GetPosition();
  ASSERT_EQ(game.Find(L"Tool Tip"), &app->GetToolTips().GetTextBlock()) << "joined the scene";

  game.MoveMouse(at.x, at.y);
  game.RunFrames(2);
  EXPECT_EQ(app->GetToolTips().GetCurrentId(), 0) << "not before the rest";
  // The frames before this let the move reach the button, so the rest has begun when the clock
  // jumps by the hover handler's delay of 1000.
  game.AdvanceClock(1000);
  game.RunFrames(2);
  EXPECT_EQ(app->GetToolTips().GetCurrentId(), button->GetClickID());
  EXPECT_TRUE(app->GetToolTips().GetTextBlock().GetVisible());
  EXPECT_EQ(app->GetToolTips().GetTextBlock().GetText(),
            app->GetToolTips().FormattedText(button->GetClickID()));

  game.MoveMouse(2, 598);
  game.RunFrames(2);
  EXPECT_EQ(app->GetToolTips().GetCurrentId(), 0);
  EXPECT_FALSE(app->GetToolTips().GetTextBlock().GetVisible());
}

}  // namespace
