// The drag handler: grab, dead zone, drag inside the confines, the drop on the
// snap grid, the posted events, the actor attributes that attach it, and the
// faults it must survive (a mover deleted under it, an owner that is no
// actor, a disabled owner).
#include "scene/core/DragHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/core/Actor.h"
#include "scene/core/SceneEvents.h"
#include "scene/resources/XmlData.h"
#include "shell/input/MousePosition.h"
#include "tests/support/EventRecords.h"
#include "tests/support/PostedEvents.h"
#include "tests/support/SceneClockFixture.h"

namespace {

using testsupport::MouseEvent;

using Posted = testsupport::PostedEvent;

class DragHandlerTest : public testsupport::SceneClockFixture {
 protected:
  void SetUp() override {
    SceneClockFixtureOn::SetUp();
    om::SetMousePosition(om::Point());
    box.SetName(L"box");
    box.SetIsOnIgnoresTrans(true);  // hit wherever its rectangle is
    box.SetSize(om::Point(100, 50));
    box.SetPosition(om::Point(100, 100));
    box.SetClickID(9);
    root->AddChild(&box);
    handler = new DragHandler();
    box.AddHandler(handler);
  }
  void TearDown() override {
    root->RemoveFromScene(false);
    om::Event::ClearQueue();
    SceneClockFixtureOn::TearDown();
  }
  // One input event through the box, as the root's dispatch would offer it.
  bool Send(int32_t type, int x, int y) {
    om::Event e = MouseEvent(type, x, y);
    box.DispatchEvent(e);
    return e.IsHandled();
  }
  // The mouse moves there: the window's position and a motion event.
  bool MoveTo(int x, int y) {
    om::SetMousePosition(om::Point(x, y));
    return Send(4, x, y);
  }
  std::vector<Posted> Drain() { return testsupport::DrainPostedEvents(*root); }
  std::vector<int32_t> Types() {
    std::vector<int32_t> types;
    for (const Posted& p : Drain()) types.push_back(p.type);
    return types;
  }

  Actor box;
  DragHandler* handler = nullptr;
};

TEST(DragHandlerSnap, DropPositionsOnTheGrid) {
  const struct {
    int32_t p, c, s, out;
  } cases[] = {
      {3, 0, 10, 0},   {4, 0, 10, 10},  {13, 0, 10, 10}, {14, 0, 10, 20},  {7, 0, 1, 7},
      {7, 0, 0, 7},    {7, 0, -5, 7},   {8, 5, 10, 5},   {9, 5, 10, 15},  {-3, 0, 10, 0},
      {-10, 0, 10, 0}, {2147483647, 0, 2147483647, 2147483647},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DragHandler::SnapCoordinate(c.p, c.c, c.s), c.out) << c.p << " " << c.c << " " << c.s;
}

TEST_F(DragHandlerTest, DefaultsAndIds) {
  for (int id : {24, 23, 21, 19, 1, 0}) EXPECT_TRUE(handler->IsA(id)) << id;
  EXPECT_EQ(handler->GetName(), L"EventHandler");
  EXPECT_EQ(handler->GetConfines(), om::Rect(0, 0, 800, 600));
  EXPECT_FALSE(handler->GetConfineToScreen());
  EXPECT_EQ(handler->GetSnapTo(), 1);
  EXPECT_EQ(handler->GetDragThreshold(), 5);
}

TEST_F(DragHandlerTest, DragFollowsThePointerInsideTheConfinesAndDropsOnTheGrid) {
  handler->SetConfines(om::Rect(0, 0, 500, 400));
  handler->SetSnapTo(10);
  EXPECT_TRUE(Send(5, 120, 110));
  EXPECT_TRUE(box.GetPressed());
  EXPECT_EQ(handler->GetGrabPoint(), om::Point(120, 110));
  // Inside the dead zone: no drag, but the motion is taken.
  EXPECT_TRUE(MoveTo(123, 113));
  EXPECT_FALSE(handler->IsDragging());
  EXPECT_TRUE(Drain().empty());
  EXPECT_TRUE(MoveTo(125, 110));
  EXPECT_TRUE(handler->IsDragging());
  std::vector<Posted> posted = Drain();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].type, sceneevent::kDragBegin);
  EXPECT_EQ(posted[0].code, 36);
  EXPECT_EQ(posted[0].data1, reinterpret_cast<intptr_t>(&box));
  EXPECT_EQ(posted[0].data2, 9);
  // The modifier moves the box from the next frame on, held in the confines;
  // every motion meanwhile is marked handled.
  const struct {
    om::Point mouse, at;
  } path[] = {{{304, 257}, {304, 257}}, {{900, -40}, {500, 0}}, {{-20, 999}, {0, 400}}, {{233, 146}, {233, 146}}};
  for (const auto& p : path) {
    EXPECT_TRUE(MoveTo(p.mouse.x, p.mouse.y));
    Frame(16);
    EXPECT_EQ(box.GetPosition(), p.at);
  }
  EXPECT_FALSE(Send(6, 233, 146));
  EXPECT_FALSE(handler->IsDragging());
  EXPECT_FALSE(box.GetPressed());
  EXPECT_EQ(box.GetPosition(), om::Point(230, 150));
  EXPECT_EQ(box.GetModifiers().count, 0);
  posted = Drain();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].type, sceneevent::kDrop);
  EXPECT_EQ(posted[0].data1, reinterpret_cast<intptr_t>(&box));
  // The mouse moves on: the box stays.
  MoveTo(10, 10);
  Frame(16);
  EXPECT_EQ(box.GetPosition(), om::Point(230, 150));
}

