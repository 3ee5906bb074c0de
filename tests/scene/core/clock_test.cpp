// Game time, clock handlers with nested pausing, Clock items and the clock
// events that pause the clocks below or outside a sender.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/system/Time.h"
#include "scene/core/Clock.h"
#include "scene/core/ClockHandler.h"
#include "scene/core/GameTime.h"
#include "scene/core/RootItem.h"

namespace {

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::VirtualClock::Install(100000);  // the lowest tick there is
    _savedRoot = g_pRootItem;
    root = std::make_unique<RootItem>();
    g_pRootItem = root.get();
    root->SetInactive(false);
    rootClock = static_cast<ClockHandler*>(root->FindHandlerByClass(classid::kClockHandler));
  }
  void TearDown() override {
    root->RemoveFromScene(false);
    root.reset();
    g_pRootItem = _savedRoot;
    plat::VirtualClock::Uninstall();
    g_fixedTimeStep = 0;
  }
  static void Advance(uint32_t ms) { plat::VirtualClock::AdvanceMs(ms); }

  std::unique_ptr<RootItem> root;
  ClockHandler* rootClock = nullptr;

 private:
  RootItem* _savedRoot = nullptr;
};

TEST_F(ClockTest, GameTimeLeavesOutThePausedIntervals) {
  // Paused at tick 100000, resumed at 102500: 100000 then, 100100 at 102600.
  GameTime time;
  EXPECT_EQ(time.GetTime(), 100000u);  // a fresh clock reads the tick count
  time.Pause();
  time.Pause();  // already paused: nothing
  Advance(2500);
  EXPECT_TRUE(time.IsPaused());
  EXPECT_EQ(time.GetTime(), 100000u);
  time.Start();
  EXPECT_EQ(time.GetTime(), 100000u);
  Advance(100);
  EXPECT_EQ(time.GetTime(), 100100u);
  time.Start();  // already running: nothing
  EXPECT_EQ(time.GetTime(), 100100u);
  // Not pausable: Pause does nothing.
  time.SetPausable(false);
  time.Pause();
  EXPECT_FALSE(time.IsPaused());
}

TEST_F(ClockTest, GameTimeWrapsWithTheTickCount) {
  plat::VirtualClock::Uninstall();
  plat::VirtualClock::Install(0xFFFFFF00u);
  GameTime time;
  time.Pause();
  Advance(1000);
  time.Start();  // resumed after the tick count wrapped
  Advance(50);
  EXPECT_EQ(time.GetTime(), 0xFFFFFF00u + 50u);
  Advance(0x200);
  EXPECT_EQ(time.GetTime(), 0xFFFFFF00u + 50u + 0x200u);  // wraps like the tick count
}

TEST_F(ClockTest, FixedStepAdvancesOneUnitPerQuery) {
  GameTime::ResetFixedStepCounter();
  GameTime time(2);
  EXPECT_EQ(g_fixedTimeStep, 2);
  const auto start = std::chrono::steady_clock::now();
  const uint32_t first = time.GetTime();
  const uint32_t second = time.GetTime();
  const uint32_t third = time.GetTime();
  const auto slept = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(second - first, 1u);
  EXPECT_EQ(third - second, 1u);
  EXPECT_GE(slept, std::chrono::milliseconds(33));  // 11 ms a query
  GameTime normal(0);  // every construction sets the step
  EXPECT_EQ(g_fixedTimeStep, 0);
}

TEST_F(ClockTest, ClockHandlersCountNestedPauses) {
  Item owner;
  auto* clock = new ClockHandler();
  owner.AddHandler(clock);
  EXPECT_EQ(clock->GetName(), L"EventHandler");
  EXPECT_TRUE(clock->IsA(20) && clock->IsA(19) && clock->IsA(1) && !clock->IsA(21));
  clock->PauseTime(true);
  clock->PauseTime(true);
  clock->PauseTime(false);
  const int32_t frozen = owner.GetTime();
  Advance(500);
  EXPECT_EQ(owner.GetTime(), frozen);
  clock->PauseTime(false);
  Advance(500);
  EXPECT_EQ(owner.GetTime(), frozen + 500);
  // An extra resume changes nothing and the count stays at 0.
  clock->Pause(false);
  EXPECT_EQ(clock->GetPauseCount(), 0);
  EXPECT_EQ(owner.GetTime(), frozen + 500);
  root->DispatchPostedEvents();
}

