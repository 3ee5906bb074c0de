// The window backend over an SDL2 window: events become platform input, the
// back buffer is shown (scaled with its proportions kept when the window's
// size differs, as in SDL's desktop full screen), the screen environment of
// the display device comes from the desktop, and message boxes are SDL's.
//
// Two ways to show a frame, chosen per window at its creation:
// - renderer: an SDL renderer on the GPU, with vertical sync where it offers
//   it; the frame goes up as a streaming texture and the GPU scales it.
// - surface: where the only renderer is a software one (a virtual X server,
//   a software OpenGL), our own scaler writes the frame straight into SDL's
//   window surface (X shared memory), with no rasteriser in between; the
//   device paces the frames.
// THORNWALL_PRESENT=renderer or =surface chooses one of them; otherwise a
// machine without a graphics device takes the surface without trying a
// renderer, and one with a device tries one and keeps it unless it draws in
// software.
#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/FrameScaler.h"
#include "platform/display/PresentSink.h"
#include "platform/display/ScreenEnvironment.h"
#include "platform/image/Image.h"
#include "platform/input/ScanCodes.h"
#include "platform/system/Debug.h"
#include "platform/system/Files.h"
#include "platform/system/Latin1.h"
#include "platform/system/QuitSignals.h"
#include "platform/window/WindowBackend.h"

namespace plat {
namespace {

constexpr const char* kDataKey = "plat.window";

struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // null: frames go to the window surface
  bool vsync = false;                // the renderer's present waits for vertical sync
  Uint64 lastPresent = 0;            // when the last present returned (SDL's counter)
  int quickPresents = 0;             // presents in a row that came well inside a frame
  FrameScaler scaler;
  FrameRect surfaceRect;             // where the last frame went in the surface
  int surfaceWidth = 0, surfaceHeight = 0;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0, textureHeight = 0;
  Uint32 textureFormat = 0;
  SDL_Texture* cursor = nullptr;  // the device's cursor image
};

SDL_Window* g_messageBoxParent = nullptr;

std::wstring Widen(const char* text) { return Latin1ToWide(text); }

using Fit = FrameFit;
Fit FitInto(int bufferWidth, int bufferHeight, int areaWidth, int areaHeight) {
  return FitFrame(bufferWidth, bufferHeight, areaWidth, areaHeight);
}

enum class PresentChoice { Automatic, Renderer, Surface };

PresentChoice ChoiceFromEnvironment() {
  const char* value = std::getenv("THORNWALL_PRESENT");
  if (!value || !*value) return PresentChoice::Automatic;
  const std::string choice = value;
  if (choice == "renderer") return PresentChoice::Renderer;
  if (choice == "surface") return PresentChoice::Surface;
  DebugOutput(L"Window: THORNWALL_PRESENT=" + Widen(value) + L" is neither renderer nor surface; ignored\n");
  return PresentChoice::Automatic;
}

// True when the renderer draws with the processor: SDL's software renderer,
// or OpenGL on a software rasteriser (llvmpipe, softpipe, swrast).
bool RendersInSoftware(SDL_Renderer* renderer, const SDL_RendererInfo& info) {
  (void)renderer;
  if ((info.flags & SDL_RENDERER_SOFTWARE) || std::string(info.name ? info.name : "") == "software") return true;
  const std::string name = info.name ? info.name : "";
  if (name.rfind("opengl", 0) != 0) return false;
  // The renderer's context is current: ask the driver for its name.
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(0x1F01 /* the renderer's name */) : nullptr;
  if (!text) return false;
  std::string driver = reinterpret_cast<const char*>(text);
  std::transform(driver.begin(), driver.end(), driver.begin(), [](unsigned char c) { return std::tolower(c); });
  return driver.find("llvmpipe") != std::string::npos || driver.find("softpipe") != std::string::npos ||
         driver.find("software") != std::string::npos || driver.find("swrast") != std::string::npos;
}

// Whether the machine has a graphics device a renderer could use: a DRM node
// or NVIDIA's device. Without one every OpenGL is a software one.
bool MayHaveGraphicsDevice() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return std::filesystem::exists("/dev/nvidiactl", error);
}

bool SameNameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// SDL's video drivers that have no screen behind them.
bool ShowsNothing(const std::string& driver) {
  return SameNameNoCase(driver, "offscreen") || SameNameNoCase(driver, "dummy");
}

// True when SDL_VIDEODRIVER (a name or a comma-separated list) names the driver.
bool AskedFor(const std::string& driver) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!asked) return false;
  const std::string list = asked;
  for (size_t start = 0; start <= list.size();) {
    const size_t comma = std::min(list.find(',', start), list.size());
    if (SameNameNoCase(list.substr(start, comma - start), driver)) return true;
    start = comma + 1;
  }
  return false;
}

