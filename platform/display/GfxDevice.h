#pragma once
// The 2D display device: a software rasteriser behind an interface shaped
// after the system's 3D device. It draws triangle strips, lists and fans of
// position + diffuse + one texture coordinate vertices through world, view
// and projection transforms and a viewport, with two texture stages, point or
// linear sampling, the alpha test and alpha blending, into its back buffer or
// into a render-target texture. The same draws give the same pixels on every
// machine.
//
// Threads: the drawing, frame, reset and cursor calls belong to one thread.
// Textures may be created, locked and released on any thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/FramePacer.h"
#include "platform/display/GfxObject.h"
#include "platform/display/GfxTexture.h"
#include "platform/display/GfxTypes.h"
#include "platform/display/Rasterizer.h"
#include "platform/display/ScreenEnvironment.h"
#include "platform/image/Image.h"

namespace plat {

class DeferredQuad;

class GfxDevice : public GfxObject {
 public:
  // ---------------------------------------------------------------- lifetime
  // OK; GFXERR_DEVICELOST while the device is lost; GFXERR_DEVICENOTRESET once
  // it can be reset.
  GfxResult TestCooperativeLevel();
  // Rebuilds the back buffer from the parameters, puts every state back to its
  // default and forgets the cursor image. Fails with GFXERR_DEVICELOST while the device is lost and with
  // GFXERR_INVALIDCALL while default-pool textures or extra references to the
  // back buffer are alive; the device then waits for another Reset.
  GfxResult Reset(GfxPresentParameters* params);
  // Shows the back buffer (the rectangles and the window must be null).
  GfxResult Present(const GfxRect* source, const GfxRect* dest, WindowHandle window,
                    const void* dirtyRegion);

  GfxResult GetDeviceCaps(GfxCaps* caps) const;
  GfxResult GetDisplayMode(GfxDisplayMode* mode) const;
  GfxResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                          GfxFormat format, GfxPool pool, GfxTexture** texture);
  GfxResult GetBackBuffer(uint32_t index, uint32_t type, GfxSurface** surface);

  // ---------------------------------------------------------------- targets and frames
  // The surface must be level 0 of a render-target texture or the back buffer;
  // no depth buffer is supported (null). The viewport becomes the whole target.
  GfxResult SetRenderTarget(GfxSurface* target, GfxSurface* depthStencil);
  GfxResult GetRenderTarget(GfxSurface** target);
  GfxResult BeginScene();
  GfxResult EndScene();
  // Clears the rectangles (all of it when count is 0) inside the viewport.
  // Only GFXCLEAR_TARGET: there is no depth or stencil buffer.
  GfxResult Clear(uint32_t count, const GfxRect* rects, uint32_t flags, GfxColor color, float z,
                  uint32_t stencil);

  // ---------------------------------------------------------------- states
  GfxResult SetTransform(GfxTransformType type, const GfxMatrix* matrix);
  GfxResult GetTransform(GfxTransformType type, GfxMatrix* matrix) const;
  // The viewport must lie inside the render target.
  GfxResult SetViewport(const GfxViewport* viewport);
  GfxResult GetViewport(GfxViewport* viewport) const;
  GfxResult SetRenderState(GfxRenderStateType state, uint32_t value);
  GfxResult GetRenderState(GfxRenderStateType state, uint32_t* value) const;
  // Scratch textures cannot be drawn.
  GfxResult SetTexture(uint32_t stage, GfxTexture* texture);
  GfxResult GetTexture(uint32_t stage, GfxTexture** texture) const;
  GfxResult SetTextureStageState(uint32_t stage, GfxTextureStageStateType type, uint32_t value);
  GfxResult GetTextureStageState(uint32_t stage, GfxTextureStageStateType type,
                                 uint32_t* value) const;
  // The vertex format: GFXFVF_XYZ with optional GFXFVF_DIFFUSE and GFXFVF_TEX1.
  GfxResult SetVertexShader(uint32_t fvf);
  GfxResult GetVertexShader(uint32_t* fvf) const;

  // Draws from vertices in memory: triangle lists, strips and fans (at most
  // 2^20 triangles per call). Nothing is drawn while the device is lost.
  GfxResult DrawPrimitiveUP(GfxPrimitiveType type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride);

  // ---------------------------------------------------------------- cursor
  // The surface must be 32 x 32 A8R8G8B8; its pixels are copied.
  GfxResult SetCursorProperties(uint32_t hotX, uint32_t hotY, GfxSurface* image);
  void SetCursorPosition(int x, int y, uint32_t flags);
  // Answers whether the cursor was shown before.
  bool ShowCursor(bool show);

