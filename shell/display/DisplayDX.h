#pragma once
// The display over the display device (platform/display) and the main window
// (platform/window). See shell/display/Display.h for the drawing model.
//
// Threads: frames, drawing, resets and mode switches run on the main thread.
// Surfaces may be made and destroyed on any thread: they register themselves
// in the display's lists under the list lock.
#include <cstdint>
#include <set>
#include <vector>

#include "platform/display/GfxDevice.h"
#include "platform/display/GfxFont.h"
#include "platform/display/GfxSystem.h"
#include "platform/system/Thread.h"
#include "platform/window/Window.h"
#include "shell/display/Display.h"
#include "shell/display/Surface.h"
#include "shell/util/Point.h"

namespace om {

class SurfaceDX;

class DisplayDX : public Display {
 public:
  // The window class of the main window is registered with this procedure.
  explicit DisplayDX(plat::WindowProcedure windowProc);
  ~DisplayDX() override;

  int GetHeight() override { return _height; }
  int GetWidth() override { return _width; }
  void GetModeSize(int& width, int& height) override;
  plat::WindowHandle GetWindow() override { return _window; }
  plat::WindowProcedure GetCursorHandler() override;
  void GetMaxTextureSize(int& width, int& height) override;
  void GetScreenTransform(Matrix& out) override;
  void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
  void SetAddColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
  void ResetColors() override;
  void SetBlendMode(int mode) override;
  void SetWorldTransform(const Matrix& m) override;
  void SetViewport(const Rect* r) override;
  bool SetFullScreen(bool on) override;
  void ShowCursor(bool show) override { _showHardwareCursor = show; }
  void SetCursorSurface(int hotX, int hotY, RefPtr<Surface> surface) override;
  void AfterReset() override;
  void BeforeReset() override;
  bool BeginFrame() override;
  void DrawSurfacePart(const Rect& src, const Rect& dst, const RefPtr<Surface>& surface) override;
  void DrawSurface(const Rect& dst, const RefPtr<Surface>& surface) override;
  void CreateMemorySurfaceFromData(RefPtr<MemorySurface>& out, const void* bytes, unsigned size) override;
  void CreateMemorySurface(RefPtr<MemorySurface>& out, int width, int height, int unused) override;
  void CreateTextureSurface(RefPtr<Surface>& out, int width, int height, int format) override;
  void CreateSubSurface(RefPtr<Surface>& out, const RefPtr<Surface>& parent, const Rect& r) override;
  void CreateSurfaceFromMemoryRect(RefPtr<Surface>& out, const RefPtr<MemorySurface>& memory, const Rect& r) override;
  void CreateSurfaceFromMemory(RefPtr<Surface>& out, const RefPtr<MemorySurface>& memory, int unused1, int unused2) override;
  void CreateDynamicSurface(RefPtr<Surface>& out, int width, int height, int format) override;
  void EndFrame() override;
  void FillRect(const Rect& r) override;
  bool Create(int width, int height, bool fullScreen, bool wideScreen) override;
  void DrawDebugText(const std::wstring& text) override;

  bool IsFullScreen() const { return _fullScreen; }

  // ---- for the surfaces ----
  plat::GfxDevice* GetDevice() const { return _device; }
  uint32_t GetColor() const { return _color; }
  uint32_t GetAddColor() const { return _addColor; }
  void RegisterSurface(Surface* surface);
  void UnregisterSurface(Surface* surface);
  void RegisterDefaultPoolRes(DefaultPoolRes* resource);
  void UnregisterDefaultPoolRes(DefaultPoolRes* resource);
  int SurfaceCount();
  int DefaultPoolResCount();
  // Quads as every draw builds them: destination rectangle, source rectangle in
  // texels of a textureWidth x textureHeight texture, one colour; a strip of
  // top-left, top-right, bottom-left, bottom-right.
  static void BuildQuad(plat::GfxVertex quad[4], const Rect& src, const Rect& dst,
                        int textureWidth, int textureHeight, uint32_t color);

  // ---- for tests ----
  bool IsScaled() const { return _scaled; }
  plat::GfxTexture* GetScaledTarget() const { return _scaledTarget; }
  bool HasDebugFont() const { return _debugFont != nullptr; }

 private:
  static plat::LResult CursorHandler(plat::WindowHandle window, uint32_t message,
                                     plat::WParam wParam, plat::LParam lParam);
  void BuildPresentParameters(plat::GfxPresentParameters& params);
  bool ResetDevice();
  void CreateDebugFont();
  void SetInitialStates();
  void RestoreBackBuffer();
  uint32_t WindowStyle(bool fullScreen) const;

  bool _fullScreen = false;
  bool _showHardwareCursor = true;
  plat::GfxSurface* _cursorSurface = nullptr;
  int _cursorHotX = 0, _cursorHotY = 0;
  int _height = 0, _width = 0;
  Point _modeSize;
  plat::GfxDevice* _device = nullptr;
  plat::GfxSystem* _system = nullptr;
  plat::WindowHandle _window = nullptr;
  plat::GfxXFont* _debugFont = nullptr;
  plat::GfxCaps _caps;
  uint32_t _color = 0xFFFFFFFFu;
  uint32_t _addColor = 0;
  std::vector<DefaultPoolRes*> _defaultPoolResources;
  std::vector<Surface*> _surfaces;
  std::set<plat::GfxTexture*> _frameTextures;
  unsigned _frameVideoMemory = 0;
  plat::GfxSurface* _savedBackBuffer = nullptr;
  plat::GfxTexture* _scaledTarget = nullptr;
  bool _scaled = false;
  // Scaled full screen, the back buffer holds the picture (drawn whole at the
  // end of each frame) between black bars: the bars need clearing only in
  // the first frames into each buffer of the swap chain after the device was
  // made or reset, or after frames drawn straight into the back buffer.
  static constexpr int kSwapChainBuffers = 2;
  int _barClearsDue = kSwapChainBuffers;
  // The last viewport lay wholly outside the render target: nothing is drawn.
  bool _viewportEmpty = false;
  bool _registeredClass = false;
  plat::CriticalSection _listLock;
};

}  // namespace om
