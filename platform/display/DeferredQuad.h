#pragma once
// A quad drawn into the back buffer without blending whose drawing waits
// until the buffer's pixels are first needed (see GfxDeferredFill). It keeps
// the draw's set-up, its four vertices and a copy of the texels it reads, and
// then draws through a rasteriser of its own exactly as the device would have
// drawn it at once: the same code, so the same pixels.
#include <cstdint>
#include <vector>

#include "platform/display/GfxTexture.h"
#include "platform/display/Rasterizer.h"

namespace plat {

class DeferredQuad : public GfxDeferredFill {
 public:
  // Takes the draw of a two-triangle strip (the target fields of the set-up
  // are not used). Stage 0's texels are copied; stage 1 must read no texture.
  void Record(const raster::DrawSetup& setup, const raster::RasterVertex vertices[4]);

  void Fill(uint32_t* pixels, int pitchInPixels) override;
  // The same draw with other texels writes the same pixels; a draw that
  // blends or tests alpha never covers another.
  bool Covers(const GfxDeferredFill& earlier) const override;

 private:
  raster::DrawSetup _setup;
  raster::RasterVertex _vertices[4];
  std::vector<uint32_t> _texels;
  raster::Rasterizer _rasterizer;
};

}  // namespace plat
