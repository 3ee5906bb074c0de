/*
 * Checks intrusive reference counting by the deletions that a test object reports through a
 * pointer to a local counter. One test takes objects born with a count of 0 or 1, the other
 * follows references through conversion, move and release down to the last manual Release.
 */
#include "platform/system/RefCounted.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace {

// Counts its deletions; starts at the count its maker asks for.
struct Counted : plat::RefCounted {
  Counted(uint32_t initial, int* deletions) : RefCounted(initial), _deletions(deletions) {}
  ~Counted() override { ++*_deletions; }
  int* _deletions;
};
struct Derived : Counted {
  using Counted::Counted;
};
struct Unrelated : plat::RefCounted {};

TEST(RefCounted, ObjectsThatStartAtZeroAndAtOne) {
  int deletions = 0;
  {
    plat::RefPtr<Counted> taken(new Counted(0, &deletions));
    EXPECT_EQ(taken->RefCount(), 1u);
    // A device object starts at 1: adopt takes that reference over.
    plat::RefPtr<Counted> adopted = plat::RefPtr<Counted>::adopt(new Counted(1, &deletions));
    EXPECT_EQ(adopted->RefCount(), 1u);
    plat::RefPtr<Counted> copy = adopted;
    EXPECT_EQ(adopted->RefCount(), 2u);
    copy = copy;  // to itself: kept
    EXPECT_EQ(copy->RefCount(), 2u);
  }
  EXPECT_EQ(deletions, 2);
}

TEST(RefCounted, TypedReferencesConvertOnlyUpwards) {
  static_assert(std::is_convertible_v<plat::RefPtr<Derived>, plat::RefPtr<Counted>>);
  static_assert(!std::is_convertible_v<plat::RefPtr<Counted>, plat::RefPtr<Derived>>);
  static_assert(!std::is_convertible_v<plat::RefPtr<Unrelated>, plat::RefPtr<Counted>>);
  int deletions = 0;
  plat::RefPtr<Derived> derived(new Derived(0, &deletions));
  plat::RefPtr<Counted> base = derived;
  EXPECT_EQ(base->RefCount(), 2u);
  // The move hands over the reference of derived, so the count stays 2: one for base and one for
  // moved.
  plat::RefPtr<Counted> moved = std::move(derived);
  EXPECT_FALSE(derived);
  EXPECT_EQ(moved->RefCount(), 2u);
  Counted* raw = moved.release();  // the caller owns this reference now
  EXPECT_EQ(raw->RefCount(), 2u);
  base.reset();
  EXPECT_EQ(deletions, 0);
  // After base.reset the count is 1; TryAddRef makes it 2, and the two Release calls bring it to
  // 0, where the object is deleted.
  EXPECT_TRUE(raw->TryAddRef());
  raw->Release();
  raw->Release();
  EXPECT_EQ(deletions, 1);
}

}  // namespace