  // ---------------------------------------------------------------- test hooks
  // The device becomes lost: TestCooperativeLevel answers GFXERR_DEVICELOST
  // `lostPolls` times (at least once), then GFXERR_DEVICENOTRESET.
  void SimulateDeviceLost(int lostPolls = 1);
  // While set, Reset fails with GFXERR_INVALIDCALL.
  void SetResetFails(bool fails) { _resetFails = fails; }
  // Present waits until the next frame is due (the desktop's refresh rate)
  // unless the window waits for vertical sync or the virtual clock runs; off,
  // it never waits (benchmarks).
  void SetFramePacing(bool on) { _pacing = on; }
  // The last presented frame, opaque; false before the first Present.
  bool GetPresentedFrame(Image& out) const;
  // The current render target as it is now (alpha as stored).
  bool ReadRenderTarget(Image& out);
  int CountLiveTextures(GfxPool pool) const;
  uint64_t PresentCount() const { return _presentCount; }
  const GfxPresentParameters& GetPresentParameters() const { return _params; }
  struct CursorState {
    bool visible = false;
    bool hasImage = false;
    int hotX = 0, hotY = 0;
    int x = 0, y = 0;
    std::vector<uint32_t> pixels;  // 32 x 32 when hasImage
  };
  const CursorState& GetCursorState() const { return _cursor; }
  const raster::RasterStats& GetRasterStats() const { return _rasterizer.Stats(); }
  void ResetRasterStats() { _rasterizer.ResetStats(); }
  // False sends every quad through the general triangle path and clears at
  // once (to compare).
  void SetFastPathsEnabled(bool enabled) {
    _fastPaths = enabled;
    _combinedStale = true;
  }
  // Clears of a whole target that a covering draw made unneeded.
  uint64_t DroppedClears() const { return _droppedClears; }

  // ---------------------------------------------------------------- utility library
  bool IsLost() const { return _state != State::Ok; }
  const std::shared_ptr<GfxResourceRegistry>& Registry() const { return _registry; }
  // The current render target for direct writes (text); EndTargetWrite ends it.
  bool BeginTargetWrite(uint32_t** pixels, int* pitch, int* width, int* height);
  void EndTargetWrite();

 private:
  friend class GfxSystem;
  enum class State { Ok, Lost, NotReset };

  GfxDevice(const ScreenEnvironment& environment, const GfxPresentParameters& params);
  ~GfxDevice() override;
  static GfxResult CheckParameters(const ScreenEnvironment& env, GfxPresentParameters& params);
  GfxResult CreateBuffers();
  void ReleaseBuffers();
  void SetDefaultStates();
  void LogOnce(uint32_t key, const wchar_t* text);
  GfxTexture* TargetTexture() const;

  ScreenEnvironment _env;
  GfxPresentParameters _params;
  GfxCaps _caps;
  std::shared_ptr<GfxResourceRegistry> _registry;
  GfxTexture* _backBuffer = nullptr;
  GfxTexture* _frontBuffer = nullptr;
  GfxSurface* _backBufferSurface = nullptr;
  GfxSurface* _renderTarget = nullptr;
  GfxTexture* _textures[GFX_MAX_TEXTURE_STAGES] = {};
  uint32_t _renderStates[GFX_RENDER_STATE_COUNT] = {};
  uint32_t _stageStates[GFX_MAX_TEXTURE_STAGES][GFX_STAGE_STATE_COUNT] = {};
  GfxMatrix _world, _view, _projection;
  // world x view x projection, worked out again only when one of them changed.
  double _combined[4][4] = {};
  bool _combinedStale = true;
  // Its W column is (0, 0, 0, 1): every finite vertex has W = 1.
  bool _combinedUnitW = false;
  // The view and projection in double precision, again when one changed.
  bool _viewProjectionStale = true;
  double _viewD[4][4] = {}, _projectionD[4][4] = {};
  bool _viewPlanar = false, _projectionPlanar = false;
  GfxViewport _viewport;
  uint32_t _fvf = 0;
  bool _inScene = false;
  State _state = State::Ok;
  int _lostPolls = 0;
  bool _resetFails = false;
  bool _hasPresented = false;
  uint64_t _presentCount = 0;
  CursorState _cursor;
  bool _fastPaths = true;
  uint64_t _droppedClears = 0;
  bool _pacing = true;
  FramePacer _pacer;
  raster::Rasterizer _rasterizer;
  std::vector<raster::RasterVertex> _vertices;
  // Deferred back-buffer quads, kept for their texel copies; one referenced
  // only from here is free.
  std::vector<std::shared_ptr<DeferredQuad>> _deferredQuads;
  std::vector<uint32_t> _logged;
};

}  // namespace plat
