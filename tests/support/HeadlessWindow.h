#pragma once
// A main window on the headless window backend for one test: a fresh window
// system with an empty script, one class and one shown window whose procedure
// the test chooses. Everything is torn down afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/Window.h"

namespace testsupport {

class HeadlessWindow {
 public:
  // A windowed (or full-screen popup) window with a client area of width x height.
  explicit HeadlessWindow(plat::WindowProcedure procedure, int32_t width = 800, int32_t height = 600,
                          bool fullScreen = false);
  ~HeadlessWindow();
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

  plat::WindowHandle Handle() const { return _window; }
  // One round of the message pump (one frame of the script).
  void Pump(bool wait = false) const { plat::PumpMessages(wait); }

 private:
  plat::WindowHandle _window = nullptr;
};

// A window procedure that records every message it gets.
struct RecordedMessage {
  uint32_t message;
  plat::WParam wParam;
  plat::LParam lParam;
};
plat::LResult RecordingWindowProc(plat::WindowHandle window, uint32_t message, plat::WParam wParam,
                                  plat::LParam lParam);
// The messages recorded so far (in order); TakeRecordedMessages empties the list.
std::vector<RecordedMessage> TakeRecordedMessages();

}  // namespace testsupport
