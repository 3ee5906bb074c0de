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
auto Key(const raster::StageTexture& t) {
  return std::tie(t.present, t.source.width, t.source.height, t.source.wrapU, t.source.wrapV, t.magFilter,
                  t.minFilter);
}
auto Key(const raster::BlendSetup& b) {
  return std::tie(b.kind, b.srcBlend, b.dstBlend, b.alphaTest, b.alphaFunc, b.alphaRef, b.dstAlphaOne);
}

}  // namespace

void DeferredQuad::Record(const raster::DrawSetup& setup, const raster::RasterVertex vertices[4]) {
  _setup = setup;
  _setup.target = nullptr;
  _setup.targetPitch = 0;
  std::copy(vertices, vertices + 4, _vertices);
  raster::TexelSource& src = _setup.textures[0].source;
  if (_setup.textures[0].present && src.pixels) {
    const size_t width = static_cast<size_t>(std::max(src.width, 0));
    _texels.resize(width * static_cast<size_t>(std::max(src.height, 0)));
    for (int y = 0; y < src.height; ++y)
      std::memcpy(_texels.data() + y * width, src.pixels + static_cast<size_t>(y) * src.pitch, width * 4);
    src.pixels = _texels.data();
    src.pitch = static_cast<int>(width);
  }
  _setup.textures[1] = raster::StageTexture();
}

void DeferredQuad::Fill(uint32_t* pixels, int pitchInPixels) {
  _setup.target = pixels;
  _setup.targetPitch = pitchInPixels;
  _rasterizer.DrawTriangleStrip(_setup, _vertices, 2);
  _setup.target = nullptr;
}

bool DeferredQuad::Covers(const GfxDeferredFill& earlier) const {
  const auto* other = dynamic_cast<const DeferredQuad*>(&earlier);
  if (!other || _setup.blend.kind != raster::BlendKind::Replace || _setup.blend.alphaTest) return false;
  const raster::DrawSetup& a = _setup;
  const raster::DrawSetup& b = other->_setup;
  for (int i = 0; i < 4; ++i)
    if (Key(_vertices[i]) != Key(other->_vertices[i])) return false;
  for (uint32_t s = 0; s < GFX_ACTIVE_TEXTURE_STAGES; ++s)
    if (Key(a.stages[s]) != Key(b.stages[s]) || Key(a.textures[s]) != Key(b.textures[s])) return false;
  return std::tie(a.clipLeft, a.clipTop, a.clipRight, a.clipBottom, a.textureFactor, a.cullMode, a.fastPaths) ==
             std::tie(b.clipLeft, b.clipTop, b.clipRight, b.clipBottom, b.textureFactor, b.cullMode, b.fastPaths) &&
         Key(a.blend) == Key(b.blend);
}

}  // namespace plat
