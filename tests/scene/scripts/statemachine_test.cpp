// State machines: state changes at once, after a delay on the parent's clock
// (also a paused or wrapping one), on cue, and the end with its cue.
#include "scene/scripts/StateMachine.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "scene/modifiers/Mover.h"
#include "tests/support/SceneClockFixture.h"

namespace {

using testsupport::CueRecorder;

// Records the states it enters; finishes when it enters finishAt.
class RecordingMachine : public StateMachine {
 public:
  explicit RecordingMachine(int* deletions = nullptr) : _deletions(deletions) {}
  ~RecordingMachine() override {
    if (_deletions) ++*_deletions;
  }
  void EnterState() override {
    entered.push_back(GetState());
    if (GetState() == finishAt) Finish();
  }
  std::vector<int32_t> entered;
  int32_t finishAt = -100;
  int* _deletions;
};

// A parent on a clock of its own.
class TimedItem : public Item {
 public:
  int32_t GetTime() override { return now; }
  int32_t now = 0;
};

class StateMachineTest : public testsupport::SceneClockFixture {
 protected:
  void SetUp() override {
    SceneClockFixtureOn::SetUp();
    root->AddChild(&parent);
    root->AddChild(&watcher);
    machine.SetAutoDelete(false);
  }
  void TearDown() override {
    machine.RemoveFromScene(true);
    SceneClockFixtureOn::TearDown();
  }
  Item parent{L"parent"};
  CueRecorder watcher{L"watcher"};
  RecordingMachine machine;
};

TEST_F(StateMachineTest, ImmediateChangesAreEnteredAtTheNextCycle) {
  EXPECT_EQ(machine.GetName(), L"StateMachine");
  EXPECT_TRUE(machine.IsA(16) && machine.IsA(1) && machine.IsA(0));
  machine.Start(&parent, L"");
  EXPECT_EQ(machine.GetParent(), &parent);
  EXPECT_EQ(machine.GetState(), -1);
  Frame(16);
  EXPECT_EQ(machine.GetState(), 0);
  machine.SetNextState(3, 0);
  Frame(16);
  machine.SetNextState(-1, 0);  // the one after the current
  Frame(16);
  EXPECT_EQ(machine.GetState(), 4);
  machine.SetNextState(4, 0);  // the current one: nothing is entered again
  Frame(16);
  // Two requests before a cycle: the later one wins; one state per cycle.
  machine.SetNextState(7, 0);
  machine.SetNextState(8, 0);
  Frame(16);
  Frame(16);
  EXPECT_EQ(machine.entered, (std::vector<int32_t>{0, 3, 4, 8}));
  // Cueing moves it on by one, in its next cycle.
  watcher.Cue(nullptr, 0, 0);  // not a machine: nothing
  machine.Cue(&watcher, 5, 6);
  EXPECT_EQ(machine.GetState(), 8);
  Frame(16);
  EXPECT_EQ(machine.GetState(), 9);
  // Restart enters state 0 again.
  machine.Restart(L"watcher", 5);
  EXPECT_EQ(machine.GetState(), 5);
  EXPECT_EQ(machine.GetCueName(), L"watcher");
  Frame(16);
  EXPECT_EQ(machine.GetState(), 0);
}

TEST_F(StateMachineTest, DelayedChangesWaitForTheParentsClock) {
  machine.Start(&parent, L"");
  Frame(16);
  machine.SetNextState(5, 1000);
  EXPECT_TRUE(machine.HasPendingState());
  Frame(999);
  EXPECT_EQ(machine.GetNextState(), 0);
  Frame(1);  // its time: it becomes the next state ...
  EXPECT_EQ(machine.GetNextState(), 5);
  EXPECT_EQ(machine.GetState(), 0);
  Frame(1);  // ... and is entered in the cycle after
  EXPECT_EQ(machine.GetState(), 5);
  EXPECT_FALSE(machine.HasPendingState());
  // A paused clock postpones it.
  machine.SetNextState(6, 500);
  Frame(400);
  RootClock()->Pause(true);
  Frame(5000);
  EXPECT_EQ(machine.GetState(), 5);
  RootClock()->Pause(false);
  Frame(99);
  Frame(1);
  EXPECT_EQ(machine.GetState(), 5);
  Frame(1);
  Frame(1);
  EXPECT_EQ(machine.GetState(), 6);
  // An immediate request does not cancel a delayed one; it comes first.
  machine.SetNextState(9, 300);
  machine.SetNextState(7, 0);
  Frame(16);
  EXPECT_EQ(machine.GetState(), 7);
  Frame(300);
  Frame(1);
  EXPECT_EQ(machine.GetState(), 9);
  // A later delayed request replaces the earlier; a cancelled one never comes.
  machine.SetNextState(1, 100);
  machine.SetNextState(2, 200);
  Frame(150);
  Frame(1);
  EXPECT_EQ(machine.GetState(), 9);
  machine.CancelPendingState();
  Frame(1000);
  Frame(1);
  EXPECT_EQ(machine.GetState(), 9);
  EXPECT_EQ(machine.entered, (std::vector<int32_t>{0, 5, 6, 7, 9}));
}

TEST_F(StateMachineTest, DelayedChangesFireAcrossTheEndOfTheClocksRange) {
  TimedItem clocked;
  root->AddChild(&clocked);
  for (int32_t start : {INT32_MAX - 100, -50, 0}) {
    clocked.now = start;
    machine.Start(&clocked, L"");
    root->Cycle();
    machine.SetNextState(7, 1000);
    clocked.now = static_cast<int32_t>(static_cast<uint32_t>(start) + 999u);
    root->Cycle();
    EXPECT_EQ(machine.GetNextState(), 0) << start;
    clocked.now = static_cast<int32_t>(static_cast<uint32_t>(start) + 1000u);
    root->Cycle();
    root->Cycle();
    EXPECT_EQ(machine.GetState(), 7) << start;
  }
  machine.RemoveFromScene(true);
}

TEST_F(StateMachineTest, FinishingCuesAndDeletesOrLeavesTheScene) {
  // Not auto-deleting: it leaves its parent and can start again.
  machine.SetCueData(42);
  machine.finishAt = 2;
  machine.Start(&parent, L"watcher");
  Frame(16);
  machine.SetNextState(2, 0);
  Frame(16);
  EXPECT_EQ(machine.GetParent(), nullptr);
  EXPECT_FALSE(parent.GetChildren().Contains(&machine));
  ASSERT_EQ(watcher.senders.size(), 1u);
  EXPECT_EQ(watcher.senders[0], &machine);
  EXPECT_EQ(watcher.datas[0], 42);

  // Auto-deleting from inside its own state: gone at once, the cycle returns.
  int deletions = 0;
  auto* selfDeleting = new RecordingMachine(&deletions);
  selfDeleting->finishAt = 1;
  selfDeleting->Start(&parent, L"nobody");
  Frame(16);
  selfDeleting->Cue(nullptr, 0, 0);
  log.clear();
  Frame(16);
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(parent.GetChildren().count, 0);
  EXPECT_NE(log.find(L"Cue target not found! StateMachine is trying to cue nobody"), std::wstring::npos);
}

TEST_F(StateMachineTest, AFinishedModifierMovesAMachineOn) {
  machine.SetName(L"script");
  machine.Start(&parent, L"");
  Frame(16);
  parent.AddModifier(new MoveTo(100, L"script", om::Point(10, 10)), static_cast<TimeShift*>(nullptr));
  Frame(100);  // the move ends and cues the machine, which is cycled after it
  EXPECT_EQ(machine.GetState(), 1);
  Frame(16);
  EXPECT_EQ(machine.GetState(), 1);
}

TEST_F(StateMachineTest, AttributesAndItemParameters) {
  EXPECT_TRUE(machine.GetAutoDelete() == false);
  EXPECT_TRUE(machine.ParseAttribute(L"autoDelete", L"yes"));
  EXPECT_TRUE(machine.GetAutoDelete());
  EXPECT_TRUE(machine.ParseAttribute(L"cueData", L"12abc"));
  EXPECT_EQ(machine.GetCueData(), 12);
  EXPECT_TRUE(machine.ParseAttribute(L"priority", L"3"));  // an Item attribute
  EXPECT_EQ(machine.GetPriority(), 3);
  machine.SetAutoDelete(false);
  machine.SetItemParam(9, &watcher);
  machine.SetItemParam(10, &watcher);  // outside: ignored
  machine.SetItemParam(-1, &watcher);
  EXPECT_EQ(machine.GetItemParam(9), &watcher);
  EXPECT_EQ(machine.GetItemParam(0), nullptr);
  EXPECT_EQ(machine.GetItemParam(10), nullptr);
}

}  // namespace
