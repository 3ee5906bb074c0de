#pragma once
// A quad drawn into the back buffer without blending whose drawing waits
// until the buffer's pixels are first needed (see GfxDeferredFill). It keeps
// the draw's set-up, its four vertices and the texels it reads, and then
// draws through a rasteriser of its own exactly as the device would have
// drawn it at once: the same code, so the same pixels. The texels are read
// in place from their texture until it is about to change; only then are
// they copied, or, when the texture is about to be overwritten whole, its
// buffer is swapped for the quad's own (no copy at all).
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/display/GfxTexture.h"
#include "platform/display/Rasterizer.h"

namespace plat {

class DeferredQuad : public GfxDeferredFill {
 public:
  // Takes the draw of a two-triangle strip (the target fields of the set-up
  // are not used). Stage 0's texels are read in place (the texture must then
  // take the quad as a reader while its lock is still held) or copied now;
  // stage 1 must read no texture.
  void Record(const raster::DrawSetup& setup, const raster::RasterVertex vertices[4], bool inPlace);

  void Fill(uint32_t* pixels, int pitchInPixels) override;
  void SourceChanging(std::vector<uint32_t>& storage, int pitchInPixels, bool mayTake) override;
  // The same draw with other texels writes the same pixels; a draw that
  // blends or tests alpha never covers another.
  bool Covers(const GfxDeferredFill& earlier) const override;

 private:
  // Stage 0's texels into the quad's own buffer.
  void CopyTexels(const uint32_t* pixels, int pitch);

  raster::DrawSetup _setup;
  raster::RasterVertex _vertices[4];
  std::vector<uint32_t> _texels;
  bool _inPlace = false;  // _setup reads the texture's own buffer
  // Held while the quad draws from or lets go of a texture's buffer (the
  // texture tells it from whatever thread changes it).
  std::mutex _mutex;
  raster::Rasterizer _rasterizer;
};

}  // namespace plat
