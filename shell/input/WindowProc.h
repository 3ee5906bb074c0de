#pragma once
// The main window's procedure: activation, close and mouse messages become
// event records (shell/input/Event.h) in logical screen coordinates, whatever
// the window's size and the display's full-screen scaling.
#include <cstdint>

#include "platform/window/Window.h"
#include "shell/util/Matrix.h"
#include "shell/util/Point.h"

namespace om {

// A function that sees every window message first (the display's cursor
// handler); its answer is not used.
using MessageHandler = plat::WindowProcedure;

// Input state of the window procedure. The main window and the message hook
// are set by InitInput (shell/input/Keyboard.h).
extern MessageHandler g_messageHook;
extern plat::WindowHandle g_mainWindow;
// True after the first mouse move inside the window, false after the pointer
// left it.
extern bool g_mouseInWindow;

plat::LResult WindowProc(plat::WindowHandle window, uint32_t message, plat::WParam wParam, plat::LParam lParam);

// A client position (back-buffer pixels, signed) on the logical screen: through
// the inverse of the display's screen transform, truncated toward zero.
Point WindowToLogical(const Matrix& screenTransform, int32_t x, int32_t y);

// The transform the window procedure maps with: the display's screen
// transform, or the identity while there is no display.
void GetInputScreenTransform(Matrix& out);

bool IsMouseInWindow();
// Mouse buttons held down inside the window (the capture count).
int32_t GetCaptureCount();
// Back to the state at start: no capture, the pointer outside, the last motion
// at (0, 0).
void ResetMouseState();

}  // namespace om
