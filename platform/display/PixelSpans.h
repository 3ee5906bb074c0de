#pragma once
// The inner loops of the software rasteriser: texel fetches along a span and
// the colour stage + blend applied to a span of target pixels. Every result is
// computed in integers with exact rounding, so the vector and the plain code
// give the same pixels on every machine.
#include <cstdint>
#include <vector>

#include "platform/display/GfxTypes.h"

namespace plat::raster {

// round(x / 255) for 0 <= x <= 65025 (255 * 255), exactly.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}
// round(a * b / 255) for bytes a, b.
inline uint32_t Mul255(uint32_t a, uint32_t b) { return Div255(a * b); }

// What the texture stages do to a texel in the common case: every colour
// channel becomes min(255, texel x modulate / 255 + add), the alpha becomes
// texel alpha x modulate alpha / 255. The add colour's alpha is not used.
struct SourceMod {
  uint32_t modulate = 0xFFFFFFFFu;
  uint32_t add = 0;
  bool IsIdentity() const { return modulate == 0xFFFFFFFFu && (add & 0x00FFFFFFu) == 0; }
};

inline uint32_t ApplyMod(uint32_t t, const SourceMod& m) {
  uint32_t out = Div255((t >> 24) * (m.modulate >> 24)) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t c = Div255(((t >> shift) & 255) * ((m.modulate >> shift) & 255)) + ((m.add >> shift) & 255);
    out |= (c > 255 ? 255 : c) << shift;
  }
  return out;
}

// How source pixels reach the target.
enum class BlendKind {
  Replace,   // blending off: the source replaces the target
  Alpha,     // source alpha / inverse source alpha
  Additive,  // one / one
  Generic,   // any pair of factors, or the alpha test
};

struct BlendSetup {
  BlendKind kind = BlendKind::Replace;
  uint32_t srcBlend = GFXBLEND_ONE;
  uint32_t dstBlend = GFXBLEND_ZERO;
  bool alphaTest = false;
  uint32_t alphaFunc = GFXCMP_ALWAYS;
  uint32_t alphaRef = 0;
  bool dstAlphaOne = false;  // the target has no alpha: it reads as 255
};

// Picks the kind from the render states.
BlendSetup MakeBlendSetup(bool blendEnabled, uint32_t srcBlend, uint32_t dstBlend, bool alphaTest,
                          uint32_t alphaFunc, uint32_t alphaRef, bool dstAlphaOne);

// Applies `mod` to n source pixels and blends them into dst.
void BlendSpan(uint32_t* dst, const uint32_t* src, int n, const SourceMod& mod,
               const BlendSetup& blend);

// BlendSpan chosen once for many rows of one set-up: the same pixels.
using BlendRowKernel = void (*)(uint32_t* dst, const uint32_t* src, int n, const SourceMod& mod);
// Null where BlendSpan itself must run (the generic blend, a plain copy).
BlendRowKernel ChooseBlendRowKernel(const SourceMod& mod, const BlendSetup& blend);

// The same over `rows` rows of n pixels: row r blends src + r x srcPitch into
// dst + r x dstPitch (pitches in pixels). Null where no vector kernel takes
// the set-up (then the row kernel or BlendSpan, row by row).
using BlendRowsKernel = void (*)(uint32_t* dst, int dstPitch, const uint32_t* src, int srcPitch, int n, int rows,
                                 const SourceMod& mod);
BlendRowsKernel ChooseBlendRowsKernel(const SourceMod& mod, const BlendSetup& blend);

// Texels made ready for the alpha blend, for texels drawn again and again as
// they are (the vector code only): each group of eight texels of a row holds
// each channel's c x a + 128 and 255 - a, so that a target pixel d becomes
// Div255(c a + d (255 - a)) in a multiply, an add and the division, and a
// mark for groups wholly transparent (left as they are).
struct AlphaReady {
  int groupsPerRow = 0;
  std::vector<uint16_t> lanes;  // 64 a group: products, then weights, in the vector code's order
  std::vector<uint8_t> clear;   // a group: 1 when every texel's alpha is 0
};
// Fills `out` from width x height texels (pitch in pixels); false (out
// emptied) when the vector code is not in use.
bool PrepareAlphaReady(const uint32_t* texels, int width, int height, int pitch, AlphaReady& out);
// Alpha-blends n (<= the texels' width) texels of `rows` rows from `ready`'s
// row firstRow, column 0, onto dst: the same pixels as the alpha blend of the
// texels themselves. False, nothing drawn, when the vector code is not in use.
bool BlendAlphaReadyRows(uint32_t* dst, int dstPitch, const AlphaReady& ready, int firstRow, int n, int rows);

// One pixel of the generic blend (also the reference the fast kinds match).
uint32_t BlendPixelGeneric(uint32_t dst, uint32_t src, const BlendSetup& blend, bool* written);

