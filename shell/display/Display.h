#pragma once
// The display: the shell's only way to the screen. It owns the main window and
// the display device and offers the layers above a small 2D drawing model: a
// logical screen of the application's size, a modulation colour, an additive
// colour, a blend mode, a world transform, a viewport, textured quads taken from
// surfaces and filled rectangles. It also owns the frame protocol (BeginFrame,
// drawing, EndFrame), the recovery from a lost device, windowed and full-screen
// modes with the scaling onto wide screens, the hardware cursor, the factories
// of every surface kind and a line of debug text.
//
// Every factory hands its new object back in `out`, typed by its kind (a
// drawable Surface or a MemorySurface), with a reference count of 1.
#include <cstdint>
#include <string>

#include "platform/window/Window.h"
#include "shell/display/RefPtr.h"
#include "shell/util/Matrix.h"
#include "shell/util/Point.h"
#include "shell/util/Rect.h"

namespace om {

// Surface pixel formats of CreateTextureSurface and CreateDynamicSurface (any
// other value means kFormatArgb8888).
constexpr int kFormatArgb8888 = 0;
constexpr int kFormatRgb565 = 1;
constexpr int kFormatArgb4444 = 2;
constexpr int kFormatArgb1555 = 3;

class MemorySurface;
class Surface;

class Display {
 public:
  virtual ~Display();

  virtual int GetHeight() = 0;
  virtual int GetWidth() = 0;
  virtual void GetModeSize(int& width, int& height) = 0;
  virtual plat::WindowHandle GetWindow() = 0;
  // Sees every window message before the window procedure's own handling;
  // answers 1 for the set-cursor message, 0 for every other.
  virtual plat::WindowProcedure GetCursorHandler() = 0;
  virtual void GetMaxTextureSize(int& width, int& height) = 0;
  // Logical screen to window pixels; the window procedure maps mouse positions
  // through its inverse.
  virtual void GetScreenTransform(Matrix& out) = 0;
  virtual void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
  virtual void SetAddColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
  virtual void ResetColors() = 0;
  // 0: normal alpha blending, 1: additive, any other value: that blend code
  // for both factors.
  virtual void SetBlendMode(int mode) = 0;
  virtual void SetWorldTransform(const Matrix& m) = 0;
  // Null: the whole logical screen.
  virtual void SetViewport(const Rect* r) = 0;
  virtual bool SetFullScreen(bool on) = 0;
  virtual void ShowCursor(bool show) = 0;
  virtual void SetCursorSurface(int hotX, int hotY, RefPtr<Surface> surface) = 0;
  virtual void AfterReset() = 0;
  virtual void BeforeReset() = 0;
  // True when this frame may be drawn (then EndFrame follows).
  virtual bool BeginFrame() = 0;
  virtual void DrawSurfacePart(const Rect& src, const Rect& dst, const RefPtr<Surface>& surface) = 0;
  virtual void DrawSurface(const Rect& dst, const RefPtr<Surface>& surface) = 0;
  // A memory surface decoded from the bytes of an image file (PNG, JPEG, DDS)
  // (see MemorySurfaceDX for what a failed decode leaves).
  virtual void CreateMemorySurfaceFromData(RefPtr<MemorySurface>& out, const void* bytes, unsigned size) = 0;
  virtual void CreateMemorySurface(RefPtr<MemorySurface>& out, int width, int height, int unused) = 0;
  // A drawable surface of one managed texture; out is empty when the texture
  // cannot be made.
  virtual void CreateTextureSurface(RefPtr<Surface>& out, int width, int height, int format) = 0;
  // Rectangle r of a tiled surface, sharing its textures.
  virtual void CreateSubSurface(RefPtr<Surface>& out, const RefPtr<Surface>& parent, const Rect& r) = 0;
  virtual void CreateSurfaceFromMemoryRect(RefPtr<Surface>& out, const RefPtr<MemorySurface>& memory, const Rect& r) = 0;
  virtual void CreateSurfaceFromMemory(RefPtr<Surface>& out, const RefPtr<MemorySurface>& memory, int unused1, int unused2) = 0;
  // A surface written often, rebuilt (with undefined contents) after a device
  // reset; out is empty when the texture cannot be made.
  virtual void CreateDynamicSurface(RefPtr<Surface>& out, int width, int height, int format) = 0;
  virtual void EndFrame() = 0;
  virtual void FillRect(const Rect& r) = 0;
  virtual bool Create(int width, int height, bool fullScreen, bool wideScreen) = 0;
  // Draws the text (and two lines of statistics) at the top left of the frame.
  virtual void DrawDebugText(const std::wstring& text) = 0;
};

// The one display of the program; null until it is made.
extern Display* g_display;
Display* GetDisplay();

// Shows or hides the hardware cursor at the next set-cursor message, when
// there is a display.
void ShowHardwareCursor(bool show);

}  // namespace om
