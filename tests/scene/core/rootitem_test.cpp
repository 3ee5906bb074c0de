// The scene root: double clicks, wheel events, posted events, deferred
// deletion, the inactive state and the render pass.
#include "scene/core/RootItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/Time.h"
#include "scene/core/Actor.h"
#include "scene/core/ClockHandler.h"
#include "scene/core/EvtHandler.h"
#include "scene/core/SceneEvents.h"
#include "shell/display/Display.h"
#include "shell/input/Event.h"
#include "tests/support/StubDisplay.h"
#include "tests/support/EventRecords.h"

namespace {

// A copy of the values a test compares, taken during the call because the event itself belongs to
// the dispatcher.
struct Seen {
  int32_t type;
  intptr_t button;  // parameter 12
  om::Point at;
  intptr_t code;    // parameter 16
};

// Records what reaches its owner; takes nothing unless told.
class Recorder : public EvtHandler {
 public:
  // The list belongs to the test and may be shared by several recorders, so it shows the order
  // across items.
  explicit Recorder(std::vector<Seen>* out) : _out(out) {}
  bool HandleEvent(om::Event& event) override {
    // Clock events are left out, or they would upset the exact counts and sequences the tests
    // expect.
    if (event.GetType() == sceneevent::kClock) return false;
    _out->push_back({event.GetType(), event.Button(), sceneevent::PointerPosition(event), event.Code()});
    // Runs after the event has been noted, so whatever the callback dispatches itself is listed
    // behind the event that caused it.
    if (onEvent) onEvent(event);
    return takes;
  }
  std::function<void(om::Event&)> onEvent;
  bool takes = false;

 private:
  std::vector<Seen>* _out;
};

om::Event Button(int32_t type, int32_t button, int32_t x, int32_t y) {
  return testsupport::MouseEvent(type, x, y, button);
}

class RootItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the root is made, because the root carries the base clock and reads the
    // tick count.
    plat::VirtualClock::Install(100000);
    om::Event::ClearQueue();
    om::g_wakeCount = 0;
    _savedRoot = g_pRootItem;
    root = std::make_unique<RootItem>();
    g_pRootItem = root.get();
    // An inactive root drops events, so without this no dispatch would reach the listener.
    root->SetInactive(false);
    listener.SetName(L"listener");
    recorder = new Recorder(&seen);
    listener.AddHandler(recorder);
    root->AddChild(&listener);
  }
  void TearDown() override {
    root->RemoveFromScene(false);
    // The root goes while the listener is still alive and while the virtual clock is still
    // installed. The old global is restored straight afterwards.
    root.reset();
    g_pRootItem = _savedRoot;
    om::Event::ClearQueue();
    om::g_wakeCount = 0;
    plat::VirtualClock::Uninstall();
  }
  // Dispatches a release after `afterMs` milliseconds.
  bool Release(uint32_t afterMs, int32_t button, int32_t x, int32_t y) {
    plat::VirtualClock::AdvanceMs(afterMs);
    om::Event e = Button(6, button, x, y);
    return root->DispatchEvent(e);
  }
  std::vector<int32_t> Types() const {
    std::vector<int32_t> types;
    for (const Seen& s : seen) types.push_back(s.type);
    return types;
  }

  std::unique_ptr<RootItem> root;
  Item listener;
  Recorder* recorder = nullptr;
  std::vector<Seen> seen;

 private:
  RootItem* _savedRoot = nullptr;
};

