// The window system: classes, windows and the message queue, and the turning
// of platform input (from either backend) into window messages. Input is
// turned into messages only when PeekMessage reaches it, so that capture and
// leave tracking see the state that the messages before it left behind.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/SystemKeyboard.h"
#include "platform/system/Debug.h"
#include "platform/system/Files.h"
#include "platform/system/QuitSignals.h"
#include "platform/system/System.h"
#include "platform/system/Time.h"
#include "platform/window/WindowBackend.h"

namespace plat {
namespace {

// Keeps all window state in one record made on first use, and serves the public calls from it.
// Those calls look a handle up in the window list, change its record and pass the change on to the
// backend. Input travels the other way: the backend fills `inputs`, Translate turns one piece at a
// time into queued messages, and PeekMessage hands these out for dispatch to the window's
// procedure. Keys go to SystemKeyboard instead and make no message. Capture, leave tracking and
// the pointer's last position are shared by Translate and the capture calls, so the order of input
// and calls decides which messages appear.
struct System {
  std::unique_ptr<WindowBackend> backend;
  std::vector<WindowClass> classes;
  // Held by pointer because a handle is the record's address, which must not move when the vector
  // grows. The front entry is the main window.
  std::vector<std::unique_ptr<WindowObject>> windows;
  // Not in `windows`, so Find does not know it; its address alone serves as the desktop handle.
  WindowObject desktop;
  std::deque<WindowMessage> messages;
  std::deque<PlatformInput> inputs;
  // True from the collecting of input until PeekMessage answers false.
  bool collectedThisRound = false;

  WindowHandle capture = nullptr;
  // Cleared when the leave message is posted, so one request gives at most one message.
  WindowHandle tracking = nullptr;       // a leave message was asked for
  WindowHandle pointerWindow = nullptr;  // the window the pointer is inside
  bool leavePending = false;             // left while captured: told at release
  // May lie outside the client area. Wheel messages and GetCursorPos take their position from
  // here.
  int32_t pointerX = 0, pointerY = 0;    // last client position
  uint32_t buttons = 0;                  // HELD_* flags
  bool cursorShown = true;
};

System* g_system = nullptr;
constexpr size_t kMaxPostedMessages = 10000;
// Its address is what counts: a non-null handle for ArrowCursor.
const char kArrow = 0;

// References obtained here are dead after StopWindowSystem, which deletes the record.
System& Sys() {
  if (!g_system) StartWindowSystem();
  return *g_system;
}

// Compares addresses without reading through the handle, so a handle to a destroyed window gives
// null, unless a newer window has the same address.
WindowObject* Find(WindowHandle handle) {
  if (!handle) return nullptr;
  for (auto& window : Sys().windows) {
    if (window.get() == handle) return window.get();
  }
  return nullptr;
}

// When the first window is destroyed, the next oldest takes its place.
WindowObject* MainWindow() {
  auto& windows = Sys().windows;
  return windows.empty() ? nullptr : windows.front().get();
}

// Checks neither the handle nor the quota; PostMessage does both. Messages made from input are
// therefore queued even when 10000 are waiting.
void Post(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
  WindowMessage m;
  m.window = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  Sys().messages.push_back(m);
}

// The right and bottom edges are exclusive: with a width of 640, x = 639 is inside and x = 640 is
// outside.
bool InClient(const WindowObject& w, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < w.width && y < w.height;
}

// Negative values survive as 16-bit two's complement: (-5, 10) packs to 0x000AFFFB, and GetXLParam
// sign-extends 0xFFFB back to -5.
LParam PositionParam(int32_t x, int32_t y) {
  return MakeLParam(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(x))),
                    static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(y))));
}

// The pointer is no longer over the window: one leave message when asked for.
void PointerLeft(WindowObject& w) {
  System& s = Sys();
  s.leavePending = false;
  // A backend may report both a move outside and a leave; the second finds the pointer already
  // gone and posts nothing.
  if (s.pointerWindow != &w) return;
  s.pointerWindow = nullptr;
  if (s.tracking == &w) {
    s.tracking = nullptr;
    Post(&w, WMSG_MOUSELEAVE, 0, 0);
  }
}

