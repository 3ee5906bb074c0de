// Input through the real display on the headless backends: the main window
// the display makes, its cursor handler as the message hook, and mouse
// positions mapped back through its full-screen transform.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/display/ScreenEnvironment.h"
#include "platform/system/Debug.h"
#include "platform/system/System.h"
#include "platform/window/InputScript.h"
#include "shell/display/DisplayDX.h"
#include "shell/input/Event.h"
#include "shell/input/Keyboard.h"
#include "shell/input/WindowProc.h"

namespace {

using om::EventRecord;
using plat::script::Button;
using Records = std::vector<EventRecord>;

class DisplayInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetHeadless(true);
    plat::StopWindowSystem();
    plat::script::Clear();
    om::ResetMouseState();
    _oldSink = plat::SetDebugSink([](const std::wstring&) {});
  }
  void TearDown() override {
    om::ShutdownInput();
    om::g_messageHook = nullptr;
    display.reset();
    om::ResetMouseState();
    plat::script::Clear();
    plat::StopWindowSystem();
    plat::ResetScreenEnvironment();
    plat::SetDebugSink(_oldSink);
  }

  void Make(int desktopWidth, int desktopHeight, bool fullScreen) {
    plat::SetScreenEnvironment(plat::ScreenEnvironment::WithDesktop(desktopWidth, desktopHeight));
    display = std::make_unique<om::DisplayDX>(&om::WindowProc);
    ASSERT_TRUE(display->Create(800, 600, fullScreen, true));
    ASSERT_TRUE(om::InitInput(display.get()));
  }

  Records Pass() {
    om::Event event;
    event.PumpMessages(false);
    Records out;
    while (event.Poll()) out.push_back(event.Record());
    return out;
  }

  std::unique_ptr<om::DisplayDX> display;

 private:
  plat::DebugSink _oldSink;
};

TEST_F(DisplayInputTest, AClickInTheMiddleOfAWideScreenReachesTheMiddleOfTheLogicalScreen) {
  Make(1920, 1200, true);
  ASSERT_TRUE(display->IsScaled());
  EXPECT_EQ(om::g_mainWindow, display->GetWindow());
  plat::WindowRect client;
  ASSERT_TRUE(plat::GetClientRect(display->GetWindow(), client));
  EXPECT_EQ(client.right, 1920);
  EXPECT_EQ(client.bottom, 1200);

  plat::script::MoveMouse(960, 600);
  plat::script::MoveMouse(961, 601);  // the same logical pixel: no second motion
  plat::script::Click(Button::Left, 960, 600);
  plat::script::MoveMouse(100, 10);   // over the left bar
  EXPECT_EQ(Pass(), (Records{{1, 1, 1},
                             {4, 0, 0, 400, 300, 400, 300},
                             {5, 0, 1, 1, 400, 300},
                             {6, 0, 1, 0, 400, 300},
                             {4, 0, 0, -30, 5, -430, -295}}));
  // The display's cursor handler saw the cursor messages and hid the system pointer.
  EXPECT_FALSE(plat::IsSystemCursorShown());
}

TEST_F(DisplayInputTest, WindowedPositionsAreLogicalPositions) {
  Make(1920, 1200, false);
  plat::script::MoveMouse(0, 0);
  plat::script::Click(Button::Right, 799, 599);
  EXPECT_EQ(Pass(), (Records{{1, 1, 1}, {5, 0, 3, 1, 799, 599}, {6, 0, 3, 0, 799, 599}}));
}

}  // namespace