// SDL shows its X11 message box from a child process that it forks, and
// waits for it. A signal ends the program while the box is up (see
// QuitSignals.h): the box's process must end with it, so a child forked while
// a box is being shown is killed when this process ends.
std::atomic<bool> g_showingBox{false};
std::atomic<pid_t> g_boxParent{0};

void BoxChildEndsWithUs() {
  if (!g_showingBox.load()) return;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != g_boxParent.load()) _exit(1);  // the program has ended already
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
  static const bool forkHandled = ::pthread_atfork(nullptr, nullptr, BoxChildEndsWithUs) == 0;
  (void)forkHandled;
  g_boxParent.store(::getpid());
  g_showingBox.store(true);
  const int shown = SDL_ShowMessageBox(&data, &pressed);
  g_showingBox.store(false);
  if (shown != 0 || pressed < 0) {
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
  bool WaitsForVerticalSync() const override;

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
    SetQuitSignalWaker(nullptr);
    g_messageBoxParent = nullptr;
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Start() {
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // SIGINT and SIGTERM are ours (platform/system/QuitSignals.h).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window surface is X's own shared memory, not a texture of a
    // renderer (which may be a software OpenGL).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      DebugOutput(L"Window: SDL video: " + Widen(SDL_GetError()) + L"\n");
      return false;
    }
    // Where no display answers, SDL falls back to drivers that show nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && ShowsNothing(driver) && !AskedFor(driver)) {
      DebugOutput(L"Window: no display answered; SDL offered only its \"" + Widen(driver) +
                  L"\" video driver, which shows nothing\n");
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
    // A signal wakes a wait for input (SDL_PushEvent may be called from any thread).
    SetQuitSignalWaker([] {
      SDL_Event wake{};
      wake.type = SDL_USEREVENT;
      SDL_PushEvent(&wake);
    });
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
    ChooseRenderer(*native);
    SDL_SetWindowData(native->window, kDataKey, &w);
    w.native = native;
    if (!g_messageBoxParent) g_messageBoxParent = native->window;
    return true;
  }

  // A GPU renderer with vertical sync where there is one; otherwise none
  // (frames go to the window surface).
  void ChooseRenderer(SdlWindow& native) {
    // A probe that finds a software OpenGL is thrown away: it need not start
    // that rasteriser's threads (the user's own setting stays as it is).
    const bool probing = _choice == PresentChoice::Automatic && !std::getenv("LP_NUM_THREADS");
    if (probing) setenv("LP_NUM_THREADS", "0", 1);
    // Without a graphics device any OpenGL draws in software: no probe at all
    // (its driver, once loaded, stays loaded with its memory).
    const bool gpu = _choice == PresentChoice::Renderer || MayHaveGraphicsDevice();
    if (_choice != PresentChoice::Surface && gpu) {
      native.renderer =
          SDL_CreateRenderer(native.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      if (!native.renderer) native.renderer = SDL_CreateRenderer(native.window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (probing) unsetenv("LP_NUM_THREADS");
    SDL_RendererInfo info{};
    if (native.renderer && SDL_GetRendererInfo(native.renderer, &info) != 0) info = SDL_RendererInfo{};
    if (native.renderer && _choice == PresentChoice::Automatic && RendersInSoftware(native.renderer, info)) {
      SDL_DestroyRenderer(native.renderer);
      native.renderer = nullptr;
    }
    if (native.renderer) {
      native.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
      DebugOutput(L"Window: frames through the " + Widen(info.name) + L" renderer" +
                  (native.vsync ? L", with vertical sync\n" : L"\n"));
    } else {
      DebugOutput(L"Window: frames straight into the window surface\n");
    }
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
    if (!native->renderer) return PresentToSurface(w, *native, image);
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
    CheckVerticalSync(*native);
    return true;
  }

  bool MainWindowWaitsForVerticalSync() const {
    auto* w = static_cast<WindowObject*>(MainWindowRecord());
    auto* native = w ? static_cast<SdlWindow*>(w->native) : nullptr;
    return native && native->renderer && native->vsync;
  }

  // The display device changed its back buffer: the window follows (full
  // screen or windowed, and the client size that mouse positions refer to).
  void DeviceMode(WindowHandle window, bool windowed, int width, int height) {
    if (!window) window = MainWindowRecord();
    if (window) SyncWindowToBackBuffer(window, !windowed, width, height);
  }

 private:
  // Some drivers and compositors accept vertical sync and do not wait for it:
  // after many presents in a row that came back well inside a frame, the
  // device paces the frames by the clock instead.
  static void CheckVerticalSync(SdlWindow& native) {
    if (!native.vsync) return;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (native.lastPresent != 0) {
      const uint32_t rate = GetScreenEnvironment().desktopRefreshRate;
      const double frame = 1.0 / (rate > 0 ? rate : 60);
      const double seconds = static_cast<double>(now - native.lastPresent) / SDL_GetPerformanceFrequency();
      native.quickPresents = seconds < frame / 2 ? native.quickPresents + 1 : 0;
      if (native.quickPresents >= 30) {
        native.vsync = false;
        DebugOutput(L"Window: the renderer's vertical sync does not wait; frames are paced by the clock\n");
      }
    }
    native.lastPresent = now;
  }

  // The frame into SDL's window surface: copied (or scaled) once, the bars
  // cleared only when the frame's place in the window changed.
  bool PresentToSurface(WindowObject& w, SdlWindow& native, const WindowImage& image) {
    SDL_Surface* surface = SDL_GetWindowSurface(native.window);
    if (!surface) {
      DebugOutput(L"Window: SDL_GetWindowSurface: " + Widen(SDL_GetError()) + L"\n");
      return false;
    }
    const FrameRect rect = FitFrameRect(image.width, image.height, surface->w, surface->h);
    const bool direct = image.bytesPerPixel == 4 && (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                                                     surface->format->format == SDL_PIXELFORMAT_ARGB8888);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    if (!(rect == native.surfaceRect) || surface->w != native.surfaceWidth || surface->h != native.surfaceHeight) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      native.surfaceRect = rect;
      native.surfaceWidth = surface->w;
      native.surfaceHeight = surface->h;
    }
    bool shown = true;
    if (direct) {
      const int pitch = surface->pitch / 4;
      uint32_t* dst = static_cast<uint32_t*>(surface->pixels) + static_cast<size_t>(rect.y) * pitch + rect.x;
      native.scaler.Scale(static_cast<const uint32_t*>(image.pixels), image.width, image.height, image.pitch / 4, dst,
                          rect.width, rect.height, pitch);
      DrawCursorInto(w, native, rect, dst, pitch);
    } else {
      // Other pixel formats: SDL converts (and scales, nearest texel).
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
      const Uint32 format = image.bytesPerPixel == 2 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
      SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(image.pixels), image.width,
                                                               image.height, image.bytesPerPixel * 8, image.pitch,
                                                               format);
      SDL_Rect dst{rect.x, rect.y, rect.width, rect.height};
      shown = source && SDL_BlitScaled(source, nullptr, surface, &dst) == 0;
      if (source) SDL_FreeSurface(source);
    }
    if (direct && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return shown && SDL_UpdateWindowSurface(native.window) == 0;
  }

  // The cursor image blended over the frame in the surface (nearest texel
  // when the frame is scaled).
  void DrawCursorInto(const WindowObject& w, SdlWindow& native, const FrameRect& rect, uint32_t* frame, int pitch) {
    _sink.TakeCursorChange();
    if (!_sink.CursorShown() || SDL_GetMouseFocus() != native.window || rect.width <= 0 || rect.height <= 0) return;
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    int32_t x = 0, y = 0;
    ToBackBuffer(w, wx, wy, x, y);
    const double scale = static_cast<double>(rect.width) / std::max(1, w.width);
    const int size = std::max(1, static_cast<int>(std::lround(32 * scale)));
    const int left = static_cast<int>(std::lround((x - _sink.HotX()) * scale));
    const int top = static_cast<int>(std::lround((y - _sink.HotY()) * scale));
    const std::vector<uint32_t>& cursor = _sink.CursorPixels();
    for (int cy = std::max(0, -top); cy < size && top + cy < rect.height; ++cy) {
      const uint32_t* src = cursor.data() + (cy * 32 / size) * 32;
      uint32_t* dst = frame + static_cast<size_t>(top + cy) * pitch;
      for (int cx = std::max(0, -left); cx < size && left + cx < rect.width; ++cx) {
        const uint32_t s = src[cx * 32 / size], a = s >> 24;
        if (a == 0) continue;
        uint32_t& d = dst[left + cx];
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          const uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
          out |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
        }
        d = out;
      }
    }
  }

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
  PresentChoice _choice = ChoiceFromEnvironment();
  MessageBoxHandler _previousMessageBox;
  DesktopInfo _desktop;
  bool _started = false;
  bool _captured = false;
};

void SdlPresentSink::OnDeviceMode(WindowHandle window, bool windowed, int width, int height) {
  _backend.DeviceMode(window, windowed, width, height);
}

bool SdlPresentSink::WaitsForVerticalSync() const { return _backend.MainWindowWaitsForVerticalSync(); }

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