// Must run after every change of focus, minimised state or window list, so that the keyboard never
// keeps an outdated window. A minimised window does not count, and null means no window takes
// keys.
void UpdateKeyboardFocus() {
  WindowHandle active = nullptr;
  for (auto& window : Sys().windows) {
    if (window->focused && !window->minimized) active = window.get();
  }
  SystemKeyboard::SetActiveWindow(active);
}

// Changes the window's activation state and tells its procedure, sent at once
// or queued in turn with the other messages.
void SetActivation(WindowObject& w, bool focused, bool minimized, bool sendNow) {
  const bool focusChanged = w.focused != focused;
  // Repeated reports end here. After ShowWindow has activated a window, a FocusGained for it sends
  // no second WMSG_ACTIVATE.
  if (!focusChanged && w.minimized == minimized) return;
  w.focused = focused;
  w.minimized = minimized;
  // Done before the procedure hears of the change, so a handler that reads the keyboard finds the
  // new active window.
  UpdateKeyboardFocus();
  // A window that loses the focus loses the mouse capture too.
  System& s = Sys();
  if (!focused && s.capture == &w) {
    s.capture = nullptr;
    s.backend->Capture(false);
    // The leave held back during the capture is queued now. It precedes a queued WMSG_ACTIVATE,
    // but one sent at once overtakes it.
    if (s.leavePending) PointerLeft(w);
  }
  // Restored or minimised while another window has the focus: nothing to say.
  if (!focusChanged && !focused) return;
  // Minimising a focused window gives 0x00010000. Focus gained while still minimised gives
  // 0x00010001, and the restore after it gives 0x00000001.
  const WParam wParam = MakeWParam(focused ? ACTIVE_ACTIVE : ACTIVE_INACTIVE, minimized ? 1 : 0);
  if (sendNow) {
    SendMessage(&w, WMSG_ACTIVATE, wParam, 0);
  } else {
    Post(&w, WMSG_ACTIVATE, wParam, 0);
  }
}

uint32_t ButtonFlag(int32_t button) {
  switch (button) {
    case 1: return HELD_LBUTTON;
    case 2: return HELD_MBUTTON;
    case 3: return HELD_RBUTTON;
    default: return 0;
  }
}

// 0 marks a button without a message, such as 4; Translate drops that input before it touches any
// state.
uint32_t ButtonMessage(int32_t button, bool down) {
  switch (button) {
    case 1: return down ? WMSG_LBUTTONDOWN : WMSG_LBUTTONUP;
    case 2: return down ? WMSG_MBUTTONDOWN : WMSG_MBUTTONUP;
    case 3: return down ? WMSG_RBUTTONDOWN : WMSG_RBUTTONUP;
    default: return 0;
  }
}

