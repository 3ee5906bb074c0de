// Item event dispatch: topmost first, the accepts flags and the modal rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/core/EventManager.h"
#include "scene/core/EvtHandler.h"
#include "scene/core/Item.h"
#include "scene/core/RootItem.h"
#include "shell/input/Event.h"
#include "tests/support/EventRecords.h"

namespace {

std::vector<std::wstring>* g_seen = nullptr;

// Records every event its owner is offered and takes those of one type.
class Probe : public EvtHandler {
 public:
  explicit Probe(int32_t takes = -1) : _takes(takes) {}
  bool HandleEvent(om::Event& event) override {
    if (g_seen) g_seen->push_back(GetOwner()->GetName() + L":" + std::to_wstring(event.GetType()));
    if (onEvent) onEvent();
    return event.GetType() == _takes;
  }
  std::function<void()> onEvent;

 private:
  int32_t _takes;
};

om::Event Make(int32_t type, int32_t button = 1, int32_t x = 10, int32_t y = 10) {
  return testsupport::MouseEvent(type, x, y, button);
}

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = &seen;
    _savedRoot = g_pRootItem;
    root = std::make_unique<RootItem>();
    g_pRootItem = root.get();
  }
  void TearDown() override {
    top.RemoveFromScene(false);
    root.reset();
    g_pRootItem = _savedRoot;
    g_seen = nullptr;
    om::Event::ClearQueue();
  }
  // A child of `top` named name with a probe that takes `takes`.
  Item* Child(Item& parent, const std::wstring& name, int32_t takes = -1) {
    auto* item = new Item(name);
    owned.emplace_back(item);
    item->AddHandler(new Probe(takes));
    parent.AddChild(item);
    return item;
  }

  std::vector<std::wstring> seen;
  std::unique_ptr<RootItem> root;
  Item top{L"top"};
  std::vector<std::unique_ptr<Item>> owned;

 private:
  RootItem* _savedRoot = nullptr;
};

TEST_F(DispatchTest, TopmostChildFirstAndTheFirstTakerEndsIt) {
  Item* low = Child(top, L"low", 5);
  Item* high = Child(top, L"high", 5);
  low->SetPriority(0);
  high->SetPriority(5);
  om::Event press = Make(5);
  EXPECT_TRUE(top.DispatchEvent(press));
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"high:5"}));
  // Not taken: both see it, topmost first, then the parent's own handlers.
  seen.clear();
  top.AddHandler(new Probe());
  om::Event motion = Make(4);
  EXPECT_FALSE(top.DispatchEvent(motion));
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"high:4", L"low:4", L"top:4"}));
}

TEST_F(DispatchTest, DrawOrderTiesBreakOnYThenX) {
  Item* a = Child(top, L"a");
  Item* b = Child(top, L"b");
  Item* c = Child(top, L"c");
  a->SetPosition(om::Point(50, 10));
  b->SetPosition(om::Point(90, 10));  // same priority and y, larger x: first
  c->SetPosition(om::Point(0, 20));   // larger y: before both
  om::Event e = Make(4);
  top.DispatchEvent(e);
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"c:4", L"b:4", L"a:4"}));
}

TEST_F(DispatchTest, AcceptsFlagsHideWholeSubtrees) {
  Item* panel = Child(top, L"panel");
  Child(*panel, L"keys", 2);
  panel->SetAcceptsKeys(false);
  om::Event key = Make(2);
  EXPECT_FALSE(panel->DispatchEvent(key));
  EXPECT_TRUE(seen.empty());
  om::Event up = Make(3);
  EXPECT_FALSE(top.DispatchEvent(up));
  EXPECT_TRUE(seen.empty());
  // Mouse events still pass a panel that refuses keys.
  om::Event motion = Make(4);
  top.DispatchEvent(motion);
  EXPECT_EQ(seen.size(), 2u);
  // A modal item that refuses the mouse does not swallow mouse events.
  seen.clear();
  panel->SetAcceptsInput(true);
  panel->SetAcceptsMouse(false);
  panel->SetModal(true);
  Item* below = Child(top, L"below");
  below->SetPriority(-1);
  for (int32_t type : {4, 5, 6, 32}) {
    om::Event e = Make(type);
    EXPECT_FALSE(top.DispatchEvent(e)) << type;
  }
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"below:4", L"below:5", L"below:6", L"below:32"}));
  // Neither the visible nor the enabled flag stops the walk.
  seen.clear();
  below->SetVisible(false);
  below->SetEnabled(false);
  om::Event again = Make(4);
  top.DispatchEvent(again);
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"below:4"}));
}

