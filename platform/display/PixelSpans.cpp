#include "platform/display/PixelSpans.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define PLAT_RASTER_SSE2 1
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PLAT_RASTER_AVX2 1  // chosen at run time when the processor has it
#endif
#endif

namespace plat::raster {

namespace {

// 0: plain code, 1: SSE2, 2: AVX2 where the processor has it. Every level
// computes the same integers.
int BestSimdLevel() {
#if PLAT_RASTER_AVX2
  if (__builtin_cpu_supports("avx2")) return 2;
#endif
#if PLAT_RASTER_SSE2
  return 1;
#else
  return 0;
#endif
}
std::atomic<int> g_level{BestSimdLevel()};
// The SSE2 code runs at levels 1 and 2.
struct SimdFlag {
  bool load(std::memory_order order) const { return g_level.load(order) >= 1; }
};
const SimdFlag g_simd;

inline uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 255; }

// ---------------------------------------------------------------- plain code
inline uint32_t BlendAlphaPixel(uint32_t d, uint32_t s) {
  const uint32_t a = s >> 24, ia = 255 - a;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= Div255(Channel(s, shift) * a + Channel(d, shift) * ia) << shift;
  return out;
}

inline uint32_t BlendAddPixel(uint32_t d, uint32_t s) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t c = Channel(s, shift) + Channel(d, shift);
    out |= (c > 255 ? 255 : c) << shift;
  }
  return out;
}

template <BlendKind kKind, bool kMod>
void BlendPlain(uint32_t* dst, const uint32_t* src, int n, const SourceMod& mod) {
  for (int i = 0; i < n; ++i) {
    const uint32_t s = kMod ? ApplyMod(src[i], mod) : src[i];
    if constexpr (kKind == BlendKind::Replace) {
      dst[i] = s;
    } else if constexpr (kKind == BlendKind::Alpha) {
      dst[i] = BlendAlphaPixel(dst[i], s);
    } else {
      dst[i] = BlendAddPixel(dst[i], s);
    }
  }
}

// ---------------------------------------------------------------- SSE2
#if PLAT_RASTER_SSE2
inline __m128i Div255x8(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

struct ModLanes {
  __m128i mul, add, max;
  explicit ModLanes(const SourceMod& m) {
    const __m128i zero = _mm_setzero_si128();
    mul = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(m.modulate)), zero);
    add = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(m.add & 0x00FFFFFFu)), zero);
    max = _mm_set1_epi16(255);
  }
  __m128i Apply(__m128i lanes) const {
    return _mm_min_epi16(_mm_add_epi16(Div255x8(_mm_mullo_epi16(lanes, mul)), add), max);
  }
};

inline __m128i BroadcastAlpha(__m128i lanes) {
  lanes = _mm_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_shufflehi_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3));
}

template <BlendKind kKind, bool kMod>
void BlendSse2(uint32_t* dst, const uint32_t* src, int n, const SourceMod& mod) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i c255 = _mm_set1_epi16(255);
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const ModLanes lanes(mod);
  const bool opaqueMod = !kMod || (mod.modulate >> 24) == 255;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    bool opaque = false;
    if constexpr (kKind == BlendKind::Alpha) {
      // Wholly transparent texels leave the target as it is; wholly opaque ones
      // (with an opaque modulation) replace it.
      const __m128i alpha = _mm_and_si128(s, alphaMask);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
      opaque = opaqueMod && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF;
    }
    __m128i slo = _mm_unpacklo_epi8(s, zero);
    __m128i shi = _mm_unpackhi_epi8(s, zero);
    if constexpr (kMod) {
      slo = lanes.Apply(slo);
      shi = lanes.Apply(shi);
    }
    __m128i* out = reinterpret_cast<__m128i*>(dst + i);
    if (kKind == BlendKind::Replace || opaque) {
      _mm_storeu_si128(out, _mm_packus_epi16(slo, shi));
    } else if constexpr (kKind == BlendKind::Additive) {
      const __m128i d = _mm_loadu_si128(out);
      _mm_storeu_si128(out, _mm_adds_epu8(_mm_packus_epi16(slo, shi), d));
    } else {
      const __m128i d = _mm_loadu_si128(out);
      const __m128i alo = BroadcastAlpha(slo), ahi = BroadcastAlpha(shi);
      const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
      const __m128i rlo = Div255x8(_mm_add_epi16(_mm_mullo_epi16(slo, alo),
                                                 _mm_mullo_epi16(dlo, _mm_sub_epi16(c255, alo))));
      const __m128i rhi = Div255x8(_mm_add_epi16(_mm_mullo_epi16(shi, ahi),
                                                 _mm_mullo_epi16(dhi, _mm_sub_epi16(c255, ahi))));
      _mm_storeu_si128(out, _mm_packus_epi16(rlo, rhi));
    }
  }
  BlendPlain<kKind, kMod>(dst + i, src + i, n - i, mod);
}
#endif

