#include <gtest/gtest.h>

#include "platform/system/Debug.h"
#include "shell/input/MousePosition.h"
#include "shell/util/DebugStream.h"
#include "tests/shell/input/input_test_support.h"

namespace {

using om::EventRecord;
using plat::script::Button;
using Records = std::vector<EventRecord>;

class WindowProcTest : public inputtest::InputFixture {};

TEST_F(WindowProcTest, MotionRecordsOnlyForNewPositions) {
  // The first move of the run lands on (0, 0): entering, but no motion.
  plat::script::MoveMouse(0, 0);
  EXPECT_EQ(Pass(), (Records{{1, 1, 1}}));
  EXPECT_TRUE(om::IsMouseInWindow());
  plat::script::MoveMouse(0, 0);
  plat::script::MoveMouse(5, 6);
  plat::script::MoveMouse(5, 6);
  plat::script::MoveMouse(2, 10);
  EXPECT_EQ(Pass(), (Records{{4, 0, 0, 5, 6, 5, 6}, {4, 0, 0, 2, 10, -3, 4}}));
  EXPECT_EQ(om::GetMousePosition(), om::Point(2, 10));

  // A click elsewhere moves the mouse position but not the motion origin.
  plat::script::Click(Button::Left, 50, 60);
  plat::script::MoveMouse(51, 60);
  EXPECT_EQ(Pass(), (Records{{5, 0, 1, 1, 50, 60}, {6, 0, 1, 0, 50, 60}, {4, 0, 0, 51, 60, 49, 50}}));
}

TEST_F(WindowProcTest, CaptureLastsUntilEveryButtonIsUp) {
  plat::script::MoveMouse(10, 10);
  plat::script::Press(Button::Left);
  plat::script::Press(Button::Right);
  plat::script::Release(Button::Left);
  Pass();
  EXPECT_EQ(plat::GetCapture(), window.Handle());
  EXPECT_EQ(om::GetCaptureCount(), 1);
  plat::script::Release(Button::Right);
  EXPECT_EQ(Pass(), (Records{{6, 0, 3, 0, 10, 10}}));
  EXPECT_EQ(plat::GetCapture(), nullptr);
  EXPECT_EQ(om::GetCaptureCount(), 0);

  // A stray release (pressed elsewhere) does not drive the count below 0.
  plat::script::Release(Button::Middle);
  EXPECT_EQ(Pass(), (Records{{6, 0, 2, 0, 10, 10}}));
  EXPECT_EQ(om::GetCaptureCount(), 0);
}

TEST_F(WindowProcTest, CapturedDragPastTheEdgesKeepsItsSide) {
  plat::script::MoveMouse(10, 10);
  plat::script::Press(Button::Left);
  Pass();
  plat::script::MoveMouse(-20, 30);
  plat::script::MoveMouse(30, -5);
  plat::script::Release(Button::Left, -20, -5);
  // The pointer ended outside: once the capture is over, it has left.
  EXPECT_EQ(Pass(), (Records{{4, 0, 0, -20, 30, -30, 20},
                             {4, 0, 0, 30, -5, 50, -35},
                             {6, 0, 1, 0, -20, -5},
                             {1, 0, 1}}));
  EXPECT_EQ(om::GetMousePosition(), om::Point(-20, -5));
  EXPECT_FALSE(om::IsMouseInWindow());
}

TEST_F(WindowProcTest, LeavingAndComingBack) {
  plat::script::MoveMouse(100, 100);
  plat::script::LeaveWindow();
  plat::script::MoveMouse(101, 100);
  EXPECT_EQ(Pass(), (Records{{1, 1, 1}, {4, 0, 0, 100, 100, 100, 100}, {1, 0, 1}, {1, 1, 1}, {4, 0, 0, 101, 100, 1, 0}}));
  // Leave tracking was asked for again on the way back in.
  plat::script::LeaveWindow();
  EXPECT_EQ(Pass(), (Records{{1, 0, 1}}));
}

TEST_F(WindowProcTest, WheelNotchesCloseAndTheMessageHook) {
  plat::script::MoveMouse(300, 200);
  Pass();
  plat::script::Wheel(1);
  plat::script::Wheel(-3);
  plat::script::Close();
  EXPECT_EQ(Pass(), (Records{{5, 0, 4, 1, 0, 0}, {6, 0, 4, 0, 0, 0}, {5, 0, 5, 1, 0, 0}, {6, 0, 5, 0, 0, 0}, {7}}));
  EXPECT_TRUE(plat::IsWindow(window.Handle()));

  static int hooked = 0;
  hooked = 0;
  om::g_messageHook = [](plat::WindowHandle, uint32_t message, plat::WParam, plat::LParam) -> plat::LResult {
    if (message == plat::WMSG_SETCURSOR) ++hooked;
    return 1;
  };
  plat::script::MoveMouse(301, 200);
  Pass();
  om::g_messageHook = nullptr;
  EXPECT_EQ(hooked, 1);
}

TEST_F(WindowProcTest, ActivationRecordsAndTheirDebugLines) {
  std::wstring log;
  plat::SetDebugSink([&](const std::wstring& text) { log += text; });
  plat::script::LoseFocus();
  plat::script::GainFocus();
  plat::script::Minimize();
  plat::script::GainFocus();  // activated while minimised: no record
  plat::script::Restore();
  const Records got = Pass();
  plat::SetDebugSink(nullptr);
  EXPECT_EQ(got, (Records{{1, 0, 6}, {1, 1, 6}, {1, 0, 6}, {1, 1, 6}}));
  EXPECT_NE(log.find(L"WM_ACTIVATE low=0 high=0\n"), std::wstring::npos);
  EXPECT_NE(log.find(L"WM_ACTIVATE low=1 high=1\n"), std::wstring::npos);
  EXPECT_NE(log.find(L"ACTIVE_EVENT gain=1 state=6\n"), std::wstring::npos);
}

// The display's full-screen transform for a logical W x H screen on a mode of
// MW x MH: scaled to the height, centred.
om::Matrix ScaledScreenTransform(float w, float h, float mw, float mh) {
  const float s = mh / h;
  return om::Matrix().Translation(om::Vector3(-w / 2, -h / 2, 0)) * om::Matrix().Scaling(om::Vector3(s, s, 1)) *
         om::Matrix().Translation(om::Vector3(w / 2, h / 2, 0)) *
         om::Matrix().Translation(om::Vector3((mw - w) / 2, (mh - h) / 2, 0));
}

TEST(WindowToLogicalTest, FullScreenPixelsMapBackToTheLogicalScreen) {
  const om::Matrix wide = ScaledScreenTransform(800, 600, 1920, 1200);
  struct Case {
    int32_t x, y;
    om::Point expected;
  } const cases[] = {
      {960, 600, {400, 300}},  // the middle of a 16:10 screen
      {961, 601, {400, 300}},  // two screen pixels, one logical pixel
      {160, 0, {0, 0}},        // the picture's top left corner, right of the bar
      {1759, 1199, {799, 599}},
      {100, 0, {-30, 0}},      // in the left bar
      {0, -10, {-80, -5}},
  };
  for (const Case& c : cases) EXPECT_EQ(om::WindowToLogical(wide, c.x, c.y), c.expected) << c.x << "," << c.y;
  EXPECT_EQ(om::WindowToLogical(om::Matrix(), -20, 30), om::Point(-20, 30));
}

}  // namespace