TEST_F(DragHandlerTest, ConfineToScreenKeepsTheWholeItemOnTheScreen) {
  XmlData xml;
  ASSERT_TRUE(xml.Parse("<h confineToScreen='yes' snapTo='25' confines='5,5,10,10'/>", L""));
  handler->ApplyProperties(&xml, handler);
  EXPECT_TRUE(handler->GetConfineToScreen());
  EXPECT_EQ(handler->GetSnapTo(), 25);
  Send(5, 150, 120);
  MoveTo(160, 120);
  ASSERT_TRUE(handler->IsDragging());
  EXPECT_EQ(handler->GetConfines(), om::Rect(0, 0, 700, 550));
  MoveTo(790, 590);
  Frame(16);
  EXPECT_EQ(box.GetPosition(), om::Point(700, 550));
  MoveTo(612, 14);
  Frame(16);
  Send(6, 612, 14);
  EXPECT_EQ(box.GetPosition(), om::Point(625, 25));  // snapped against (0, 0)
}

TEST_F(DragHandlerTest, PressAndReleaseWithoutMotionPostsOnlyTheDrop) {
  Send(5, 120, 110);
  Send(6, 120, 110);
  EXPECT_EQ(Types(), std::vector<int32_t>{sceneevent::kDrop});
  EXPECT_FALSE(box.GetPressed());
  EXPECT_EQ(box.GetPosition(), om::Point(100, 100));
  // A press beside the box grabs nothing; the release posts nothing.
  EXPECT_FALSE(Send(5, 20, 20));
  EXPECT_FALSE(MoveTo(60, 60));
  Send(6, 60, 60);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(DragHandlerTest, ThresholdZeroStartsOnTheFirstMotion) {
  handler->SetDragThreshold(0);
  Send(5, 120, 110);
  MoveTo(120, 110);
  EXPECT_TRUE(handler->IsDragging());
}

TEST_F(DragHandlerTest, MoverDeletedUnderTheDragIsNotDeletedAgain) {
  Send(5, 120, 110);
  MoveTo(140, 130);
  ASSERT_TRUE(handler->IsDragging());
  box.DeleteAllModifiers();  // as RemoveFromScene of the box would
  Frame(16);
  Send(6, 140, 130);
  EXPECT_FALSE(handler->IsDragging());
  EXPECT_EQ(Types(), (std::vector<int32_t>{sceneevent::kDragBegin, sceneevent::kDrop}));
}

TEST_F(DragHandlerTest, DisabledOwnersAndOwnersThatAreNoActorAreNotGrabbed) {
  box.SetEnabled(false);
  EXPECT_FALSE(Send(5, 120, 110));
  EXPECT_FALSE(box.GetPressed());
  box.SetEnabled(true);

  Item plain(L"plain");
  plain.SetSize(om::Point(100, 50));
  root->AddChild(&plain);
  log.clear();
  auto* other = new DragHandler();
  plain.AddHandler(other);
  EXPECT_NE(log.find(L"DragHandler: plain is no actor"), std::wstring::npos) << log;
  om::Event press = MouseEvent(5, 10, 10);
  plain.DispatchEvent(press);
  EXPECT_FALSE(plain.GetPressed());
  om::Event move = MouseEvent(4, 40, 40);
  plain.DispatchEvent(move);
  EXPECT_FALSE(other->IsDragging());
  EXPECT_EQ(plain.GetModifiers().count, 0);
}

TEST_F(DragHandlerTest, ActorAttributesAttachOneHandler) {
  Actor actor;
  XmlData xml;
  ASSERT_TRUE(xml.Parse("<a confines='10,20,300,200' snapTo='8px'/>", L""));
  actor.ApplyProperties(&xml, &actor);
  ASSERT_EQ(actor.GetHandlers().count, 1);
  auto* attached = static_cast<DragHandler*>(actor.FindHandlerByClass(classid::kDragHandler));
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(attached->GetConfines(), om::Rect(10, 20, 300, 200));
  EXPECT_EQ(attached->GetSnapTo(), 8);
}

}  // namespace
