#pragma once
// Inside the window system: the window record, the platform input that a
// backend collects, and the interface of the two backends (the SDL window and
// the headless script). Only platform/window includes this.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/window/Window.h"

namespace plat {

struct WindowObject {
  std::wstring className;
  WindowProcedure procedure = nullptr;
  std::wstring title;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  intptr_t userData = 0;
  int32_t x = 0, y = 0;           // windowed position on the screen
  int32_t width = 0, height = 0;  // client size = back-buffer size
  bool visible = false;
  bool shownOnce = false;
  bool fullScreen = false;  // the popup style, applied
  bool focused = false;     // has the input focus
  bool minimized = false;
  void* native = nullptr;   // the backend's own record
};

// One piece of platform input, in the order it happened. Positions are client
// coordinates in back-buffer pixels (the backend maps them).
struct PlatformInput {
  enum Kind {
    PointerMove,   // x, y
    PointerLeave,  // the pointer left the client area
    ButtonDown,    // button 1 left, 2 middle, 3 right; x, y
    ButtonUp,
    Wheel,         // delta: signed, 120 per notch
    FocusGained,
    FocusLost,
    Minimized,
    Restored,
    CloseRequested,
    KeyDown,       // scanCode; typed: the character when the platform gave it with the key
    KeyUp,         // scanCode
    Text,          // typed: the character the last key-down typed
  };
  Kind kind = PointerMove;
  WindowHandle window = nullptr;  // null: the main window
  int32_t x = 0, y = 0;
  int32_t button = 0;
  int32_t delta = 0;
  uint8_t scanCode = 0;
  wchar_t typed = 0;
};

struct DesktopInfo {
  int32_t width = 0, height = 0;
  int32_t widthMm = 0, heightMm = 0;
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  virtual bool IsReal() const = 0;
  virtual DesktopInfo Desktop() = 0;
  // Makes the platform's window for a new record (hidden).
  virtual bool CreateNative(WindowObject& window) = 0;
  virtual void DestroyNative(WindowObject& window) = 0;
  virtual void Show(WindowObject& window, bool show) = 0;
  // Applies the record's full-screen flag and client size.
  virtual void ApplyPlacement(WindowObject& window) = 0;
  virtual void SetTitle(WindowObject& window) = 0;
  virtual void SetIcon(WindowObject& window, const std::string& imageFile) = 0;
  virtual void Capture(bool on) = 0;
  virtual void ShowSystemCursor(bool show) = 0;
  virtual bool CursorPosition(WindowObject& window, int32_t& x, int32_t& y) = 0;
  // Appends the input that has arrived since the last call.
  virtual void Collect(std::deque<PlatformInput>& out) = 0;
  // Returns when input is there to collect.
  virtual void Wait() = 0;
  virtual bool Present(WindowObject& window, const WindowImage& image) = 0;
};

// For the backends: the main window (the first one made), or null; and the
// window following a back buffer the display device made for it (full screen
// or not, and the client size).
WindowHandle MainWindowRecord();
void SyncWindowToBackBuffer(WindowHandle window, bool fullScreen, int32_t width, int32_t height);

std::unique_ptr<WindowBackend> MakeSdlWindowBackend();  // null when no display can be opened
std::unique_ptr<WindowBackend> MakeHeadlessWindowBackend();

}  // namespace plat
