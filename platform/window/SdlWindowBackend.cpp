// The window backend over an SDL2 window: events become platform input, the
// back buffer is shown through an SDL texture (scaled with its proportions
// kept in full screen, which is SDL's desktop full screen), the screen
// environment of the display device comes from the desktop, and message boxes
// are SDL's.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/display/PresentSink.h"
#include "platform/display/ScreenEnvironment.h"
#include "platform/image/Image.h"
#include "platform/input/ScanCodes.h"
#include "platform/system/Debug.h"
#include "platform/system/Files.h"
#include "platform/system/Latin1.h"
#include "platform/window/WindowBackend.h"

namespace plat {
namespace {

constexpr const char* kDataKey = "plat.window";

struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0, textureHeight = 0;
  Uint32 textureFormat = 0;
  SDL_Texture* cursor = nullptr;  // the device's cursor image
};

SDL_Window* g_messageBoxParent = nullptr;

std::wstring Widen(const char* text) { return Latin1ToWide(text); }

// Where the back buffer lands in an area of the given size: scaled with its
// proportions kept and centred (one to one when the sizes agree).
struct Fit {
  double scale = 1.0;
  double offsetX = 0.0, offsetY = 0.0;
};

Fit FitInto(int bufferWidth, int bufferHeight, int areaWidth, int areaHeight) {
  Fit fit;
  if (bufferWidth <= 0 || bufferHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return fit;
  if (bufferWidth == areaWidth && bufferHeight == areaHeight) return fit;
  fit.scale = std::min(static_cast<double>(areaWidth) / bufferWidth, static_cast<double>(areaHeight) / bufferHeight);
  fit.offsetX = (areaWidth - bufferWidth * fit.scale) / 2.0;
  fit.offsetY = (areaHeight - bufferHeight * fit.scale) / 2.0;
  return fit;
}

int MessageBoxWithSdl(const std::wstring& text, const std::wstring& caption, unsigned flags) {
  const std::string message = ToUtf8(text);
  const std::string title = ToUtf8(caption);
  SDL_MessageBoxData data{};
  if ((flags & 0xF0) == MB_ICONERROR) {
    data.flags = SDL_MESSAGEBOX_ERROR;
  } else if ((flags & 0xF0) == MB_ICONWARNING) {
    data.flags = SDL_MESSAGEBOX_WARNING;
  } else {
    data.flags = SDL_MESSAGEBOX_INFORMATION;
  }
  data.window = g_messageBoxParent;
  data.title = title.c_str();
  data.message = message.c_str();
  std::vector<SDL_MessageBoxButtonData> buttons;
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      buttons.push_back({SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"});
      buttons.push_back({SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"});
      break;
    case MB_YESNO:
      buttons.push_back({SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"});
      buttons.push_back({SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"});
      break;
    default:
      buttons.push_back({SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"});
      break;
  }
  data.numbuttons = static_cast<int>(buttons.size());
  data.buttons = buttons.data();
  int pressed = 0;
  if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) {
    // No box could be shown: the text still reaches the user's terminal.
    DebugOutput(caption + L": " + text + L"\n");
    return (flags & 0xF) == MB_YESNO ? IDYES : IDOK;
  }
  return pressed;
}

class SdlWindowBackend;

// Frames presented by the display device go to the window; the device's
// cursor image is drawn over them at the pointer.
class SdlPresentSink final : public PresentSink {
 public:
  explicit SdlPresentSink(SdlWindowBackend& backend) : _backend(backend) {}
  void OnDeviceMode(WindowHandle window, bool windowed, int width, int height) override;
  void OnPresent(const PresentedFrame& frame) override;
  void OnCursorImage(const uint32_t* pixels, int hotX, int hotY) override;
  void OnShowCursor(bool show) override { _cursorShown = show; }

  bool CursorShown() const { return _cursorShown && _hasCursor; }
  const std::vector<uint32_t>& CursorPixels() const { return _cursorPixels; }
  int HotX() const { return _hotX; }
  int HotY() const { return _hotY; }
  bool TakeCursorChange() {
    const bool changed = _cursorChanged;
    _cursorChanged = false;
    return changed;
  }

 private:
  SdlWindowBackend& _backend;
  std::vector<uint32_t> _cursorPixels;
  int _hotX = 0, _hotY = 0;
  bool _hasCursor = false;
  bool _cursorShown = false;
  bool _cursorChanged = false;
};

class SdlWindowBackend final : public WindowBackend {
 public:
  SdlWindowBackend() : _sink(*this) {}

  ~SdlWindowBackend() override {
    if (!_started) return;
    if (GetPresentSink() == &_sink) SetPresentSink(nullptr);
    SetMessageBoxHandler(std::move(_previousMessageBox));
    g_messageBoxParent = nullptr;
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Start() {
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      DebugOutput(L"Window: SDL video: " + Widen(SDL_GetError()) + L"\n");
      return false;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
      DebugOutput(L"Window: no desktop display mode: " + Widen(SDL_GetError()) + L"\n");
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    _desktop.width = mode.w;
    _desktop.height = mode.h;
    float hdpi = 0.0f, vdpi = 0.0f;
    if (SDL_GetDisplayDPI(0, nullptr, &hdpi, &vdpi) == 0 && hdpi > 1.0f && vdpi > 1.0f) {
      _desktop.widthMm = static_cast<int32_t>(std::lround(mode.w / hdpi * 25.4));
      _desktop.heightMm = static_cast<int32_t>(std::lround(mode.h / vdpi * 25.4));
    }
    // The display device's adapter offers the desktop's modes: any back buffer
    // can be shown full screen, scaled.
    ScreenEnvironment env = ScreenEnvironment::WithDesktop(mode.w, mode.h);
    if (_desktop.widthMm > 0 && _desktop.heightMm > 0) {
      env.physicalWidthMm = _desktop.widthMm;
      env.physicalHeightMm = _desktop.heightMm;
    }
    if (mode.refresh_rate > 0) env.desktopRefreshRate = static_cast<uint32_t>(mode.refresh_rate);
    const ScreenEnvironment previous = GetScreenEnvironment();
    env.maxTextureWidth = previous.maxTextureWidth;
    env.maxTextureHeight = previous.maxTextureHeight;
    SetScreenEnvironment(env);
    _previousMessageBox = SetMessageBoxHandler(MessageBoxWithSdl);
    SetPresentSink(&_sink);
    SDL_StartTextInput();
    _started = true;
    return true;
  }

  bool IsReal() const override { return true; }
  DesktopInfo Desktop() override { return _desktop; }

  bool CreateNative(WindowObject& w) override {
    auto* native = new SdlWindow();
    const std::string title = ToUtf8(w.title);
    const int x = w.x == WINDOW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : w.x;
    const int y = w.y == WINDOW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : w.y;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (w.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    native->window = SDL_CreateWindow(title.c_str(), x, y, w.width, w.height, flags);
    if (!native->window) {
      DebugOutput(L"Window: SDL_CreateWindow: " + Widen(SDL_GetError()) + L"\n");
      delete native;
      return false;
    }
    native->renderer = SDL_CreateRenderer(native->window, -1, 0);
    if (!native->renderer) native->renderer = SDL_CreateRenderer(native->window, -1, SDL_RENDERER_SOFTWARE);
    if (!native->renderer) {
      DebugOutput(L"Window: SDL_CreateRenderer: " + Widen(SDL_GetError()) + L"\n");
      SDL_DestroyWindow(native->window);
      delete native;
      return false;
    }
    SDL_SetWindowData(native->window, kDataKey, &w);
    w.native = native;
    if (!g_messageBoxParent) g_messageBoxParent = native->window;
    return true;
  }

  void DestroyNative(WindowObject& w) override {
    auto* native = static_cast<SdlWindow*>(w.native);
    if (!native) return;
    if (g_messageBoxParent == native->window) g_messageBoxParent = nullptr;
    if (native->texture) SDL_DestroyTexture(native->texture);
    if (native->cursor) SDL_DestroyTexture(native->cursor);
    if (native->renderer) SDL_DestroyRenderer(native->renderer);
    if (native->window) SDL_DestroyWindow(native->window);
    delete native;
    w.native = nullptr;
  }

  void Show(WindowObject& w, bool show) override {
    auto* native = static_cast<SdlWindow*>(w.native);
    if (!native) return;
    if (show) {
      SDL_ShowWindow(native->window);
      SDL_RaiseWindow(native->window);
    } else {
      SDL_HideWindow(native->window);
    }
  }

  void ApplyPlacement(WindowObject& w) override {
    auto* native = static_cast<SdlWindow*>(w.native);
    if (!native) return;
    if (w.fullScreen) {
      SDL_SetWindowFullscreen(native->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(native->window, 0);
      SDL_SetWindowSize(native->window, w.width, w.height);
    }
  }

  void SetTitle(WindowObject& w) override {
    auto* native = static_cast<SdlWindow*>(w.native);
    if (native) SDL_SetWindowTitle(native->window, ToUtf8(w.title).c_str());
  }

  void SetIcon(WindowObject& w, const std::string& imageFile) override {
    auto* native = static_cast<SdlWindow*>(w.native);
    std::vector<uint8_t> bytes;
    Image image;
    std::string error;
    if (!native || !ReadWholeFile(imageFile, bytes)) return;
    if (!DecodeImage(bytes.data(), bytes.size(), image, &error)) {
      DebugOutput(L"Window: icon " + Widen(imageFile.c_str()) + L": " + Widen(error.c_str()) + L"\n");
      return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(native->window, surface);
    SDL_FreeSurface(surface);
  }

  void Capture(bool on) override {
    _captured = on;
    SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
  }

  void ShowSystemCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

  bool CursorPosition(WindowObject& w, int32_t& x, int32_t& y) override {
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    ToBackBuffer(w, wx, wy, x, y);
    return true;
  }

  void Collect(std::deque<PlatformInput>& out) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
  }

  void Wait() override { SDL_WaitEvent(nullptr); }

  bool Present(WindowObject& w, const WindowImage& image) override {
    auto* native = static_cast<SdlWindow*>(w.native);
    if (!native) return false;
    // The back buffer's alpha means nothing on screen: 32-bit pixels are shown
    // as X8R8G8B8.
    const Uint32 format = image.bytesPerPixel == 2 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    if (!native->texture || native->textureWidth != image.width || native->textureHeight != image.height ||
        native->textureFormat != format) {
      if (native->texture) SDL_DestroyTexture(native->texture);
      native->texture =
          SDL_CreateTexture(native->renderer, format, SDL_TEXTUREACCESS_STREAMING, image.width, image.height);
      native->textureWidth = image.width;
      native->textureHeight = image.height;
      native->textureFormat = format;
      if (!native->texture) {
        DebugOutput(L"Window: SDL_CreateTexture: " + Widen(SDL_GetError()) + L"\n");
        return false;
      }
    }
    if (SDL_UpdateTexture(native->texture, nullptr, image.pixels, image.pitch) != 0) return false;
    int outWidth = 0, outHeight = 0;
    if (SDL_GetRendererOutputSize(native->renderer, &outWidth, &outHeight) != 0) return false;
    const Fit fit = FitInto(image.width, image.height, outWidth, outHeight);
    SDL_Rect dst;
    dst.x = static_cast<int>(std::lround(fit.offsetX));
    dst.y = static_cast<int>(std::lround(fit.offsetY));
    dst.w = static_cast<int>(std::lround(image.width * fit.scale));
    dst.h = static_cast<int>(std::lround(image.height * fit.scale));
    SDL_SetRenderDrawColor(native->renderer, 0, 0, 0, 255);
    SDL_RenderClear(native->renderer);
    SDL_RenderCopy(native->renderer, native->texture, nullptr, &dst);
    DrawCursor(w, *native, fit);
    SDL_RenderPresent(native->renderer);
    return true;
  }

  // The display device changed its back buffer: the window follows (full
  // screen or windowed, and the client size that mouse positions refer to).
  void DeviceMode(WindowHandle window, bool windowed, int width, int height) {
    if (!window) window = MainWindowRecord();
    if (window) SyncWindowToBackBuffer(window, !windowed, width, height);
  }

 private:
  // The cursor image in back-buffer pixels, its hot spot on the pointer.
  void DrawCursor(const WindowObject& w, SdlWindow& native, const Fit& fit) {
    if (_sink.TakeCursorChange() && native.cursor) {
      SDL_DestroyTexture(native.cursor);
      native.cursor = nullptr;
    }
    if (!_sink.CursorShown() || SDL_GetMouseFocus() != native.window) return;
    if (!native.cursor) {
      native.cursor = SDL_CreateTexture(native.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 32);
      if (!native.cursor) return;
      SDL_SetTextureBlendMode(native.cursor, SDL_BLENDMODE_BLEND);
      SDL_UpdateTexture(native.cursor, nullptr, _sink.CursorPixels().data(), 32 * 4);
    }
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    int32_t x = 0, y = 0;
    ToBackBuffer(w, wx, wy, x, y);
    SDL_Rect dst;
    dst.x = static_cast<int>(std::lround(fit.offsetX + (x - _sink.HotX()) * fit.scale));
    dst.y = static_cast<int>(std::lround(fit.offsetY + (y - _sink.HotY()) * fit.scale));
    dst.w = dst.h = static_cast<int>(std::lround(32 * fit.scale));
    SDL_RenderCopy(native.renderer, native.cursor, nullptr, &dst);
  }

  static WindowObject* Owner(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    return window ? static_cast<WindowObject*>(SDL_GetWindowData(window, kDataKey)) : nullptr;
  }

  // Window coordinates to back-buffer pixels. In full screen, while the mouse
  // is not captured, the black bars count as the nearest edge of the picture.
  void ToBackBuffer(const WindowObject& w, int wx, int wy, int32_t& x, int32_t& y) const {
    const auto* native = static_cast<const SdlWindow*>(w.native);
    int areaWidth = w.width, areaHeight = w.height;
    if (native) SDL_GetWindowSize(native->window, &areaWidth, &areaHeight);
    const Fit fit = FitInto(w.width, w.height, areaWidth, areaHeight);
    x = static_cast<int32_t>(std::floor((wx - fit.offsetX) / fit.scale));
    y = static_cast<int32_t>(std::floor((wy - fit.offsetY) / fit.scale));
    if (w.fullScreen && !_captured) {
      x = std::clamp(x, 0, w.width - 1);
      y = std::clamp(y, 0, w.height - 1);
    }
  }

  void Translate(const SDL_Event& e, std::deque<PlatformInput>& out) {
    PlatformInput in;
    switch (e.type) {
      case SDL_QUIT:
        in.kind = PlatformInput::CloseRequested;
        out.push_back(in);
        return;
      case SDL_WINDOWEVENT: {
        WindowObject* w = Owner(e.window.windowID);
        if (!w) return;
        in.window = w;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: in.kind = PlatformInput::FocusGained; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: in.kind = PlatformInput::FocusLost; break;
          case SDL_WINDOWEVENT_MINIMIZED: in.kind = PlatformInput::Minimized; break;
          case SDL_WINDOWEVENT_RESTORED: in.kind = PlatformInput::Restored; break;
          case SDL_WINDOWEVENT_CLOSE: in.kind = PlatformInput::CloseRequested; break;
          case SDL_WINDOWEVENT_LEAVE: in.kind = PlatformInput::PointerLeave; break;
          default: return;
        }
        out.push_back(in);
        return;
      }
      case SDL_MOUSEMOTION: {
        WindowObject* w = Owner(e.motion.windowID);
        if (!w) return;
        in.kind = PlatformInput::PointerMove;
        in.window = w;
        ToBackBuffer(*w, e.motion.x, e.motion.y, in.x, in.y);
        out.push_back(in);
        return;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        WindowObject* w = Owner(e.button.windowID);
        if (!w) return;
        switch (e.button.button) {
          case SDL_BUTTON_LEFT: in.button = 1; break;
          case SDL_BUTTON_MIDDLE: in.button = 2; break;
          case SDL_BUTTON_RIGHT: in.button = 3; break;
          default: return;
        }
        in.kind = e.type == SDL_MOUSEBUTTONDOWN ? PlatformInput::ButtonDown : PlatformInput::ButtonUp;
        in.window = w;
        ToBackBuffer(*w, e.button.x, e.button.y, in.x, in.y);
        out.push_back(in);
        return;
      }
      case SDL_MOUSEWHEEL: {
        WindowObject* w = Owner(e.wheel.windowID);
        if (!w) return;
        int notches = e.wheel.y;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches == 0) return;
        in.kind = PlatformInput::Wheel;
        in.window = w;
        in.delta = notches * WHEEL_NOTCH;
        out.push_back(in);
        return;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) return;  // the keyboard device reports changes only
        const uint8_t scanCode = ScanCodeFromSdl(e.key.keysym.scancode);
        if (!scanCode) return;
        in.scanCode = scanCode;
        if (e.type == SDL_KEYDOWN) {
          in.kind = PlatformInput::KeyDown;
          const bool control = (e.key.keysym.mod & KMOD_CTRL) != 0;
          const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
          in.typed = ControlCharacterFromSdl(e.key.keysym.sym, control, alt);
        } else {
          in.kind = PlatformInput::KeyUp;
        }
        out.push_back(in);
        return;
      }
      case SDL_TEXTINPUT: {
        const wchar_t unit = SingleUnit(e.text.text);
        if (!unit) return;
        in.kind = PlatformInput::Text;
        in.typed = unit;
        out.push_back(in);
        return;
      }
      default:
        return;
    }
  }

  // The one UTF-16 unit of a UTF-8 text of exactly one character from the
  // basic plane; 0 for anything else (none, several, or beyond 0xFFFF).
  static wchar_t SingleUnit(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    uint32_t cp = 0;
    int extra = 0;
    if (p[0] == 0) return 0;
    if (p[0] < 0x80) {
      cp = p[0];
    } else if ((p[0] & 0xE0) == 0xC0) {
      cp = p[0] & 0x1F;
      extra = 1;
    } else if ((p[0] & 0xF0) == 0xE0) {
      cp = p[0] & 0x0F;
      extra = 2;
    } else {
      return 0;
    }
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return 0;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (p[extra + 1] != 0) return 0;
    if (cp < 0x20 || cp == 0x7F || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return static_cast<wchar_t>(cp);
  }

  SdlPresentSink _sink;
  MessageBoxHandler _previousMessageBox;
  DesktopInfo _desktop;
  bool _started = false;
  bool _captured = false;
};

void SdlPresentSink::OnDeviceMode(WindowHandle window, bool windowed, int width, int height) {
  _backend.DeviceMode(window, windowed, width, height);
}

void SdlPresentSink::OnPresent(const PresentedFrame& frame) {
  WindowHandle window = frame.window ? frame.window : MainWindowRecord();
  if (!window) return;
  WindowImage image;
  image.pixels = frame.pixels;
  image.width = frame.width;
  image.height = frame.height;
  image.pitch = frame.pitch * 4;
  image.bytesPerPixel = 4;
  PresentWindowImage(window, image);
}

void SdlPresentSink::OnCursorImage(const uint32_t* pixels, int hotX, int hotY) {
  if (!pixels) return;
  _cursorPixels.assign(pixels, pixels + 32 * 32);
  _hotX = hotX;
  _hotY = hotY;
  _hasCursor = true;
  _cursorChanged = true;
}

}  // namespace

std::unique_ptr<WindowBackend> MakeSdlWindowBackend() {
  auto backend = std::make_unique<SdlWindowBackend>();
  if (!backend->Start()) return nullptr;
  return backend;
}

}  // namespace plat
