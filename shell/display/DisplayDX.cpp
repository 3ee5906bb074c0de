/*
 * Drives a Direct3D 8 style device for the shell: it makes the window and device, keeps the fixed
 * drawing state and turns rectangles into textured quads. Create must succeed before anything can
 * be drawn; after that each frame runs BeginFrame, draw calls, EndFrame. In scaled full-screen
 * mode BeginFrame redirects drawing into a texture of the logical size, and EndFrame stretches
 * that texture onto the back buffer. Resets pass through BeforeReset and AfterReset, which release
 * and rebuild what a device reset destroys. Two lists of unowned pointers, guarded by one lock,
 * track live surfaces and the resources that need reset callbacks.
 */
#include "shell/display/DisplayDX.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/display/GfxUtil.h"
#include "platform/system/Debug.h"
#include "shell/display/DynamicSurfaceDX.h"
#include "shell/display/MemorySurfaceDX.h"
#include "shell/display/SurfaceDX.h"
#include "shell/util/DebugStream.h"

namespace om {

namespace {

// Must match the member order of GfxVertex as BuildQuad fills it: position, diffuse colour, one
// texture coordinate pair. The device reads the raw vertex memory by this code.
constexpr uint32_t kQuadFvf = plat::GFXFVF_XYZ | plat::GFXFVF_DIFFUSE | plat::GFXFVF_TEX1;
// There is no sizing border or maximize box, so the user cannot drag the client area away from the
// back buffer's size.
constexpr uint32_t kWindowedStyle = plat::WSTYLE_CAPTION | plat::WSTYLE_SYSMENU | plat::WSTYLE_MINIMIZEBOX;
const wchar_t kWindowClass[] = L"OmbrelShell";

plat::GfxFormat FormatFor(int code) {
  switch (code) {
    case kFormatRgb565: return plat::GFXFMT_R5G6B5;
    case kFormatArgb4444: return plat::GFXFMT_A4R4G4B4;
    case kFormatArgb1555: return plat::GFXFMT_A1R5G5B5;
    default: return plat::GFXFMT_A8R8G8B8;
  }
}

// The byte count comes from the device matrix, so both types must store their elements in the same
// order and with the same element type.
plat::GfxMatrix ToGfx(const Matrix& m) {
  plat::GfxMatrix g;
  std::memcpy(g.m, m.m, sizeof(g.m));
  return g;
}

// Holds the list lock for the length of a scope, so that early returns release it too.
class ListLock {
 public:
  explicit ListLock(plat::CriticalSection& lock) : _lock(lock) { _lock.Lock(); }
  ~ListLock() { _lock.Unlock(); }
  ListLock(const ListLock&) = delete;
  ListLock& operator=(const ListLock&) = delete;

