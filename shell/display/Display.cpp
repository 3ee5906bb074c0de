/*
 * Holds the program-wide display pointer, plus a cursor switch that tolerates its absence.
 */
#include "shell/display/Display.h"

namespace om {

Display* g_display = nullptr;

Display::~Display() = default;

Display* GetDisplay() { return g_display; }

void ShowHardwareCursor(bool show) {
  if (g_display) g_display->ShowCursor(show);
}

}  // namespace om