void Translate(const PlatformInput& in) {
  System& s = Sys();
  // Keys are handled before the window lookup, so they reach the keyboard even when there is no
  // window.
  switch (in.kind) {
    case PlatformInput::KeyDown:
      SystemKeyboard::KeyChanged(in.scanCode, true);
      // The key state changes before its character is delivered. When `typed` is 0, a character
      // can still follow as separate Text input.
      if (in.typed) SystemKeyboard::Typed(in.typed);
      return;
    case PlatformInput::KeyUp:
      SystemKeyboard::KeyChanged(in.scanCode, false);
      return;
    case PlatformInput::Text:
      SystemKeyboard::Typed(in.typed);
      return;
    default:
      break;
  }
  // Input that names a destroyed window is dropped, not passed to the main window.
  WindowObject* w = in.window ? Find(in.window) : MainWindow();
  if (!w) return;
  switch (in.kind) {
    case PlatformInput::PointerMove: {
      // Stored before the early return below, so GetCursorPos also sees positions outside the
      // window.
      s.pointerX = in.x;
      s.pointerY = in.y;
      const bool captured = s.capture == w;
      if (!InClient(*w, in.x, in.y)) {
        if (!captured) {
          PointerLeft(*w);
          return;
        }
        // `pointerWindow` stays set, because PointerLeft needs it to report the leave once the
        // capture ends.
        if (s.pointerWindow == w) s.leavePending = true;
      } else {
        s.pointerWindow = w;
        // Coming back inside before the release cancels the leave that was held back.
        s.leavePending = false;
      }
      // Queued ahead of the move, so the procedure can choose the cursor first. The lParam is
      // 0x02000001: the hit code low, the move message high.
      if (!captured) Post(w, WMSG_SETCURSOR, reinterpret_cast<WParam>(w), MakeLParam(HIT_CLIENT, WMSG_MOUSEMOVE));
      Post(w, WMSG_MOUSEMOVE, s.buttons, PositionParam(in.x, in.y));
      return;
    }
    case PlatformInput::PointerLeave:
      if (s.capture == w) {
        if (s.pointerWindow == w) s.leavePending = true;
      } else {
        PointerLeft(*w);
      }
      return;
    case PlatformInput::ButtonDown:
    case PlatformInput::ButtonUp: {
      const bool down = in.kind == PlatformInput::ButtonDown;
      const uint32_t message = ButtonMessage(in.button, down);
      if (!message) return;
      s.pointerX = in.x;
      s.pointerY = in.y;
      // A click can arrive with no move before it. Without this, TrackMouseLeave would take the
      // pointer to be outside and post a leave at once.
      if (InClient(*w, in.x, in.y) && s.pointerWindow != w && s.capture != w) s.pointerWindow = w;
      // The flags change before the message is made: pressing left while right is held sends
      // 0x0003, and releasing left then sends 0x0002.
      if (down) {
        s.buttons |= ButtonFlag(in.button);
      } else {
        s.buttons &= ~ButtonFlag(in.button);
      }
      Post(w, message, s.buttons, PositionParam(in.x, in.y));
      return;
    }
    case PlatformInput::Wheel: {
      if (in.delta == 0) return;
      // The delta travels in 16 bits. Unclamped, 40000 would wrap to -25536 and reverse the
      // scroll; it becomes 32767 instead.
      const int32_t delta = std::clamp(in.delta, -32768, 32767);
      // One notch down (-120, or 0xFF88) with the left button held gives a wParam of 0xFF880001.
      Post(w, WMSG_MOUSEWHEEL, MakeWParam(s.buttons, static_cast<uint16_t>(static_cast<int16_t>(delta))),
           PositionParam(s.pointerX, s.pointerY));
      return;
    }
    case PlatformInput::FocusGained:
      SetActivation(*w, true, w->minimized, false);
      return;
    case PlatformInput::FocusLost:
      SetActivation(*w, false, w->minimized, false);
      return;
    case PlatformInput::Minimized:
      // A minimised window gives up the focus.
      SetActivation(*w, false, true, false);
      return;
    case PlatformInput::Restored:
      // Focus is passed on unchanged. As minimising cleared it, WMSG_ACTIVATE comes with the
      // FocusGained that follows, unless focus had already returned.
      SetActivation(*w, w->focused, false, false);
      return;
    case PlatformInput::CloseRequested:
      // The window is not closed here, and DefWindowProc does nothing, so the procedure must act
      // on the message.
      Post(w, WMSG_CLOSE, 0, 0);
      return;
    default:
      return;
  }
}

}  // namespace

// ---------------------------------------------------------------- the system

bool StartWindowSystem() {
  // Later calls just answer which backend is in use.
  if (g_system) return g_system->backend->IsReal();
  auto* s = new System();
  if (!IsHeadless()) {
    s->backend = MakeSdlWindowBackend();
    if (!s->backend) {
      DebugOutput(L"Window: no display could be opened; running headless\n");
      // Makes IsHeadless() agree with the backend that is about to be chosen.
      SetHeadless(true);
    }
  }
  if (!s->backend) s->backend = MakeHeadlessWindowBackend();
  // Published once a backend exists, so users of Sys() can rely on one. While a backend is being
  // made, it must not call anything that goes through Sys(), which would start the system again.
  g_system = s;
  return s->backend->IsReal();
}

std::string NoDisplayLine() {
  std::string which;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    // A variable set to the empty string counts as unset. With both set, the text reads like
    // "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0".
    if (value && *value) which += std::string(which.empty() ? "" : ", ") + name + "=" + value;
  }
  return "No display could be opened" + (which.empty() ? std::string() : " (" + which + ")") +
         ": run without a window with THORNWALL_HEADLESS=1, or in a virtual display with "
         "xvfb-run -s \"-screen 0 1024x768x24\" ./play.sh";
}

