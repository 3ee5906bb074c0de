/*
 * Pins how FastVector grows, removes, deletes and copies by reading its count, capacity, growBy
 * and data fields directly, so a changed growth policy fails here even if the contents stay right.
 * Growth is probed at the element that no longer fits. Deletion is measured through a counter
 * owned by the test and incremented by the elements' destructor, which shows both a missed and a
 * repeated delete.
 */
#include "scene/core/FastVector.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/util/Geometry.h"

namespace {

// The counter is borrowed, not owned: it has to outlive the last element that points to it.
struct Counted {
  explicit Counted(int* deletions) : _deletions(deletions) {}
  virtual ~Counted() { ++*_deletions; }
  int* _deletions;
};

TEST(FastVectorTest, GrowsInFixedStepsKeepingOrder) {
  FastVector<int*> v;
  EXPECT_EQ(v.capacity, 0);
  EXPECT_EQ(v.count, 0);
  EXPECT_EQ(v.growBy, 10);
  EXPECT_EQ(v.data, nullptr);
  // Ten adds fill the first step and the eleventh takes a second one, so capacity goes 0, 10, 20.
  int items[11];
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(v.Add(&items[i]));
  EXPECT_EQ(v.capacity, 20);
  EXPECT_EQ(v.count, 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(v.data[i], &items[i]);
  // The room beyond count is zero-filled.
  for (int i = 11; i < 20; ++i) EXPECT_EQ(v.data[i], nullptr);

  // The constructor argument is the step, not a fixed limit: 101 values need two steps of 100.
  FastVector<int> big(100);
  for (int i = 0; i < 101; ++i) big.Add(i);
  EXPECT_EQ(big.capacity, 200);

  // A step set to 0 (or less) afterwards cannot make room: a full vector
  // leaves new values out instead of writing past its array.
  FastVector<int> stuck(2);
  stuck.Add(1);
  stuck.Add(2);
  for (int step : {0, -5}) {
    stuck.growBy = step;
    EXPECT_FALSE(stuck.Grow()) << step;
    EXPECT_FALSE(stuck.Add(3)) << step;
    EXPECT_EQ(stuck.count, 2);
    EXPECT_EQ(stuck.capacity, 2);
  }
}

TEST(FastVectorTest, RemoveTakesTheFirstOccurrenceOnly) {
  FastVector<int> v;
  for (int x : {1, 2, 3, 2, 4}) v.Add(x);
  EXPECT_TRUE(v.Contains(2));
  EXPECT_TRUE(v.Remove(2));
  ASSERT_EQ(v.count, 4);
  EXPECT_EQ((std::vector<int>(v.begin(), v.end())), (std::vector<int>{1, 3, 2, 4}));
  EXPECT_FALSE(v.Remove(9));
  EXPECT_EQ(v.count, 4);
  EXPECT_EQ(v.capacity, 10);  // removal never shrinks

  // Class-type elements are matched by value, so a freshly built equal Point finds the stored one.
  FastVector<om::Point> points;
  points.Add(om::Point(1, 2));
  points.Add(om::Point(3, 4));
  EXPECT_TRUE(points.Contains(om::Point(3, 4)));
  EXPECT_TRUE(points.Remove(om::Point(1, 2)));
  EXPECT_EQ(points.data[0], om::Point(3, 4));
}

TEST(FastVectorTest, DeleteAllDeletesElementsSkipsNullsAndFreesTheArray) {
  FastVector<Counted*> empty;
  EXPECT_TRUE(empty.DeleteAll());
  EXPECT_EQ(empty.capacity, 0);
  EXPECT_EQ(empty.data, nullptr);

  int deletions = 0;
  FastVector<Counted*> v;
  v.Add(new Counted(&deletions));
  v.Add(nullptr);
  v.Add(new Counted(&deletions));
  EXPECT_TRUE(v.DeleteAll());
  EXPECT_EQ(deletions, 2);
  EXPECT_EQ(v.count, 0);
  EXPECT_EQ(v.capacity, 0);
  EXPECT_EQ(v.data, nullptr);
  // Usable again afterwards.
  v.Add(new Counted(&deletions));
  EXPECT_EQ(v.capacity, 10);
  v.DeleteAll();
  EXPECT_EQ(deletions, 3);
}

TEST(FastVectorTest, CopyKeepsStepAndOrderButGrowsItsOwnWay) {
  FastVector<int> source(100);
  for (int x : {7, 8, 9}) source.Add(x);
  FastVector<int> copy(source);
  EXPECT_EQ(copy.growBy, 100);
  EXPECT_EQ(copy.count, 3);
  EXPECT_EQ(copy.capacity, 100);
  EXPECT_NE(copy.data, source.data);
  EXPECT_EQ((std::vector<int>(copy.begin(), copy.end())), (std::vector<int>{7, 8, 9}));

  // Five values in steps of 2 take three growths: 2, 4, 6.
  FastVector<int> small(2);
  for (int x : {1, 2, 3, 4, 5}) small.Add(x);
  EXPECT_EQ(small.capacity, 6);
  FastVector<int> assigned;
  assigned = small;
  EXPECT_EQ(assigned.growBy, 2);
  EXPECT_EQ(assigned.count, 5);
}

TEST(FastVectorTest, OwnersMayRemoveTheFrontAndSortInPlace) {
  FastVector<int> v;
  for (int x : {5, 1, 4, 2}) v.Add(x);
  std::sort(v.data, v.data + v.count);
  EXPECT_EQ((std::vector<int>(v.begin(), v.end())), (std::vector<int>{1, 2, 4, 5}));
  EXPECT_TRUE(v.RemoveAt(0));
  EXPECT_EQ(v.data[0], 2);
  EXPECT_EQ(v.count, 3);
  // Three elements are left, so the valid indexes are 0 to 2; count itself is already out of
  // range.
  EXPECT_FALSE(v.RemoveAt(3));
  EXPECT_FALSE(v.RemoveAt(-1));
}

}  // namespace
