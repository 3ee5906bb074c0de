/*
 * Turns window messages into event records and tracks the mouse state that spans several messages.
 * Each message goes to the hook first, then through one switch, which pushes records and, except
 * for a close, hands the message on to the default procedure. Button presses and releases share a
 * capture count, and moves are compared with the last pushed motion. Losing activation clears both
 * the count and the held modifiers.
 */
#include "shell/input/WindowProc.h"

#include "shell/display/Display.h"
#include "shell/input/Event.h"
#include "shell/input/Keyboard.h"
#include "shell/input/MousePosition.h"
#include "shell/util/DebugStream.h"

namespace om {

MessageHandler g_messageHook = nullptr;
plat::WindowHandle g_mainWindow = nullptr;
bool g_mouseInWindow = false;

namespace {

// Raised by each button press and lowered by each release, so the capture lasts until the last of
// several held buttons goes up.
int32_t g_captureCount = 0;
// The position in the last motion record, from which the next record's relative movement is taken.
Point g_lastMotion(0, 0);

void Push(int32_t type, intptr_t f1 = 0, intptr_t f2 = 0, intptr_t f3 = 0, intptr_t f4 = 0, intptr_t f5 = 0,
          intptr_t f6 = 0) {
  EventRecord record;
  record.type = type;
  record.f1 = f1;
  record.f2 = f2;
  record.f3 = f3;
  record.f4 = f4;
  record.f5 = f5;
  record.f6 = f6;
  Event::PushRecord(record);
}

// The message's position on the logical screen. Client coordinates are
// signed: a captured drag past the left or top edge stays on that side.
Point LogicalPosition(plat::LParam lParam) {
  Matrix transform;
  GetInputScreenTransform(transform);
  return WindowToLogical(transform, plat::GetXLParam(lParam), plat::GetYLParam(lParam));
}

// Called only with the six button messages, so the default covers the right button's press and
// release.
int32_t ButtonOf(uint32_t message) {
  switch (message) {
    case plat::WMSG_LBUTTONDOWN:
    case plat::WMSG_LBUTTONUP: return kButtonLeft;
    case plat::WMSG_MBUTTONDOWN:
    case plat::WMSG_MBUTTONUP: return kButtonMiddle;
    default: return kButtonRight;
  }
}

}  // namespace

// A transform that scales by 2 sends client (101, 50) to (50.5, 25), which truncates to (50, 25).
// A singular transform inverts to the identity, so the position then passes through unscaled.
Point WindowToLogical(const Matrix& screenTransform, int32_t x, int32_t y) {
  Matrix inverse;
  Inverse(inverse, screenTransform);
  Vector3 out;
  TransformCoord(out, Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f), inverse);
  return Point(static_cast<int32_t>(out.x), static_cast<int32_t>(out.y));
}

void GetInputScreenTransform(Matrix& out) {
  out.SetIdentity();
  if (Display* display = GetDisplay()) display->GetScreenTransform(out);
}

bool IsMouseInWindow() { return g_mouseInWindow; }

int32_t GetCaptureCount() { return g_captureCount; }

void ResetMouseState() {
  g_captureCount = 0;
  g_lastMotion = Point(0, 0);
  g_mouseInWindow = false;
}

plat::LResult WindowProc(plat::WindowHandle window, uint32_t message, plat::WParam wParam, plat::LParam lParam) {
  if (g_messageHook) g_messageHook(window, message, wParam, lParam);

  switch (message) {
    case plat::WMSG_ACTIVATE: {
      const uint32_t low = plat::LoWord(wParam);
      const uint32_t high = plat::HiWord(wParam);
      DebugStream() << "WM_ACTIVATE low=" << low << " high=" << high;
      // Stays -1, so no record is pushed, when the window is activated while minimized (high word
      // nonzero).
      int32_t gain = -1;
      if (low == plat::ACTIVE_INACTIVE) {
        gain = 0;
        // Keys held now are released elsewhere; their key-ups will not reach
        // us. The system has also taken the mouse capture away.
        ReleaseHeldModifiers();
        g_captureCount = 0;
      } else if (high == 0) {
        gain = 1;
      }
      if (gain >= 0) {
        const int32_t state = kActiveInputFocus | kActiveApplication;
        Push(kEventActive, gain, state);
        DebugStream() << "ACTIVE_EVENT gain=" << gain << " state=" << state;
      }
      return plat::DefWindowProc(window, message, wParam, lParam);
    }

    case plat::WMSG_CLOSE:
      // The window stays: the application decides what a close means.
      Push(kEventQuit);
      return 0;

    case plat::WMSG_MOUSEMOVE: {
      // The first move after an entry reports the mouse as inside and asks for a leave message;
      // the flag keeps later moves from repeating both until that message clears it.
      if (!g_mouseInWindow) {
        Push(kEventActive, 1, kActiveMouse);
        plat::TrackMouseLeave(window);
        g_mouseInWindow = true;
      }
      const Point at = LogicalPosition(lParam);
      // Moves that land on the same logical point give no record. Going from (10, 10) to (13, 8)
      // pushes the deltas 3 and -2.
      if (at != g_lastMotion) {
        Push(kEventMouseMotion, 0, 0, at.x, at.y, at.x - g_lastMotion.x, at.y - g_lastMotion.y);
        g_lastMotion = at;
      }
      SetMousePosition(at);
      return plat::DefWindowProc(window, message, wParam, lParam);
    }

    case plat::WMSG_LBUTTONDOWN:
    case plat::WMSG_MBUTTONDOWN:
    case plat::WMSG_RBUTTONDOWN: {
      plat::SetFocus(g_mainWindow);
      ++g_captureCount;
      if (g_captureCount > 0) plat::SetCapture(window);
      const Point at = LogicalPosition(lParam);
      Push(kEventButtonDown, 0, ButtonOf(message), 1, at.x, at.y);
      SetMousePosition(at);
      return plat::DefWindowProc(window, message, wParam, lParam);
    }

    case plat::WMSG_LBUTTONUP:
    case plat::WMSG_MBUTTONUP:
    case plat::WMSG_RBUTTONUP: {
      plat::SetFocus(g_mainWindow);
      --g_captureCount;
      // With two buttons down the count is 2, so the first release leaves 1 and keeps the capture.
      // A release whose press was not counted gives -1; going back to 0 lets the next press count
      // as 1.
      if (g_captureCount <= 0) {
        plat::ReleaseCapture();
        g_captureCount = 0;
      }
      const Point at = LogicalPosition(lParam);
      Push(kEventButtonUp, 0, ButtonOf(message), 0, at.x, at.y);
      SetMousePosition(at);
      return plat::DefWindowProc(window, message, wParam, lParam);
    }

    case plat::WMSG_MOUSEWHEEL: {
      // The high word is unsigned, so the cast restores the sign: 0xFF88 becomes -120, a turn
      // downwards.
      const auto delta = static_cast<int16_t>(plat::HiWord(wParam));
      if (delta != 0) {
        const int32_t button = delta > 0 ? kButtonWheelUp : kButtonWheelDown;
        // One message gives one press and release pair at (0, 0), however large the delta; the
        // capture count and the stored mouse position stay as they are.
        Push(kEventButtonDown, 0, button, 1, 0, 0);
        Push(kEventButtonUp, 0, button, 0, 0, 0);
      }
      return plat::DefWindowProc(window, message, wParam, lParam);
    }

    case plat::WMSG_MOUSELEAVE:
      Push(kEventActive, 0, kActiveMouse);
      g_mouseInWindow = false;
      return plat::DefWindowProc(window, message, wParam, lParam);

    default:
      return plat::DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace om