// Does not start the system; before the start the answer is false.
bool IsWindowBackendReal() { return g_system && g_system->backend->IsReal(); }

void StopWindowSystem() {
  if (!g_system) return;
  // Native windows go first, while the backend that made them still exists. The procedures get no
  // message.
  for (auto& window : g_system->windows) g_system->backend->DestroyNative(*window);
  g_system->windows.clear();
  SystemKeyboard::Reset();
  delete g_system;
  g_system = nullptr;
}

// Answers null instead of starting the system, so a backend can call it during its own start.
WindowHandle MainWindowRecord() { return g_system ? MainWindow() : nullptr; }

void SyncWindowToBackBuffer(WindowHandle handle, bool fullScreen, int32_t width, int32_t height) {
  WindowObject* w = g_system ? Find(handle) : nullptr;
  if (!w || width <= 0 || height <= 0) return;
  // Nothing to apply when size and mode already match, so repeated calls do not disturb the native
  // window.
  if (w->fullScreen == fullScreen && w->width == width && w->height == height) return;
  // The style is left alone; the next successful SetWindowPos sets the mode from the style again.
  w->fullScreen = fullScreen;
  w->width = width;
  w->height = height;
  g_system->backend->ApplyPlacement(*w);
}

// ---------------------------------------------------------------- classes and windows

bool RegisterWindowClass(const WindowClass& windowClass) {
  System& s = Sys();
  if (windowClass.name.empty() || !windowClass.procedure) return false;
  for (const auto& c : s.classes) {
    if (c.name == windowClass.name) return false;
  }
  s.classes.push_back(windowClass);
  return true;
}

// Windows already made from the class keep working, because each holds its own copy of the
// procedure.
bool UnregisterWindowClass(const std::wstring& name) {
  auto& classes = Sys().classes;
  const auto it = std::find_if(classes.begin(), classes.end(), [&](const WindowClass& c) { return c.name == name; });
  if (it == classes.end()) return false;
  classes.erase(it);
  return true;
}

bool AdjustWindowRect(WindowRect&, uint32_t, bool, uint32_t) { return true; }

WindowHandle CreateAppWindow(uint32_t exStyle, const std::wstring& className, const std::wstring& title,
                             uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height) {
  System& s = Sys();
  const auto it = std::find_if(s.classes.begin(), s.classes.end(),
                               [&](const WindowClass& c) { return c.name == className; });
  if (it == s.classes.end() || width <= 0 || height <= 0) return nullptr;
  auto window = std::make_unique<WindowObject>();
  window->className = className;
  window->procedure = it->procedure;
  window->title = title;
  window->style = style;
  window->exStyle = exStyle;
  window->x = x;
  window->y = y;
  window->width = width;
  window->height = height;
  window->fullScreen = (style & WSTYLE_POPUP) != 0;
  // The record is complete before the backend reads it, but not yet in the list, so Find does not
  // know it during this call. On failure it is freed here.
  if (!s.backend->CreateNative(*window)) return nullptr;
  s.windows.push_back(std::move(window));
  return s.windows.back().get();
}

// The procedure is not told. Every reference to the window must be dropped before its record is
// freed: capture, tracking, pointer, queued messages and input.
bool DestroyWindow(WindowHandle handle) {
  System& s = Sys();
  WindowObject* w = Find(handle);
  if (!w) return false;
  if (s.capture == w) {
    s.capture = nullptr;
    s.backend->Capture(false);
  }
  if (s.tracking == w) s.tracking = nullptr;
  if (s.pointerWindow == w) s.pointerWindow = nullptr;
  s.messages.erase(std::remove_if(s.messages.begin(), s.messages.end(),
                                  [&](const WindowMessage& m) { return m.window == w; }),
                   s.messages.end());
  // Input the backend already collected for this window must not reach a
  // window made later at the same address.
  s.inputs.erase(std::remove_if(s.inputs.begin(), s.inputs.end(),
                                [&](const PlatformInput& in) { return in.window == w; }),
                 s.inputs.end());
  s.backend->DestroyNative(*w);
  // Frees the record, so `w` must not be used below this line.
  s.windows.erase(std::find_if(s.windows.begin(), s.windows.end(), [&](auto& p) { return p.get() == w; }));
  UpdateKeyboardFocus();
  return true;
}

