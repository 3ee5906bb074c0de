/*
 * Holds back one textured quad: Record keeps the set-up and vertices, Fill later rasterises them
 * into the buffer it is given, and Covers tells whether this quad makes an earlier one needless.
 * In between, the stage 0 texels are either the texture's own or held in _texels, and _inPlace
 * tells which. SourceChanging has to come before the texture's buffer changes, so that the quad
 * can move to texels of its own. Those three take the mutex; Covers does not.
 */
#include "platform/display/DeferredQuad.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace plat {

namespace {

auto Key(const raster::RasterVertex& v) { return std::tie(v.x, v.y, v.u, v.v, v.color); }
auto Key(const raster::StageSetup& s) {
  return std::tie(s.colorOp, s.colorArg1, s.colorArg2, s.alphaOp, s.alphaArg1, s.alphaArg2);
}
// Leaves out the texel pointer and pitch: other texels change the colours written, not which
// pixels are written.
auto Key(const raster::StageTexture& t) {
  return std::tie(t.present, t.source.width, t.source.height, t.source.wrapU, t.source.wrapV, t.magFilter,
                  t.minFilter);
}
auto Key(const raster::BlendSetup& b) {
  return std::tie(b.kind, b.srcBlend, b.dstBlend, b.alphaTest, b.alphaFunc, b.alphaRef, b.dstAlphaOne);
}

}  // namespace

void DeferredQuad::Record(const raster::DrawSetup& setup, const raster::RasterVertex vertices[4], bool inPlace) {
  std::lock_guard<std::mutex> hold(_mutex);
  _setup = setup;
  _setup.target = nullptr;
  _setup.targetPitch = 0;
  std::copy(vertices, vertices + 4, _vertices);
  _inPlace = false;
  _setup.textures[0].tinted = nullptr;  // the texture's own, used only while it is held
  raster::TexelSource& src = _setup.textures[0].source;
  if (_setup.textures[0].present && src.pixels) {
    if (inPlace) {
      _inPlace = true;
    } else {
      CopyTexels(src.pixels, src.pitch);
    }
  }
  _setup.textures[1] = raster::StageTexture();
}

void DeferredQuad::CopyTexels(const uint32_t* pixels, int pitch) {
  raster::TexelSource& src = _setup.textures[0].source;
  const size_t width = static_cast<size_t>(std::max(src.width, 0));
  // Rows are packed, so the pitch becomes the width: 800 texels read at a pitch of 1024 are stored
  // 800 apart. A negative size counts as zero.
  _texels.resize(width * static_cast<size_t>(std::max(src.height, 0)));
  for (int y = 0; y < src.height; ++y)
    std::memcpy(_texels.data() + y * width, pixels + static_cast<size_t>(y) * pitch, width * 4);
  src.pixels = _texels.data();
  src.pitch = static_cast<int>(width);
}

void DeferredQuad::SourceChanging(std::vector<uint32_t>& storage, int pitchInPixels, bool mayTake) {
  std::lock_guard<std::mutex> hold(_mutex);
  raster::TexelSource& src = _setup.textures[0].source;
  // A quad drawn since it began reading this texture reads another buffer.
  if (!_inPlace || src.pixels != storage.data()) return;
  _inPlace = false;
  if (mayTake) {
    // Resized first, so that the texture gets back a buffer as large as the one it gives up. Its
    // contents are stale, which is why this needs mayTake.
    _texels.resize(storage.size());
    _texels.swap(storage);
    src.pixels = _texels.data();
    // The taken buffer still has the texture's row layout, so its pitch is kept rather than the
    // width.
    src.pitch = pitchInPixels;
  } else {
    CopyTexels(storage.data(), pitchInPixels);
  }
}

void DeferredQuad::Fill(uint32_t* pixels, int pitchInPixels) {
  std::lock_guard<std::mutex> hold(_mutex);
  _setup.target = pixels;
  _setup.targetPitch = pitchInPixels;
  _rasterizer.DrawTriangleStrip(_setup, _vertices, 2);
  _setup.target = nullptr;
  // Drawn: the texture's later changes are no longer this quad's concern.
  _inPlace = false;
}

bool DeferredQuad::Covers(const GfxDeferredFill& earlier) const {
  const auto* other = dynamic_cast<const DeferredQuad*>(&earlier);
  if (!other || _setup.blend.kind != raster::BlendKind::Replace || _setup.blend.alphaTest) return false;
  const raster::DrawSetup& a = _setup;
  const raster::DrawSetup& b = other->_setup;
  // Compared exactly, so the slightest difference in a corner counts as not covering.
  for (int i = 0; i < 4; ++i)
    if (Key(_vertices[i]) != Key(other->_vertices[i])) return false;
  for (uint32_t s = 0; s < GFX_ACTIVE_TEXTURE_STAGES; ++s)
    if (Key(a.stages[s]) != Key(b.stages[s]) || Key(a.textures[s]) != Key(b.textures[s])) return false;
  return std::tie(a.clipLeft, a.clipTop, a.clipRight, a.clipBottom, a.textureFactor, a.cullMode, a.fastPaths) ==
             std::tie(b.clipLeft, b.clipTop, b.clipRight, b.clipBottom, b.textureFactor, b.cullMode, b.fastPaths) &&
         Key(a.blend) == Key(b.blend);
}

}  // namespace plat