#if PLAT_RASTER_AVX2
// The same as BlendSse2, eight pixels at a time.
__attribute__((target("avx2"), always_inline)) inline __m256i Div255x16(__m256i x) {
  x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"), always_inline)) inline __m256i ApplyModx16(__m256i lanes, __m256i mul,
                                                                          __m256i add, __m256i max) {
  return _mm256_min_epi16(_mm256_add_epi16(Div255x16(_mm256_mullo_epi16(lanes, mul)), add), max);
}

template <BlendKind kKind, bool kMod>
__attribute__((target("avx2"))) void BlendAvx2(uint32_t* dst, const uint32_t* src, int n,
                                               const SourceMod& mod) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i c255 = _mm256_set1_epi16(255);
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i mul = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(mod.modulate)), zero);
  const __m256i add = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(mod.add & 0x00FFFFFFu)), zero);
  const bool opaqueMod = !kMod || (mod.modulate >> 24) == 255;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    bool opaque = false;
    if constexpr (kKind == BlendKind::Alpha) {
      const __m256i alpha = _mm256_and_si256(s, alphaMask);
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;
      opaque = opaqueMod && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask)) == -1;
    }
    // Each 128-bit half unpacks and packs on its own, so pixel order survives.
    __m256i slo = _mm256_unpacklo_epi8(s, zero);
    __m256i shi = _mm256_unpackhi_epi8(s, zero);
    if constexpr (kMod) {
      slo = ApplyModx16(slo, mul, add, c255);
      shi = ApplyModx16(shi, mul, add, c255);
    }
    __m256i* out = reinterpret_cast<__m256i*>(dst + i);
    if (kKind == BlendKind::Replace || opaque) {
      _mm256_storeu_si256(out, _mm256_packus_epi16(slo, shi));
    } else if constexpr (kKind == BlendKind::Additive) {
      const __m256i d = _mm256_loadu_si256(out);
      _mm256_storeu_si256(out, _mm256_adds_epu8(_mm256_packus_epi16(slo, shi), d));
    } else {
      const __m256i d = _mm256_loadu_si256(out);
      const __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, _MM_SHUFFLE(3, 3, 3, 3)),
                                                 _MM_SHUFFLE(3, 3, 3, 3));
      const __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, _MM_SHUFFLE(3, 3, 3, 3)),
                                                 _MM_SHUFFLE(3, 3, 3, 3));
      const __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
      const __m256i rlo = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(slo, alo),
                                                     _mm256_mullo_epi16(dlo, _mm256_sub_epi16(c255, alo))));
      const __m256i rhi = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(shi, ahi),
                                                     _mm256_mullo_epi16(dhi, _mm256_sub_epi16(c255, ahi))));
      _mm256_storeu_si256(out, _mm256_packus_epi16(rlo, rhi));
    }
  }
  // Back to plain SSE code: clear the upper halves first, or every SSE
  // instruction after this pays for the mixed state.
  _mm256_zeroupper();
  if (i < n) BlendSse2<kKind, kMod>(dst + i, src + i, n - i, mod);
}
#endif

template <BlendKind kKind, bool kMod>
void BlendFast(uint32_t* dst, const uint32_t* src, int n, const SourceMod& mod) {
  const int level = g_level.load(std::memory_order_relaxed);
#if PLAT_RASTER_AVX2
  if (level >= 2) {
    BlendAvx2<kKind, kMod>(dst, src, n, mod);
    return;
  }
#endif
#if PLAT_RASTER_SSE2
  if (level >= 1) {
    BlendSse2<kKind, kMod>(dst, src, n, mod);
    return;
  }
#endif
  (void)level;
  BlendPlain<kKind, kMod>(dst, src, n, mod);
}

