/*
 * Checks how events leave the global queue and how their fields are read and written. Poll takes
 * records off the queue and counts wakes, while numeric ids and named accessors reach into the one
 * record an event holds. Which field they reach depends on the record's type: x is f3 in the
 * motion {4, 0, 0, 120, 45, -3, 7} but f4 in the button record {5, 0, 1, 1, 300, 200}. Queue, wake
 * count and mouse position are shared by the tests, so each must leave them clean.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/input/Event.h"
#include "shell/input/MousePosition.h"
#include "shell/util/DebugStream.h"

namespace {

using om::Event;
using om::EventRecord;

class EventTest : public ::testing::Test {
 protected:
  // Poll's result is the sum of queue and wakes, so a leftover of either would shift the counts
  // the tests expect.
  void SetUp() override {
    Event::ClearQueue();
    om::g_wakeCount = 0;
  }
  void TearDown() override {
    Event::ClearQueue();
    om::g_wakeCount = 0;
  }
};

TEST_F(EventTest, PollAddsWakesToTheQueuedCount) {
  Event fresh;
  EXPECT_EQ(fresh.Poll(), 0);
  EXPECT_TRUE(fresh.IsNull());

  // With nothing queued the two wakes make 2, and a single poll uses up both.
  Event::Wake();
  Event::Wake();
  Event e;
  EXPECT_EQ(e.Poll(), 2);
  EXPECT_EQ(e.Poll(), 0);

  Event::PushRecord(EventRecord{4, 0, 0, 1, 1});
  Event::PushRecord(EventRecord{4, 0, 0, 2, 2});
  Event::PushRecord(EventRecord{4, 0, 0, 3, 3});
  // Three records and one wake make 4. That poll takes the first record and clears the wake, so
  // the next ones count just the 2 and then 1 records still queued.
  Event::Wake();
  EXPECT_EQ(e.Poll(), 4);
  EXPECT_EQ(e.GetParam(6), 1);
  EXPECT_EQ(e.Poll(), 2);
  EXPECT_EQ(e.Poll(), 1);
  EXPECT_EQ(e.GetParam(6), 3);
  EXPECT_EQ(e.Poll(), 0);
  EXPECT_EQ(e.GetParam(6), 3);  // nothing new, nothing changed
}

TEST_F(EventTest, WakeOnlyPollHandsOutTheNullRecordNotTheLastOne) {
  // The main loop's pattern: a key record is handled, its handler posts an
  // event inside the scene and wakes the poll; the next poll must not hand the
  // key on again.
  Event::PushRecord(EventRecord{2, 0, 1, 0x1E, 97, 0, 97});
  Event e;
  e.SetString(0, L"kept");
  std::vector<EventRecord> dispatched;
  bool woke = false;
  // The first poll gives 1 for the key, the second gives 1 for the wake alone with a null record,
  // and the third gives 0 and ends the loop.
  while (e.Poll()) {
    if (!e.IsNull()) dispatched.push_back(e.Record());
    if (!woke) {
      woke = true;
      Event::Wake();
    }
  }
  ASSERT_EQ(dispatched.size(), 1u);
  EXPECT_EQ(dispatched[0].type, 2);
  EXPECT_TRUE(e.IsNull());
  EXPECT_EQ(e.GetParam(5), 0);
  EXPECT_EQ(e.GetString(0), L"kept");  // the strings are not Poll's business
}

// Several ids can share a field: 6 and 13 both give a motion's x. Id 5 gives the character, or the
// key symbol if the character is 0, hence 282 for keyNoChar. Ids that do not fit the type give 0
// or -1 depending on the id, as 6 and 8 do for an activation record.
TEST_F(EventTest, ParametersByIdFollowTheRecordType) {
  const EventRecord active{1, 1, 6};
  const EventRecord keyNoChar{2, 0, 1, 0x3B, 282, 0, 0};
  const EventRecord keyA{2, 0, 1, 0x1E, 97, 0x1, 65};
  const EventRecord motion{4, 0, 0, 120, 45, -3, 7};
  const EventRecord down{5, 0, 1, 1, 300, 200};
  const EventRecord up{6, 0, 3, 0, 301, 201};
  struct Case {
    EventRecord record;
    int32_t id;
    intptr_t expected;
  } const cases[] = {
      {active, 0, 1},      {active, 1, 6},     {active, 6, 0},     {active, 7, 0},     {active, 8, -1},
      {active, 42, -1},    {active, 16, 1},    {active, 41, 1},    {active, 11, -1},   {active, 15, -1},
      {keyNoChar, 2, 0x3B}, {keyNoChar, 3, 282}, {keyNoChar, 5, 282}, {keyA, 5, 65},    {keyA, 4, 1},
      {keyA, 18, 0x1E},    {motion, 6, 120},   {motion, 13, 120},  {motion, 7, 45},    {motion, 14, 45},
      {motion, 9, -3},     {motion, 10, 7},    {down, 12, 1},      {down, 6, 300},     {down, 7, 200},
      {up, 17, 3},         {up, 13, 301},      {up, 14, 201},
  };
  for (const Case& c : cases) {
    Event e;
    e.SetRecord(c.record);
    EXPECT_EQ(e.GetParam(c.id), c.expected) << "type " << c.record.type << " id " << c.id;
  }

  Event e;
  e.SetRecord(motion);
  // Id 7 is y: f4 in a motion record, f5 in a button record. A key record has no y, so there the
  // write is dropped, as is one to the unknown id 42.
  e.SetParam(7, 99);
  EXPECT_EQ(e.Record().f4, 99);
  e.SetRecord(down);
  e.SetParam(7, 98);
  EXPECT_EQ(e.Record().f5, 98);
  e.SetRecord(keyA);
  e.SetParam(7, 97);
  e.SetParam(42, 5);
  EXPECT_EQ(e.Record(), keyA);

  // Pointer-wide parameters keep a whole address.
  int object = 0;
  // Ids 17 and 1 both reach f2, so what one stores the other reads back.
  e.SetType(om::kEventUser);
  e.SetParam(17, reinterpret_cast<intptr_t>(&object));
  EXPECT_EQ(reinterpret_cast<int*>(e.GetParam(1)), &object);
}

TEST_F(EventTest, NamedFieldsReadAndWriteTheRecord) {
  Event e;
  e.SetRecord(EventRecord{om::kEventActive, 1, om::kActiveInputFocus});
  EXPECT_TRUE(e.Gained());
  EXPECT_EQ(e.ActiveState(), om::kActiveInputFocus);
  e.SetRecord(EventRecord{om::kEventKeyDown, 0, 1, 0x1E, 97, 0x1, 65});
  EXPECT_EQ(e.ScanCode(), 0x1E);
  EXPECT_EQ(e.KeyCode(), 97);
  EXPECT_EQ(e.KeyModifiers(), 1);
  EXPECT_EQ(e.Character(), 65);
  e.SetRecord(EventRecord{om::kEventMouseMotion, 0, 0, 120, 45, -3, 7});
  EXPECT_EQ(e.Position(), om::Point(120, 45));
  EXPECT_EQ(e.MotionDelta(), om::Point(-3, 7));
  e.SetRecord(EventRecord{om::kEventButtonUp, 0, om::kButtonRight, 0, 301, 201});
  EXPECT_EQ(e.Button(), om::kButtonRight);
  EXPECT_EQ(e.Position(), om::Point(301, 201));
  e.SetPosition(om::Point(5, 6));
  EXPECT_EQ(e.Record().f4, 5);
  EXPECT_EQ(e.Record().f5, 6);
  e.SetRecord(EventRecord{om::kEventQuit});
  EXPECT_EQ(e.Position(), om::Point(0, 0));  // no position in this type

  // Posted events: the code (a click id) and two pointer-wide data fields.
  int object = 0;
  e.SetRecord(EventRecord{om::kEventUser});
  e.SetCode(12);
  e.SetData1(reinterpret_cast<intptr_t>(&object));
  e.SetData2(-1);
  EXPECT_EQ(e.ClickId(), 12);
  EXPECT_EQ(e.Code(), 12);
  EXPECT_EQ(reinterpret_cast<int*>(e.Data1()), &object);
  EXPECT_EQ(e.Data2(), -1);
  EXPECT_EQ(e.Record(), (EventRecord{om::kEventUser, 12, reinterpret_cast<intptr_t>(&object), -1}));
}

TEST_F(EventTest, PointsByIdFollowTheRecordType) {
  Event e;
  e.SetRecord(EventRecord{4, 0, 0, 120, 45, -3, 7});
  EXPECT_EQ(e.GetPoint(8), om::Point(120, 45));
  EXPECT_EQ(e.GetPoint(11), om::Point(-3, 7));
  // Ids 8 and 15 both mean the position, and id 11 the motion delta. On a key record, which has
  // neither, reading id 8 gives (0, 0) and writing it changes nothing.
  e.SetPoint(15, om::Point(1, 2));
  EXPECT_EQ(e.Record().f3, 1);
  EXPECT_EQ(e.Record().f4, 2);
  e.SetRecord(EventRecord{5, 0, 1, 1, 300, 200});
  EXPECT_EQ(e.GetPoint(15), om::Point(300, 200));
  e.SetRecord(EventRecord{2, 0, 1, 0x1E, 97, 0, 97});
  EXPECT_EQ(e.GetPoint(8), om::Point(0, 0));
  e.SetPoint(8, om::Point(5, 5));
  EXPECT_EQ(e.Record(), (EventRecord{2, 0, 1, 0x1E, 97, 0, 97}));
  EXPECT_EQ(e.GetPoint(3), om::Point(0, 0));
  EXPECT_EQ(e.GetString(3), L"");
  EXPECT_EQ(e.GetString(-1), L"");
}

TEST_F(EventTest, ReleaseMotionAndMotionAtCursor) {
  Event e;
  e.SetRecord(EventRecord{5, 0, 1, 1, 120, 45});
  // A button-down record queues nothing; a button-up record queues a motion at its own position
  // with a zero delta.
  e.PushReleaseMotion();
  EXPECT_EQ(om::EventQueue::Size(), 0u);
  e.SetRecord(EventRecord{6, 0, 1, 0, 120, 45});
  e.PushReleaseMotion();
  ASSERT_EQ(om::EventQueue::Size(), 1u);
  EXPECT_EQ(om::EventQueue::At(0), (EventRecord{4, 0, 0, 120, 45, 0, 0}));

  om::SetMousePosition(om::Point(-7, 33));
  Event::PushMotionAtCursor();
  EXPECT_EQ(om::EventQueue::At(1), (EventRecord{4, 0, 0, -7, 33, 0, 0}));
  // The fixture does not reset the mouse position, so it is put back here.
  om::SetMousePosition(om::Point(0, 0));

  e.Push();
  EXPECT_EQ(om::EventQueue::At(2), e.Record());
}

}  // namespace
