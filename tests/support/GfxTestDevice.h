#pragma once
// A windowed display device on a small back buffer for pixel tests, with the
// render states and the 2D view (logical pixels, half-pixel shift) that the
// shell's display sets up, and helpers to make textures and draw quads.
#include <cstdint>
#include <functional>

#include "platform/display/GfxDevice.h"
#include "platform/display/GfxSystem.h"
#include "platform/image/Image.h"

namespace testsupport {

class GfxTestDevice {
 public:
  // An A8R8G8B8 back buffer keeps the alpha that draws write, for tests to see.
  explicit GfxTestDevice(int width = 64, int height = 48,
                         plat::GfxFormat format = plat::GFXFMT_X8R8G8B8);
  ~GfxTestDevice();
  GfxTestDevice(const GfxTestDevice&) = delete;
  GfxTestDevice& operator=(const GfxTestDevice&) = delete;

  plat::GfxDevice* Device() const { return _device; }
  plat::GfxSystem* System() const { return _system; }
  int Width() const { return _width; }
  int Height() const { return _height; }

  // Cull none, lighting off, alpha blending (source alpha / inverse), stage 0
  // texture x diffuse, stage 1 current + texture factor, clamp addressing,
  // point filtering, the quad vertex format.
  void SetShellStates();
  // Orthographic projection of the rectangle and the view that maps logical
  // pixels onto target pixels (scale y by -1, move by -x - w/2 - 0.5,
  // y + h/2 + 0.5); the device viewport becomes the rectangle.
  void SetView(int x, int y, int w, int h);
  void SetWorld(const plat::GfxMatrix& m);
  void SetLinear(bool linear);
  void SetBlend(uint32_t src, uint32_t dst);

  // A texture filled pixel by pixel (A8R8G8B8 values, converted to the format).
  plat::GfxTexture* MakeTexture(int w, int h, const std::function<uint32_t(int, int)>& pixel,
                                plat::GfxFormat format = plat::GFXFMT_A8R8G8B8,
                                plat::GfxPool pool = plat::GFXPOOL_MANAGED);
  // A quad as the display builds it: destination (x, y, w, h) in logical
  // pixels, source rectangle in texels of a tw x th texture, one colour.
  void DrawQuad(plat::GfxTexture* texture, float x, float y, float w, float h, float sx, float sy,
                float sw, float sh, uint32_t color);
  // The whole texture at (x, y) at its own size.
  void DrawSprite(plat::GfxTexture* texture, float x, float y, uint32_t color = 0xFFFFFFFFu);
  void Clear(uint32_t color);
  // The current render target as it is.
  plat::Image Target();

 private:
  int _width, _height;
  plat::GfxSystem* _system = nullptr;
  plat::GfxDevice* _device = nullptr;
};

}  // namespace testsupport