bool IsWindow(WindowHandle window) { return Find(window) != nullptr; }

bool ShowWindow(WindowHandle handle, int command) {
  WindowObject* w = Find(handle);
  if (!w) return false;
  const bool wasVisible = w->visible;
  // Any command other than SHOW_HIDE shows the window.
  if (command == SHOW_HIDE) {
    if (wasVisible) {
      w->visible = false;
      Sys().backend->Show(*w, false);
      // Hiding takes the focus and any capture away; the procedure gets the inactive WMSG_ACTIVATE
      // before this returns.
      SetActivation(*w, false, w->minimized, true);
    }
    return wasVisible;
  }
  if (!wasVisible) {
    w->visible = true;
    Sys().backend->Show(*w, true);
    // On later shows, activation waits for the backend to report the focus.
    if (!w->shownOnce) {
      w->shownOnce = true;
      SetActivation(*w, true, false, true);
    }
  }
  return wasVisible;
}

bool UpdateWindow(WindowHandle handle) { return Find(handle) != nullptr; }

intptr_t SetWindowLong(WindowHandle handle, int index, intptr_t value) {
  WindowObject* w = Find(handle);
  if (!w) return 0;
  intptr_t previous = 0;
  switch (index) {
    case WLONG_STYLE:
      // The style is unsigned, so with a 64-bit intptr_t the popup bit comes back as the positive
      // value 0x80000000.
      previous = w->style;
      w->style = static_cast<uint32_t>(value);
      break;
    case WLONG_EXSTYLE:
      previous = w->exStyle;
      w->exStyle = static_cast<uint32_t>(value);
      break;
    case WLONG_USERDATA:
      previous = w->userData;
      w->userData = value;
      break;
    default:
      break;
  }
  return previous;
}

intptr_t GetWindowLong(WindowHandle handle, int index) {
  WindowObject* w = Find(handle);
  if (!w) return 0;
  switch (index) {
    case WLONG_STYLE: return w->style;
    case WLONG_EXSTYLE: return w->exStyle;
    case WLONG_USERDATA: return w->userData;
    default: return 0;
  }
}

bool SetWindowPos(WindowHandle handle, intptr_t, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t flags) {
  WindowObject* w = Find(handle);
  if (!w) return false;
  if (!(flags & WPOS_NOSIZE)) {
    // Refused before any field changes, so a bad size leaves the placement as it was.
    if (width <= 0 || height <= 0) return false;
    w->width = width;
    w->height = height;
  }
  if (!(flags & WPOS_NOMOVE)) {
    w->x = x;
    w->y = y;
  }
  // Read from the style on every call that gets this far, whatever WPOS_FRAMECHANGED says.
  w->fullScreen = (w->style & WSTYLE_POPUP) != 0;
  Sys().backend->ApplyPlacement(*w);
  return true;
}

bool GetClientRect(WindowHandle handle, WindowRect& rect) {
  WindowObject* w = Find(handle);
  if (!w) return false;
  rect = WindowRect{0, 0, w->width, w->height};
  return true;
}

WindowHandle GetDesktopWindow() { return &Sys().desktop; }

bool GetWindowRect(WindowHandle handle, WindowRect& rect) {
  System& s = Sys();
  // Tested before Find, which does not know the desktop record.
  if (handle == &s.desktop) {
    const DesktopInfo desktop = s.backend->Desktop();
    rect = WindowRect{0, 0, desktop.width, desktop.height};
    return true;
  }
  WindowObject* w = Find(handle);
  if (!w) return false;
  if (w->fullScreen) {
    const DesktopInfo desktop = s.backend->Desktop();
    rect = WindowRect{0, 0, desktop.width, desktop.height};
  } else {
    // The default-position marker is the smallest 32-bit integer, so it counts as 0: an 800 by 600
    // window placed by default answers (0, 0, 800, 600).
    const int32_t left = w->x == WINDOW_USEDEFAULT ? 0 : w->x;
    const int32_t top = w->y == WINDOW_USEDEFAULT ? 0 : w->y;
    rect = WindowRect{left, top, left + w->width, top + w->height};
  }
  return true;
}

