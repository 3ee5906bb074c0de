/*
 * Implements a fixed-function drawing device in software. Setters store state, DrawPrimitiveUP
 * turns vertices and that state into a raster set-up, and the rasteriser writes the target
 * texture. Whole-target clears and certain two-triangle copies may instead wait on the target
 * until its pixels are needed. Present swaps back and front buffer and hands the front one to the
 * present sink, if there is one. Drawing needs an open scene, while Present and Reset refuse one.
 * A lost device comes back through TestCooperativeLevel polls and then a Reset.
 */
#include "platform/display/GfxDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/display/DeferredQuad.h"
#include "platform/display/PixelFormat.h"
#include "platform/display/PresentSink.h"
#include "platform/system/Debug.h"

namespace plat {

namespace {

constexpr uint32_t kSupportedFvf = GFXFVF_XYZ | GFXFVF_DIFFUSE | GFXFVF_TEX1;
constexpr int kCursorSize = 32;

bool IsBackBufferFormat(GfxFormat f) { return f == GFXFMT_X8R8G8B8 || f == GFXFMT_A8R8G8B8; }

// Decides only whether a warning is logged; the setter stores the value either way.
bool IsSupportedOp(uint32_t op) {
  return op == GFXTOP_DISABLE || op == GFXTOP_SELECTARG1 || op == GFXTOP_SELECTARG2 ||
         op == GFXTOP_MODULATE || op == GFXTOP_ADD;
}

bool IsSupportedArg(uint32_t arg) {
  // Checks the source selector and the modifier bits apart: a complemented texture passes, while a
  // bit outside the two known modifiers fails.
  return (arg & GFXTA_SELECTMASK) <= GFXTA_TFACTOR &&
         (arg & ~(GFXTA_SELECTMASK | GFXTA_COMPLEMENT | GFXTA_ALPHAREPLICATE)) == 0;
}

// The product a x b of two row-vector matrices, in double precision.
// Each element summed as 0 + a[i][0] b[0][j] + ... + a[i][3] b[3][j], in that
// order; a row's four elements side by side (vector code, the same sums).
void Multiply(const double a[4][4], const double b[4][4], double out[4][4]) {
  for (int i = 0; i < 4; ++i) {
    // Summed in a local row because a's row i is still being read. out may therefore be a, but not
    // b, whose rows are needed again for each i.
    double row[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k)
      for (int j = 0; j < 4; ++j) row[j] += a[i][k] * b[k][j];
    for (int j = 0; j < 4; ++j) out[i][j] = row[j];
  }
}

void ToDouble(const GfxMatrix& m, double out[4][4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[i][j] = m.m[i][j];
}

// True when m only turns, scales, shears and moves in the plane (and scales
// z): finite, with the zeros and ones of such a matrix where they belong.
bool IsPlanar(const double m[4][4]) {
  // The finite checks matter as much as the zeros: zero times infinity is NaN, so Product could
  // not leave such a term out.
  return m[0][2] == 0 && m[0][3] == 0 && m[1][2] == 0 && m[1][3] == 0 && m[2][0] == 0 && m[2][1] == 0 &&
         m[2][3] == 0 && m[3][2] == 0 && m[3][3] == 1 && std::isfinite(m[0][0]) && std::isfinite(m[0][1]) &&
         std::isfinite(m[1][0]) && std::isfinite(m[1][1]) && std::isfinite(m[2][2]) && std::isfinite(m[3][0]) &&
         std::isfinite(m[3][1]);
}

// Multiply(a, b, out), with the terms that hold a zero factor of a planar a
// or b left out (and 1 b[3][j] taken as b[3][j]). A finite number times zero
// is a zero, which changes no sum but the sign of a zero result, and such a
// sign never shows in a position worked out from the product: x and y come
// from X / W + 1 and 1 - Y / W, and a zero W is taken as 1e-30 whatever its
// sign.
// bPlanar: IsPlanar(b), worked out once for the view and projection.
void Product(const double a[4][4], const double b[4][4], bool bPlanar, double out[4][4]) {
  // Turning the fast paths off arrives here as bPlanar false and so always takes the full product.
  if (!bPlanar || !IsPlanar(a)) {
    Multiply(a, b, out);
    return;
  }
  std::memset(out, 0, sizeof(double) * 16);
  out[0][0] = a[0][0] * b[0][0] + a[0][1] * b[1][0];
  out[0][1] = a[0][0] * b[0][1] + a[0][1] * b[1][1];
  out[1][0] = a[1][0] * b[0][0] + a[1][1] * b[1][0];
  out[1][1] = a[1][0] * b[0][1] + a[1][1] * b[1][1];
  out[2][2] = a[2][2] * b[2][2];
  // Row 3 carries the movement: if a moves x by 10 and b doubles x and then moves it by 3, the
  // result is 10 * 2 + 3 = 23.
  out[3][0] = (a[3][0] * b[0][0] + a[3][1] * b[1][0]) + b[3][0];
  out[3][1] = (a[3][0] * b[0][1] + a[3][1] * b[1][1]) + b[3][1];
  // Set to exactly 1, which lets DrawPrimitiveUP recognise a product that needs no division by W.
  out[3][3] = 1;
}

// A clear of a whole target, waiting like a deferred draw: a draw that writes
// every pixel whatever was there drops it undone.
class ClearFill : public GfxDeferredFill {
 public:
  // The size is fixed here, so it has to be that of the target whose pixels Fill will later
  // receive.
  explicit ClearFill(uint32_t color, int width, int height) : _color(color), _width(width), _height(height) {}
  void Fill(uint32_t* pixels, int pitchInPixels) override {
    for (int y = 0; y < _height; ++y) raster::FillSpan(pixels + static_cast<size_t>(y) * pitchInPixels, _width, _color);
  }
  bool Covers(const GfxDeferredFill&) const override { return true; }
  bool OverwritesAll() const override { return true; }

 private:
  uint32_t _color;
  int _width, _height;
};

// Copies level 0 into tightly packed rows. With opaque set, the alpha byte is forced to 255. A
// missing texture or a refused read leaves an empty image, which ReadRenderTarget recognises by
// its width of 0.
void CopyToImage(GfxTexture* texture, Image& out, bool opaque) {
  raster::TexelSource src;
  if (!texture || !texture->BeginRead(0, src)) {
    out = Image();
    return;
  }
  out.width = src.width;
  out.height = src.height;
  out.pixels.resize(static_cast<size_t>(src.width) * src.height);
  for (int y = 0; y < src.height; ++y) {
    const uint32_t* row = src.pixels + static_cast<size_t>(y) * src.pitch;
    uint32_t* dst = out.pixels.data() + static_cast<size_t>(y) * src.width;
    for (int x = 0; x < src.width; ++x) dst[x] = opaque ? (row[x] | 0xFF000000u) : row[x];
  }
  // Ends the hold taken by BeginRead; the early return above has none to end.
  texture->EndRead();
}

}  // namespace

// Makes no buffers: CreateBuffers has to succeed before there is anything to draw into.
GfxDevice::GfxDevice(const ScreenEnvironment& environment, const GfxPresentParameters& params)
    : _env(environment), _params(params), _registry(std::make_shared<GfxResourceRegistry>()) {
  _caps.maxTextureWidth = _env.maxTextureWidth;
  _caps.maxTextureHeight = _env.maxTextureHeight;
}

GfxDevice::~GfxDevice() { ReleaseBuffers(); }

// May change p: a windowed device that names no format takes over the desktop's. Callers should
// keep using the struct they passed in.
GfxResult GfxDevice::CheckParameters(const ScreenEnvironment& env, GfxPresentParameters& p) {
  if (p.enableAutoDepthStencil || p.multiSampleType != GFXMULTISAMPLE_NONE) return GFXERR_NOTAVAILABLE;
  if (p.backBufferCount > 3) return GFXERR_INVALIDCALL;
  if (p.windowed) {
    if (p.backBufferFormat == GFXFMT_UNKNOWN) p.backBufferFormat = env.desktopFormat;
    if (!IsBackBufferFormat(p.backBufferFormat)) return GFXERR_NOTAVAILABLE;
    if (p.backBufferWidth == 0 || p.backBufferHeight == 0 || p.backBufferWidth > 16384 ||
        p.backBufferHeight > 16384)
      return GFXERR_INVALIDCALL;
    return GFX_OK;
  }
  if (!IsBackBufferFormat(p.backBufferFormat)) return GFXERR_INVALIDCALL;
  // Full screen: a mode of the adapter (a 32-bit back buffer goes with the
  // adapter's X8R8G8B8 modes).
  for (const GfxDisplayMode& m : env.modes) {
    // Size and format must match a listed mode exactly; the requested refresh rate is not
    // compared.
    if (m.width == p.backBufferWidth && m.height == p.backBufferHeight &&
        m.format == GFXFMT_X8R8G8B8)
      return GFX_OK;
  }
  return GFXERR_INVALIDCALL;
}

GfxResult GfxDevice::CreateBuffers() {
  const uint32_t w = _params.backBufferWidth, h = _params.backBufferHeight;
  GfxResult r = GfxTexture::Create(_registry, w, h, 1, GFXUSAGE_RENDERTARGET,
                                   _params.backBufferFormat, GFXPOOL_DEFAULT, 0, 0, &_backBuffer);
  if (GfxSucceeded(r))
    r = GfxTexture::Create(_registry, w, h, 1, GFXUSAGE_RENDERTARGET, _params.backBufferFormat,
                           GFXPOOL_DEFAULT, 0, 0, &_frontBuffer);
  // If either buffer fails, both are released, and whatever the cause was it is reported as out of
  // memory.
  if (GfxFailed(r)) {
    ReleaseBuffers();
    return GFX_E_OUTOFMEMORY;
  }
  // Reset counts live default-pool textures while these two still exist, so they are marked as the
  // device's own.
  _backBuffer->SetInternal();
  _frontBuffer->SetInternal();
  _backBuffer->GetSurfaceLevel(0, &_backBufferSurface);
  _renderTarget = _backBufferSurface;
  // The render target holds a reference of its own beside _backBufferSurface. These two are what
  // Reset allows before it takes the surface to be held by someone else.
  _renderTarget->AddRef();
  _hasPresented = false;
  SetDefaultStates();
  if (PresentSink* sink = GetPresentSink())
    sink->OnDeviceMode(_params.deviceWindow, _params.windowed, static_cast<int>(w),
                       static_cast<int>(h));
  return GFX_OK;
}

// Serves the destructor, Reset and a CreateBuffers that failed halfway, so some of these pointers
// can be null.
void GfxDevice::ReleaseBuffers() {
  for (GfxTexture*& t : _textures) GfxSafeRelease(t);
  GfxSafeRelease(_renderTarget);
  GfxSafeRelease(_backBufferSurface);
  GfxSafeRelease(_backBuffer);
  GfxSafeRelease(_frontBuffer);
}

void GfxDevice::SetDefaultStates() {
  std::fill(std::begin(_renderStates), std::end(_renderStates), 0u);
  _renderStates[GFXRS_ZENABLE] = 0;
  _renderStates[GFXRS_ZWRITEENABLE] = 1;
  _renderStates[GFXRS_ALPHATESTENABLE] = 0;
  _renderStates[GFXRS_SRCBLEND] = GFXBLEND_ONE;
  _renderStates[GFXRS_DESTBLEND] = GFXBLEND_ZERO;
  _renderStates[GFXRS_CULLMODE] = GFXCULL_CCW;
  _renderStates[GFXRS_ZFUNC] = GFXCMP_LESSEQUAL;
  _renderStates[GFXRS_ALPHAREF] = 0;
  _renderStates[GFXRS_ALPHAFUNC] = GFXCMP_ALWAYS;
  _renderStates[GFXRS_ALPHABLENDENABLE] = 0;
  _renderStates[GFXRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  _renderStates[GFXRS_LIGHTING] = 1;
  for (uint32_t s = 0; s < GFX_MAX_TEXTURE_STAGES; ++s) {
    uint32_t* st = _stageStates[s];
    std::fill(st, st + GFX_STAGE_STATE_COUNT, 0u);
    // Only stage 0 starts enabled: colour is texture times current, and alpha comes from the
    // texture alone until the caller selects something else.
    st[GFXTSS_COLOROP] = s == 0 ? GFXTOP_MODULATE : GFXTOP_DISABLE;
    st[GFXTSS_COLORARG1] = GFXTA_TEXTURE;
    st[GFXTSS_COLORARG2] = GFXTA_CURRENT;
    st[GFXTSS_ALPHAOP] = s == 0 ? GFXTOP_SELECTARG1 : GFXTOP_DISABLE;
    st[GFXTSS_ALPHAARG1] = GFXTA_TEXTURE;
    st[GFXTSS_ALPHAARG2] = GFXTA_CURRENT;
    st[GFXTSS_TEXCOORDINDEX] = s;
    st[GFXTSS_ADDRESSU] = GFXTADDRESS_WRAP;
    st[GFXTSS_ADDRESSV] = GFXTADDRESS_WRAP;
    st[GFXTSS_MAGFILTER] = GFXTEXF_POINT;
    st[GFXTSS_MINFILTER] = GFXTEXF_POINT;
    st[GFXTSS_MIPFILTER] = GFXTEXF_NONE;
    // Returning to the defaults also unbinds the textures and drops their references.
    GfxSafeRelease(_textures[s]);
  }
  _world = _view = _projection = GfxMatrix::Identity();
  // Both caches are marked stale, so the first draw rebuilds them from the identity matrices.
  _combinedStale = true;
  _viewProjectionStale = true;
  // Covers the whole back buffer, which CreateBuffers has just made the render target.
  _viewport = GfxViewport();
  _viewport.width = _params.backBufferWidth;
  _viewport.height = _params.backBufferHeight;
  // No vertex format is chosen yet, and DrawPrimitiveUP fails until SetVertexShader sets one.
  _fvf = 0;
  _inScene = false;
}

// The key combines the kind of warning with the value, so operation 9 (0x10009) and argument 9
// (0x20009) are logged separately, each once for the life of the device.
void GfxDevice::LogOnce(uint32_t key, const wchar_t* text) {
  if (std::find(_logged.begin(), _logged.end(), key) != _logged.end()) return;
  _logged.push_back(key);
  DebugOutput(text);
}

// The pointer is borrowed: no reference is added, and it may be null.
GfxTexture* GfxDevice::TargetTexture() const {
  return _renderTarget ? _renderTarget->Texture() : nullptr;
}

// ---------------------------------------------------------------- lifetime
GfxResult GfxDevice::TestCooperativeLevel() {
  if (_state == State::Lost) {
    // The poll that ends the count still reports the loss. With _lostPolls at 2, two calls return
    // GFXERR_DEVICELOST and the third returns GFXERR_DEVICENOTRESET.
    if (--_lostPolls <= 0) _state = State::NotReset;
    return GFXERR_DEVICELOST;
  }
  return _state == State::NotReset ? GFXERR_DEVICENOTRESET : GFX_OK;
}

void GfxDevice::SimulateDeviceLost(int lostPolls) {
  _state = State::Lost;
  // At least one poll has to see the loss before a reset becomes possible.
  _lostPolls = std::max(1, lostPolls);
}

GfxResult GfxDevice::Reset(GfxPresentParameters* params) {
  if (!params) return GFXERR_INVALIDCALL;
  // A lost device must first be polled until it is ready to be reset.
  if (_state == State::Lost) return GFXERR_DEVICELOST;
  // CheckParameters may fill in the format, so it works on a copy and the caller's struct stays as
  // it was.
  GfxPresentParameters p = *params;
  if (GfxFailed(CheckParameters(_env, p)) || _inScene) return GFXERR_INVALIDCALL;
  // Without a window in the new parameters, the device stays with its present one.
  if (!p.deviceWindow) p.deviceWindow = _params.deviceWindow;

  // The device lets go of what it holds, so that only the caller's references
  // keep default-pool resources alive.
  for (GfxTexture*& t : _textures) GfxSafeRelease(t);
  // Going back to the back buffer drops a render target set by the caller, which would otherwise
  // count as live below. It also restores the two device references to the back buffer surface
  // that the next check expects.
  if (_renderTarget != _backBufferSurface) {
    GfxSafeRelease(_renderTarget);
    _renderTarget = _backBufferSurface;
    if (_renderTarget) _renderTarget->AddRef();
  }
  // After a reset that could not make its buffers there are none to check.
  const bool backBufferHeld = _backBufferSurface && (_backBufferSurface->RefCount() > 2 ||
                                                     _backBuffer->RefCount() > 2);
  // The old buffers survive this failure, but the textures are already unbound and the device
  // stays unusable until another Reset succeeds.
  if (_resetFails || backBufferHeld || _registry->LiveCount(GFXPOOL_DEFAULT) > 0) {
    _state = State::NotReset;
    return GFXERR_INVALIDCALL;
  }
  // From here on the old buffers are gone: if CreateBuffers fails, the device is left with none.
  ReleaseBuffers();
  // A reset device has forgotten its cursor image.
  _cursor.hasImage = false;
  // Only the image is forgotten; the cursor's position and visibility carry over.
  _cursor.pixels.clear();
  // Has to be stored before CreateBuffers, which takes size, format and window from _params.
  _params = p;
  if (GfxFailed(CreateBuffers())) {
    _state = State::NotReset;
    return GFX_E_OUTOFMEMORY;
  }
  _state = State::Ok;
  return GFX_OK;
}

GfxResult GfxDevice::Present(const GfxRect* source, const GfxRect* dest, WindowHandle window,
                             const void* dirtyRegion) {
  // Only whole frames to the device's own window are presented.
  if (source || dest || window || dirtyRegion) return GFXERR_INVALIDCALL;
  if (_inScene) return GFXERR_INVALIDCALL;
  // A device waiting for its reset is reported as lost here too; TestCooperativeLevel tells the
  // two apart.
  if (_state != State::Ok) return GFXERR_DEVICELOST;
  // Swaps the pixels and not the texture objects, so references to the back buffer stay good. What
  // it holds afterwards is the earlier front buffer, not a copy of the frame just shown.
  GfxTexture::SwapLevel0(*_backBuffer, *_frontBuffer);
  _hasPresented = true;
  ++_presentCount;
  PresentSink* sink = GetPresentSink();
  if (sink) {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    // The pixel pointer belongs to this write hold, so the sink has to be done with it when
    // OnPresent returns. If the hold is refused, the sink gets no frame, yet the present still
    // counts.
    if (_frontBuffer->BeginWrite(0, &pixels, &pitch)) {
      PresentedFrame frame;
      frame.pixels = pixels;
      frame.width = static_cast<int>(_params.backBufferWidth);
      frame.height = static_cast<int>(_params.backBufferHeight);
      frame.pitch = pitch;
      frame.window = _params.deviceWindow;
      frame.windowed = _params.windowed;
      sink->OnPresent(frame);
      _frontBuffer->EndWrite(0);
    }
  }
  // Sleeps only when no sink waits for the display itself; doing both would wait twice for one
  // frame.
  if (_pacing && !(sink && sink->WaitsForVerticalSync())) {
    _pacer.SetRate(_env.desktopRefreshRate);
    _pacer.Wait();
  }
  return GFX_OK;
}

GfxResult GfxDevice::GetDeviceCaps(GfxCaps* caps) const {
  if (!caps) return GFXERR_INVALIDCALL;
  *caps = _caps;
  return GFX_OK;
}

GfxResult GfxDevice::GetDisplayMode(GfxDisplayMode* mode) const {
  if (!mode) return GFXERR_INVALIDCALL;
  // A windowed device reports the desktop's mode. A full-screen one reports its buffer's size and
  // always X8R8G8B8, even when its back buffer has alpha.
  if (_params.windowed) {
    mode->width = static_cast<uint32_t>(_env.desktopWidth);
    mode->height = static_cast<uint32_t>(_env.desktopHeight);
    mode->refreshRate = _env.desktopRefreshRate;
    mode->format = _env.desktopFormat;
  } else {
    mode->width = _params.backBufferWidth;
    mode->height = _params.backBufferHeight;
    mode->refreshRate = _params.fullScreenRefreshRateInHz;
    mode->format = GFXFMT_X8R8G8B8;
  }
  return GFX_OK;
}

GfxResult GfxDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                   uint32_t usage, GfxFormat format, GfxPool pool,
                                   GfxTexture** texture) {
  return GfxTexture::Create(_registry, width, height, levels, usage, format, pool,
                            _caps.maxTextureWidth, _caps.maxTextureHeight, texture);
}

GfxResult GfxDevice::GetBackBuffer(uint32_t index, uint32_t /*type*/, GfxSurface** surface) {
  if (!surface) return GFXERR_INVALIDCALL;
  *surface = nullptr;
  if (index != 0 || !_backBufferSurface) return GFXERR_INVALIDCALL;
  // The caller owns this reference and must release it before Reset, which otherwise fails.
  _backBufferSurface->AddRef();
  *surface = _backBufferSurface;
  return GFX_OK;
}

// ---------------------------------------------------------------- targets and frames
GfxResult GfxDevice::SetRenderTarget(GfxSurface* target, GfxSurface* depthStencil) {
  if (depthStencil) return GFXERR_INVALIDCALL;
  if (!target) return _renderTarget ? GFX_OK : GFXERR_INVALIDCALL;  // keeps the current one
  GfxTexture* t = target->Texture();
  // Only the top level of a texture created as a render target can be drawn into.
  if (target->Level() != 0 || !(t->Usage() & GFXUSAGE_RENDERTARGET)) return GFXERR_INVALIDCALL;
  // Taken before the old one is released, so setting the same surface again cannot drop its last
  // reference.
  target->AddRef();
  GfxSafeRelease(_renderTarget);
  _renderTarget = target;
  // A viewport does not outlive its target: each change of target selects the whole of the new
  // one.
  _viewport = GfxViewport();
  _viewport.width = t->Width();
  _viewport.height = t->Height();
  return GFX_OK;
}

GfxResult GfxDevice::GetRenderTarget(GfxSurface** target) {
  if (!target) return GFXERR_INVALIDCALL;
  *target = _renderTarget;
  if (!_renderTarget) return GFXERR_INVALIDCALL;
  // The caller receives a reference of its own and has to release it.
  _renderTarget->AddRef();
  return GFX_OK;
}

GfxResult GfxDevice::BeginScene() {
  // Scenes do not nest; a second begin fails and leaves the first one open.
  if (_inScene) return GFXERR_INVALIDCALL;
  _inScene = true;
  return GFX_OK;
}

GfxResult GfxDevice::EndScene() {
  if (!_inScene) return GFXERR_INVALIDCALL;
  _inScene = false;
  return GFX_OK;
}

GfxResult GfxDevice::Clear(uint32_t count, const GfxRect* rects, uint32_t flags, GfxColor color,
                           float /*z*/, uint32_t /*stencil*/) {
  // The device has no depth or stencil buffer, so asking to clear one is an error even when the
  // colour is cleared too.
  if ((flags & (GFXCLEAR_ZBUFFER | GFXCLEAR_STENCIL)) != 0) return GFXERR_INVALIDCALL;
  if (count > 0 && !rects) return GFXERR_INVALIDCALL;
  // On a lost device the clear is skipped but reported as done, just as DrawPrimitiveUP does.
  if (!(flags & GFXCLEAR_TARGET) || _state != State::Ok) return GFX_OK;
  GfxTexture* target = TargetTexture();
  if (!target) return GFXERR_INVALIDCALL;
  // A clear of the whole target leaves nothing of a draw still waiting there,
  // and waits itself: the pixels are filled when next needed, unless a draw
  // that covers them all comes first.
  if (count == 0 && _viewport.x == 0 && _viewport.y == 0 && _viewport.width >= target->Width() &&
      _viewport.height >= target->Height() && _fastPaths) {
    target->DeferFill(std::make_shared<ClearFill>(color, static_cast<int>(target->Width()),
                                                  static_cast<int>(target->Height())));
    // If the texture did not keep the fill waiting, control goes on and clears at once.
    if (target->PendingFill()) return GFX_OK;
  }
  uint32_t* pixels = nullptr;
  int pitch = 0;
  if (!target->BeginWrite(0, &pixels, &pitch)) return GFXERR_INVALIDCALL;
  const GfxRect view{static_cast<int32_t>(_viewport.x), static_cast<int32_t>(_viewport.y),
                     static_cast<int32_t>(_viewport.x + _viewport.width),
                     static_cast<int32_t>(_viewport.y + _viewport.height)};
  auto fill = [&](const GfxRect& r) {
    // Each rectangle is cut to the viewport: one from x 50 to 200 in a viewport from 100 to 300
    // fills 100 to 200. Right and bottom edges are exclusive.
    const int left = std::max(r.left, view.left), right = std::min(r.right, view.right);
    const int top = std::max(r.top, view.top), bottom = std::min(r.bottom, view.bottom);
    for (int y = top; y < bottom; ++y)
      raster::FillSpan(pixels + static_cast<size_t>(y) * pitch + left, right - left, color);
  };
  // No rectangles means the whole viewport, not the whole target.
  if (count == 0) {
    fill(view);
  } else {
    for (uint32_t i = 0; i < count; ++i) fill(rects[i]);
  }
  target->EndWrite(0);
  return GFX_OK;
}

// ---------------------------------------------------------------- states
GfxResult GfxDevice::SetTransform(GfxTransformType type, const GfxMatrix* matrix) {
  if (!matrix) return GFXERR_INVALIDCALL;
  GfxMatrix* to = nullptr;
  switch (type) {
    case GFXTS_WORLD: to = &_world; break;
    case GFXTS_VIEW: to = &_view; break;
    case GFXTS_PROJECTION: to = &_projection; break;
    default: return GFXERR_INVALIDCALL;
  }
  // Setting an identical matrix again keeps the cached product. The comparison is by bytes, so 0
  // and -0 count as a change, which costs only a rebuild.
  if (std::memcmp(to, matrix, sizeof(GfxMatrix)) != 0) {
    *to = *matrix;
    _combinedStale = true;
    // A new world matrix leaves the converted view and projection valid.
    if (type != GFXTS_WORLD) _viewProjectionStale = true;
  }
  return GFX_OK;
}

GfxResult GfxDevice::GetTransform(GfxTransformType type, GfxMatrix* matrix) const {
  if (!matrix) return GFXERR_INVALIDCALL;
  switch (type) {
    case GFXTS_WORLD: *matrix = _world; return GFX_OK;
    case GFXTS_VIEW: *matrix = _view; return GFX_OK;
    case GFXTS_PROJECTION: *matrix = _projection; return GFX_OK;
    default: return GFXERR_INVALIDCALL;
  }
}

GfxResult GfxDevice::SetViewport(const GfxViewport* viewport) {
  if (!viewport) return GFXERR_INVALIDCALL;
  GfxTexture* target = TargetTexture();
  if (!target) return GFXERR_INVALIDCALL;
  // Added in 64 bits so that the sum cannot wrap: x = 4294967295 with width 2 would give 1 in 32
  // bits and pass the check.
  const uint64_t right = uint64_t{viewport->x} + viewport->width;
  const uint64_t bottom = uint64_t{viewport->y} + viewport->height;
  if (viewport->width == 0 || viewport->height == 0 || right > target->Width() ||
      bottom > target->Height())
    return GFXERR_INVALIDCALL;
  _viewport = *viewport;
  return GFX_OK;
}

GfxResult GfxDevice::GetViewport(GfxViewport* viewport) const {
  if (!viewport) return GFXERR_INVALIDCALL;
  *viewport = _viewport;
  return GFX_OK;
}

GfxResult GfxDevice::SetRenderState(GfxRenderStateType state, uint32_t value) {
  if (state >= GFX_RENDER_STATE_COUNT) return GFXERR_INVALIDCALL;
  // Only the two blend factors have their value checked; other states are stored as given.
  if ((state == GFXRS_SRCBLEND || state == GFXRS_DESTBLEND) &&
      (value < GFXBLEND_ZERO || value > GFXBLEND_BOTHINVSRCALPHA))
    return GFXERR_INVALIDCALL;
  _renderStates[state] = value;
  return GFX_OK;
}

GfxResult GfxDevice::GetRenderState(GfxRenderStateType state, uint32_t* value) const {
  if (state >= GFX_RENDER_STATE_COUNT || !value) return GFXERR_INVALIDCALL;
  *value = _renderStates[state];
  return GFX_OK;
}

GfxResult GfxDevice::SetTexture(uint32_t stage, GfxTexture* texture) {
  if (stage >= GFX_MAX_TEXTURE_STAGES) return GFXERR_INVALIDCALL;
  if (texture && texture->Pool() == GFXPOOL_SCRATCH) return GFXERR_INVALIDCALL;
  // The same texture again (a run of sprites from one sheet): its hold stays.
  if (texture == _textures[stage]) return GFX_OK;
  // The binding holds a reference of its own, so the caller may release the texture while it is
  // still bound.
  if (texture) texture->AddRef();
  GfxSafeRelease(_textures[stage]);
  _textures[stage] = texture;
  return GFX_OK;
}

GfxResult GfxDevice::GetTexture(uint32_t stage, GfxTexture** texture) const {
  if (stage >= GFX_MAX_TEXTURE_STAGES || !texture) return GFXERR_INVALIDCALL;
  *texture = _textures[stage];
  // An empty stage returns success with a null pointer; otherwise the caller owns the added
  // reference.
  if (*texture) (*texture)->AddRef();
  return GFX_OK;
}

GfxResult GfxDevice::SetTextureStageState(uint32_t stage, GfxTextureStageStateType type,
                                          uint32_t value) {
  if (stage >= GFX_MAX_TEXTURE_STAGES || type >= GFX_STAGE_STATE_COUNT) return GFXERR_INVALIDCALL;
  // An unsupported value is only logged. It is stored unchanged below, so reading the state back
  // returns what was set.
  switch (type) {
    case GFXTSS_COLOROP:
    case GFXTSS_ALPHAOP:
      if (!IsSupportedOp(value))
        LogOnce(0x10000 | value,
                L"GfxDevice: a texture operation that is not supported is done as modulate\n");
      break;
    case GFXTSS_COLORARG1:
    case GFXTSS_COLORARG2:
    case GFXTSS_ALPHAARG1:
    case GFXTSS_ALPHAARG2:
      if (!IsSupportedArg(value))
        LogOnce(0x20000 | value,
                L"GfxDevice: a texture argument that is not supported reads as the current colour\n");
      break;
    case GFXTSS_ADDRESSU:
    case GFXTSS_ADDRESSV:
      if (value != GFXTADDRESS_WRAP && value != GFXTADDRESS_CLAMP)
        LogOnce(0x30000 | value, L"GfxDevice: texture addressing other than wrap is done as clamp\n");
      break;
    default:
      break;
  }
  _stageStates[stage][type] = value;
  return GFX_OK;
}

GfxResult GfxDevice::GetTextureStageState(uint32_t stage, GfxTextureStageStateType type,
                                          uint32_t* value) const {
  if (stage >= GFX_MAX_TEXTURE_STAGES || type >= GFX_STAGE_STATE_COUNT || !value)
    return GFXERR_INVALIDCALL;
  *value = _stageStates[stage][type];
  return GFX_OK;
}

GfxResult GfxDevice::SetVertexShader(uint32_t fvf) {
  // A position is required; colour and one pair of texture coordinates are optional, and any other
  // bit is refused.
  if (!(fvf & GFXFVF_XYZ) || (fvf & ~kSupportedFvf) != 0) return GFXERR_INVALIDCALL;
  _fvf = fvf;
  return GFX_OK;
}

GfxResult GfxDevice::GetVertexShader(uint32_t* fvf) const {
  if (!fvf) return GFXERR_INVALIDCALL;
  *fvf = _fvf;
  return GFX_OK;
}

// ---------------------------------------------------------------- drawing
GfxResult GfxDevice::DrawPrimitiveUP(GfxPrimitiveType type, uint32_t primitiveCount,
                                     const void* vertices, uint32_t stride) {
  // The limit of 1,048,576 primitives keeps the vertex count at 3,145,728 or less, far from
  // overflowing, and lets the primitive count fit an int later on.
  if (!_inScene || !vertices || primitiveCount == 0 || primitiveCount > (1u << 20) || _fvf == 0)
    return GFXERR_INVALIDCALL;
  const bool hasDiffuse = (_fvf & GFXFVF_DIFFUSE) != 0, hasTex = (_fvf & GFXFVF_TEX1) != 0;
  // Position takes 12 bytes, colour 4 and texture coordinates 8, so 24 with everything. A larger
  // stride is allowed and the extra bytes are skipped.
  const uint32_t size = 12 + (hasDiffuse ? 4 : 0) + (hasTex ? 8 : 0);
  if (stride < size) return GFXERR_INVALIDCALL;
  uint32_t count;
  // Strips and fans share vertices between neighbours: two triangles take 4 vertices there but 6
  // in a list.
  switch (type) {
    case GFXPT_TRIANGLELIST: count = primitiveCount * 3; break;
    case GFXPT_TRIANGLESTRIP:
    case GFXPT_TRIANGLEFAN: count = primitiveCount + 2; break;
    default: return GFXERR_INVALIDCALL;
  }
  // Comes after the argument checks, so a wrong call fails on a lost device too, while a correct
  // one succeeds without drawing.
  if (_state != State::Ok) return GFX_OK;

  // Vertices to target pixels.
  if (_combinedStale) {
    // The view and projection are converted and classified apart from the world, so a draw that
    // only moved the world skips this part.
    if (_viewProjectionStale) {
      ToDouble(_view, _viewD);
      ToDouble(_projection, _projectionD);
      _viewPlanar = IsPlanar(_viewD);
      _projectionPlanar = IsPlanar(_projectionD);
      _viewProjectionStale = false;
    }
    double w[4][4], wv[4][4];
    ToDouble(_world, w);
    // Row vectors multiply from the left, so the order is world, view, projection. Each step uses
    // the short product only when both of its factors are planar.
    Product(w, _viewD, _fastPaths && _viewPlanar, wv);
    Product(wv, _projectionD, _fastPaths && _projectionPlanar, _combined);
    // With a W column of 0, 0, 0, 1 a finite vertex has W = 1, and the loop can leave out the
    // division.
    _combinedUnitW = _fastPaths && _combined[0][3] == 0.0 && _combined[1][3] == 0.0 && _combined[2][3] == 0.0 &&
                     _combined[3][3] == 1.0;
    _combinedStale = false;
  }
  const double (&m)[4][4] = _combined;
  // Positions from -1 to 1 are spread over the viewport with y pointing down. In a 640x480
  // viewport at the origin, X = 0 gives 320, and Y = 1 gives 0, the top edge.
  const double halfW = _viewport.width * 0.5, halfH = _viewport.height * 0.5;
  const double vx = _viewport.x, vy = _viewport.y;
  _vertices.resize(count);
  const uint8_t* in = static_cast<const uint8_t*>(vertices);
  for (uint32_t i = 0; i < count; ++i, in += stride) {
    float pos[3];
    // Copied bytewise, since the caller's vertices need not be aligned for floats.
    std::memcpy(pos, in, 12);
    raster::RasterVertex& out = _vertices[i];
    const double X = pos[0] * m[0][0] + pos[1] * m[1][0] + pos[2] * m[2][0] + m[3][0];
    const double Y = pos[0] * m[0][1] + pos[1] * m[1][1] + pos[2] * m[2][1] + m[3][1];
    // A finite X means a finite position (an infinite or NaN coordinate
    // makes X infinite or NaN whatever it is multiplied by), so W is exactly
    // 1 under a unit W column: X / W is X.
    if (_combinedUnitW && std::isfinite(X)) {
      out.x = vx + (X + 1.0) * halfW;
      out.y = vy + (1.0 - Y) * halfH;
    } else {
      double W = pos[0] * m[0][3] + pos[1] * m[1][3] + pos[2] * m[2][3] + m[3][3];
      // Avoids a division by zero; such a vertex usually lands very far outside the viewport.
      if (W == 0.0) W = 1e-30;
      out.x = vx + (X / W + 1.0) * halfW;
      out.y = vy + (1.0 - Y / W) * halfH;
    }
    // Vertices without a colour count as opaque white, which leaves a texture unchanged when
    // multiplied.
    out.color = 0xFFFFFFFFu;
    if (hasDiffuse) std::memcpy(&out.color, in + 12, 4);
    out.u = out.v = 0;
    if (hasTex) {
      float uv[2];
      // The coordinates follow the colour if there is one: at byte 16 with it, at byte 12 without.
      std::memcpy(uv, in + 12 + (hasDiffuse ? 4 : 0), 8);
      out.u = uv[0];
      out.v = uv[1];
    }
  }

  // The states of the draw.
  GfxTexture* target = TargetTexture();
  if (!target) return GFXERR_INVALIDCALL;
  // A picture copied whole into the back buffer (the letterbox quad of a
  // frame drawn at another size) waits there until the frame is looked at:
  // a frame nobody reads costs no scaling. Without blending or alpha test
  // its pixels do not depend on what the buffer held before.
  const bool defer = _fastPaths && type == GFXPT_TRIANGLESTRIP && primitiveCount == 2 && target == _backBuffer &&
                     GetPresentSink() == nullptr && _renderStates[GFXRS_ALPHABLENDENABLE] == 0 &&
                     _renderStates[GFXRS_ALPHATESTENABLE] == 0 && _textures[0] &&
                     (_textures[0]->Usage() & GFXUSAGE_RENDERTARGET) != 0 && _textures[1] == nullptr;
  raster::DrawSetup setup;
  const uint32_t targetWidth = target->Width(), targetHeight = target->Height();
  setup.clipLeft = static_cast<int>(_viewport.x);
  setup.clipTop = static_cast<int>(_viewport.y);
  // Summed in 64 bits like the check in SetViewport, then limited to the target.
  setup.clipRight = static_cast<int>(std::min<uint64_t>(uint64_t{_viewport.x} + _viewport.width, targetWidth));
  setup.clipBottom = static_cast<int>(std::min<uint64_t>(uint64_t{_viewport.y} + _viewport.height, targetHeight));
  // Remembers which textures were really opened for reading, so that endReads closes exactly
  // those.
  GfxTexture* reading[GFX_ACTIVE_TEXTURE_STAGES] = {};
  for (uint32_t s = 0; s < GFX_ACTIVE_TEXTURE_STAGES; ++s) {
    const uint32_t* st = _stageStates[s];
    raster::StageSetup& stage = setup.stages[s];
    stage.colorOp = st[GFXTSS_COLOROP];
    stage.colorArg1 = st[GFXTSS_COLORARG1];
    stage.colorArg2 = st[GFXTSS_COLORARG2];
    stage.alphaOp = st[GFXTSS_ALPHAOP];
    stage.alphaArg1 = st[GFXTSS_ALPHAARG1];
    stage.alphaArg2 = st[GFXTSS_ALPHAARG2];
    raster::StageTexture& tex = setup.textures[s];
    // A texture that refuses the read is not marked present, and the draw goes on without it.
    if (_textures[s] && _textures[s]->BeginRead(0, tex.source)) {
      reading[s] = _textures[s];
      tex.present = true;
      tex.source.wrapU = st[GFXTSS_ADDRESSU] == GFXTADDRESS_WRAP;
      tex.source.wrapV = st[GFXTSS_ADDRESSV] == GFXTADDRESS_WRAP;
      // Filters beyond linear are drawn as linear; whatever ranks below it, including none,
      // becomes point sampling.
      tex.magFilter = st[GFXTSS_MAGFILTER] >= GFXTEXF_LINEAR ? GFXTEXF_LINEAR : GFXTEXF_POINT;
      tex.minFilter = st[GFXTSS_MINFILTER] >= GFXTEXF_LINEAR ? GFXTEXF_LINEAR : GFXTEXF_POINT;
      if (s == 0) tex.tinted = _textures[0]->Tinted();
    }
  }
  // The second stage only counts while the first is on.
  if (setup.stages[0].colorOp == GFXTOP_DISABLE) setup.stages[1].colorOp = GFXTOP_DISABLE;
  setup.textureFactor = _renderStates[GFXRS_TEXTUREFACTOR];
  // The last argument tells the blend whether the target is X8R8G8B8, a format that stores no
  // alpha.
  setup.blend = raster::MakeBlendSetup(_renderStates[GFXRS_ALPHABLENDENABLE] != 0,
                                       _renderStates[GFXRS_SRCBLEND], _renderStates[GFXRS_DESTBLEND],
                                       _renderStates[GFXRS_ALPHATESTENABLE] != 0,
                                       _renderStates[GFXRS_ALPHAFUNC], _renderStates[GFXRS_ALPHAREF],
                                       target->Format() == GFXFMT_X8R8G8B8);
  setup.cullMode = _renderStates[GFXRS_CULLMODE];
  setup.fastPaths = _fastPaths;
  // Every way out from here on has to call this once, or a texture stays held for reading.
  auto endReads = [&]() {
    for (GfxTexture* t : reading)
      if (t) t->EndRead();
  };
  if (!defer) {
    // A clear still waiting on the target that this draw overwrites whole is
    // never done.
    // (Asked under the target's own hold, taken once for the draw.)
    const bool mayCover = type == GFXPT_TRIANGLESTRIP && primitiveCount == 2 && setup.clipLeft == 0 &&
                          setup.clipTop == 0 && setup.clipRight == static_cast<int>(targetWidth) &&
                          setup.clipBottom == static_cast<int>(targetHeight);
    // Answers whether the fill waiting on the target can be dropped. It must be a ClearFill, and
    // the strip must overwrite the whole clip area; the texture's opacity is passed as a function,
    // to be asked for only when the rasteriser needs it. mayCover has already made sure that the
    // clip area is the whole target, since otherwise cleared pixels outside it would be lost.
    auto covered = [&](const GfxDeferredFill& pending) {
      if (!dynamic_cast<const ClearFill*>(&pending) ||
          !_rasterizer.StripCoversClip(setup, _vertices.data(), [&] { return _textures[0]->IsOpaque(); }))
        return false;
      ++_droppedClears;
      return true;
    };
    int pitch = 0;
    if (!(mayCover ? target->BeginWrite(0, &setup.target, &pitch, covered)
                   : target->BeginWrite(0, &setup.target, &pitch))) {
      // The target could not be opened, but the textures are already held and must be let go.
      endReads();
      return GFXERR_INVALIDCALL;
    }
    setup.targetPitch = pitch;
  }

  if (defer) {
    std::shared_ptr<DeferredQuad> quad;
    for (const std::shared_ptr<DeferredQuad>& q : _deferredQuads) {
      // A count of 1 means that only this list still holds the quad: no target waits for it and no
      // texture lists it as a reader. Its buffers can then be used again; otherwise the list grows
      // by one.
      if (q.use_count() == 1) {
        quad = q;
        break;
      }
    }
    if (!quad) quad = _deferredQuads.emplace_back(std::make_shared<DeferredQuad>());
    // A 32-bit source is read in place until it changes (the quad is told
    // first); others are copied now.
    const bool inPlace = _textures[0]->Format() == GFXFMT_A8R8G8B8;
    // Recording and joining the texture's readers both happen before endReads. Were the hold
    // released first, the texture could change in between without the quad being told.
    quad->Record(setup, _vertices.data(), inPlace);
    if (inPlace) _textures[0]->AddReader(quad);
    endReads();
    target->DeferFill(std::move(quad));
    return GFX_OK;
  }
  const int n = static_cast<int>(primitiveCount);
  switch (type) {
    case GFXPT_TRIANGLELIST: _rasterizer.DrawTriangleList(setup, _vertices.data(), n); break;
    case GFXPT_TRIANGLESTRIP: _rasterizer.DrawTriangleStrip(setup, _vertices.data(), n); break;
    default: _rasterizer.DrawTriangleFan(setup, _vertices.data(), n); break;
  }
  // Reached by direct draws only; the deferred path has ended its reads already and never opened
  // the target.
  endReads();
  target->EndWrite(0);
  return GFX_OK;
}

// ---------------------------------------------------------------- cursor
GfxResult GfxDevice::SetCursorProperties(uint32_t hotX, uint32_t hotY, GfxSurface* image) {
  if (!image) return GFXERR_INVALIDCALL;
  GfxSurfaceDesc desc;
  // Only a 32x32 image with alpha is accepted, and the hot spot has to lie inside it, so 31 is the
  // largest value on each axis.
  if (GfxFailed(image->GetDesc(&desc)) || desc.format != GFXFMT_A8R8G8B8 ||
      desc.width != kCursorSize || desc.height != kCursorSize || hotX >= desc.width ||
      hotY >= desc.height)
    return GFXERR_INVALIDCALL;
  raster::TexelSource src;
  if (!image->Texture()->BeginRead(image->Level(), src)) return GFXERR_INVALIDCALL;
  // The device keeps its own packed copy, so the caller may change or release the surface
  // afterwards.
  _cursor.pixels.resize(kCursorSize * kCursorSize);
  for (int y = 0; y < kCursorSize; ++y)
    std::memcpy(_cursor.pixels.data() + y * kCursorSize, src.pixels + static_cast<size_t>(y) * src.pitch,
                kCursorSize * 4);
  image->Texture()->EndRead();
  _cursor.hasImage = true;
  _cursor.hotX = static_cast<int>(hotX);
  _cursor.hotY = static_cast<int>(hotY);
  if (PresentSink* sink = GetPresentSink())
    sink->OnCursorImage(_cursor.pixels.data(), _cursor.hotX, _cursor.hotY);
  return GFX_OK;
}

// Only records the position; unlike the image and the visibility, it is not passed on to the sink.
void GfxDevice::SetCursorPosition(int x, int y, uint32_t /*flags*/) {
  _cursor.x = x;
  _cursor.y = y;
}

// Returns the visibility from before the call, which lets a caller restore it later.
bool GfxDevice::ShowCursor(bool show) {
  const bool was = _cursor.visible;
  _cursor.visible = show;
  if (PresentSink* sink = GetPresentSink()) sink->OnShowCursor(show);
  return was;
}

// ---------------------------------------------------------------- test hooks
bool GfxDevice::GetPresentedFrame(Image& out) const {
  // Until the first Present after the buffers were made, the front buffer holds no frame to
  // return.
  if (!_hasPresented) {
    out = Image();
    return false;
  }
  // Alpha is forced to opaque here, while ReadRenderTarget keeps it as drawn.
  CopyToImage(_frontBuffer, out, true);
  return true;
}

bool GfxDevice::ReadRenderTarget(Image& out) {
  CopyToImage(TargetTexture(), out, false);
  return out.width > 0;
}

int GfxDevice::CountLiveTextures(GfxPool pool) const { return _registry->LiveCount(pool); }

// A successful call has to be paired with EndTargetWrite. The render target must not change in
// between, because EndTargetWrite looks it up again and would end the write on another texture.
bool GfxDevice::BeginTargetWrite(uint32_t** pixels, int* pitch, int* width, int* height) {
  GfxTexture* target = TargetTexture();
  if (!target || _state != State::Ok || !target->BeginWrite(0, pixels, pitch)) return false;
  *width = static_cast<int>(target->Width());
  *height = static_cast<int>(target->Height());
  return true;
}

void GfxDevice::EndTargetWrite() {
  if (GfxTexture* target = TargetTexture()) target->EndWrite(0);
}

}  // namespace plat