// Both limits are exclusive: 499 ms and 3 pixels still count, 500 ms and 4 pixels do not. The
// distance is tested on x and y separately and in both directions. Type 6 is the release, and type
// 32 is the double click that takes its place.
TEST_F(RootItemTest, DoubleClicksNeedOneButtonWithin500MsAnd4Pixels) {
  struct Case {
    const char* what;
    uint32_t gap;
    int32_t dx, dy, secondButton;
    int32_t secondType;
  };
  const Case cases[] = {
      {"400 ms, 3 px", 400, 3, -3, 1, 32},
      {"499 ms", 499, 0, 0, 1, 32},
      {"500 ms", 500, 0, 0, 1, 6},
      {"4 px on x", 100, 4, 0, 1, 6},
      {"4 px on y", 100, 0, -4, 1, 6},
      {"another button", 100, 0, 0, 3, 6},
  };
  for (const Case& c : cases) {
    seen.clear();
    Release(10000, 1, 200, 200);  // long after anything before
    Release(c.gap, c.secondButton, 200 + c.dx, 200 + c.dy);
    ASSERT_EQ(seen.size(), 2u) << c.what;
    EXPECT_EQ(seen[0].type, 6) << c.what;
    EXPECT_EQ(seen[1].type, c.secondType) << c.what;
    EXPECT_EQ(seen[1].at, om::Point(200 + c.dx, 200 + c.dy)) << c.what;
    EXPECT_EQ(seen[1].button, c.secondButton) << c.what;
  }
  // Three quick releases: a release, a double click, another double click.
  seen.clear();
  Release(10000, 1, 50, 50);
  Release(100, 1, 51, 50);
  Release(100, 1, 52, 50);
  // A double click becomes the new last click itself, so the third release pairs with the second.
  EXPECT_EQ(Types(), (std::vector<int32_t>{6, 32, 32}));
  // Each release queues a motion record at its place.
  ASSERT_GE(om::EventQueue::Size(), 3u);
  // The newest record belongs to the release at 52,50. The checks below read its position from f3
  // and f4.
  const om::EventRecord motion = om::EventQueue::At(om::EventQueue::Size() - 1);
  EXPECT_EQ(motion.type, 4);
  EXPECT_EQ(motion.f3, 52);
  EXPECT_EQ(motion.f4, 50);
}

TEST_F(RootItemTest, TheFirstReleaseIsNeverADoubleClick) {
  // Whatever the tick count, a release with nothing before it is a release,
  // also at the place and button of the fresh "last click".
  plat::VirtualClock::Uninstall();
  // At tick 200, a last click that simply started out as time 0, button 0 and position 0,0 would
  // lie within 500 ms of this release and match it. The root must therefore know that there has
  // been no click yet.
  plat::VirtualClock::Install(200);
  RootItem fresh;
  fresh.SetInactive(false);
  Item probe;
  probe.AddHandler(new Recorder(&seen));
  fresh.AddChild(&probe);
  om::Event e = Button(6, 0, 0, 0);
  fresh.DispatchEvent(e);
  EXPECT_EQ(Types(), (std::vector<int32_t>{6}));
  fresh.DetachChild(&probe);
}

// The clock starts 256 ms before the 32-bit wrap. For the second release, last click + 500 is
// already a small number while now is still huge, so comparing the two would fail. Subtracting the
// ticks gives 16, 400 and 5000, which makes two double clicks and then a plain release.
TEST_F(RootItemTest, DoubleClicksAcrossTheTickCountsWrap) {
  plat::VirtualClock::Uninstall();
  plat::VirtualClock::Install(0xFFFFFF00u);
  Release(0, 1, 30, 30);
  Release(16, 1, 30, 30);   // last click + 500 has wrapped, now has not
  Release(400, 1, 30, 30);  // now has wrapped too
  Release(5000, 1, 30, 30);
  EXPECT_EQ(Types(), (std::vector<int32_t>{6, 32, 32, 6}));
}

// Wheel notches arrive as presses of buttons 4 and 5 and turn into types 39 and 40. The releases
// that follow are swallowed, except where one completes a double click.
TEST_F(RootItemTest, WheelButtonsBecomeWheelEvents) {
  om::Event down = Button(5, 4, 10, 10);
  root->DispatchEvent(down);
  EXPECT_FALSE(Release(10, 4, 10, 10));  // the release is seen by nobody
  om::Event down5 = Button(5, 5, 10, 10);
  root->DispatchEvent(down5);
  EXPECT_EQ(Types(), (std::vector<int32_t>{39, 40}));
  // Two notches of button 4 at one place within 500 ms: two wheel events, and
  // the second release makes a double click of button 4.
  seen.clear();
  // Keeps the next release from pairing with the one of button 4 above.
  plat::VirtualClock::AdvanceMs(5000);
  om::Event n1 = Button(5, 4, 10, 10);
  root->DispatchEvent(n1);
  Release(5, 4, 10, 10);
  om::Event n2 = Button(5, 4, 10, 10);
  root->DispatchEvent(n2);
  Release(5, 4, 10, 10);
  ASSERT_EQ(Types(), (std::vector<int32_t>{39, 39, 32}));
  EXPECT_EQ(seen[2].button, 4);
  // Other buttons and other types pass unchanged; a posted type 26 with data
  // 4 is an ordinary event.
  seen.clear();
  om::Event left = Button(5, 1, 10, 10);
  root->DispatchEvent(left);
  // The data value 4 equals a wheel button's number, but the conversion applies to presses, so
  // this event keeps its type.
  root->PostEvent(26, 7, 4, 0);
  root->DispatchPostedEvents();
  EXPECT_EQ(Types(), (std::vector<int32_t>{5, 26}));
}

