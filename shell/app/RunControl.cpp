/*
 * Ends a run after a set number of passes and saves its last picture, as two environment variables
 * ask. The main loop calls it as an observer, after each pass and once at the end. It closes the
 * window first and calls Quit only if that did not end the run.
 */
#include "shell/app/RunControl.h"

#include <cstdlib>

#include "platform/image/Image.h"
#include "platform/system/Files.h"
#include "platform/window/Window.h"
#include "shell/app/Application.h"
#include "shell/display/DisplayDX.h"
#include "shell/util/DebugStream.h"

namespace om {

RunControl::RunControl(int64_t exitAfterFrames, std::string saveFramePath)
    : _exitAfterFrames(exitAfterFrames > 0 ? exitAfterFrames : 0), _saveFramePath(std::move(saveFramePath)) {}

RunControl RunControl::FromEnvironment() {
  int64_t frames = 0;
  if (const char* text = std::getenv("THORNWALL_EXIT_AFTER_FRAMES"); text && *text) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // The whole text must be a number: "60" is taken, while "60x" leaves end at the x and "0"
    // fails the last test.
    if (end && *end == '\0' && value > 0) {
      frames = value;
    } else {
      DebugStream() << "THORNWALL_EXIT_AFTER_FRAMES is not a positive whole number; ignored";
    }
  }
  const char* path = std::getenv("THORNWALL_SAVE_FRAME");
  return RunControl(frames, path ? path : "");
}

void RunControl::AfterPass(Application& app, int64_t pass) {
  if (_exitAfterFrames == 0) return;
  if (pass == _exitAfterFrames) {
    Display* display = app.GetAppDisplay();
    plat::WindowHandle window = display ? display->GetWindow() : nullptr;
    DebugStream() << "RunControl - closing the main window after " << static_cast<long long>(pass) << " frames";
    // Posted, not handled here, so a later pass pumps it. With N = 60 it goes out after pass 60,
    // and Quit(1) follows after pass 660 if the quit code is still 0.
    if (window) plat::PostMessage(window, plat::WMSG_CLOSE, 0, 0);
  } else if (pass == _exitAfterFrames + kQuitGrace && app.GetQuitCode() == 0) {
    DebugStream() << "RunControl - the application did not quit on the close message; quitting";
    app.Quit(1);
  }
}

void RunControl::AfterLoop(Application&) {
  if (_saveFramePath.empty()) return;
  if (SavePresentedFrame(_saveFramePath)) {
    DebugStream() << "RunControl - frame saved to " << _saveFramePath;
  } else {
    DebugStream() << "RunControl - no frame could be saved to " << _saveFramePath;
  }
}

bool RunControl::SavePresentedFrame(const std::string& path) {
  // The cast gives null both for no display and for one of another class.
  auto* display = dynamic_cast<DisplayDX*>(GetDisplay());
  if (!display || !display->GetDevice()) return false;
  plat::Image frame;
  if (!display->GetDevice()->GetPresentedFrame(frame)) return false;
  std::vector<uint8_t> png;
  if (!plat::EncodePng(frame, png)) return false;
  return plat::WriteFileAtomic(path, png.data(), png.size());
}

}  // namespace om