// ---------------------------------------------------------------- generic blend
bool AlphaTestPasses(uint32_t alpha, uint32_t func, uint32_t ref) {
  switch (func) {
    case GFXCMP_NEVER: return false;
    case GFXCMP_LESS: return alpha < ref;
    case GFXCMP_EQUAL: return alpha == ref;
    case GFXCMP_LESSEQUAL: return alpha <= ref;
    case GFXCMP_GREATER: return alpha > ref;
    case GFXCMP_NOTEQUAL: return alpha != ref;
    case GFXCMP_GREATEREQUAL: return alpha >= ref;
    default: return true;
  }
}

// The factor of one channel (shift 24 = alpha).
uint32_t Factor(uint32_t code, bool isSource, int shift, uint32_t s, uint32_t d, uint32_t sa,
                uint32_t da) {
  switch (code) {
    case GFXBLEND_ZERO: return 0;
    case GFXBLEND_ONE: return 255;
    case GFXBLEND_SRCCOLOR: return Channel(s, shift);
    case GFXBLEND_INVSRCCOLOR: return 255 - Channel(s, shift);
    case GFXBLEND_SRCALPHA: return sa;
    case GFXBLEND_INVSRCALPHA: return 255 - sa;
    case GFXBLEND_DESTALPHA: return da;
    case GFXBLEND_INVDESTALPHA: return 255 - da;
    case GFXBLEND_DESTCOLOR: return shift == 24 ? da : Channel(d, shift);
    case GFXBLEND_INVDESTCOLOR: return 255 - (shift == 24 ? da : Channel(d, shift));
    case GFXBLEND_SRCALPHASAT: return shift == 24 ? 255 : std::min(sa, 255 - da);
    // The pair codes stand for both factors; as a destination factor they give
    // the destination half of the pair.
    case GFXBLEND_BOTHSRCALPHA: return isSource ? sa : 255 - sa;
    case GFXBLEND_BOTHINVSRCALPHA: return isSource ? 255 - sa : sa;
    default: return isSource ? 255 : 0;
  }
}

}  // namespace

BlendSetup MakeBlendSetup(bool blendEnabled, uint32_t srcBlend, uint32_t dstBlend, bool alphaTest,
                          uint32_t alphaFunc, uint32_t alphaRef, bool dstAlphaOne) {
  BlendSetup b;
  b.srcBlend = srcBlend;
  b.dstBlend = dstBlend;
  b.alphaTest = alphaTest && alphaFunc != GFXCMP_ALWAYS;
  b.alphaFunc = alphaFunc;
  b.alphaRef = alphaRef & 255;
  b.dstAlphaOne = dstAlphaOne;
  if (!blendEnabled) {
    b.srcBlend = GFXBLEND_ONE;
    b.dstBlend = GFXBLEND_ZERO;
  } else if (srcBlend == GFXBLEND_BOTHSRCALPHA) {
    b.srcBlend = GFXBLEND_SRCALPHA;
    b.dstBlend = GFXBLEND_INVSRCALPHA;
  } else if (srcBlend == GFXBLEND_BOTHINVSRCALPHA) {
    b.srcBlend = GFXBLEND_INVSRCALPHA;
    b.dstBlend = GFXBLEND_SRCALPHA;
  }
  if (b.alphaTest) {
    b.kind = BlendKind::Generic;
  } else if (b.srcBlend == GFXBLEND_ONE && b.dstBlend == GFXBLEND_ZERO) {
    b.kind = BlendKind::Replace;
  } else if (b.srcBlend == GFXBLEND_SRCALPHA && b.dstBlend == GFXBLEND_INVSRCALPHA) {
    b.kind = BlendKind::Alpha;
  } else if (b.srcBlend == GFXBLEND_ONE && b.dstBlend == GFXBLEND_ONE) {
    b.kind = BlendKind::Additive;
  } else {
    b.kind = BlendKind::Generic;
  }
  return b;
}

