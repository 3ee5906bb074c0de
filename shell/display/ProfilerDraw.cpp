// The profiler's drawing lives with the display, so that shell/util needs
// nothing above it.
#include "shell/display/Display.h"
#include "shell/util/Profiler.h"

namespace om {

void Profiler::Draw() {
  if (!_enabled) return;
  if (Display* display = GetDisplay()) display->DrawDebugText(_report);
}

}  // namespace om
