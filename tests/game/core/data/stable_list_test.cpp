/*
 * Checks a growing list whose records keep their addresses and are also reached through handles.
 * Removing a record kills its handles but leaves the other records in place; only a dead end
 * shortens the list. Later additions may use the same place again, and the old handles must still
 * read null. A record's pointer can be turned back into its index or handle.
 */
#include "game/core/data/StableList.h"

#include <gtest/gtest.h>

namespace {

struct Rec {
  int value = 0;
};

TEST(StableList, RecordsNeverMoveAsTheListGrows) {
  StableList<Rec, 4> list;
  Rec* first = &list.Add();
  first->value = 7;
  const RecordHandle h = list.HandleOf(0);
  for (int i = 1; i < 100; ++i) list.Add().value = i;
  EXPECT_EQ(&list[0], first);
  EXPECT_EQ(list.Get(h), first);
  EXPECT_EQ(list[99].value, 99);
  EXPECT_EQ(list.Count(), 100);
  EXPECT_EQ(list.LiveCount(), 100);
}

TEST(StableList, HandlesOfRemovedOrClearedRecordsReadNull) {
  StableList<Rec, 4> list;
  for (int i = 0; i < 6; ++i) list.Add().value = i;
  const RecordHandle mid = list.HandleOf(2);
  const RecordHandle last = list.HandleOf(5);
  list.Remove(mid);
  EXPECT_EQ(list.Get(mid), nullptr);
  EXPECT_FALSE(list.IsLive(2));
  EXPECT_EQ(list[2].value, 0);  // a dead slot holds a default record
  EXPECT_EQ(list.Count(), 6);   // the others keep their places
  EXPECT_EQ(list[3].value, 3);
  list.Remove(5);  // the dead end is given back
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Get(last), nullptr);
  // A record added where a removed one stood does not answer its old handles.
  list.Add().value = 50;
  EXPECT_EQ(list.Get(last), nullptr);
  EXPECT_NE(list.Get(list.HandleOf(5)), nullptr);
  const RecordHandle kept = list.HandleOf(0);
  list.Clear();
  EXPECT_EQ(list.Get(kept), nullptr);
  EXPECT_EQ(list.Count(), 0);
  list.Add();
  EXPECT_EQ(list.Get(kept), nullptr);
  EXPECT_EQ(list.Get(RecordHandle{}), nullptr);
  EXPECT_EQ(list.Get(RecordHandle{40, 0}), nullptr);
}

TEST(StableList, AddReusingFillsTheFirstDeadSlotAndReserveAllocatesAhead) {
  StableList<Rec, 4> list;
  for (int i = 0; i < 5; ++i) list.Add().value = i;
  list.Remove(1);
  list.Remove(3);
  // Slots 1 and 3 are dead and are filled from the front. The third call finds none and appends at
  // 5.
  list.AddReusing().value = 10;
  EXPECT_EQ(list.LastAdded(), 1);
  list.AddReusing().value = 30;
  EXPECT_EQ(list.LastAdded(), 3);
  list.AddReusing().value = 50;
  EXPECT_EQ(list.LastAdded(), 5);
  EXPECT_EQ(list.LiveCount(), 6);
  list.Reserve(20);
  const int32_t capacity = list.Capacity();
  // Reserve counts on top of the six records present: 6 + 20 = 26. The 20 additions below must
  // therefore not allocate.
  EXPECT_GE(capacity, 26);
  Rec* first = &list[0];
  for (int i = 0; i < 20; ++i) list.Add();
  EXPECT_EQ(list.Capacity(), capacity);
  EXPECT_EQ(&list[0], first);
}

}  // namespace

namespace {

TEST(StableList, ARecordsPointerGivesItsIndexAndHandle) {
  StableList<Rec, 4> list;
  for (int i = 0; i < 10; ++i) list.Add().value = i;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(list.IndexOf(&list[i]), i);
  EXPECT_EQ(list.HandleOf(&list[6]), list.HandleOf(6));
  Rec other;
  // A pointer that belongs to no record of this list gives -1.
  EXPECT_EQ(list.IndexOf(&other), -1);
  EXPECT_EQ(list.IndexOf(nullptr), -1);
  // Inside a record, not at its start: no record.
  EXPECT_EQ(list.IndexOf(reinterpret_cast<const Rec*>(reinterpret_cast<const char*>(&list[3]) + 1)), -1);
  list.Remove(9);
  EXPECT_TRUE(list.HandleOf(&list[8]) == list.HandleOf(8));
  list.Remove(4);
  EXPECT_TRUE(list.HandleOf(&list[4]).IsNull());  // dead
}

}  // namespace