uint32_t BlendPixelGeneric(uint32_t d, uint32_t s, const BlendSetup& blend, bool* written) {
  const uint32_t sa = s >> 24;
  if (blend.alphaTest && !AlphaTestPasses(sa, blend.alphaFunc, blend.alphaRef)) {
    if (written) *written = false;
    return d;
  }
  if (written) *written = true;
  const uint32_t da = blend.dstAlphaOne ? 255 : d >> 24;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t fs = Factor(blend.srcBlend, true, shift, s, d, sa, da);
    const uint32_t fd = Factor(blend.dstBlend, false, shift, s, d, sa, da);
    const uint32_t dc = shift == 24 ? da : Channel(d, shift);
    const uint32_t c = (Channel(s, shift) * fs + dc * fd + 127) / 255;
    out |= (c > 255 ? 255 : c) << shift;
  }
  return out;
}

void BlendSpan(uint32_t* dst, const uint32_t* src, int n, const SourceMod& mod,
               const BlendSetup& blend) {
  if (n <= 0) return;
  const bool hasMod = !mod.IsIdentity();
  switch (blend.kind) {
    case BlendKind::Replace:
      if (!hasMod) {
        std::memmove(dst, src, static_cast<size_t>(n) * 4);
      } else {
        BlendFast<BlendKind::Replace, true>(dst, src, n, mod);
      }
      return;
    case BlendKind::Alpha:
      if (hasMod) {
        BlendFast<BlendKind::Alpha, true>(dst, src, n, mod);
      } else {
        BlendFast<BlendKind::Alpha, false>(dst, src, n, mod);
      }
      return;
    case BlendKind::Additive:
      if (hasMod) {
        BlendFast<BlendKind::Additive, true>(dst, src, n, mod);
      } else {
        BlendFast<BlendKind::Additive, false>(dst, src, n, mod);
      }
      return;
    case BlendKind::Generic:
      for (int i = 0; i < n; ++i)
        dst[i] = BlendPixelGeneric(dst[i], hasMod ? ApplyMod(src[i], mod) : src[i], blend, nullptr);
      return;
  }
}

// ---------------------------------------------------------------- sampling
namespace {

inline int Address(int64_t i, int size, bool wrap) {
  if (wrap) {
    const int64_t m = i % size;
    return static_cast<int>(m < 0 ? m + size : m);
  }
  return static_cast<int>(i < 0 ? 0 : (i >= size ? size - 1 : i));
}

}  // namespace

uint32_t SamplePoint(const TexelSource& tex, int64_t u, int64_t v) {
  const int x = Address(u >> 16, tex.width, tex.wrapU);
  const int y = Address(v >> 16, tex.height, tex.wrapV);
  return tex.pixels[static_cast<size_t>(y) * tex.pitch + x];
}

uint32_t SampleLinear(const TexelSource& tex, int64_t u, int64_t v) {
  const int64_t iu = u >> 16, iv = v >> 16;
  const uint32_t fu = static_cast<uint32_t>((u >> 8) & 255);
  const uint32_t fv = static_cast<uint32_t>((v >> 8) & 255);
  const int x0 = Address(iu, tex.width, tex.wrapU), x1 = Address(iu + 1, tex.width, tex.wrapU);
  const int y0 = Address(iv, tex.height, tex.wrapV), y1 = Address(iv + 1, tex.height, tex.wrapV);
  const uint32_t* r0 = tex.pixels + static_cast<size_t>(y0) * tex.pitch;
  const uint32_t* r1 = tex.pixels + static_cast<size_t>(y1) * tex.pitch;
  return Lerp(Lerp(r0[x0], r1[x0], fv), Lerp(r0[x1], r1[x1], fv), fu);
}

void SamplePointSpan(const TexelSource& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                     uint32_t* out) {
  if (dv == 0 && !tex.wrapU) {
    // One row: only the column moves.
    const uint32_t* row =
        tex.pixels + static_cast<size_t>(Address(v >> 16, tex.height, tex.wrapV)) * tex.pitch;
    const int64_t last = tex.width - 1;
    for (int i = 0; i < n; ++i, u += du) {
      const int64_t x = u >> 16;
      out[i] = row[x < 0 ? 0 : (x > last ? last : x)];
    }
    return;
  }
  for (int i = 0; i < n; ++i, u += du, v += dv) out[i] = SamplePoint(tex, u, v);
}

