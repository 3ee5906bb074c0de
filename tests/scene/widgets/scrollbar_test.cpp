// Scroll items and scroll bars: scrolling by fractions of the overflow, the
// clip to the parent, the bar's parts and layout, scrolling by line, page and
// thumb, and scroll items that are wrong, missing or deleted.
#include "scene/widgets/ScrollBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scene/core/DragHandler.h"
#include "scene/core/SceneEvents.h"
#include "scene/modifiers/Mover.h"
#include "scene/resources/XmlData.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/ScrollItem.h"
#include "shell/input/MousePosition.h"
#include "tests/scene/widgets/WidgetProbes.h"
#include "tests/support/EventRecords.h"
#include "tests/support/WidgetFixture.h"

namespace {

using testsupport::MouseEvent;

class ScrollTest : public testsupport::WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // A 200 x 200 window at (300, 100) over a scroll item with 600 pixels of
    // content.
    window = Adopt(root.get(), new Item(L"window"));
    window->SetPosition(om::Point(300, 100));
    window->SetSize(om::Point(200, 200));
    item = static_cast<ScrollItem*>(Adopt(window, new ScrollItem()));
    item->SetName(L"list");
    content = Adopt(item, new Item(L"content"));
    content->SetSize(om::Point(100, 600));
  }
  void TearDown() override {
    om::EventQueue::Clear();
    WidgetFixture::TearDown();
  }
  Item* Adopt(Item* parent, Item* child) {
    root->AddCreatedItem(child);
    parent->AddChild(child);
    return child;
  }
  // A bar at (0, 0) with 16 x 16 buttons, a 16 x 200 track and a 12 x 20
  // thumb, made from XML as content writes it.
  ScrollBar* MakeBar(const std::string& extra = "scrollItem='list'") {
    Sheet("sbButton", 16, 16, 4, 1);
    Sheet("sbTrack", 16, 200, 1, 1);
    Sheet("sbThumb", 12, 20, 1, 1);
    auto* bar = static_cast<ScrollBar*>(Adopt(root.get(), new ScrollBar()));
    const std::string xml =
        "<b priority='10' baseClickID='20000' btnToTop='sbButton' btnUp='sbButton' btnToBottom='sbButton' "
        "btnDown='sbButton' thumb='sbThumb' background='sbTrack' " + extra + "/>";
    XmlData element;
    EXPECT_TRUE(element.Parse(xml.c_str(), L""));
    bar->ApplyProperties(&element, bar);
    return bar;
  }
  // A click on the part with that offset, as its button posts it.
  bool ClickPart(ScrollBar* bar, int32_t offset) {
    om::Event e;
    e.SetType(sceneevent::kClick);
    e.SetCode(bar->GetBaseClickID() + offset);
    return bar->HandleEvent(e);
  }
  // Lets the thumb's glide end and the item follow.
  void Settle() {
    Frame(260);
    Frame(16);
  }
  int32_t ThumbY(ScrollBar* bar) { return bar->GetThumb().GetPosition().y; }

  Item* window = nullptr;
  ScrollItem* item = nullptr;
  Item* content = nullptr;
};

TEST_F(ScrollTest, AScrollItemMovesByAFractionOfItsOverflow) {
  item->ScrollTo(0.0, 0.5);
  EXPECT_EQ(item->GetPosition(), om::Point(0, -200));
  item->ScrollTo(0.0, 1.0);
  EXPECT_EQ(item->GetPosition(), om::Point(0, -400));
  EXPECT_TRUE(item->IsTallerThanParent());
  EXPECT_EQ(item->GetContentRect().height, 600);
  // Measured from the parent's clip origin; a smaller content stays there.
  window->SetClipRect(om::Rect(5, 7, 190, 190));
  content->SetSize(om::Point(100, 150));
  item->ScrollTo(1.0, 1.0);
  EXPECT_EQ(item->GetPosition(), om::Point(5, 7));
  EXPECT_FALSE(item->IsTallerThanParent());
  // Taken out of its parent the item stays where it is.
  window->DetachChild(item);
  item->ScrollTo(0.0, 1.0);
  EXPECT_EQ(item->GetPosition(), om::Point(5, 7));
  EXPECT_FALSE(item->IsTallerThanParent());
}