// ---------------------------------------------------------------- sampling
// A 32-bit A8R8G8B8 texture level as the samplers read it.
struct TexelSource {
  const uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // in pixels
  bool wrapU = false, wrapV = false;  // wrap addressing, else clamp
};

// Texel coordinates are 16.16 fixed point in texels. Point sampling takes the
// texel floor(u), floor(v); linear sampling blends the four texels around
// (u, v) that the caller has already moved by half a texel, with 8-bit weights:
// first the two rows column by column (weight fv), then the two columns
// (weight fu), rounding after each step.
void SamplePointSpan(const TexelSource& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                     uint32_t* out);
void SampleLinearSpan(const TexelSource& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                      uint32_t* out);
uint32_t SamplePoint(const TexelSource& tex, int64_t u, int64_t v);
// Samples n texels along the span (linear or point) and blends them into dst:
// the same pixels as sampling into a buffer and BlendSpan, in one pass where
// the vector code can.
void SampleBlendSpan(const TexelSource& tex, bool linear, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                     uint32_t* dst, const SourceMod& mod, const BlendSetup& blend);
// n samples from (u, v) in steps of (du, dv), 16.16 texels.
struct SpanSegment {
  int64_t u, v, du, dv;
  int n;
};
// Two spans side by side (the second's pixels follow the first's), each with
// its own coordinates: the same pixels as two SampleBlendSpan calls, in one
// pass where the vector code can.
void SampleBlendSpans(const TexelSource& tex, bool linear, const SpanSegment& first, const SpanSegment& second,
                      uint32_t* dst, const SourceMod& mod, const BlendSetup& blend);
uint32_t SampleLinear(const TexelSource& tex, int64_t u, int64_t v);

// One row of a draw for SampleBlendSpans: its pixels from dst on.
struct SpanRow {
  uint32_t* dst;
  SpanSegment first, second;
};
// The sampler and blend of SampleBlendSpans chosen once for every row of a
// draw, taking all of its rows in one call: null where no vector kernel takes
// the set-up, else a kernel that gives the same pixels as SampleBlendSpans
// row by row for spans whose coordinates all fit (SpansFitKernel).
using SpanPairKernel = void (*)(const TexelSource& tex, const SpanRow* rows, int count, const SourceMod& mod);
SpanPairKernel ChooseSpanPairKernel(const TexelSource& tex, bool linear, const SourceMod& mod,
                                    const BlendSetup& blend);
// Whether a kernel may take every span whose coordinates (16.16 texels, the
// half-texel move included) stay within +-maxCoord and whose steps stay
// within +-maxStep.
bool SpansFitKernel(const TexelSource& tex, int64_t maxCoord, int64_t maxStep);

// Blend of two pixels with weight f (0..256) on b.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t g = 256 - f;
  const uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
  const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f + 0x00800080u) &
                      0xFF00FF00u;
  return rb | ag;
}

// Rows whose texel columns were worked out once for the whole draw (sprites
// drawn without rotation): the point sampler reads row[columns[i]]; the linear
// one first blends two rows into one (LerpRows, over the columns the taps use),
// then blends the taps' two columns of that row.
struct LinearTap {
  int32_t i0, i1;
  uint32_t f;
};
void SamplePointColumns(const uint32_t* row, const int32_t* columns, int n, uint32_t* out);
void LerpRows(const uint32_t* row0, const uint32_t* row1, uint32_t fv, int n, uint32_t* out);
void SampleLinearTaps(const uint32_t* row, const LinearTap* taps, int n, uint32_t* out);

// The same taps, planned once per draw for the vector code: each block of
// eight taps whose texels lie within eight side by side (a scale of about one
// or more) is sampled from one load of those eight, the rest tap by tap.
// rowLength: how many texels each row offers from index 0.
struct TapBlock {
  int32_t base = -1;      // the first of the eight texels; -1: tap by tap
  int32_t lo[8] = {}, hi[8] = {};  // each tap's two texels, counted from base
  // Each tap's weights (256 - f, f) as a byte pair, one pair a channel, in
  // the order the vector code interleaves the taps: 0, 1, 4, 5, then 2, 3,
  // 6, 7. A tap of weight 0 takes (255, 1) of its first texel twice.
  uint8_t pairs[64] = {};
};
void PlanLinearTaps(const LinearTap* taps, int n, int rowLength, std::vector<TapBlock>& plan);
void SampleLinearTapsPlanned(const uint32_t* row, const LinearTap* taps, const TapBlock* plan, int n,
                             uint32_t* out);

// n pixels of one colour.
void FillSpan(uint32_t* dst, int n, uint32_t color);

// Which vector code the kernels use: 0 none, 1 SSE2, 2 AVX2 (as far as the
// processor has it; the best is the default). Every level gives the same
// pixels; tests compare them.
void SetSimdLevel(int level);
int GetSimdLevel();

}  // namespace plat::raster
