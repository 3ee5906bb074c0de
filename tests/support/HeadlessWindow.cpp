/*
 * Gives a test a fresh headless window and a shared list of the messages its procedure received.
 * The window system, script and list are global, so only one HeadlessWindow should exist at a
 * time.
 */
#include "tests/support/HeadlessWindow.h"

#include "platform/system/System.h"
#include "platform/window/InputScript.h"

namespace testsupport {
namespace {
std::vector<RecordedMessage> g_recorded;
}

HeadlessWindow::HeadlessWindow(plat::WindowProcedure procedure, int32_t width, int32_t height, bool fullScreen) {
  plat::SetHeadless(true);
  plat::StopWindowSystem();
  plat::script::Clear();
  plat::script::ResetWaits();
  // Emptied before the window is created, so messages that creation or showing sends to
  // RecordingWindowProc are kept.
  g_recorded.clear();
  plat::WindowClass windowClass;
  windowClass.name = L"TestWindow";
  windowClass.procedure = procedure;
  plat::RegisterWindowClass(windowClass);
  const uint32_t style = fullScreen ? plat::WSTYLE_POPUP
                                    : plat::WSTYLE_CAPTION | plat::WSTYLE_SYSMENU | plat::WSTYLE_MINIMIZEBOX;
  _window = plat::CreateAppWindow(0, L"TestWindow", L"", style, fullScreen ? 0 : plat::WINDOW_USEDEFAULT,
                                  fullScreen ? 0 : plat::WINDOW_USEDEFAULT, width, height);
  plat::ShowWindow(_window, plat::SHOW_SHOW);
}

HeadlessWindow::~HeadlessWindow() {
  plat::script::Clear();
  plat::StopWindowSystem();
  // Cleared last, which also drops messages recorded during the shutdown; a test must take its
  // messages while the window still exists.
  g_recorded.clear();
}

plat::LResult RecordingWindowProc(plat::WindowHandle, uint32_t message, plat::WParam wParam, plat::LParam lParam) {
  g_recorded.push_back(RecordedMessage{message, wParam, lParam});
  return 0;
}

std::vector<RecordedMessage> TakeRecordedMessages() {
  std::vector<RecordedMessage> out;
  out.swap(g_recorded);
  return out;
}

}  // namespace testsupport