namespace {

// The four texels at (iu, iv) .. (iu + 1, iv + 1), all inside the texture.
inline uint32_t BilinearInside(const uint32_t* r0, const uint32_t* r1, uint32_t fu, uint32_t fv) {
  return Lerp(Lerp(r0[0], r1[0], fv), Lerp(r0[1], r1[1], fv), fu);
}

#if PLAT_RASTER_SSE2
inline uint32_t BilinearInsideSse2(const uint32_t* r0, const uint32_t* r1, uint32_t fu, uint32_t fv) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)), zero);
  const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1)), zero);
  const __m128i full = _mm_set1_epi16(256);
  const __m128i weights = _mm_cvtsi32_si128(static_cast<int>(fv | (fu << 16)));
  const __m128i wv = _mm_unpacklo_epi64(_mm_shufflelo_epi16(weights, 0x00), _mm_shufflelo_epi16(weights, 0x00));
  const __m128i wv1 = _mm_sub_epi16(full, wv);
  // Both columns blended down the rows: (c0 | c1).
  const __m128i col = _mm_srli_epi16(
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(top, wv1), _mm_mullo_epi16(bottom, wv)), half), 8);
  const __m128i right = _mm_unpackhi_epi64(col, col);
  const __m128i wu = _mm_shufflelo_epi16(weights, 0x55);  // fu in the four lanes that count
  const __m128i wu1 = _mm_sub_epi16(full, wu);
  const __m128i px = _mm_srli_epi16(
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(col, wu1), _mm_mullo_epi16(right, wu)), half), 8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(px, px)));
}
#endif

}  // namespace

void SampleLinearSpan(const TexelSource& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                      uint32_t* out) {
  const int64_t maxU = (static_cast<int64_t>(tex.width) - 1) << 16;
  const int64_t maxV = (static_cast<int64_t>(tex.height) - 1) << 16;
#if PLAT_RASTER_SSE2
  const bool simd = g_simd.load(std::memory_order_relaxed);
#else
  const bool simd = false;
#endif
  for (int i = 0; i < n; ++i, u += du, v += dv) {
    // Texels whose four neighbours all lie inside the texture need no addressing.
    if (u >= 0 && v >= 0 && u < maxU && v < maxV) {
      const uint32_t* r0 = tex.pixels + static_cast<size_t>(v >> 16) * tex.pitch + (u >> 16);
      const uint32_t fu = static_cast<uint32_t>((u >> 8) & 255);
      const uint32_t fv = static_cast<uint32_t>((v >> 8) & 255);
#if PLAT_RASTER_SSE2
      if (simd) {
        out[i] = BilinearInsideSse2(r0, r0 + tex.pitch, fu, fv);
        continue;
      }
#endif
      (void)simd;
      out[i] = BilinearInside(r0, r0 + tex.pitch, fu, fv);
    } else {
      out[i] = SampleLinear(tex, u, v);
    }
  }
}

void SamplePointColumns(const uint32_t* row, const int32_t* columns, int n, uint32_t* out) {
  for (int i = 0; i < n; ++i) out[i] = row[columns[i]];
}

#if PLAT_RASTER_AVX2
namespace {

// LerpRows, eight pixels at a time; answers how many it did.
__attribute__((target("avx2"))) int LerpRowsAvx2(const uint32_t* row0, const uint32_t* row1, uint32_t fv,
                                                 int n, uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i half = _mm256_set1_epi16(128);
  const __m256i wv = _mm256_set1_epi16(static_cast<short>(fv));
  const __m256i wv1 = _mm256_set1_epi16(static_cast<short>(256 - fv));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row0 + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row1 + i));
    const __m256i lo = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), wv1),
                                          _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), wv)),
                         half),
        8);
    const __m256i hi = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), wv1),
                                          _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), wv)),
                         half),
        8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
  }
  _mm256_zeroupper();
  return i;
}