// The handler of the first event drains the queue from inside the running drain. The nested call
// delivers 12, 13 and the new 14, and the outer one then finds nothing left. For this to work, an
// event has to be off the queue before it is delivered.
TEST_F(RootItemTest, PostedEventsDrainInOrderAndNestedDrainsLoseNothing) {
  const int32_t wakes = om::g_wakeCount;
  EXPECT_TRUE(root->PostEvent(24, 11, 1, 2, L"a", L"", L"c"));
  // Posting wakes the application, once for this one event.
  EXPECT_EQ(om::g_wakeCount, wakes + 1);
  root->PostEvent(27, 12, 0, 0);
  root->PostEvent(28, 13, 0, 0);
  std::vector<std::wstring> strings;
  // The first posts a follow-up and drains the queue itself.
  recorder->onEvent = [&](om::Event& e) {
    if (e.Code() == 11) {
      strings = {e.GetString(0), e.GetString(1), e.GetString(2)};
      EXPECT_EQ(e.Data1(), 1);
      EXPECT_EQ(e.Data2(), 2);
      root->PostEvent(29, 14, 0, 0);
      root->DispatchPostedEvents();
    }
  };
  root->DispatchPostedEvents();
  std::vector<intptr_t> codes;
  for (const Seen& s : seen) codes.push_back(s.code);
  EXPECT_EQ(codes, (std::vector<intptr_t>{11, 12, 13, 14}));
  EXPECT_EQ(strings, (std::vector<std::wstring>{L"a", L"", L"c"}));
  EXPECT_EQ(root->GetPostedCount(), 0u);
}

TEST_F(RootItemTest, PointersInPostedEventsStayWhole) {
  Item target;
  // Data values are pointer sized all the way through. Cut to 32 bits, the address would come back
  // different on a 64-bit build.
  root->PostEvent(36, 36, reinterpret_cast<intptr_t>(&target), 5);
  intptr_t carried = 0;
  recorder->onEvent = [&](om::Event& e) { carried = e.Data1(); };
  root->DispatchPostedEvents();
  EXPECT_EQ(reinterpret_cast<Item*>(carried), &target);
}

// With priority 10 the dialog is offered events before the listener, and as a modal item it stops
// them there. Types 24 and 41 are let through to the items below; type 25, the release and the
// double click are not.
TEST_F(RootItemTest, ModalDialogsLetClickAndToggleNoticesPass) {
  Item dialog(L"dialog");
  dialog.SetModal(true);
  dialog.SetPriority(10);
  root->AddChild(&dialog);
  for (int32_t type : {24, 41, 25}) root->PostEvent(type, 1, 0, 0);
  root->DispatchPostedEvents();
  Release(10000, 1, 5, 5);
  Release(100, 1, 5, 5);  // a root double click: stops at the dialog
  EXPECT_EQ(Types(), (std::vector<int32_t>{24, 41}));
  root->DetachChild(&dialog);
}