TEST_F(ScrollTest, AScrollItemIsDrawnInsideItsParent) {
  widgetprobes::PartRecorder display;
  RenderState state;
  state.display = &display;
  item->Draw(state);
  ASSERT_EQ(display.viewports.size(), 2u);
  EXPECT_EQ(display.viewports[0], om::Rect(300, 100, 200, 200));
  EXPECT_EQ(display.viewports[1], om::Rect());  // the full screen again
}

TEST_F(ScrollTest, ThePartsGetClickIdsPrioritiesAndATrack) {
  ScrollBar* bar = MakeBar();
  struct Part {
    Actor* actor;
    int32_t offset;
  };
  const Part parts[] = {{&bar->GetBackgroundPart(), 0}, {&bar->GetToTopButton(), 1}, {&bar->GetUpButton(), 2},
                        {bar->GetBottomButton(), 3},    {&bar->GetDownButton(), 4},  {&bar->GetThumb(), 5}};
  for (const Part& p : parts) {
    EXPECT_EQ(p.actor->GetClickID(), 20000 + p.offset);
    EXPECT_EQ(p.actor->GetPriority(), 10 + p.offset);
    EXPECT_EQ(p.actor->GetParent(), bar);
  }
  EXPECT_EQ(bar->GetUpButton().GetPosition(), om::Point(0, 16));
  EXPECT_EQ(bar->GetBottomButton()->GetPosition(), om::Point(0, 184));
  EXPECT_EQ(bar->GetDownButton().GetPosition(), om::Point(0, 168));
  EXPECT_EQ(bar->GetThumb().GetPosition(), om::Point(2, 32));
  EXPECT_EQ(bar->GetThumb().GetDragHandler()->GetConfines(), om::Rect(2, 32, 0, 116));
  EXPECT_EQ(bar->GetScrollItem(), item);
  EXPECT_TRUE(bar->IsA(classid::kScrollBar));
  EXPECT_EQ(bar->GetThumb().GetName(), L"ScrollThumb");
}

TEST_F(ScrollTest, TheButtonsScrollByLineAndToTheEnds) {
  ScrollBar* bar = MakeBar();
  EXPECT_TRUE(ClickPart(bar, ScrollBar::kDown));
  Frame(125);
  EXPECT_GT(ThumbY(bar), 32);  // gliding
  EXPECT_LT(ThumbY(bar), 62);
  Settle();
  EXPECT_EQ(ThumbY(bar), 62);
  EXPECT_EQ(item->GetPosition().y, -(400 * 30 / 116));
  ClickPart(bar, ScrollBar::kUp);
  Settle();
  EXPECT_EQ(ThumbY(bar), 32);
  EXPECT_EQ(item->GetPosition().y, 0);
  // To the bottom: the end of the confines, which scrolls the item fully.
  ClickPart(bar, ScrollBar::kToBottom);
  Settle();
  EXPECT_EQ(ThumbY(bar), 148);
  EXPECT_EQ(item->GetPosition().y, -400);
  // A line down from there stops at the last place inside the track.
  ClickPart(bar, ScrollBar::kDown);
  Settle();
  EXPECT_EQ(ThumbY(bar), 147);
  EXPECT_TRUE(bar->IsThumbPastTwoThirds());
  ClickPart(bar, ScrollBar::kToTop);
  Settle();
  EXPECT_EQ(ThumbY(bar), 32);
  EXPECT_FALSE(bar->IsThumbPastTwoThirds());
  // A real click on the down button goes the same way.
  om::Event press = MouseEvent(5, 5, 170), release = MouseEvent(6, 5, 170);
  root->DispatchEvent(press);
  root->DispatchEvent(release);
  root->DispatchPostedEvents();
  Settle();
  EXPECT_EQ(ThumbY(bar), 62);
}