// SampleLinearTaps, four taps at a time where each tap's texels lie side by
// side; answers how many it did.
__attribute__((target("avx2"))) int SampleLinearTapsAvx2(const uint32_t* row, const LinearTap* taps, int n,
                                                         uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i half = _mm256_set1_epi16(128);
  const __m256i full = _mm256_set1_epi16(256);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const LinearTap* t = taps + i;
    if (t[0].i1 != t[0].i0 + 1 || t[1].i1 != t[1].i0 + 1 || t[2].i1 != t[2].i0 + 1 || t[3].i1 != t[3].i0 + 1) {
      for (int k = 0; k < 4; ++k) out[i + k] = Lerp(row[t[k].i0], row[t[k].i1], t[k].f);
      continue;
    }
    const __m128i ab = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + t[0].i0)),
                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + t[1].i0)));
    const __m128i cd = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + t[2].i0)),
                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + t[3].i0)));
    const __m256i pairs = _mm256_set_m128i(cd, ab);
    const __m256i left = _mm256_unpacklo_epi8(pairs, zero), right = _mm256_unpackhi_epi8(pairs, zero);
    const __m128i wab = _mm_unpacklo_epi64(_mm_shufflelo_epi16(_mm_cvtsi32_si128(static_cast<int>(t[0].f)), 0),
                                           _mm_shufflelo_epi16(_mm_cvtsi32_si128(static_cast<int>(t[1].f)), 0));
    const __m128i wcd = _mm_unpacklo_epi64(_mm_shufflelo_epi16(_mm_cvtsi32_si128(static_cast<int>(t[2].f)), 0),
                                           _mm_shufflelo_epi16(_mm_cvtsi32_si128(static_cast<int>(t[3].f)), 0));
    const __m256i w = _mm256_set_m128i(wcd, wab);
    const __m256i px = _mm256_srli_epi16(
        _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(left, _mm256_sub_epi16(full, w)), _mm256_mullo_epi16(right, w)),
            half),
        8);
    // (a b a b | c d c d) -> (a b c d).
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(px, px), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(packed));
  }
  _mm256_zeroupper();
  return i;
}

// SampleLinearTapsPlanned, one block of eight taps: the eight texels are
// loaded once and each tap's two picked out with permutes.
__attribute__((target("avx2"))) void SampleTapBlockAvx2(const uint32_t* row, const TapBlock& block,
                                                        uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i half = _mm256_set1_epi16(128);
  const __m256i full = _mm256_set1_epi16(256);
  const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + block.base));
  const __m256i a = _mm256_permutevar8x32_epi32(texels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block.lo)));
  const __m256i b = _mm256_permutevar8x32_epi32(texels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block.hi)));
  const __m256i w2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block.weight));
  const __m256i wlo = _mm256_unpacklo_epi32(w2, w2), whi = _mm256_unpackhi_epi32(w2, w2);
  const __m256i lo = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_sub_epi16(full, wlo)),
                                        _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), wlo)),
                       half),
      8);
  const __m256i hi = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_sub_epi16(full, whi)),
                                        _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), whi)),
                       half),
      8);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(lo, hi));
}

__attribute__((target("avx2"))) int SampleLinearTapsPlannedAvx2(const uint32_t* row, const LinearTap* taps,
                                                                const TapBlock* plan, int n, uint32_t* out) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const TapBlock& block = plan[i / 8];
    if (block.base >= 0) {
      SampleTapBlockAvx2(row, block, out + i);
    } else {
      for (int k = 0; k < 8; ++k) out[i + k] = Lerp(row[taps[i + k].i0], row[taps[i + k].i1], taps[i + k].f);
    }
  }
  _mm256_zeroupper();
  return i;
}

}  // namespace
#endif

void LerpRows(const uint32_t* row0, const uint32_t* row1, uint32_t fv, int n, uint32_t* out) {
  int i = 0;
#if PLAT_RASTER_AVX2
  if (g_level.load(std::memory_order_relaxed) >= 2) i = LerpRowsAvx2(row0, row1, fv, n, out);
#endif
#if PLAT_RASTER_SSE2
  if (g_simd.load(std::memory_order_relaxed)) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i wv = _mm_set1_epi16(static_cast<short>(fv));
    const __m128i wv1 = _mm_set1_epi16(static_cast<short>(256 - fv));
    for (; i + 4 <= n; i += 4) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + i));
      const __m128i lo = _mm_srli_epi16(
          _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), wv1),
                                      _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wv)),
                        half),
          8);
      const __m128i hi = _mm_srli_epi16(
          _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), wv1),
                                      _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wv)),
                        half),
          8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
  }
