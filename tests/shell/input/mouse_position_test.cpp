/*
 * Checks the global mouse position's default and read-back, then returns it to the origin for
 * later tests.
 */
#include "shell/input/MousePosition.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemUtilTest, MousePositionStartsAtOrigin) {
  EXPECT_EQ(om::GetMousePosition(), om::Point(0, 0));
  om::SetMousePosition(om::Point(799, 599));
  EXPECT_EQ(om::GetMousePosition(), om::Point(799, 599));
  om::SetMousePosition(om::Point(0, 0));
}

}  // namespace
