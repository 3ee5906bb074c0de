/*
 * Drives the window layer without a screen: scripted input is queued, a pump of a HeadlessWindow
 * delivers it to RecordingWindowProc, and the recorded messages are taken and compared. Taking
 * them also empties the record, so several tests take once right after creating the window to drop
 * its activation message. Other tests cover posted messages, waiting pumps, the desktop size and
 * the window's own data. The last two start the window system under chosen environment variables
 * and see when it falls back to headless; they stop it again and leave the process headless for
 * whatever runs next.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display/ScreenEnvironment.h"
#include "platform/system/Debug.h"
#include "platform/system/System.h"
#include "platform/window/InputScript.h"
#include "platform/window/Window.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using plat::script::Button;
using testsupport::HeadlessWindow;
using testsupport::RecordingWindowProc;
using testsupport::TakeRecordedMessages;

// The messages of one pump, without the cursor messages that precede moves.
std::vector<testsupport::RecordedMessage> PumpAndTake(const HeadlessWindow& w) {
  w.Pump();
  std::vector<testsupport::RecordedMessage> out;
  for (const auto& m : TakeRecordedMessages()) {
    if (m.message != plat::WMSG_SETCURSOR) out.push_back(m);
  }
  return out;
}

TEST(WindowSystemTest, FirstShowActivatesAndFocusChangesSendOneActivateEach) {
  HeadlessWindow w(RecordingWindowProc);
  // Showing the window activated it at once.
  auto first = TakeRecordedMessages();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].message, plat::WMSG_ACTIVATE);
  EXPECT_EQ(first[0].wParam, plat::MakeWParam(plat::ACTIVE_ACTIVE, 0));
  EXPECT_EQ(plat::GetActiveWindow(), w.Handle());

  plat::script::LoseFocus();
  plat::script::LoseFocus();  // no change: no message
  plat::script::GainFocus();
  plat::script::Minimize();   // an active window minimised gives up the focus
  plat::script::Restore();    // restored while inactive: nothing yet
  plat::script::GainFocus();
  plat::script::Minimize();
  plat::script::GainFocus();  // activated while still minimised
  plat::script::Restore();
  const auto got = PumpAndTake(w);
  // Nine steps give seven messages: the second LoseFocus and the first Restore send none. The low
  // word is the activation state and the high word is 1 while the window is minimised, so the last
  // Restore sends ACTIVE_ACTIVE again, now with 0.
  const plat::WParam expected[] = {
      plat::MakeWParam(plat::ACTIVE_INACTIVE, 0), plat::MakeWParam(plat::ACTIVE_ACTIVE, 0),
      plat::MakeWParam(plat::ACTIVE_INACTIVE, 1), plat::MakeWParam(plat::ACTIVE_ACTIVE, 0),
      plat::MakeWParam(plat::ACTIVE_INACTIVE, 1), plat::MakeWParam(plat::ACTIVE_ACTIVE, 1),
      plat::MakeWParam(plat::ACTIVE_ACTIVE, 0)};
  ASSERT_EQ(got.size(), std::size(expected));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].message, plat::WMSG_ACTIVATE) << i;
    EXPECT_EQ(got[i].wParam, expected[i]) << i;
  }
  EXPECT_FALSE(plat::IsIconic(w.Handle()));
}

TEST(WindowSystemTest, MouseMessagesCarrySignedClientPositionsAndButtons) {
  HeadlessWindow w(RecordingWindowProc, 800, 600);
  TakeRecordedMessages();
  plat::script::MoveMouse(10, 20);
  plat::script::Press(Button::Left);
  plat::script::Press(Button::Right, 12, 22);
  plat::script::Release(Button::Left);
  plat::script::Release(Button::Right);
  plat::script::Wheel(-2);
  plat::script::Close();
  w.Pump();
  const auto got = TakeRecordedMessages();
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(got[0].message, plat::WMSG_SETCURSOR);
  EXPECT_EQ(plat::LoWord(static_cast<uintptr_t>(got[0].lParam)), plat::HIT_CLIENT);
  EXPECT_EQ(got[1].message, plat::WMSG_MOUSEMOVE);
  EXPECT_EQ(plat::GetXLParam(got[1].lParam), 10);
  EXPECT_EQ(plat::GetYLParam(got[1].lParam), 20);
  EXPECT_EQ(got[2].message, plat::WMSG_LBUTTONDOWN);
  EXPECT_EQ(got[2].wParam, plat::HELD_LBUTTON);
  EXPECT_EQ(got[3].message, plat::WMSG_RBUTTONDOWN);
  // The flags describe the state after the event, so a press includes its own button and the last
  // release leaves 0.
  EXPECT_EQ(got[3].wParam, plat::HELD_LBUTTON | plat::HELD_RBUTTON);
  EXPECT_EQ(plat::GetXLParam(got[3].lParam), 12);
  EXPECT_EQ(got[4].message, plat::WMSG_LBUTTONUP);
  EXPECT_EQ(got[5].message, plat::WMSG_RBUTTONUP);
  EXPECT_EQ(got[5].wParam, 0u);
  EXPECT_EQ(got[6].message, plat::WMSG_MOUSEWHEEL);
  // A notch is 120 units, so two notches backwards are -240, held in an unsigned word and
  // therefore cast to a signed one.
  EXPECT_EQ(static_cast<int16_t>(plat::HiWord(got[6].wParam)), -240);
  EXPECT_EQ(got[7].message, plat::WMSG_CLOSE);
  EXPECT_TRUE(plat::IsWindow(w.Handle()));  // closing is the procedure's business

  // Coordinates are packed as 16-bit words: -5 is stored as 65531 and has to come back
  // sign-extended, and -32768 is the lowest value that fits.
  EXPECT_EQ(plat::GetXLParam(plat::MakeLParam(static_cast<uint16_t>(-5), 7)), -5);
  EXPECT_EQ(plat::GetYLParam(plat::MakeLParam(3, static_cast<uint16_t>(-32768))), -32768);
}

TEST(WindowSystemTest, CapturedMovesLeaveTheClientAreaAndTheLeaveWaitsForTheRelease) {
  HeadlessWindow w(RecordingWindowProc, 800, 600);
  TakeRecordedMessages();
  plat::script::MoveMouse(5, 5);
  w.Pump();
  // The pointer must already be inside, or the request would be answered with a leave at once, as
  // at the end of this test.
  EXPECT_TRUE(plat::TrackMouseLeave(w.Handle()));
  TakeRecordedMessages();

  plat::SetCapture(w.Handle());
  plat::script::MoveMouse(-30, -4);  // dragged past the top left corner
  plat::script::LeaveWindow();
  auto got = PumpAndTake(w);
  // The leave is held back by the capture, so only the move outside arrives, with negative
  // coordinates.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, plat::WMSG_MOUSEMOVE);
  EXPECT_EQ(plat::GetXLParam(got[0].lParam), -30);
  EXPECT_EQ(plat::GetYLParam(got[0].lParam), -4);

  plat::ReleaseCapture();  // the pointer is outside: the leave comes now
  got = PumpAndTake(w);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, plat::WMSG_MOUSELEAVE);

  // Not captured, a move outside is a leave; tracking is one-shot.
  plat::script::MoveMouse(100, 100);
  // An x of 900 lies outside the client area, which is 800 wide, and without capture such a move
  // is not delivered. The tracking request was used up by the leave above, so neither this step
  // nor LeaveWindow sends another one; only the two moves to 100, 100 remain.
  plat::script::MoveMouse(900, 100);
  plat::script::MoveMouse(100, 100);
  plat::script::LeaveWindow();
  got = PumpAndTake(w);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].message, plat::WMSG_MOUSEMOVE);
  EXPECT_EQ(got[1].message, plat::WMSG_MOUSEMOVE);

  // Asking while the pointer is outside gives the leave at once.
  plat::TrackMouseLeave(w.Handle());
  got = PumpAndTake(w);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, plat::WMSG_MOUSELEAVE);
}

TEST(WindowSystemTest, FocusLossTakesTheCapture) {
  HeadlessWindow w(RecordingWindowProc);
  plat::SetCapture(w.Handle());
  EXPECT_EQ(plat::GetCapture(), w.Handle());
  plat::script::LoseFocus();
  w.Pump();
  EXPECT_EQ(plat::GetCapture(), nullptr);
}

TEST(WindowSystemTest, ScriptFramesSpaceRoundsAndWaitingNeverBlocks) {
  HeadlessWindow w(RecordingWindowProc);
  TakeRecordedMessages();
  plat::script::Close();
  plat::script::Frames(2);
  plat::script::Close();
  // Pending counts the two closes and not the gap between them. That gap of 2 puts the second
  // close two rounds after the first, so the pumps give 1, 0 and 1 messages.
  EXPECT_EQ(plat::script::Pending(), 2u);
  EXPECT_EQ(PumpAndTake(w).size(), 1u);
  EXPECT_EQ(PumpAndTake(w).size(), 0u);
  EXPECT_EQ(PumpAndTake(w).size(), 1u);

  // Waiting skips ahead to the next entry; with none it returns at once.
  plat::script::Frames(5);
  plat::script::Close();
  w.Pump(true);
  EXPECT_EQ(TakeRecordedMessages().size(), 1u);
  w.Pump(true);
  EXPECT_EQ(TakeRecordedMessages().size(), 0u);
  EXPECT_EQ(plat::script::Waits(), 2);

  // Posted messages come in the next round, before new input.
  plat::PostMessage(w.Handle(), plat::WMSG_USER + 1, 7, 8);
  plat::script::Close();
  const auto got = PumpAndTake(w);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].message, plat::WMSG_USER + 1);
  EXPECT_EQ(got[1].message, plat::WMSG_CLOSE);
}

TEST(WindowSystemTest, PostedMessagesStopAtTheQueueQuota) {
  HeadlessWindow w(RecordingWindowProc);
  TakeRecordedMessages();
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) accepted += plat::PostMessage(w.Handle(), plat::WMSG_USER, i, 0) ? 1 : 0;
  // Posting beyond the quota fails and leaves the queue as it is: of 20000 posts the first 10000
  // are kept, with wParam 0 to 9999.
  EXPECT_EQ(accepted, 10000);
  w.Pump();
  const auto got = TakeRecordedMessages();
  ASSERT_EQ(got.size(), 10000u);
  EXPECT_EQ(got.back().wParam, 9999u);  // the first ones are kept, in order
  EXPECT_TRUE(plat::PostMessage(w.Handle(), plat::WMSG_USER, 0, 0));  // room again
  w.Pump();
  TakeRecordedMessages();
}

TEST(WindowSystemTest, DesktopAndPlacementFollowTheScreen) {
  plat::ScreenEnvironment env = plat::ScreenEnvironment::WithDesktop(1920, 1200);
  env.physicalWidthMm = 518;
  env.physicalHeightMm = 324;
  // Set before the window is made; the inner block then destroys that window before the screen
  // changes again.
  plat::SetScreenEnvironment(env);
  {
    HeadlessWindow w(RecordingWindowProc, 800, 600);
    plat::WindowRect rect;
    ASSERT_TRUE(plat::GetWindowRect(plat::GetDesktopWindow(), rect));
    EXPECT_EQ(rect.right, 1920);
    EXPECT_EQ(rect.bottom, 1200);
    EXPECT_EQ(plat::GetScreenCaps(plat::CAPS_HORZSIZE), 518);
    EXPECT_EQ(plat::GetScreenCaps(plat::CAPS_VERTSIZE), 324);

    // Full screen through the popup style, at the mode size.
    plat::SetWindowLong(w.Handle(), plat::WLONG_STYLE, plat::WSTYLE_POPUP);
    // A popup has no frame, so the client area checked below is the full 1920 by 1200 of the
    // window.
    ASSERT_TRUE(plat::SetWindowPos(w.Handle(), plat::WPOS_TOPMOST, 0, 0, 1920, 1200, plat::WPOS_FRAMECHANGED));
    ASSERT_TRUE(plat::GetClientRect(w.Handle(), rect));
    EXPECT_EQ(rect.right, 1920);
    EXPECT_EQ(rect.bottom, 1200);
    int dummy = 0;
    plat::SetWindowLong(w.Handle(), plat::WLONG_USERDATA, reinterpret_cast<intptr_t>(&dummy));
    EXPECT_EQ(plat::GetWindowLong(w.Handle(), plat::WLONG_USERDATA), reinterpret_cast<intptr_t>(&dummy));
    EXPECT_TRUE(plat::SetWindowText(w.Handle(), L"Thornwall"));
    EXPECT_EQ(plat::GetWindowText(w.Handle()), L"Thornwall");
  }
  // An unknown physical size is taken at 96 pixels per inch.
  env.physicalWidthMm = 0;
  plat::SetScreenEnvironment(env);
  {
    HeadlessWindow w(RecordingWindowProc);
    // This is 25.4 mm per inch over 96 pixels per inch, kept in whole numbers by multiplying
    // first: 1920 pixels give 508 mm.
    EXPECT_EQ(plat::GetScreenCaps(plat::CAPS_HORZSIZE), 1920 * 254 / 960);
  }
  plat::ResetScreenEnvironment();
}

}  // namespace

namespace {

TEST(WindowBackendChoiceTest, NoDisplayMeansHeadlessWithADebugLine) {
  plat::StopWindowSystem();
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  // The test harness runs headless, so this has to be switched off for a display to be tried.
  plat::SetHeadless(false);
  std::wstring log;
  plat::SetDebugSink([&](const std::wstring& text) { log += text; });
  EXPECT_FALSE(plat::StartWindowSystem());
  plat::SetDebugSink(nullptr);
  unsetenv("SDL_VIDEODRIVER");
  // The failed start has switched headless mode back on by itself.
  EXPECT_TRUE(plat::IsHeadless());
  EXPECT_FALSE(plat::IsWindowBackendReal());
  EXPECT_NE(log.find(L"no display could be opened; running headless"), std::wstring::npos);
  plat::StopWindowSystem();
}

using testsupport::ScopedEnv;

// A display that is set but does not answer: SDL's drivers without a screen
// count only when SDL_VIDEODRIVER asks for them.
TEST(WindowBackendChoiceTest, DriversWithoutAScreenOnlyWhenAskedFor) {
  testsupport::TempDir runtime;  // no Wayland socket in it
  ScopedEnv display("DISPLAY", ":55");
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.Path().c_str());
  // An unset and an empty variable both count as not asking. In a list such as x11,offscreen one
  // usable driver is enough: x11 gets no answer from the display, and offscreen needs none.
  const struct {
    const char* driver;
    bool real;
  } cases[] = {{nullptr, false}, {"", false}, {"offscreen", true}, {"x11,offscreen", true}, {"dummy", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver ? c.driver : "unset");
    plat::StopWindowSystem();
    ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
    plat::SetHeadless(false);
    std::wstring log;
    plat::SetDebugSink([&](const std::wstring& text) { log += text; });
    EXPECT_EQ(plat::StartWindowSystem(), c.real);
    plat::SetDebugSink(nullptr);
    EXPECT_EQ(plat::IsHeadless(), !c.real);
    if (!c.real) {
      EXPECT_NE(log.find(L"no display could be opened"), std::wstring::npos);
    }
    plat::StopWindowSystem();
  }
  // The last case leaves headless mode off, as dummy counts as a real backend when asked for, so
  // it is turned on again for later tests.
  plat::SetHeadless(true);
}

}  // namespace