#endif
  for (; i < n; ++i) out[i] = Lerp(row0[i], row1[i], fv);
}

void PlanLinearTaps(const LinearTap* taps, int n, int rowLength, std::vector<TapBlock>& plan) {
  plan.assign(static_cast<size_t>(n / 8), TapBlock());
  for (int b = 0; b < n / 8; ++b) {
    const LinearTap* t = taps + b * 8;
    int low = t[0].i0, high = t[0].i0;
    for (int k = 0; k < 8; ++k) {
      low = std::min({low, t[k].i0, t[k].i1});
      high = std::max({high, t[k].i0, t[k].i1});
    }
    // The load of eight texels must stay inside the row.
    const int base = std::min(low, rowLength - 8);
    if (base < 0 || high - base >= 8) continue;
    TapBlock& block = plan[b];
    block.base = base;
    for (int k = 0; k < 8; ++k) {
      block.lo[k] = t[k].i0 - base;
      block.hi[k] = t[k].i1 - base;
      block.weight[k] = t[k].f * 0x00010001u;
    }
  }
}

void SampleLinearTapsPlanned(const uint32_t* row, const LinearTap* taps, const TapBlock* plan, int n,
                             uint32_t* out) {
  int i = 0;
#if PLAT_RASTER_AVX2
  if (g_level.load(std::memory_order_relaxed) >= 2) i = SampleLinearTapsPlannedAvx2(row, taps, plan, n, out);
#endif
  (void)plan;
  SampleLinearTaps(row, taps + i, n - i, out + i);
}

void SampleLinearTaps(const uint32_t* row, const LinearTap* taps, int n, uint32_t* out) {
  int i = 0;
#if PLAT_RASTER_AVX2
  if (g_level.load(std::memory_order_relaxed) >= 2) i = SampleLinearTapsAvx2(row, taps, n, out);
#endif
#if PLAT_RASTER_SSE2
  if (g_simd.load(std::memory_order_relaxed)) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i full = _mm_set1_epi16(256);
    for (; i + 2 <= n; i += 2) {
      const LinearTap& a = taps[i];
      const LinearTap& b = taps[i + 1];
      if (a.i1 != a.i0 + 1 || b.i1 != b.i0 + 1) {  // at a clamped edge
        out[i] = Lerp(row[a.i0], row[a.i1], a.f);
        out[i + 1] = Lerp(row[b.i0], row[b.i1], b.f);
        continue;
      }
      // Each tap's two texels lie side by side: (a0 b0 a1 b1).
      const __m128i pairs = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + a.i0)),
                                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + b.i0)));
      const __m128i left = _mm_unpacklo_epi8(pairs, zero), right = _mm_unpackhi_epi8(pairs, zero);
      const __m128i w = _mm_unpacklo_epi64(_mm_shufflelo_epi16(_mm_cvtsi32_si128(static_cast<int>(a.f)), 0),
                                           _mm_shufflelo_epi16(_mm_cvtsi32_si128(static_cast<int>(b.f)), 0));
      const __m128i px = _mm_srli_epi16(
          _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_sub_epi16(full, w)), _mm_mullo_epi16(right, w)),
                        half),
          8);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(px, px));
    }
  }
#endif
  for (; i < n; ++i) out[i] = Lerp(row[taps[i].i0], row[taps[i].i1], taps[i].f);
}

void FillSpan(uint32_t* dst, int n, uint32_t color) {
  int i = 0;
#if PLAT_RASTER_SSE2
  const __m128i c = _mm_set1_epi32(static_cast<int>(color));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), c);
#endif
  for (; i < n; ++i) dst[i] = color;
}

void SetSimdLevel(int level) { g_level.store(std::clamp(level, 0, BestSimdLevel())); }
int GetSimdLevel() { return g_level.load(); }

}  // namespace plat::raster
