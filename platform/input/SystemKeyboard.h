#pragma once
// The process's keyboard as the window system sees it: key changes and typed
// characters arrive here in order (from the SDL window's events or the
// headless script) and go to the buffers of the acquired keyboard devices.
// It also knows the active window, which decides which foreground devices may
// be acquired. Main thread only.
#include <cstdint>

#include "platform/window/Window.h"

namespace plat {

class InputDevice;

class SystemKeyboard {
 public:
  // A key went down or up. Repeats of a key already down, and releases of a
  // key that is not down, are dropped: the buffers hold transitions only.
  static void KeyChanged(uint8_t scanCode, bool down);
  // The character that the last key-down typed (0 and surrogates are ignored);
  // it joins that key's item when nothing has come after it.
  static void Typed(wchar_t unit);
  // The window that has the input focus now (null: none of ours). Foreground
  // devices of other windows are unacquired and report the loss; the keys
  // held are forgotten.
  static void SetActiveWindow(WindowHandle window);
  static WindowHandle ActiveWindow();
  // Whether a key is down now (as far as its changes reached us).
  static bool IsKeyDown(uint8_t scanCode);
  // Forgets the keys held and the active window (the window system's restart).
  static void Reset();

  static void Register(InputDevice* device);
  static void Unregister(InputDevice* device);
  static bool MayAcquire(const InputDevice& device);
};

}  // namespace plat