int GetScreenCaps(int index) {
  DesktopInfo d = Sys().backend->Desktop();
  // 96 pixels per inch when the system does not know the physical size.
  if (d.widthMm <= 0) d.widthMm = std::max(1, d.width * 254 / 960);
  // 254 / 960 is 25.4 mm over 96 pixels in whole numbers. Multiplying first keeps the precision:
  // 1080 * 254 / 960 = 285.
  if (d.heightMm <= 0) d.heightMm = std::max(1, d.height * 254 / 960);
  switch (index) {
    case CAPS_HORZSIZE: return d.widthMm;
    case CAPS_VERTSIZE: return d.heightMm;
    case CAPS_HORZRES: return d.width;
    case CAPS_VERTRES: return d.height;
    default: return 0;
  }
}

bool SetWindowText(WindowHandle handle, const std::wstring& text) {
  WindowObject* w = Find(handle);
  if (!w) return false;
  w->title = text;
  Sys().backend->SetTitle(*w);
  return true;
}

std::wstring GetWindowText(WindowHandle handle) {
  WindowObject* w = Find(handle);
  return w ? w->title : std::wstring();
}

// Id 101 looks for "icons/101.png". A missing file still answers true, and the size choice is
// ignored.
bool SetWindowIcon(WindowHandle handle, int iconId, int) {
  WindowObject* w = Find(handle);
  if (!w) return false;
  const std::string file = "icons/" + std::to_string(iconId) + ".png";
  if (FileExists(file)) Sys().backend->SetIcon(*w, file);
  return true;
}

// ---------------------------------------------------------------- input state

WindowHandle SetFocus(WindowHandle) {
  // One window: the focus is where the system put it; answer that window.
  return GetActiveWindow();
}

WindowHandle SetCapture(WindowHandle handle) {
  System& s = Sys();
  WindowObject* w = Find(handle);
  const WindowHandle previous = s.capture;
  // An unknown or null handle leaves the current capture in place; ReleaseCapture is the call that
  // ends it.
  if (!w) return previous;
  if (s.capture != w) {
    s.capture = w;
    s.backend->Capture(true);
  }
  return previous;
}

// A button event outside the window moves the stored position without setting `leavePending`, so
// the release checks that position too before it reports a leave.
bool ReleaseCapture() {
  System& s = Sys();
  WindowObject* w = Find(s.capture);
  if (!w) {
    s.capture = nullptr;
    return true;
  }
  s.capture = nullptr;
  s.backend->Capture(false);
  // The pointer left while the window held it: say so now.
  if (s.leavePending || (s.pointerWindow == w && !InClient(*w, s.pointerX, s.pointerY))) PointerLeft(*w);
  return true;
}

WindowHandle GetCapture() { return Sys().capture; }

bool TrackMouseLeave(WindowHandle handle) {
  System& s = Sys();
  WindowObject* w = Find(handle);
  if (!w) return false;
  if (s.pointerWindow != w) {
    // The request is answered by the message posted here, so none stays open.
    s.tracking = nullptr;
    Post(w, WMSG_MOUSELEAVE, 0, 0);
  } else {
    s.tracking = w;
  }
  return true;
}

// Counts a focused window even when it is minimised, unlike UpdateKeyboardFocus.
WindowHandle GetActiveWindow() {
  for (auto& w : Sys().windows) {
    if (w->focused) return w.get();
  }
  return nullptr;
}

bool IsIconic(WindowHandle handle) {
  WindowObject* w = Find(handle);
  return w && w->minimized;
}

CursorHandle ArrowCursor() { return &kArrow; }

CursorHandle SetCursor(CursorHandle cursor) {
  System& s = Sys();
  // The state is just shown or hidden: whatever non-null cursor was set, the answer is the arrow.
  const CursorHandle previous = s.cursorShown ? ArrowCursor() : nullptr;
  const bool show = cursor != nullptr;
  if (show != s.cursorShown) {
    s.cursorShown = show;
    s.backend->ShowSystemCursor(show);
  }
  return previous;
}

