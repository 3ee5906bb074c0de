#pragma once
// The program's window, shaped after the system calls the shell makes: window
// classes with a window procedure, one main window (windowed with a caption, or
// full screen), window text and icon, mouse capture and mouse-leave tracking,
// and a message pump that turns the platform's input into messages.
//
// Two backends, chosen when the window system starts (the first call of any
// function here, or StartWindowSystem): the SDL window, or the headless one,
// whose input comes from a script that tests push (platform/window/InputScript.h).
// The headless backend is used when plat::IsHeadless() or when no display can
// be opened.
//
// Mouse positions in messages are client coordinates in back-buffer pixels:
// windowed, the client area is the back buffer; in full screen the back buffer
// is scaled to the screen with its proportions kept, and positions are mapped
// back. They are signed: while the mouse is captured, a pointer left of or
// above the window gives negative coordinates.
//
// Everything here runs on the main thread (the display presents there too).
#include <cstdint>
#include <string>

namespace plat {

// The window a device presents into (the display device knows it only by this
// handle).
struct WindowObject;
using WindowHandle = WindowObject*;

using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;
using WindowProcedure = LResult (*)(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

// ---------------------------------------------------------------- messages
constexpr uint32_t WMSG_ACTIVATE = 0x0006;     // wParam: low ACTIVE_*, high 1 when minimised
constexpr uint32_t WMSG_CLOSE = 0x0010;        // the close box (or the system asked to quit)
constexpr uint32_t WMSG_SETCURSOR = 0x0020;    // before each mouse move inside the window
constexpr uint32_t WMSG_MOUSEMOVE = 0x0200;    // wParam: HELD_* buttons held; lParam: position
constexpr uint32_t WMSG_LBUTTONDOWN = 0x0201;
constexpr uint32_t WMSG_LBUTTONUP = 0x0202;
constexpr uint32_t WMSG_RBUTTONDOWN = 0x0204;
constexpr uint32_t WMSG_RBUTTONUP = 0x0205;
constexpr uint32_t WMSG_MBUTTONDOWN = 0x0207;
constexpr uint32_t WMSG_MBUTTONUP = 0x0208;
constexpr uint32_t WMSG_MOUSEWHEEL = 0x020A;   // wParam high: signed delta, 120 per notch
constexpr uint32_t WMSG_MOUSELEAVE = 0x02A3;   // once per TrackMouseLeave
// Messages from the application's own PostMessage calls start here.
constexpr uint32_t WMSG_USER = 0x0400;

// Low word of WMSG_ACTIVATE's wParam.
constexpr uint32_t ACTIVE_INACTIVE = 0;
constexpr uint32_t ACTIVE_ACTIVE = 1;
constexpr uint32_t ACTIVE_CLICKACTIVE = 2;

// Button flags in the wParam of mouse messages.
constexpr uint32_t HELD_LBUTTON = 0x0001;
constexpr uint32_t HELD_RBUTTON = 0x0002;
constexpr uint32_t HELD_MBUTTON = 0x0010;

// Hit-test code in the low word of WMSG_SETCURSOR's lParam.
constexpr uint32_t HIT_CLIENT = 1;

constexpr int32_t WHEEL_NOTCH = 120;

constexpr uint16_t LoWord(uintptr_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
constexpr uint16_t HiWord(uintptr_t value) { return static_cast<uint16_t>((value >> 16) & 0xFFFF); }
// Packs two 16-bit values (low, high) into a message parameter.
constexpr LParam MakeLParam(uint32_t low, uint32_t high) {
  return static_cast<LParam>(static_cast<int32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
constexpr WParam MakeWParam(uint32_t low, uint32_t high) {
  return static_cast<WParam>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
// The signed x and y of a mouse message's lParam.
constexpr int32_t GetXLParam(LParam value) { return static_cast<int16_t>(LoWord(static_cast<uintptr_t>(value))); }
constexpr int32_t GetYLParam(LParam value) { return static_cast<int16_t>(HiWord(static_cast<uintptr_t>(value))); }

struct WindowMessage {
  WindowHandle window = nullptr;
  uint32_t message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
  uint32_t time = 0;  // tick count when the message was made
};

// ---------------------------------------------------------------- classes and windows
constexpr uint32_t CLASS_CLASSDC = 0x0040;

struct WindowClass {
  uint32_t style = 0;
  WindowProcedure procedure = nullptr;
  std::wstring name;
};

// Registers a class; false when the name is empty, the procedure missing or
// the name already registered.
bool RegisterWindowClass(const WindowClass& windowClass);
bool UnregisterWindowClass(const std::wstring& name);

// Window styles.
constexpr uint32_t WSTYLE_POPUP = 0x80000000u;        // full screen
constexpr uint32_t WSTYLE_CAPTION = 0x00C00000u;
constexpr uint32_t WSTYLE_SYSMENU = 0x00080000u;
constexpr uint32_t WSTYLE_MINIMIZEBOX = 0x00020000u;
constexpr uint32_t WSTYLE_EX_APPWINDOW = 0x00040000u;
constexpr int32_t WINDOW_USEDEFAULT = static_cast<int32_t>(0x80000000u);

struct WindowRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The platform sizes the client area itself, so the rectangle stays as it is;
// true.
bool AdjustWindowRect(WindowRect& rect, uint32_t style, bool hasMenu, uint32_t exStyle);

// Creates a window of a registered class, hidden until ShowWindow. (width,
// height) is the client size, which is also the size of the back buffer the
// window shows. With WSTYLE_POPUP the window covers the whole screen, the
// client size being scaled to it. Null when the class is unknown or the
// platform window cannot be made.
WindowHandle CreateAppWindow(uint32_t exStyle, const std::wstring& className, const std::wstring& title,
                             uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height);
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);

constexpr int SHOW_HIDE = 0;
constexpr int SHOW_SHOW = 5;
// Shows or hides the window. The first time a window is shown it becomes the
// active window: its procedure gets WMSG_ACTIVATE (ACTIVE_ACTIVE) before this
// returns. Answers whether the window was visible before.
bool ShowWindow(WindowHandle window, int command);
bool UpdateWindow(WindowHandle window);

// Window values.
constexpr int WLONG_STYLE = -16;
constexpr int WLONG_EXSTYLE = -20;
// GWL_USERDATA: pointer-wide here.
constexpr int WLONG_USERDATA = -21;
// Answers the previous value; 0 for an unknown window or index. A new style
// takes effect at the next SetWindowPos with WPOS_FRAMECHANGED.
intptr_t SetWindowLong(WindowHandle window, int index, intptr_t value);
intptr_t GetWindowLong(WindowHandle window, int index);

// Placement. The window's client size becomes (width, height); with the popup
// style the window goes full screen, without it, windowed. The position is
// kept only in full screen (0, 0); windowed, the window stays where it is.
constexpr intptr_t WPOS_TOP = 0;
constexpr intptr_t WPOS_TOPMOST = -1;
constexpr intptr_t WPOS_NOTOPMOST = -2;
constexpr uint32_t WPOS_NOSIZE = 0x0001;
constexpr uint32_t WPOS_NOMOVE = 0x0002;
constexpr uint32_t WPOS_FRAMECHANGED = 0x0020;
bool SetWindowPos(WindowHandle window, intptr_t insertAfter, int32_t x, int32_t y, int32_t width,
                  int32_t height, uint32_t flags);

// The client rectangle in back-buffer pixels: (0, 0, width, height).
bool GetClientRect(WindowHandle window, WindowRect& rect);
// A window's rectangle on the screen; for the desktop window, (0, 0, desktop
// width, desktop height).
bool GetWindowRect(WindowHandle window, WindowRect& rect);
// The desktop: a handle that only GetWindowRect answers.
WindowHandle GetDesktopWindow();

// The desktop's physical size in millimetres (never 0: when the system does
// not know, it is derived from the pixels at 96 per inch). Index values as the
// system's device capabilities.
constexpr int CAPS_HORZSIZE = 4;
constexpr int CAPS_VERTSIZE = 6;
constexpr int CAPS_HORZRES = 8;
constexpr int CAPS_VERTRES = 10;
int GetScreenCaps(int index);

// Window text (units up to 0xFF are shown as they stand) and the icon with the
// given resource id: "icons/<id>.png" when such a file lies in the working
// folder, else nothing. Both false for an unknown window.
bool SetWindowText(WindowHandle window, const std::wstring& text);
std::wstring GetWindowText(WindowHandle window);
constexpr int WICON_SMALL = 0;
constexpr int WICON_BIG = 1;
bool SetWindowIcon(WindowHandle window, int iconId, int which);

// ---------------------------------------------------------------- input state
// One window program: focus is always on the main window; answers the window
// that had it.
WindowHandle SetFocus(WindowHandle window);
// While the mouse is captured, moves outside the client area still reach the
// window, with coordinates outside the client rectangle, and the pointer's
// leaving is reported only after the capture ends.
WindowHandle SetCapture(WindowHandle window);
bool ReleaseCapture();
WindowHandle GetCapture();
// Asks for one WMSG_MOUSELEAVE the next time the pointer leaves the window's
// client area (at once when it is outside now).
bool TrackMouseLeave(WindowHandle window);
// The active window (the one with input focus), null when none is.
WindowHandle GetActiveWindow();
bool IsIconic(WindowHandle window);

// The system's pointer over the window: null hides it, ArrowCursor() shows it.
using CursorHandle = const void*;
CursorHandle ArrowCursor();
CursorHandle SetCursor(CursorHandle cursor);
bool IsSystemCursorShown();
// Where the pointer is, in the window's client coordinates (back-buffer pixels).
bool GetCursorPos(WindowHandle window, int32_t& x, int32_t& y);

// ---------------------------------------------------------------- messages
constexpr uint32_t PEEK_NOREMOVE = 0;
constexpr uint32_t PEEK_REMOVE = 1;
// Sleeps until input arrives (the headless backend never sleeps: it moves its
// script on to the next input, and returns at once when the script is empty).
bool WaitMessage();
// Takes the next message. The platform's pending input is collected once per
// round of PeekMessage calls: a round ends when PeekMessage answers false, so
// that `while (PeekMessage(m, PEEK_REMOVE)) ...` handles what had arrived
// when it began (one frame of the headless script).
bool PeekMessage(WindowMessage& message, uint32_t remove);
bool TranslateMessage(const WindowMessage& message);
// Calls the procedure of the message's window; 0 when there is none.
LResult DispatchMessage(const WindowMessage& message);
// Calls the window's procedure at once.
LResult SendMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);
// Queues a message for the window; handed out by PeekMessage before the next input.
// False for an unknown window or when 10000 messages are already waiting.
bool PostMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);
// The default processing of a message: nothing, 0.
LResult DefWindowProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

// WaitMessage when wait is true, then every pending message through
// TranslateMessage and DispatchMessage.
void PumpMessages(bool wait);

// ---------------------------------------------------------------- presenting
// One frame of the back buffer. Pixels are 32-bit 0xAARRGGBB (alpha ignored)
// or 16-bit R5G6B5 (bytesPerPixel 2), rows `pitch` bytes apart.
struct WindowImage {
  const void* pixels = nullptr;
  int32_t width = 0, height = 0;
  int32_t pitch = 0;
  int32_t bytesPerPixel = 4;
};
// Shows the frame in the window: windowed one to one, in full screen scaled to
// the screen with its proportions kept and centred between black bars. The
// headless backend keeps nothing. False for an unknown window or bad image.
bool PresentWindowImage(WindowHandle window, const WindowImage& image);

// ---------------------------------------------------------------- the system
// Starts the window system now (it otherwise starts at the first call above):
// decides the backend and, with the SDL window, fills the display device's
// screen environment from the real desktop and installs the message box.
// True when the SDL window backend is in use.
bool StartWindowSystem();
// The line for the user when no display could be opened: which display was
// asked for, and how to run without one (headless, or under xvfb-run).
std::string NoDisplayLine();
// True once started with the SDL window backend.
bool IsWindowBackendReal();
// Ends the window system: destroys every window, forgets the classes and the
// pending messages and input (tests use it to begin afresh). The next call
// starts it again.
void StopWindowSystem();

}  // namespace plat
