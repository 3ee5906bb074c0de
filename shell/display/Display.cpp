#include "shell/display/Display.h"

namespace om {

Display* g_display = nullptr;

Display::~Display() = default;

Display* GetDisplay() { return g_display; }

}  // namespace om