// Deleting an item while its own handler runs would pull the handler away under the call, so
// DeleteLater queues it and the root deletes it in Cycle.
TEST_F(RootItemTest, DeferredDeletionFromInsideAHandler) {
  int deletions = 0;
  std::vector<Item*> order;
  struct Counted : Item {
    // Both pointers lead to locals of the test. The order list keeps addresses for comparison, as
    // the items are gone by the time it is read.
    Counted(int* n, std::vector<Item*>* o = nullptr) : count(n), order(o) {}
    ~Counted() override {
      ++*count;
      if (order) order->push_back(this);
    }
    int* count;
    std::vector<Item*>* order;
  };
  auto* doomed = new Counted(&deletions, &order);
  // Never added to the scene: deferred deletion works for items without a parent too.
  auto* second = new Counted(&deletions, &order);
  root->AddChild(doomed);
  auto* handler = new Recorder(&seen);
  doomed->AddHandler(handler);
  // The handler queues its owner (twice) and the owner's destructor-time
  // neighbour; nothing goes during the dispatch.
  handler->onEvent = [&](om::Event&) {
    doomed->DeleteLater();
    doomed->DeleteLater();
    second->DeleteLater();
  };
  om::Event motion = Button(5, 1, 1, 1);
  root->DispatchEvent(motion);
  EXPECT_EQ(deletions, 0);
  // The second request for the same item is ignored. A double entry would delete it twice.
  EXPECT_EQ(root->GetPendingDeletes().count, 2);
  EXPECT_EQ(root->GetChildren().count, 2);
  root->Cycle();
  EXPECT_EQ(deletions, 2);
  EXPECT_EQ(order, (std::vector<Item*>{doomed, second}));  // oldest first
  EXPECT_EQ(root->GetPendingDeletes().count, 0);
  EXPECT_EQ(root->GetChildren().count, 1);  // the listener
  // Items queued by a destructor during the loop go in the same loop.
  auto* later = new Counted(&deletions);
  struct Queuer : Item {
    explicit Queuer(Item* n) : next(n) {}
    ~Queuer() override { next->DeleteLater(); }
    Item* next;
  };
  (new Queuer(later))->DeleteLater();
  root->Cycle();
  // Two from before plus later. The Queuer isn't counted, and it added later to the queue from its
  // destructor, so the loop must read the queue's length afresh on each pass.
  EXPECT_EQ(deletions, 3);
  EXPECT_EQ(root->GetPendingDeletes().count, 0);
  root->QueueDelete(root.get());  // the root never deletes itself
  EXPECT_EQ(root->GetPendingDeletes().count, 0);
}

// Posting still succeeds on an inactive root, and draining empties the queue without delivering
// anything. Drawing, cycling and deferred deletion all wait.
TEST_F(RootItemTest, AnInactiveRootDropsEventsAndDrawsNothing) {
  struct Drawn : Item {
    void Draw(const RenderState& s) override {
      ++draws;
      Item::Draw(s);
    }
    void Cycle() override { ++cycles; }
    int draws = 0, cycles = 0;
  } item;
  root->AddChild(&item);
  root->SetInactive(true);
  EXPECT_TRUE(root->PostEvent(24, 1, 0, 0));
  EXPECT_EQ(root->GetPostedCount(), 1u);
  root->DispatchPostedEvents();
  EXPECT_EQ(root->GetPostedCount(), 0u);
  om::Event press = Button(5, 1, 1, 1);
  EXPECT_FALSE(root->DispatchEvent(press));
  root->Render();
  root->Cycle();
  item.DeleteLater();
  root->Cycle();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(item.draws, 0);
  EXPECT_EQ(item.cycles, 0);
  EXPECT_EQ(root->GetPendingDeletes().count, 1);  // waits
  // The item lives on the stack. It has to leave the queue before the root becomes active, because
  // the next Cycle would otherwise delete it.
  root->ForgetPendingDelete(&item);
  root->SetInactive(false);
  root->Render();
  EXPECT_EQ(item.draws, 1);
  root->DetachChild(&item);
}

TEST_F(RootItemTest, RenderDrawsVisibleChildrenInDrawOrderOnTheDisplay) {
  // Notes the alpha and the x translation of every draw. The actors have different x positions, so
  // the x values identify them.
  struct Display : testsupport::StubDisplay {
    void SetColor(uint8_t, uint8_t, uint8_t, uint8_t a) override { alphas.push_back(a); }
    void SetWorldTransform(const om::Matrix& m) override { xs.push_back(m.m[12]); }
    std::vector<int> alphas;
    std::vector<float> xs;
  } display;
  om::Display* saved = om::g_display;
  om::g_display = &display;
  Actor a, b, c, hidden;
  a.SetPosition(om::Point(1, 0));
  b.SetPosition(om::Point(2, 0));
  c.SetPosition(om::Point(3, 0));
  a.SetPriority(3);
  b.SetPriority(1);
  c.SetPriority(2);
  hidden.SetVisible(false);
  for (Actor* actor : {&a, &b, &c, &hidden}) root->AddChild(actor);
  root->SetAlpha(128);
  root->Render();
  // Lower priorities are drawn first: b at 2, then c at 3, then a at 1. The hidden actor leaves no
  // entry.
  EXPECT_EQ(display.xs, (std::vector<float>{2.0f, 3.0f, 1.0f}));
  EXPECT_EQ(display.alphas, (std::vector<int>{128, 128, 128}));  // the root's own alpha
  // Put back before the local display goes out of scope, so the global never points to a dead
  // object.
  om::g_display = saved;
  for (Actor* actor : {&a, &b, &c, &hidden}) root->DetachChild(actor);
}