TEST_F(ScrollTest, AClickOnTheTrackPagesTowardThePointer) {
  ScrollBar* bar = MakeBar();
  item->SetPageSize(50);
  om::SetMousePosition(om::Point(5, 150));  // below the thumb
  om::Event press = MouseEvent(5, 5, 150), release = MouseEvent(6, 5, 150);
  root->DispatchEvent(press);
  root->DispatchEvent(release);
  root->DispatchPostedEvents();
  Settle();
  EXPECT_EQ(ThumbY(bar), 82);
  om::SetMousePosition(om::Point(5, 40));  // above it
  ClickPart(bar, ScrollBar::kBackground);
  Settle();
  EXPECT_EQ(ThumbY(bar), 32);
  item->SetPageSize(200);  // held inside the track
  om::SetMousePosition(om::Point(5, 150));
  ClickPart(bar, ScrollBar::kBackground);
  Settle();
  EXPECT_EQ(ThumbY(bar), 147);
}

TEST_F(ScrollTest, DraggingTheThumbScrollsTheItem) {
  ScrollBar* bar = MakeBar();
  for (auto [type, y] : {std::pair{5, 40}, std::pair{4, 100}}) {
    om::SetMousePosition(om::Point(5, y));
    om::Event e = MouseEvent(type, 5, y);
    root->DispatchEvent(e);
  }
  Frame(16);
  EXPECT_EQ(bar->GetThumb().GetPosition(), om::Point(2, 100));
  Frame(16);
  EXPECT_EQ(item->GetPosition().y, -(400 * 68 / 116));
  om::SetMousePosition(om::Point(5, 590));  // held at the end of the track
  Frame(16);
  Frame(16);
  EXPECT_EQ(item->GetPosition().y, -400);
}

TEST_F(ScrollTest, WithoutAScrollItemOrAThumbPictureClicksGoToTheHandlers) {
  // "scrollItem" naming a label, naming nobody; a bar whose thumb has no
  // picture.
  auto* label = Adopt(root.get(), new Label());
  label->SetName(L"caption");
  for (const char* extra : {"scrollItem='caption'", "scrollItem='nobody'"}) {
    SCOPED_TRACE(extra);
    ScrollBar* bar = MakeBar(extra);
    EXPECT_EQ(bar->GetScrollItem(), nullptr);
    EXPECT_FALSE(ClickPart(bar, ScrollBar::kDown));
    Frame(16);  // cycles without an item
    bar->RemoveFromScene(true);
  }
  MakeBar()->RemoveFromScene(true);  // declares the pictures
  auto* pictureless = static_cast<ScrollBar*>(Adopt(root.get(), new ScrollBar()));
  pictureless->SetParts(L"sbButton", L"sbButton", L"", L"", L"", L"sbTrack");
  pictureless->SetScrollItem(item);
  EXPECT_EQ(pictureless->GetScrollItem(), item);
  EXPECT_FALSE(ClickPart(pictureless, ScrollBar::kDown));
  // SetScrollItem takes only a scroll item.
  pictureless->SetScrollItem(label);
  EXPECT_EQ(pictureless->GetScrollItem(), nullptr);
}

TEST_F(ScrollTest, ADeletedScrollItemIsFoundAgainByItsName) {
  ScrollBar* bar = MakeBar();
  ASSERT_EQ(bar->GetScrollItem(), item);
  delete item;
  Frame(16);  // nothing to scroll, nothing touched
  EXPECT_EQ(bar->GetScrollItem(), nullptr);
  EXPECT_FALSE(ClickPart(bar, ScrollBar::kDown));
  // A new list of that name takes its place.
  auto* again = static_cast<ScrollItem*>(Adopt(window, new ScrollItem()));
  again->SetName(L"list");
  Adopt(again, new Item(L"more"))->SetSize(om::Point(100, 400));
  EXPECT_EQ(bar->GetScrollItem(), again);
  ClickPart(bar, ScrollBar::kToBottom);
  Settle();
  EXPECT_EQ(again->GetPosition().y, -200);
}

TEST_F(ScrollTest, ABarDeletedBeforeItsPartsLeavesNoTrace) {
  auto bar = std::make_unique<ScrollBar>();
  root->AddChild(bar.get());
  bar->SetParts(L"sbButton", L"sbButton", L"sbButton", L"sbButton", L"sbThumb", L"sbTrack");
  bar->GetThumb().AddModifier(new MoveTo(250, L"", om::Point(2, 90)), static_cast<TimeShift*>(nullptr));
  bar.reset();
  Frame(16);
  EXPECT_EQ(root->FindDescendant(L"ScrollThumb"), nullptr);
}

}  // namespace
