// The profiler's drawing: the report goes to the display's debug text. It
// lives here, beside the display it draws with, so that shell/util stands on
// nothing else of the shell.
#include "shell/display/Display.h"
#include "shell/util/Profiler.h"

namespace om {

void Profiler::Draw() {
  if (!_enabled) return;
  if (Display* display = GetDisplay()) display->DrawDebugText(_report);
}

}  // namespace om
