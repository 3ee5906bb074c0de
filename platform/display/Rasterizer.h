#pragma once
// The software rasteriser of the display device. It takes vertices already in
// target pixel coordinates and fills triangles with the pixel-centre and
// top-left rules of the system's 3D interface: pixel (x, y) is covered when its
// centre, the point (x, y), lies inside the triangle, or on a top or left edge.
// Positions are snapped to 1/256 pixel and coverage is decided in integers, so
// neighbouring triangles never overlap or leave gaps.
//
// Texture coordinates and colours are evaluated at the pixel centres. Point
// sampling takes texel floor(u * width); linear sampling blends the four
// texels around u * width - 0.5. Quads that stay axis-aligned (sprites without
// rotation) take a row-by-row path that works out the texel columns once.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/GfxTypes.h"
#include "platform/display/PixelSpans.h"
#include "platform/display/TintedCopy.h"

namespace plat::raster {

// One vertex in target pixels, with its texture coordinates and colour.
struct RasterVertex {
  double x = 0, y = 0;
  double u = 0, v = 0;
  uint32_t color = 0xFFFFFFFFu;
};

struct StageSetup {
  uint32_t colorOp = GFXTOP_DISABLE, colorArg1 = GFXTA_TEXTURE, colorArg2 = GFXTA_CURRENT;
  uint32_t alphaOp = GFXTOP_DISABLE, alphaArg1 = GFXTA_TEXTURE, alphaArg2 = GFXTA_CURRENT;
};

struct StageTexture {
  bool present = false;
  TexelSource source;
  uint32_t magFilter = GFXTEXF_POINT, minFilter = GFXTEXF_POINT;
  // The texture's copy through a colour, when it keeps one (stage 0).
  TintedCopy* tinted = nullptr;
};

// Everything a draw needs, gathered by the device from its states.
struct DrawSetup {
  uint32_t* target = nullptr;
  int targetPitch = 0;  // pixels
  // Pixels that may be written: [clipLeft, clipRight) x [clipTop, clipBottom).
  int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
  StageSetup stages[GFX_ACTIVE_TEXTURE_STAGES];
  StageTexture textures[GFX_ACTIVE_TEXTURE_STAGES];
  uint32_t textureFactor = 0xFFFFFFFFu;
  BlendSetup blend;
  uint32_t cullMode = GFXCULL_NONE;
  bool fastPaths = true;  // test hook: false sends every quad through the triangle path
};

struct RasterStats {
  uint64_t triangles = 0;   // triangles set up by the general path
  uint64_t axisQuads = 0;   // quads drawn by the axis-aligned path
  uint64_t directRows = 0;  // rows blended straight from texture memory
};

// The colour stages for one texel (the general combiner, also the reference
// for the fast paths).
uint32_t CombineStages(const StageSetup* stages, uint32_t texel0, uint32_t texel1,
                       uint32_t diffuse, uint32_t textureFactor);

class Rasterizer {
 public:
  Rasterizer();
  ~Rasterizer();
  Rasterizer(const Rasterizer&) = delete;
  Rasterizer& operator=(const Rasterizer&) = delete;

  void DrawTriangleList(const DrawSetup& setup, const RasterVertex* v, int triangles);
  void DrawTriangleStrip(const DrawSetup& setup, const RasterVertex* v, int triangles);
  void DrawTriangleFan(const DrawSetup& setup, const RasterVertex* v, int triangles);

  // Whether the draw of a two-triangle strip writes every pixel of the clip
  // rectangle whatever the target held: an axis-aligned quad over all of it,
  // without blending or alpha test, or with alpha blending of a source whose
  // alpha is 255 everywhere (textureOpaque answers for stage 0's texels; it
  // is asked only when that decides).
  bool StripCoversClip(const DrawSetup& setup, const RasterVertex* v, const std::function<bool()>& textureOpaque);

  const RasterStats& Stats() const { return _stats; }
  void ResetStats() { _stats = RasterStats(); }

 private:
  struct Program;
  struct Fixed;
  struct Planes;
  struct TriangleRows;  // a triangle set up for drawing, row by row
  void Prepare(const DrawSetup& setup, const RasterVertex* v, int count);
  // After Prepare: a point-sampled draw of one colour reads the texture's
  // copy through that colour when it keeps one (the same pixels).
  void UseTintedCopy();
  void Triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
  void ClippedTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
  void FixedTriangle(const Fixed& a, const Fixed& b, const Fixed& c);
  // False when nothing is drawn (no area, culled, clipped away).
  bool SetUpTriangle(const Fixed& a, const Fixed& b, const Fixed& c, TriangleRows& t);
  void FixedPair(const Fixed* first, const Fixed* second);
  // The two triangles of a strip drawn row by row together; false (nothing
  // drawn) when a corner is not a number or lies past the guard band.
  bool QuadPair(const RasterVertex* v);
  static Fixed Fix(const RasterVertex& r);
  bool AxisQuad(const RasterVertex* v);
  void ShadeSpan(int y, int x0, int x1, const Planes& planes);
  // Two spans side by side: [x0, x1] of one triangle, (x1, x2] of the other.
  void ShadeSpanPair(int y, int x0, int x1, const Planes& left, int x2, const Planes& right);
  SpanSegment SpanStart(const Planes& planes, uint32_t stage, double px, double py) const;
  // The vector kernel that may take every row of these triangles (stage 0
  // texture x colour), or null.
  SpanPairKernel RowsKernel(const TriangleRows* t, int count) const;

  const DrawSetup* _setup = nullptr;
  DrawSetup _tintedSetup;  // the draw's set-up reading a tinted copy
  const AlphaReady* _tintedReady = nullptr;  // that copy made ready for the alpha blend, if it is
  std::unique_ptr<Program> _program;
  RasterStats _stats;
  std::vector<uint32_t> _row, _blended;
  std::vector<int32_t> _columns;
  std::vector<LinearTap> _taps;
  std::vector<TapBlock> _tapPlan;
  std::vector<SpanRow> _spanRows;
  std::vector<int64_t> _rowBounds;  // the spans of a quad's rows
};

}  // namespace plat::raster