 private:
  plat::CriticalSection& _lock;
};

}  // namespace

// ---------------------------------------------------------------- construction
DisplayDX::DisplayDX(plat::WindowProcedure windowProc) {
  // The global pointer is set before any device exists. Callers can therefore reach the display
  // before Create, which is why the drawing methods test _device first.
  g_display = this;
  SetColor(255, 255, 255, 255);
  SetAddColor(0, 0, 0, 0);
  plat::WindowClass windowClass;
  windowClass.style = plat::CLASS_CLASSDC;
  windowClass.procedure = windowProc;
  windowClass.name = kWindowClass;
  _registeredClass = plat::RegisterWindowClass(windowClass);
}

DisplayDX::~DisplayDX() {
  // Device objects are released ahead of the device itself, and the back buffer is put back before
  // the scaled target it replaced is dropped.
  plat::GfxSafeRelease(_debugFont);
  RestoreBackBuffer();
  plat::GfxSafeRelease(_scaledTarget);
  plat::GfxSafeRelease(_cursorSurface);
  {
    // The lists hold plain pointers, so the objects in them are reported and detached here but not
    // deleted; their owners still hold them.
    ListLock lock(_listLock);
    if (!_defaultPoolResources.empty()) {
      DebugStream stream;
      stream << "some default pool resources are not deleted. size: "
             << static_cast<int>(_defaultPoolResources.size()) << "\n";
      stream.Flush();
    }
    if (!_surfaces.empty()) {
      DebugStream stream;
      stream << "some surfaces are not deleted. size: " << static_cast<int>(_surfaces.size()) << ":\n";
      for (Surface* s : _surfaces) stream << "width: " << s->GetWidth() << "height: " << s->GetHeight() << "\n";
      stream.Flush();
    }
    // Surfaces still alive stop using the display, so that their later
    // destruction is safe.
    for (Surface* s : _surfaces)
      if (auto* tiled = dynamic_cast<SurfaceDX*>(s)) tiled->DetachDisplay();
    for (DefaultPoolRes* r : _defaultPoolResources)
      if (auto* dynamic = dynamic_cast<DynamicSurfaceDX*>(r)) dynamic->DetachDisplay();
    _surfaces.clear();
    _defaultPoolResources.clear();
  }
  plat::GfxSafeRelease(_device);
  plat::GfxSafeRelease(_system);
  // The window goes after the device that presents into it, and before its class, because a class
  // cannot be unregistered while one of its windows exists.
  if (_window) plat::DestroyWindow(_window);
  if (_registeredClass) plat::UnregisterWindowClass(kWindowClass);
  if (g_display == this) g_display = nullptr;
}

uint32_t DisplayDX::WindowStyle(bool fullScreen) const {
  return fullScreen ? plat::WSTYLE_POPUP : kWindowedStyle;
}

// Picks the mode size, opens the window, then creates the device on it. After a failure the system
// object and window stay in their members until the destructor frees them.
bool DisplayDX::Create(int width, int height, bool fullScreen, bool wideScreen) {
  _system = plat::GfxCreateSystem(plat::GFX_SDK_VERSION);
  if (!_system) {
    plat::MessageBox(L"can't create Direct3D, is dx8.1 installed?", L"error", plat::MB_OK);
    return false;
  }
  _fullScreen = fullScreen;
  _width = width;
  _height = height;

  if (wideScreen) {
    const int horz = plat::GetScreenCaps(plat::CAPS_HORZSIZE);
    const int vert = plat::GetScreenCaps(plat::CAPS_VERTSIZE);
    bool wide = false;
    // An unknown physical size counts as not wide.
    if (horz > 0 && vert > 0) {
      const float r = static_cast<float>(horz) / static_cast<float>(vert);
      const float d43 = std::fabs(r - 1.3333334f);
      // The screen counts as wide when its ratio is at least as near to 16:10 or 16:9 as to 4:3.
      // For example 520 by 290 mm gives 1.79, which is 0.02 from 16:9 and 0.46 from 4:3, so wide;
      // 1.25 is nearest to 4:3, so not wide.
      wide = std::fabs(r - 1.6f) <= d43 || std::fabs(r - 1.7777778f) <= d43;
    }
    // A screen that is not wide keeps the logical size as its candidate. If the adapter lists that
    // size, _scaled still becomes true and the picture passes through the scaled path at a factor
    // of 1.
    Point candidate(width, height);
    if (wide) {
      plat::WindowRect desktop;
      plat::GetWindowRect(plat::GetDesktopWindow(), desktop);
      candidate = Point(desktop.right, desktop.bottom);
    }
    _modeSize = candidate;
    _scaled = false;
    const uint32_t count = _system->GetAdapterModeCount(plat::GFXADAPTER_DEFAULT);
    // Scaling is allowed only if the adapter lists the candidate size in the same X8R8G8B8 format
    // that BuildPresentParameters asks for in full screen. The loop ends at the first match.
    for (uint32_t i = 0; i < count && !_scaled; ++i) {
      plat::GfxDisplayMode mode;
      if (plat::GfxFailed(_system->EnumAdapterModes(plat::GFXADAPTER_DEFAULT, i, &mode))) continue;
      if (static_cast<int>(mode.width) == candidate.x && static_cast<int>(mode.height) == candidate.y &&
          mode.format == plat::GFXFMT_X8R8G8B8)
        _scaled = true;
    }
  }
  if (!_scaled) _modeSize = Point(width, height);

  // The main window.
  if (!_fullScreen) {
    plat::WindowRect rect{0, 0, width, height};
    // The rectangle grows by the caption and borders so that the client area keeps the logical
    // size. Its left and top can turn negative, so the window size is taken as a difference: -3 to
    // 803 gives 806.
    plat::AdjustWindowRect(rect, kWindowedStyle, false, plat::WSTYLE_EX_APPWINDOW);
    _window = plat::CreateAppWindow(0, kWindowClass, L"", kWindowedStyle, plat::WINDOW_USEDEFAULT,
                                    plat::WINDOW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top);
  } else {
    const Point size = _scaled ? _modeSize : Point(width, height);
    _window = plat::CreateAppWindow(0, kWindowClass, L"", plat::WSTYLE_POPUP, 0, 0, size.x, size.y);
  }
  if (_window) {
    plat::ShowWindow(_window, plat::SHOW_SHOW);
    // CursorHandler finds the display through this value. Messages sent while the window is being
    // created or shown arrive before it is set, so the handler has to cope with null.
    plat::SetWindowLong(_window, plat::WLONG_USERDATA, reinterpret_cast<intptr_t>(this));
  }

  plat::GfxPresentParameters params;
  BuildPresentParameters(params);
  // The multithreaded flag makes the device guard its own calls; the list lock in this class
  // covers only the two lists.
  if (plat::GfxFailed(_system->CreateDevice(plat::GFXADAPTER_DEFAULT, plat::GFXDEVTYPE_HAL, _window,
                                            plat::GFXCREATE_SOFTWARE_VERTEXPROCESSING |
                                                plat::GFXCREATE_MULTITHREADED,
                                            &params, &_device))) {
    _device = nullptr;
    plat::MessageBox(L"Direct3D functionality not available.  You should verify that the driver is a "
                     L"final version from the hardware manufacturer.",
                     L"error", plat::MB_OK);
    return false;
  }
  _device->GetDeviceCaps(&_caps);
  _barClearsDue = kSwapChainBuffers;
  CreateDebugFont();
  SetInitialStates();
  return true;
}

// Used for both the first creation and every reset, so the two cannot disagree. It reads
// _fullScreen, _scaled and _modeSize, which must be up to date before the call.
void DisplayDX::BuildPresentParameters(plat::GfxPresentParameters& p) {
  p = plat::GfxPresentParameters();
  p.backBufferCount = 2;
  p.swapEffect = plat::GFXSWAPEFFECT_DISCARD;
  p.deviceWindow = _window;
  p.windowed = !_fullScreen;
  p.enableAutoDepthStencil = false;
  p.multiSampleType = plat::GFXMULTISAMPLE_NONE;
  // The refresh rate and presentation interval are full-screen settings, so the windowed branch
  // leaves them at their defaults. The immediate interval means that Present does not wait for the
  // vertical retrace.
  if (_fullScreen) {
    p.backBufferFormat = plat::GFXFMT_X8R8G8B8;
    p.fullScreenRefreshRateInHz = 60;
    p.fullScreenPresentationInterval = plat::GFXPRESENT_INTERVAL_IMMEDIATE;
    const Point size = _scaled ? _modeSize : Point(_width, _height);
    p.backBufferWidth = static_cast<uint32_t>(size.x);
    p.backBufferHeight = static_cast<uint32_t>(size.y);
  } else {
    // A windowed back buffer takes the desktop's current format, since the device copies it onto
    // the desktop without changing the display mode.
    plat::GfxDisplayMode mode;
    if (_system) _system->GetAdapterDisplayMode(plat::GFXADAPTER_DEFAULT, &mode);
    p.backBufferFormat = mode.format;
    p.backBufferWidth = static_cast<uint32_t>(_width);
    p.backBufferHeight = static_cast<uint32_t>(_height);
  }
}

// Does nothing when a font exists, so it can be called after creation and after each reset. A
// failure leaves the pointer null, and DrawDebugText then draws nothing.
void DisplayDX::CreateDebugFont() {
  if (_debugFont || !_device) return;
  if (plat::GfxFailed(plat::GfxXCreateFont(_device, 16, L"Arial", &_debugFont))) _debugFont = nullptr;
}

// A reset puts the device back to its default states, so this runs after creation and again from
// AfterReset. A state that drawing relies on throughout belongs here, or it is lost at the first
// reset.
void DisplayDX::SetInitialStates() {
  if (!_device) return;
  plat::GfxDevice* d = _device;
  const plat::GfxMatrix identity;
  d->SetTransform(plat::GFXTS_WORLD, &identity);
  // With culling on, a quad mirrored by a world transform would change its winding and vanish.
  d->SetRenderState(plat::GFXRS_CULLMODE, plat::GFXCULL_NONE);
  // Unlit drawing makes the device use the colour stored in the vertices, which is how the
  // modulation colour reaches the pixels.
  d->SetRenderState(plat::GFXRS_LIGHTING, 0);
  // The device is created without a depth buffer, so the order of the draw calls alone decides
  // what lies on top.
  d->SetRenderState(plat::GFXRS_ZENABLE, 0);
  d->SetRenderState(plat::GFXRS_ZWRITEENABLE, 0);
  d->SetRenderState(plat::GFXRS_ALPHATESTENABLE, 0);
  d->SetRenderState(plat::GFXRS_ALPHABLENDENABLE, 1);
  d->SetRenderState(plat::GFXRS_CULLMODE, plat::GFXCULL_NONE);
  d->SetRenderState(plat::GFXRS_LIGHTING, 0);
  // Stage 0 multiplies the texel by the vertex colour and stage 1 adds the texture factor to the
  // result. A red of 200 under a vertex red of 128 gives about 100, and an added 50 makes 150;
  // sums above 255 are clamped.
  d->SetTextureStageState(0, plat::GFXTSS_COLORARG1, plat::GFXTA_TEXTURE);
  d->SetTextureStageState(0, plat::GFXTSS_COLORARG2, plat::GFXTA_DIFFUSE);
  d->SetTextureStageState(0, plat::GFXTSS_COLOROP, plat::GFXTOP_MODULATE);
  d->SetTextureStageState(1, plat::GFXTSS_COLORARG1, plat::GFXTA_CURRENT);
  d->SetTextureStageState(1, plat::GFXTSS_COLORARG2, plat::GFXTA_TFACTOR);
  d->SetTextureStageState(1, plat::GFXTSS_COLOROP, plat::GFXTOP_ADD);
  d->SetRenderState(plat::GFXRS_TEXTUREFACTOR, _addColor);
  d->SetTextureStageState(0, plat::GFXTSS_ALPHAARG1, plat::GFXTA_TEXTURE);
  d->SetTextureStageState(0, plat::GFXTSS_ALPHAARG2, plat::GFXTA_DIFFUSE);
  d->SetTextureStageState(0, plat::GFXTSS_ALPHAOP, plat::GFXTOP_MODULATE);
  d->SetTextureStageState(1, plat::GFXTSS_ALPHAOP, plat::GFXTOP_DISABLE);
  d->SetTextureStageState(0, plat::GFXTSS_MIPFILTER, plat::GFXTEXF_POINT);
  // Clamping stops linear filtering at a texture's edge from blending in texels of the opposite
  // edge.
  d->SetTextureStageState(0, plat::GFXTSS_ADDRESSU, plat::GFXTADDRESS_CLAMP);
  d->SetTextureStageState(0, plat::GFXTSS_ADDRESSV, plat::GFXTADDRESS_CLAMP);
  // In Direct3D 8 this call also accepts a vertex format code, which selects the fixed-function
  // pipeline.
  d->SetVertexShader(kQuadFvf);
  SetBlendMode(0);
  SetViewport(nullptr);
}

// ---------------------------------------------------------------- simple queries
void DisplayDX::GetModeSize(int& width, int& height) {
  width = _modeSize.x;
  height = _modeSize.y;
}

void DisplayDX::GetMaxTextureSize(int& width, int& height) {
  width = static_cast<int>(_caps.maxTextureWidth);
  height = static_cast<int>(_caps.maxTextureHeight);
}

plat::WindowProcedure DisplayDX::GetCursorHandler() { return &DisplayDX::CursorHandler; }

plat::LResult DisplayDX::CursorHandler(plat::WindowHandle window, uint32_t message, plat::WParam,
                                       plat::LParam) {
  if (message != plat::WMSG_SETCURSOR) return 0;
  auto* display = reinterpret_cast<DisplayDX*>(plat::GetWindowLong(window, plat::WLONG_USERDATA));
  // The window cursor is removed first, so that only the device's cursor can appear. This is also
  // the point where a changed _showHardwareCursor takes effect outside SetCursorSurface.
  plat::SetCursor(nullptr);
  if (display && display->_device) display->_device->ShowCursor(display->_showHardwareCursor);
  return 1;
}

void DisplayDX::GetScreenTransform(Matrix& out) {
  out.SetIdentity();
  if (!(_scaled && _fullScreen) || _height == 0) return;
  const float w = static_cast<float>(_width), h = static_cast<float>(_height);
  const float mw = static_cast<float>(_modeSize.x), mh = static_cast<float>(_modeSize.y);
  const float s = mh / h;
  // Read left to right: move the logical centre to the origin, scale by the height ratio, move
  // back, then centre in the mode. For 800x600 on 1920x1080 the factor is 1.8; x = 0 becomes -320,
  // then +560 gives 240. The picture is 1440 wide with a 240-pixel bar on each side.
  out = Matrix().Translation(Vector3(-w / 2, -h / 2, 0)) * Matrix().Scaling(Vector3(s, s, 1)) *
        Matrix().Translation(Vector3(w / 2, h / 2, 0)) *
        Matrix().Translation(Vector3((mw - w) / 2, (mh - h) / 2, 0));
}

// ---------------------------------------------------------------- drawing state
void DisplayDX::SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // Packed as alpha, red, green, blue from the top byte down: r 255, g 128, b 0, a 64 gives
  // 0x40FF8000. The draw calls pass the value on, so a change affects only later draws.
  _color = (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

void DisplayDX::SetAddColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  _addColor = (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

void DisplayDX::ResetColors() {
  SetColor(255, 255, 255, 255);
  SetAddColor(0, 0, 0, 0);
}

void DisplayDX::SetBlendMode(int mode) {
  if (!_device) return;
  uint32_t src, dst;
  switch (mode) {
    // With source alpha 128, a source of 200 over a destination of 100 gives about 150. Mode 1
    // adds the two instead and clamps at 255.
    case 0: src = plat::GFXBLEND_SRCALPHA, dst = plat::GFXBLEND_INVSRCALPHA; break;
    case 1: src = plat::GFXBLEND_ONE, dst = plat::GFXBLEND_ONE; break;
    default: src = dst = static_cast<uint32_t>(mode); break;
  }
  _device->SetRenderState(plat::GFXRS_SRCBLEND, src);
  _device->SetRenderState(plat::GFXRS_DESTBLEND, dst);
}

void DisplayDX::SetWorldTransform(const Matrix& m) {
  if (!_device) return;
  // A transform that only shifts keeps one texel per pixel, so point sampling keeps the picture
  // sharp. Scaling, rotation or mirroring changes the 2x2 part and switches to linear filtering.
  // The shift itself is not examined.
  const bool plain = m(0, 0) == 1.0f && m(0, 1) == 0.0f && m(1, 0) == 0.0f && m(1, 1) == 1.0f;
  const uint32_t filter = plain ? plat::GFXTEXF_POINT : plat::GFXTEXF_LINEAR;
  _device->SetTextureStageState(0, plat::GFXTSS_MAGFILTER, filter);
  _device->SetTextureStageState(0, plat::GFXTSS_MINFILTER, filter);
  const plat::GfxMatrix g = ToGfx(m);
  _device->SetTransform(plat::GFXTS_WORLD, &g);
}

// Clips against whichever render target is bound now, so it has to be called after a target change
// and not before.
void DisplayDX::SetViewport(const Rect* r) {
  if (!_device) return;
  Rect v = r ? *r : Rect(0, 0, _width, _height);
  // The device takes no viewport that reaches past its render target: only the
  // part inside it is kept (logical coordinates stay absolute, so the picture
  // does not move), and a viewport with nothing inside lets no draw through.
  plat::GfxSurface* target = nullptr;
  // GetRenderTarget adds a reference to the surface, which the Release below gives back.
  if (plat::GfxSucceeded(_device->GetRenderTarget(&target)) && target) {
    plat::GfxSurfaceDesc desc;
    if (plat::GfxSucceeded(target->GetDesc(&desc))) {
      // For x = -10 and width 100 on an 800-wide target, left is 0 and right is 90, leaving a
      // width of 90. The 64-bit sums keep x + width from overflowing.
      const int64_t left = std::max<int64_t>(v.x, 0), top = std::max<int64_t>(v.y, 0);
      const int64_t right = std::min<int64_t>(int64_t{v.x} + v.width, desc.width);
      const int64_t bottom = std::min<int64_t>(int64_t{v.y} + v.height, desc.height);
      v = Rect(static_cast<int32_t>(left), static_cast<int32_t>(top),
               static_cast<int32_t>(std::max<int64_t>(right - left, 0)),
               static_cast<int32_t>(std::max<int64_t>(bottom - top, 0)));
    }
    target->Release();
  }
  _viewportEmpty = v.width <= 0 || v.height <= 0;
  // The device keeps its former viewport here, so the drawing methods must test _viewportEmpty or
  // they would paint into the old area.
  if (_viewportEmpty) return;
  plat::GfxViewport viewport;
  viewport.x = static_cast<uint32_t>(v.x);
  viewport.y = static_cast<uint32_t>(v.y);
  viewport.width = static_cast<uint32_t>(v.width);
  viewport.height = static_cast<uint32_t>(v.height);
  viewport.minZ = 0.0f;
  viewport.maxZ = 1.0f;
  _device->SetViewport(&viewport);
  const float w = static_cast<float>(v.width), h = static_cast<float>(v.height);
  const plat::GfxMatrix projection = ToGfx(Matrix().Orthographic(w, h, 0.0f, 1.0f));
  _device->SetTransform(plat::GFXTS_PROJECTION, &projection);
  // Flips y to point down, moves the viewport's centre to the origin and shifts by half a pixel so
  // that texel centres meet pixel centres. For the viewport (100, 50, 200, 100), the logical point
  // (100, 50) maps to (-100.5, 50.5), its top left corner.
  const Matrix view = Matrix().Scaling(Vector3(1, -1, 1)) *
                      Matrix().Translation(Vector3(-static_cast<float>(v.x) - w / 2 - 0.5f,
                                                   static_cast<float>(v.y) + h / 2 + 0.5f, 0));
  const plat::GfxMatrix g = ToGfx(view);
  _device->SetTransform(plat::GFXTS_VIEW, &g);
}

// ---------------------------------------------------------------- modes and resets
bool DisplayDX::SetFullScreen(bool on) {
  if (!_device || on == _fullScreen) return false;
  // Set before ResetDevice, because BuildPresentParameters takes the new mode from this member.
  _fullScreen = on;
  const uint32_t style = WindowStyle(on);
  plat::WindowRect rect{0, 0, _width, _height};
  if (!on) plat::AdjustWindowRect(rect, style, false, plat::WSTYLE_EX_APPWINDOW);
  plat::SetWindowLong(_window, plat::WLONG_STYLE, static_cast<intptr_t>(style));
  const Point size = (_scaled && on) ? _modeSize : Point(rect.right - rect.left, rect.bottom - rect.top);
  // The frame-changed flag makes the window apply the style set just above; without it the old
  // border could remain.
  plat::SetWindowPos(_window, on ? plat::WPOS_TOPMOST : plat::WPOS_NOTOPMOST, 0, 0, size.x, size.y,
                     plat::WPOS_FRAMECHANGED);
  plat::UpdateWindow(_window);
  plat::ShowWindow(_window, plat::SHOW_SHOW);
  ResetDevice();  // a failed reset is tried again by BeginFrame
  return true;
}

// The device refuses a reset while default-pool objects are alive, so BeforeReset has to come
// first. When the reset fails AfterReset is skipped, and a later attempt runs BeforeReset again,
// so OnLostDevice can be called several times before one OnResetDevice.
bool DisplayDX::ResetDevice() {
  BeforeReset();
  plat::GfxPresentParameters params;
  BuildPresentParameters(params);
  if (plat::GfxFailed(_device->Reset(&params))) return false;
  AfterReset();
  return true;
}

// A non-null _savedBackBuffer means that drawing currently goes to the scaled target. Calling this
// when nothing is saved has no effect, so several paths can use it freely.
void DisplayDX::RestoreBackBuffer() {
  if (!_savedBackBuffer) return;
  if (_device) _device->SetRenderTarget(_savedBackBuffer, nullptr);
  plat::GfxSafeRelease(_savedBackBuffer);
}

void DisplayDX::BeforeReset() {
  DebugOut(L"DisplayDX::BeforeReset\n");
  RestoreBackBuffer();
  plat::GfxSafeRelease(_scaledTarget);
  plat::GfxSafeRelease(_debugFont);
  ListLock lock(_listLock);
  // The callbacks run while the list is being walked, so they must not register or unregister
  // resources: that would invalidate the iteration.
  for (DefaultPoolRes* r : _defaultPoolResources) r->OnLostDevice();
}

void DisplayDX::AfterReset() {
  DebugOut(L"DisplayDX::AfterReset\n");
  _barClearsDue = kSwapChainBuffers;
  CreateDebugFont();
  SetInitialStates();
  // The cursor image has to be handed over again after a reset. The kept surface comes from a
  // managed texture, whose contents survive the reset.
  if (_cursorSurface && _device)
    _device->SetCursorProperties(static_cast<uint32_t>(_cursorHotX), static_cast<uint32_t>(_cursorHotY),
                                 _cursorSurface);
  ListLock lock(_listLock);
  for (DefaultPoolRes* r : _defaultPoolResources) r->OnResetDevice();
}

void DisplayDX::SetCursorSurface(int hotX, int hotY, RefPtr<Surface> surface) {
  plat::GfxTexture* texture =
      surface ? surface->GetTexture(Rect(0, 0, surface->GetWidth(), surface->GetHeight())) : nullptr;
  // Without one texture behind it there is no cursor image to take.
  if (!texture) return;
  plat::GfxSafeRelease(_cursorSurface);
  plat::GfxSurface* level = nullptr;
  if (plat::GfxFailed(texture->GetSurfaceLevel(0, &level))) return;
  plat::GfxSurfaceDesc desc;
  level->GetDesc(&desc);
  // Only a 32x32 level of a managed texture is accepted. Its reference then passes to
  // _cursorSurface, which AfterReset uses again; a refused level is released at once.
  if (desc.pool == plat::GFXPOOL_MANAGED && desc.width == 32 && desc.height == 32 && _device) {
    _device->SetCursorProperties(static_cast<uint32_t>(hotX), static_cast<uint32_t>(hotY), level);
    _cursorSurface = level;
    _cursorHotX = hotX;
    _cursorHotY = hotY;
    _device->ShowCursor(_showHardwareCursor);
  } else {
    level->Release();
  }
}

// ---------------------------------------------------------------- frames
bool DisplayDX::BeginFrame() {
  if (!_device) return false;
  const plat::GfxResult level = _device->TestCooperativeLevel();
  if (level == plat::GFXERR_DEVICELOST) {
    DebugOut(L"D3DERR_DEVICELOST\n");
    return false;
  }
  if (level == plat::GFXERR_DEVICENOTRESET) {
    DebugOut(L"D3DERR_DEVICENOTRESET. reseting...\n");
    if (!ResetDevice()) return false;
  }
  if (plat::GfxFailed(_device->BeginScene())) return false;
  // Restarts the per-frame totals; DrawDebugText shows the memory figure gathered since this
  // point.
  _frameTextures.clear();
  _frameVideoMemory = 0;
  const bool scaled = _fullScreen && _scaled;
  const bool cleared = !scaled || _barClearsDue > 0;
  if (cleared) _device->Clear(0, nullptr, plat::GFXCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  if (scaled && cleared) --_barClearsDue;
  if (!scaled) _barClearsDue = kSwapChainBuffers;
  if (scaled) {
    bool ready = true;
    // Made on first need: a reset releases the target, so the next scaled frame creates it again
    // at the logical size.
    if (!_scaledTarget &&
        plat::GfxFailed(_device->CreateTexture(static_cast<uint32_t>(_width), static_cast<uint32_t>(_height), 1,
                                               plat::GFXUSAGE_RENDERTARGET, plat::GFXFMT_A8R8G8B8,
                                               plat::GFXPOOL_DEFAULT, &_scaledTarget))) {
      // Without a target, EndFrame finds _scaledTarget null and presents the back buffer without
      // the stretching step.
      _scaledTarget = nullptr;
      RestoreBackBuffer();
      ready = false;
      // This frame is drawn straight into the back buffer.
      if (!cleared) _device->Clear(0, nullptr, plat::GFXCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
      _barClearsDue = kSwapChainBuffers;
    }
    if (ready) {
      plat::GfxSafeRelease(_savedBackBuffer);
      // The back buffer is saved before the switch, as this reference is the way back to it. The
      // device holds its own reference to the new target, so the level is released straight away.
      _device->GetRenderTarget(&_savedBackBuffer);
      plat::GfxSurface* level = nullptr;
      _scaledTarget->GetSurfaceLevel(0, &level);
      _device->SetRenderTarget(level, nullptr);
      if (level) level->Release();
      _device->Clear(0, nullptr, plat::GFXCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
      // Must follow SetRenderTarget, which resets the device's viewport; the clipping also needs
      // the size of the new target.
      SetViewport(nullptr);
    }
  } else {
    RestoreBackBuffer();
    plat::GfxSafeRelease(_scaledTarget);
    SetViewport(nullptr);
  }
  // Every frame starts from the same drawing state, whatever the last one left.
  SetWorldTransform(Matrix());
  ResetColors();
  _viewportEmpty = false;
  return true;
}

void DisplayDX::EndFrame() {
  if (!_device) return;
  if (_fullScreen && _scaled) {
    // The back buffer returns first, because a texture must not be drawn to and sampled at the
    // same time. The full-mode viewport set below also has to be clipped against the back buffer.
    RestoreBackBuffer();
    if (_scaledTarget) {
      ResetColors();
      Matrix screen;
      GetScreenTransform(screen);
      SetWorldTransform(screen);
      const Rect full(0, 0, _modeSize.x, _modeSize.y);
      SetViewport(&full);
      plat::GfxVertex quad[4];
      BuildQuad(quad, Rect(0, 0, _width, _height), Rect(0, 0, _width, _height), _width, _height, 0xFFFFFFFFu);
      // The finished picture is copied as it is: a zero factor adds nothing, and blending is off
      // because the alpha left in the target by earlier draws would otherwise darken it.
      _device->SetRenderState(plat::GFXRS_TEXTUREFACTOR, 0);
      _device->SetRenderState(plat::GFXRS_ALPHABLENDENABLE, 0);
      _device->SetTexture(0, _scaledTarget);
      _device->DrawPrimitiveUP(plat::GFXPT_TRIANGLESTRIP, 2, quad, sizeof(plat::GfxVertex));
      _device->SetRenderState(plat::GFXRS_ALPHABLENDENABLE, 1);
      // Unbound so that the target is no longer a texture source when the next BeginFrame makes it
      // the render target again.
      _device->SetTexture(0, nullptr);
    }
  } else {
    RestoreBackBuffer();
    plat::GfxSafeRelease(_scaledTarget);
  }
  _device->EndScene();
  // The result is not checked; a device lost here is noticed by the cooperative-level test of the
  // next BeginFrame.
  _device->Present(nullptr, nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------- drawing
void DisplayDX::BuildQuad(plat::GfxVertex quad[4], const Rect& src, const Rect& dst, int textureWidth,
                          int textureHeight, uint32_t color) {
  const float left = static_cast<float>(dst.x), right = static_cast<float>(dst.x + dst.width);
  const float top = static_cast<float>(dst.y), bottom = static_cast<float>(dst.y + dst.height);
  const float tw = textureWidth > 0 ? static_cast<float>(textureWidth) : 1.0f;
  const float th = textureHeight > 0 ? static_cast<float>(textureHeight) : 1.0f;
  const float u0 = static_cast<float>(src.x) / tw, u1 = static_cast<float>(src.x + src.width) / tw;
  const float v0 = static_cast<float>(src.y) / th, v1 = static_cast<float>(src.y + src.height) / th;
  quad[0] = {left, top, 0.0f, color, u0, v0};
  quad[1] = {right, top, 0.0f, color, u1, v0};
  quad[2] = {left, bottom, 0.0f, color, u0, v1};
  quad[3] = {right, bottom, 0.0f, color, u1, v1};
}

void DisplayDX::DrawSurfacePart(const Rect& src, const Rect& dst, const RefPtr<Surface>& surface) {
  // An empty viewport was not passed to the device, so the draw has to be stopped here.
  if (_viewportEmpty) return;
  if (surface) surface->DrawPart(_device, src, dst, _color);
}

void DisplayDX::DrawSurface(const Rect& dst, const RefPtr<Surface>& surface) {
  if (_viewportEmpty) return;
  if (surface) surface->Draw(_device, dst, _color);
}

// Draws the quad in the plain modulation colour, alpha included. It switches the texture stages
// for one draw and then restores the values it read, so surfaces drawn afterwards get the usual
// texture modulation.
void DisplayDX::FillRect(const Rect& r) {
  if (!_device || _viewportEmpty) return;
  plat::GfxDevice* d = _device;
  uint32_t colorArg1 = 0, colorOp = 0, colorOp1 = 0, alphaArg1 = 0, alphaOp = 0;
  d->GetTextureStageState(0, plat::GFXTSS_COLORARG1, &colorArg1);
  d->GetTextureStageState(0, plat::GFXTSS_COLOROP, &colorOp);
  d->GetTextureStageState(1, plat::GFXTSS_COLOROP, &colorOp1);
  d->GetTextureStageState(0, plat::GFXTSS_ALPHAARG1, &alphaArg1);
  d->GetTextureStageState(0, plat::GFXTSS_ALPHAOP, &alphaOp);
  d->SetTextureStageState(0, plat::GFXTSS_COLORARG1, plat::GFXTA_DIFFUSE);
  d->SetTextureStageState(0, plat::GFXTSS_COLOROP, plat::GFXTOP_SELECTARG1);
  d->SetTextureStageState(0, plat::GFXTSS_ALPHAARG1, plat::GFXTA_DIFFUSE);
  d->SetTextureStageState(0, plat::GFXTSS_ALPHAOP, plat::GFXTOP_SELECTARG1);
  // Ends the colour chain after stage 0, so the additive colour does not affect filled rectangles.
  d->SetTextureStageState(1, plat::GFXTSS_COLOROP, plat::GFXTOP_DISABLE);
  plat::GfxVertex quad[4];
  BuildQuad(quad, Rect(0, 0, 1, 1), r, 1, 1, _color);
  d->SetTexture(0, nullptr);
  d->DrawPrimitiveUP(plat::GFXPT_TRIANGLESTRIP, 2, quad, sizeof(plat::GfxVertex));
  d->SetTextureStageState(0, plat::GFXTSS_COLORARG1, colorArg1);
  d->SetTextureStageState(0, plat::GFXTSS_COLOROP, colorOp);
  d->SetTextureStageState(1, plat::GFXTSS_COLOROP, colorOp1);
  d->SetTextureStageState(0, plat::GFXTSS_ALPHAARG1, alphaArg1);
  d->SetTextureStageState(0, plat::GFXTSS_ALPHAOP, alphaOp);
}

void DisplayDX::DrawDebugText(const std::wstring& text) {
  // Between a reset's two halves there is no font.
  if (!_debugFont) return;
  wchar_t line[128];
  std::wstring shown = text;
  std::swprintf(line, 128, L"\nSurfaces: %d, DefPoolSurfaces: %d", SurfaceCount(), DefaultPoolResCount());
  shown += line;
  // Whole kilobytes, rounded down: 1536 bytes are shown as 1 kb.
  std::swprintf(line, 128, L"\nVideoMemory per frame: %d kb", static_cast<int>(_frameVideoMemory / 1024));
  shown += line;
  // The rectangle has no area and serves only as the starting position; the no-clip flag lets the
  // text run beyond it.
  plat::GfxRect rect{10, 10, 0, 0};
  _debugFont->DrawTextW(shown, -1, &rect, plat::GFXXDT_NOCLIP, 0xFFFFFFFFu);
}

// ---------------------------------------------------------------- factories
void DisplayDX::CreateMemorySurfaceFromData(RefPtr<MemorySurface>& out, const void* bytes, unsigned size) {
  out = new MemorySurfaceDX(bytes, size, _device);
}

void DisplayDX::CreateMemorySurface(RefPtr<MemorySurface>& out, int width, int height, int) {
  out = new MemorySurfaceDX(width, height, _device);
}

void DisplayDX::CreateTextureSurface(RefPtr<Surface>& out, int width, int height, int format) {
  plat::GfxTexture* texture = nullptr;
  // The sizes are tested before the casts, since -1 would turn into 4294967295. On failure the
  // caller's pointer is emptied, so it does not keep an earlier surface.
  if (!_device || width <= 0 || height <= 0 ||
      plat::GfxFailed(_device->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 0,
                                             FormatFor(format), plat::GFXPOOL_MANAGED, &texture))) {
    out.reset();
    return;
  }
  out = new SurfaceDX(texture, this);
}

void DisplayDX::CreateSubSurface(RefPtr<Surface>& out, const RefPtr<Surface>& parent, const Rect& r) {
  // Every tiled surface this display makes is a SurfaceDX; a dynamic surface
  // (or a stranger's) gives an empty sub-surface, as a null parent does.
  out = new SurfaceDX(dynamic_cast<SurfaceDX*>(parent.get()), r, this);
}

void DisplayDX::CreateSurfaceFromMemoryRect(RefPtr<Surface>& out, const RefPtr<MemorySurface>& memory, const Rect& r) {
  out = new SurfaceDX(memory.get(), r, this);
}

void DisplayDX::CreateSurfaceFromMemory(RefPtr<Surface>& out, const RefPtr<MemorySurface>& memory, int, int) {
  out = new SurfaceDX(memory.get(), this);
}

// The texture lives in the default pool, which a device reset destroys, unlike the managed texture
// of CreateTextureSurface.
void DisplayDX::CreateDynamicSurface(RefPtr<Surface>& out, int width, int height, int format) {
  plat::GfxTexture* texture = nullptr;
  const plat::GfxFormat requested = FormatFor(format);
  if (!_device || width <= 0 || height <= 0 ||
      plat::GfxFailed(_device->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1,
                                             plat::GFXUSAGE_DYNAMIC, requested, plat::GFXPOOL_DEFAULT, &texture))) {
    out.reset();
    return;
  }
  plat::GfxSurfaceDesc desc;
  texture->GetLevelDesc(0, &desc);
  wchar_t line[128];
  std::swprintf(line, 128, L"created dynamic surface: d3dformat: %d, d3dformat from desc: %d",
                static_cast<int>(requested), static_cast<int>(desc.format));
  {
    DebugStream stream;
    stream << line;
  }
  // The format is read back from the texture because it can differ from the request. A difference
  // is reported, but the surface is still made.
  if (desc.format != requested)
    plat::MessageBox(line, L"Please report this screen to the makers of the game", plat::MB_OK);
  out = new DynamicSurfaceDX(texture, this);
}

// ---------------------------------------------------------------- lists
void DisplayDX::RegisterSurface(Surface* surface) {
  ListLock lock(_listLock);
  _surfaces.push_back(surface);
}

void DisplayDX::UnregisterSurface(Surface* surface) {
  ListLock lock(_listLock);
  auto it = std::find(_surfaces.begin(), _surfaces.end(), surface);
  // An unknown pointer is ignored, so unregistering after the destructor has cleared the lists
  // does no harm while the display still exists.
  if (it != _surfaces.end()) _surfaces.erase(it);
}

// Entries here receive OnLostDevice and OnResetDevice in the order in which they were registered.
void DisplayDX::RegisterDefaultPoolRes(DefaultPoolRes* resource) {
  ListLock lock(_listLock);
  _defaultPoolResources.push_back(resource);
}

void DisplayDX::UnregisterDefaultPoolRes(DefaultPoolRes* resource) {
  ListLock lock(_listLock);
  auto it = std::find(_defaultPoolResources.begin(), _defaultPoolResources.end(), resource);
  if (it != _defaultPoolResources.end()) _defaultPoolResources.erase(it);
}

// Takes the lock even for a count, as another thread may be changing the vector.
int DisplayDX::SurfaceCount() {
  ListLock lock(_listLock);
  return static_cast<int>(_surfaces.size());
}

int DisplayDX::DefaultPoolResCount() {
  ListLock lock(_listLock);
  return static_cast<int>(_defaultPoolResources.size());
}

}  // namespace om