TEST_F(DispatchTest, ModalItemsSwallowAllButTheExemptTypes) {
  // top > [lower(pri 0), dialog(pri 5, modal, no handlers), above(pri 9)]
  Item* lower = Child(top, L"lower");
  auto* dialog = new Item(L"dialog");
  owned.emplace_back(dialog);
  top.AddChild(dialog);
  dialog->SetPriority(5);
  dialog->SetModal(true);
  Item* above = Child(top, L"above");
  above->SetPriority(9);
  (void)lower;
  const std::vector<int32_t> exempt = {7, 24, 26, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 41};
  EventManager manager;
  for (int32_t type = 1; type <= 42; ++type) {
    const bool passes = std::find(exempt.begin(), exempt.end(), type) != exempt.end();
    om::Event e = Make(type);
    EXPECT_EQ(manager.IsBlockedByModal(e), !passes) << type;
    seen.clear();
    EXPECT_EQ(top.DispatchEvent(e), !passes) << type;
    // The item drawn above the dialog sees everything first; the one below
    // only what passes.
    std::vector<std::wstring> expected{L"above:" + std::to_wstring(type)};
    if (passes) expected.push_back(L"lower:" + std::to_wstring(type));
    EXPECT_EQ(seen, expected) << type;
  }
  // What the dialog's own subtree takes ends the dispatch as usual.
  Child(*dialog, L"inside", 24);
  seen.clear();
  om::Event click = Make(24);
  EXPECT_TRUE(top.DispatchEvent(click));
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"above:24", L"inside:24"}));
}

TEST_F(DispatchTest, EventClassesOfTheManager) {
  EventManager manager;
  for (int32_t type = 0; type <= 42; ++type) {
    om::Event e = Make(type);
    EXPECT_EQ(manager.IsMouseEvent(e), type == 4 || type == 5 || type == 6 || type == 32) << type;
    EXPECT_EQ(manager.IsKeyEvent(e), type == 2 || type == 3) << type;
  }
  EXPECT_TRUE(manager.IsA(26) && manager.IsA(0) && !manager.IsA(1));
}

TEST_F(DispatchTest, ChildrenRemovedByAHandlerAreSkipped) {
  Item* a = Child(top, L"a");
  Item* b = Child(top, L"b");
  Item* c = Child(top, L"c");
  a->SetPriority(1);
  b->SetPriority(2);
  c->SetPriority(3);
  // The topmost child's handler empties the list: the walk skips the rest
  // and still offers the event to the parent's handlers.
  static_cast<Probe*>(c->GetHandlers().data[0])->onEvent = [&] {
    top.DetachChild(a);
    top.DetachChild(b);
    top.DetachChild(c);
  };
  top.AddHandler(new Probe());
  om::Event e = Make(4);
  EXPECT_FALSE(top.DispatchEvent(e));
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"c:4", L"top:4"}));
}

TEST_F(DispatchTest, HandlersRunInListOrderUntilOneTakesTheEvent) {
  Item item(L"item");
  auto* first = new Probe();
  auto* second = new Probe(4);
  auto* third = new Probe();
  item.AddHandler(first);
  item.AddHandler(second);
  item.AddHandler(third);
  om::Event e = Make(4);
  EXPECT_TRUE(item.HandleEvent(e));
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"item:4", L"item:4"}));
  EXPECT_FALSE(e.IsHandled());  // the walk does not mark the record
}

}  // namespace