TEST_F(ClockTest, AnItemUnderAPausedClockSeesFrozenTime) {
  Clock clock;
  EXPECT_EQ(clock.GetName(), L"Clock");
  EXPECT_EQ(clock.Describe(true), L" [Clock] ");
  EXPECT_TRUE(clock.IsA(9) && clock.IsA(1) && clock.IsA(0));
  Item inside, beside;
  clock.AddChild(&inside);
  root->AddChild(&clock);
  root->AddChild(&beside);
  clock.PauseTime(true);
  const int32_t insideAt = inside.GetTime();
  const int32_t besideAt = beside.GetTime();
  Advance(250);
  root->DispatchPostedEvents();
  EXPECT_EQ(inside.GetTime(), insideAt);
  EXPECT_EQ(beside.GetTime(), besideAt + 250);
  clock.PauseTime(false);
  root->DispatchPostedEvents();
  Advance(10);
  EXPECT_EQ(inside.GetTime(), insideAt + 10);
  clock.DetachChild(&inside);
}

// root > [dialog (its own clock) > inner Clock, outer Clock]
TEST_F(ClockTest, ClockEventsReachTheSendersSubtreeOrTheRest) {
  Item dialog(L"dialog");
  auto* dialogClock = new ClockHandler();
  dialog.AddHandler(dialogClock);
  Clock inner, outer;
  dialog.AddChild(&inner);
  root->AddChild(&dialog);
  root->AddChild(&outer);
  ClockHandler* innerClock = inner.GetClockHandler();
  ClockHandler* outerClock = outer.GetClockHandler();
  auto counts = [&] {
    return std::vector<int>{rootClock->GetPauseCount(), dialogClock->GetPauseCount(),
                            innerClock->GetPauseCount(), outerClock->GetPauseCount()};
  };
  // Pausing all other clocks: the rest of the scene stops, the dialog and the
  // clocks inside it keep running; the sender never pauses itself.
  dialog.PauseAllOtherClocks(true);
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0}));  // nothing before the drain
  root->DispatchPostedEvents();
  EXPECT_EQ(counts(), (std::vector<int>{1, 0, 0, 1}));
  dialog.PauseAllOtherClocks(false);
  root->DispatchPostedEvents();
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0}));
  // Pausing the dialog's time: itself at once, its subtree with the drain.
  dialog.PauseTime(true);
  EXPECT_EQ(counts(), (std::vector<int>{0, 1, 0, 0}));
  root->DispatchPostedEvents();
  EXPECT_EQ(counts(), (std::vector<int>{0, 1, 1, 0}));
  dialog.PauseTime(false);
  root->DispatchPostedEvents();
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0}));
  // The root's time pauses the whole scene.
  root->PauseTime(true);
  root->DispatchPostedEvents();
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1}));
  root->PauseTime(false);
  root->DispatchPostedEvents();
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0}));
  dialog.DetachChild(&inner);
  root->DetachChild(&outer);
}

TEST_F(ClockTest, ASenderDeletedBeforeTheDrainHasNoSubtree) {
  Clock outer;
  root->AddChild(&outer);
  auto* dialog = new Clock();
  root->AddChild(dialog);
  dialog->PauseAllOtherClocks(true);
  root->DispatchPostedEvents();
  EXPECT_EQ(outer.GetClockHandler()->GetPauseCount(), 1);
  // The dialog asks for the others to run again and is gone before the event
  // is dispatched: every remaining clock lies outside it and resumes.
  dialog->PauseAllOtherClocks(false);
  dialog->DeleteLater();
  root->Cycle();
  root->DispatchPostedEvents();
  EXPECT_EQ(outer.GetClockHandler()->GetPauseCount(), 0);
  EXPECT_EQ(rootClock->GetPauseCount(), 0);
  root->DetachChild(&outer);
}

TEST_F(ClockTest, ClockEventsReachHiddenAndDisabledOwners) {
  Clock hidden, sender;
  hidden.SetVisible(false);
  hidden.SetEnabled(false);
  root->AddChild(&hidden);
  root->AddChild(&sender);
  sender.PauseAllOtherClocks(true);
  root->DispatchPostedEvents();
  EXPECT_EQ(hidden.GetClockHandler()->GetPauseCount(), 1);
  EXPECT_EQ(rootClock->GetPauseCount(), 1);
  EXPECT_EQ(sender.GetClockHandler()->GetPauseCount(), 0);
  sender.PauseAllOtherClocks(false);
  root->DispatchPostedEvents();
  EXPECT_EQ(hidden.GetClockHandler()->GetPauseCount(), 0);
  // Every clock of the scene lies below the root's: the root's clock pausing
  // "all others" reaches none.
  rootClock->PauseAllOtherClocks(true);
  root->DispatchPostedEvents();
  EXPECT_EQ(hidden.GetClockHandler()->GetPauseCount(), 0);
  root->DetachChild(&hidden);
  root->DetachChild(&sender);
}

}  // namespace