// Drawing and event dispatch run over the same order from opposite ends. If they settled ties
// differently, a click would reach the item underneath.
TEST_F(RootItemTest, TheChildDrawnOnTopIsOfferedEventsFirst) {
  // Two overlapping children of the root, equal in priority, y and x: the one
  // the render pass draws last (on top) gets a click first, frame after frame.
  std::vector<std::wstring> drawn;
  struct Layer : Item {
    Layer(const wchar_t* name, std::vector<std::wstring>* log) : Item(name), drawn(log) {}
    void Draw(const RenderState& s) override {
      drawn->push_back(GetName());
      Item::Draw(s);
    }
    std::vector<std::wstring>* drawn;
  };
  Layer first(L"first", &drawn), second(L"second", &drawn), low(L"low", &drawn);
  std::vector<std::wstring> offered;
  for (Layer* layer : {&first, &second, &low}) {
    // The low layer is added last but has the smaller priority, so it is drawn first. The two at
    // priority 3 keep the order in which they were added.
    layer->SetPriority(layer == &low ? 2 : 3);
    auto* probe = new Recorder(&seen);
    // Captures layer by value, since the loop variable is gone when the callback runs. The probes
    // take nothing, so the press goes on to all three layers.
    probe->onEvent = [&offered, layer](om::Event&) { offered.push_back(layer->GetName()); };
    layer->AddHandler(probe);
    root->AddChild(layer);
  }
  // Repeated because a sort that doesn't keep equal items in place could swap the two from one
  // frame to the next.
  for (int frame = 0; frame < 3; ++frame) {
    drawn.clear();
    offered.clear();
    root->Render();
    om::Event press = Button(5, 1, 10, 10);
    root->DispatchEvent(press);
    EXPECT_EQ(drawn, (std::vector<std::wstring>{L"low", L"first", L"second"})) << frame;
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"second", L"first", L"low"})) << frame;
  }
  for (Layer* layer : {&first, &second, &low}) root->DetachChild(layer);
}

TEST_F(RootItemTest, TheRootCarriesTheBaseClock) {
  auto* clock = static_cast<ClockHandler*>(root->FindHandlerByClass(20));
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(root->GetTime(), static_cast<int32_t>(plat::GetTickCount()));
  Item loose;  // no parent: the root's clock
  clock->Pause(true);
  plat::VirtualClock::AdvanceMs(300);
  // The clock stopped before the 300 ms passed, so the item's time lies that far behind the tick
  // count.
  EXPECT_EQ(loose.GetTime(), static_cast<int32_t>(plat::GetTickCount() - 300));
  clock->Pause(false);
}

// ClockHandler counts its pauses, but the hook behaves as a switch. Two requests to pause make one
// pause, so a single resume is enough to end it.
TEST_F(RootItemTest, TheApplicationsPauseHookIsOneFlag) {
  auto* clock = static_cast<ClockHandler*>(root->FindHandlerByClass(20));
  om::PausableClock* hook = om::GetPausableClock();
  ASSERT_NE(hook, nullptr);
  hook->PauseTime(true);
  hook->PauseTime(true);  // paused twice (device reset during a focus loss)
  EXPECT_EQ(clock->GetPauseCount(), 1);
  hook->PauseTime(false);
  EXPECT_EQ(clock->GetPauseCount(), 0);
  EXPECT_FALSE(clock->GetGameTime().IsPaused());
  // A resume without a pause must not push the count below zero, or the next real pause would have
  // no effect.
  hook->PauseTime(false);
  EXPECT_EQ(clock->GetPauseCount(), 0);
  root->DispatchPostedEvents();
}

}  // namespace