bool IsSystemCursorShown() { return Sys().cursorShown; }

// Gives the position from the last translated move or button input, not a fresh reading. The
// handle is only checked.
bool GetCursorPos(WindowHandle handle, int32_t& x, int32_t& y) {
  System& s = Sys();
  if (!Find(handle)) return false;
  x = s.pointerX;
  y = s.pointerY;
  return true;
}

// ---------------------------------------------------------------- messages

bool WaitMessage() {
  System& s = Sys();
  // Waiting with work already queued could sleep on it until new input came. The quit signal is
  // merely looked at here; PeekMessage takes it.
  if (s.messages.empty() && s.inputs.empty() && !QuitSignalPending()) s.backend->Wait();
  return true;
}

// Messages go first, then one input at a time, then one collection per round. Two uncaptured moves
// inside the window give four messages (cursor and move, twice), and the fifth call answers false.
bool PeekMessage(WindowMessage& message, uint32_t remove) {
  System& s = Sys();
  for (;;) {
    if (!s.messages.empty()) {
      message = s.messages.front();
      // Without PEEK_REMOVE the message stays at the front, and the next call answers the same
      // one.
      if (remove & PEEK_REMOVE) s.messages.pop_front();
      return true;
    }
    if (!s.inputs.empty()) {
      const PlatformInput in = s.inputs.front();
      s.inputs.pop_front();
      Translate(in);
      // An input may make no message at all, so the queue is checked again.
      continue;
    }
    if (!s.collectedThisRound) {
      // Set before the loop repeats; if nothing arrived, the next pass ends the round instead of
      // collecting for ever.
      s.collectedThisRound = true;
      s.backend->Collect(s.inputs);
      if (TakeQuitSignal()) {  // SIGINT or SIGTERM: as the window's close box
        // No window is named, so the close goes to the main window.
        PlatformInput close;
        close.kind = PlatformInput::CloseRequested;
        s.inputs.push_back(close);
      }
      continue;
    }
    s.collectedThisRound = false;
    return false;
  }
}

bool TranslateMessage(const WindowMessage&) { return true; }

LResult DispatchMessage(const WindowMessage& message) {
  // Looked up again because the window may have been destroyed after the message was taken.
  WindowObject* w = Find(message.window);
  if (!w || !w->procedure) return 0;
  return w->procedure(w, message.message, message.wParam, message.lParam);
}

// Bypasses the queue, so the message overtakes those already waiting.
LResult SendMessage(WindowHandle handle, uint32_t message, WParam wParam, LParam lParam) {
  WindowObject* w = Find(handle);
  if (!w || !w->procedure) return 0;
  return w->procedure(w, message, wParam, lParam);
}

bool PostMessage(WindowHandle handle, uint32_t message, WParam wParam, LParam lParam) {
  if (!Find(handle)) return false;
  // A queue nobody empties does not grow for ever: like the system's, it
  // refuses posts beyond its quota.
  if (Sys().messages.size() >= kMaxPostedMessages) return false;
  Post(handle, message, wParam, lParam);
  return true;
}

LResult DefWindowProc(WindowHandle, uint32_t, WParam, LParam) { return 0; }

void PumpMessages(bool wait) {
  if (wait) WaitMessage();
  WindowMessage message;
  // Messages that procedures post are handled in this same loop, so a procedure that answers each
  // message with a new post keeps it from ending.
  while (PeekMessage(message, PEEK_REMOVE)) {
    TranslateMessage(message);
    DispatchMessage(message);
  }
}

// ---------------------------------------------------------------- presenting

bool PresentWindowImage(WindowHandle handle, const WindowImage& image) {
  WindowObject* w = Find(handle);
  if (!w || !image.pixels || image.width <= 0 || image.height <= 0) return false;
  if (image.bytesPerPixel != 4 && image.bytesPerPixel != 2) return false;
  // Rows may be padded but not short: 640 pixels at 2 bytes need a pitch of at least 1280.
  // Negative pitches are refused as well.
  if (image.pitch < image.width * image.bytesPerPixel) return false;
  return Sys().backend->Present(*w, image);
}

}  // namespace plat
