#include "platform/display/PixelSpans.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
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
// Div255 lane by lane: with y = x + 128, (y + (y >> 8)) >> 8 is (y x 257) >> 16
// for every x up to 255 x 255.
inline __m128i Div255x8(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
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
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

__attribute__((target("avx2"), always_inline)) inline __m256i ApplyModx16(__m256i lanes, __m256i mul,
                                                                          __m256i add, __m256i max) {
  return _mm256_min_epi16(_mm256_add_epi16(Div255x16(_mm256_mullo_epi16(lanes, mul)), add), max);
}

// The colour stage and blend of eight pixels: s the source texels, d the
// target's pixels; answers the target's new pixels.
// The constants of the alpha blend (AlphaBlendEight), made once a call.
struct AlphaLanes {
  __m256i flip, pickLo, pickHi, invert, bias, k257;
};

struct BlendLanes {
  __m256i mul, add;
  bool opaqueMod;
  AlphaLanes alpha;
};

// The value as it is, kept in a register: the compiler cannot rebuild it
// from its constant inside a loop.
__attribute__((target("avx2"), always_inline)) inline __m256i Held(__m256i v) {
  __asm__("" : "+x"(v));
  return v;
}

__attribute__((target("avx2"), always_inline)) inline AlphaLanes MakeAlphaLanes() {
  return {Held(_mm256_set1_epi8(static_cast<char>(0x80))),
          Held(_mm256_setr_epi8(3, 3, 3, 3, 3, 3, 3, 3, 7, 7, 7, 7, 7, 7, 7, 7, 3, 3, 3, 3, 3, 3, 3, 3, 7, 7, 7, 7, 7, 7,
                                7, 7)),
          Held(_mm256_setr_epi8(11, 11, 11, 11, 11, 11, 11, 11, 15, 15, 15, 15, 15, 15, 15, 15, 11, 11, 11, 11, 11, 11,
                                11, 11, 15, 15, 15, 15, 15, 15, 15, 15)),
          // (a, a) byte pairs to (a, 255 - a).
          Held(_mm256_set1_epi16(static_cast<short>(0xFF00))), Held(_mm256_set1_epi16(static_cast<short>(0x8000))),
          Held(_mm256_set1_epi16(257))};
}

__attribute__((target("avx2"), always_inline)) inline BlendLanes MakeBlendLanes(const SourceMod& mod, bool hasMod) {
  const __m256i zero = _mm256_setzero_si256();
  return {_mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(mod.modulate)), zero),
          _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(mod.add & 0x00FFFFFFu)), zero),
          !hasMod || (mod.modulate >> 24) == 255, MakeAlphaLanes()};
}

// The alpha blend of eight source pixels (bytes, already through the colour
// stage) over eight target pixels: each channel round((s a + d (255 - a)) /
// 255). The bytes are moved by -128 so that one multiply-add of unsigned
// weights (a, 255 - a) and signed channel pairs (s - 128, d - 128) gives the
// sum less 128 x 255 without overflow; adding 128 x 255 + 128 and the Div255
// step finish it, exactly as the plain code rounds.
__attribute__((target("avx2"), always_inline)) inline __m256i AlphaBlendEight(__m256i s, __m256i d,
                                                                              const AlphaLanes& c) {
  const __m256i sx = _mm256_xor_si256(s, c.flip), dx = _mm256_xor_si256(d, c.flip);
  const __m256i wlo = _mm256_xor_si256(_mm256_shuffle_epi8(s, c.pickLo), c.invert);
  const __m256i whi = _mm256_xor_si256(_mm256_shuffle_epi8(s, c.pickHi), c.invert);
  const __m256i lo = _mm256_maddubs_epi16(wlo, _mm256_unpacklo_epi8(sx, dx));
  const __m256i hi = _mm256_maddubs_epi16(whi, _mm256_unpackhi_epi8(sx, dx));
  return _mm256_packus_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(lo, c.bias), c.k257),
                             _mm256_mulhi_epu16(_mm256_add_epi16(hi, c.bias), c.k257));
}

// kAdd false: the add colour is black, so the modulated channels (at most
// 255 x 255 / 255) need neither the add nor the clamp.
template <BlendKind kKind, bool kMod, bool kAdd = true>
__attribute__((target("avx2"), always_inline)) inline __m256i BlendEight(__m256i s, __m256i d, const BlendLanes& l) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i c255 = _mm256_set1_epi16(255);
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  bool opaque = false;
  if constexpr (kKind == BlendKind::Alpha) {
    // Wholly transparent texels leave the target as it is; wholly opaque ones
    // (with an opaque modulation) replace it. One test tells the three apart:
    // no alpha bit set, every alpha bit set, or neither.
    if (!_mm256_testnzc_si256(s, alphaMask)) {
      if (_mm256_testz_si256(s, alphaMask)) return d;
      opaque = l.opaqueMod;
    }
    if constexpr (!kMod) return opaque ? s : AlphaBlendEight(s, d, l.alpha);
  }
  // Each 128-bit half unpacks and packs on its own, so pixel order survives.
  __m256i slo = _mm256_unpacklo_epi8(s, zero);
  __m256i shi = _mm256_unpackhi_epi8(s, zero);
  if constexpr (kMod && kAdd) {
    slo = ApplyModx16(slo, l.mul, l.add, c255);
    shi = ApplyModx16(shi, l.mul, l.add, c255);
  } else if constexpr (kMod) {
    slo = Div255x16(_mm256_mullo_epi16(slo, l.mul));
    shi = Div255x16(_mm256_mullo_epi16(shi, l.mul));
  }
  const __m256i src = _mm256_packus_epi16(slo, shi);
  if (kKind == BlendKind::Replace || opaque) return src;
  if constexpr (kKind == BlendKind::Additive) {
    return _mm256_adds_epu8(src, d);
  } else {
    return AlphaBlendEight(src, d, l.alpha);
  }
}

// The lanes below count set.
__attribute__((target("avx2"), always_inline)) inline __m256i FirstLanes(int count) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The first count (< 8) of eight lanes to out, in plain stores (a masked store
// is slow to read back on some processors).
__attribute__((target("avx2"), always_inline)) inline void StoreFirst(uint32_t* out, int count, __m256i lanes) {
  __m128i part = _mm256_castsi256_si128(lanes);
  if (count & 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), part);
    part = _mm256_extracti128_si256(lanes, 1);
    out += 4;
  }
  if (count & 2) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), part);
    part = _mm_srli_si128(part, 8);
    out += 2;
  }
  if (count & 1) *out = static_cast<uint32_t>(_mm_cvtsi128_si32(part));
}

// Eight lanes to out, or the first `count` of them when fewer.
__attribute__((target("avx2"), always_inline)) inline void StoreLanes(uint32_t* out, int count, __m256i lanes) {
  if (count >= 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), lanes);
  } else {
    StoreFirst(out, count, lanes);
  }
}

template <BlendKind kKind, bool kMod, bool kAdd = true>
__attribute__((target("avx2"))) void BlendAvx2(uint32_t* dst, const uint32_t* src, int n,
                                               const SourceMod& mod) {
  const BlendLanes lanes = MakeBlendLanes(mod, kMod);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i* out = reinterpret_cast<__m256i*>(dst + i);
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    _mm256_storeu_si256(out, BlendEight<kKind, kMod, kAdd>(s, _mm256_loadu_si256(out), lanes));
  }
  // The last few pixels as one more group of eight.
  if (i < n) {
    const __m256i mask = FirstLanes(n - i);
    const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
    const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), mask);
    StoreFirst(dst + i, n - i, BlendEight<kKind, kMod, kAdd>(s, d, lanes));
  }
  // Back to plain SSE code: clear the upper halves first, or every SSE
  // instruction after this pays for the mixed state.
  _mm256_zeroupper();
}

// Eight source pixels blended onto eight target pixels in place.
template <BlendKind kKind, bool kMod, bool kAdd>
__attribute__((target("avx2"), always_inline)) inline void BlendGroup(uint32_t* dst, const uint32_t* src,
                                                                      const BlendLanes& lanes) {
  __m256i* out = reinterpret_cast<__m256i*>(dst);
  const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
  _mm256_storeu_si256(out, BlendEight<kKind, kMod, kAdd>(s, _mm256_loadu_si256(out), lanes));
}

// BlendAvx2 over many rows of the same width in one call: the lanes and the
// last group's mask are made once.
template <BlendKind kKind, bool kMod, bool kAdd>
__attribute__((target("avx2"))) void BlendRowsAvx2(uint32_t* dst, int dstPitch, const uint32_t* src, int srcPitch,
                                                   int n, int rows, const SourceMod& mod) {
  const BlendLanes lanes = MakeBlendLanes(mod, kMod);
  const int whole = n & ~7, rest = n - whole;
  const __m256i mask = FirstLanes(rest);
  for (int r = 0; r < rows; ++r, dst += dstPitch, src += srcPitch) {
    // Two groups a step: half the loop's own work.
    int i = 0;
    for (; i + 16 <= whole; i += 16) {
      BlendGroup<kKind, kMod, kAdd>(dst + i, src + i, lanes);
      BlendGroup<kKind, kMod, kAdd>(dst + i + 8, src + i + 8, lanes);
    }
    if (i < whole) BlendGroup<kKind, kMod, kAdd>(dst + i, src + i, lanes);
    if (rest > 0) {
      const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + whole), mask);
      const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + whole), mask);
      StoreFirst(dst + whole, rest, BlendEight<kKind, kMod, kAdd>(s, d, lanes));
    }
  }
  _mm256_zeroupper();
}
#endif

template <BlendKind kKind, bool kMod>
void BlendFast(uint32_t* dst, const uint32_t* src, int n, const SourceMod& mod) {
  const int level = g_level.load(std::memory_order_relaxed);
#if PLAT_RASTER_AVX2
  if (level >= 2) {
    if (kMod && (mod.add & 0x00FFFFFFu) == 0) {
      BlendAvx2<kKind, kMod, false>(dst, src, n, mod);
    } else {
      BlendAvx2<kKind, kMod>(dst, src, n, mod);
    }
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

namespace {

template <BlendKind kKind, bool kMod>
BlendRowKernel BlendKernelAtLevel(bool adds) {
  const int level = g_level.load(std::memory_order_relaxed);
#if PLAT_RASTER_AVX2
  if (level >= 2) return kMod && !adds ? BlendAvx2<kKind, kMod, false> : BlendAvx2<kKind, kMod>;
#endif
  (void)adds;
#if PLAT_RASTER_SSE2
  if (level >= 1) return BlendSse2<kKind, kMod>;
#endif
  (void)level;
  return BlendPlain<kKind, kMod>;
}

}  // namespace

BlendRowKernel ChooseBlendRowKernel(const SourceMod& mod, const BlendSetup& blend) {
  const bool hasMod = !mod.IsIdentity(), adds = (mod.add & 0x00FFFFFFu) != 0;
  switch (blend.kind) {
    case BlendKind::Replace:
      return hasMod ? BlendKernelAtLevel<BlendKind::Replace, true>(adds) : nullptr;
    case BlendKind::Alpha:
      return hasMod ? BlendKernelAtLevel<BlendKind::Alpha, true>(adds)
                    : BlendKernelAtLevel<BlendKind::Alpha, false>(adds);
    case BlendKind::Additive:
      return hasMod ? BlendKernelAtLevel<BlendKind::Additive, true>(adds)
                    : BlendKernelAtLevel<BlendKind::Additive, false>(adds);
    default:
      return nullptr;
  }
}

#if PLAT_RASTER_AVX2
namespace {

template <BlendKind kKind>
BlendRowsKernel BlendRowsAt(bool hasMod, bool adds) {
  if (!hasMod) return BlendRowsAvx2<kKind, false, false>;
  return adds ? BlendRowsAvx2<kKind, true, true> : BlendRowsAvx2<kKind, true, false>;
}

}  // namespace
#endif

BlendRowsKernel ChooseBlendRowsKernel(const SourceMod& mod, const BlendSetup& blend) {
#if PLAT_RASTER_AVX2
  if (g_level.load(std::memory_order_relaxed) < 2) return nullptr;
  const bool hasMod = !mod.IsIdentity(), adds = (mod.add & 0x00FFFFFFu) != 0;
  switch (blend.kind) {
    case BlendKind::Replace: return hasMod ? BlendRowsAt<BlendKind::Replace>(true, adds) : nullptr;
    case BlendKind::Alpha: return BlendRowsAt<BlendKind::Alpha>(hasMod, adds);
    case BlendKind::Additive: return BlendRowsAt<BlendKind::Additive>(hasMod, adds);
    default: return nullptr;
  }
#else
  (void)mod, (void)blend;
  return nullptr;
#endif
}

bool PrepareAlphaReady(const uint32_t* texels, int width, int height, int pitch, AlphaReady& out) {
  out.lanes.clear();
  out.clear.clear();
  out.groupsPerRow = 0;
  if (g_level.load(std::memory_order_relaxed) < 2 || !texels || width <= 0 || height <= 0) return false;
  const int groups = (width + 7) / 8;
  out.groupsPerRow = groups;
  out.lanes.assign(static_cast<size_t>(groups) * height * 64, 0);
  out.clear.assign(static_cast<size_t>(groups) * height, 1);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = texels + static_cast<size_t>(y) * pitch;
    for (int g = 0; g < groups; ++g) {
      uint16_t* lanes = out.lanes.data() + (static_cast<size_t>(y) * groups + g) * 64;
      for (int k = 0; k < 8; ++k) {
        // Past the row's end: transparent, never stored.
        const int x = g * 8 + k;
        const uint32_t t = x < width ? row[x] : 0u;
        const uint32_t a = t >> 24;
        if (a != 0) out.clear[static_cast<size_t>(y) * groups + g] = 0;
        // Pixel k's four channels in the unpacked halves: pixels 0, 1 | 4, 5
        // in the low half, 2, 3 | 6, 7 in the high one.
        const int at = ((k & 2) ? 32 : 0) + ((k & 4) ? 8 : 0) + (k & 1) * 4;
        for (int c = 0; c < 4; ++c) {
          lanes[at + c] = static_cast<uint16_t>(Channel(t, 8 * c) * a + 128);
          lanes[16 + at + c] = static_cast<uint16_t>(255 - a);
        }
      }
    }
  }
  return true;
}

#if PLAT_RASTER_AVX2
namespace {

// Eight target pixels through a group of ready texels.
__attribute__((target("avx2"), always_inline)) inline __m256i BlendReadyEight(__m256i d, const uint16_t* lanes,
                                                                              __m256i k257) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i* l = reinterpret_cast<const __m256i*>(lanes);
  const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_loadu_si256(l + 1)),
                                      _mm256_loadu_si256(l));
  const __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_loadu_si256(l + 3)),
                                      _mm256_loadu_si256(l + 2));
  return _mm256_packus_epi16(_mm256_mulhi_epu16(lo, k257), _mm256_mulhi_epu16(hi, k257));
}

__attribute__((target("avx2"), always_inline)) inline void BlendReadyGroup(uint32_t* dst, const uint16_t* lanes,
                                                                           const uint8_t* clear, int g, __m256i k257) {
  if (clear[g]) return;
  __m256i* out = reinterpret_cast<__m256i*>(dst + g * 8);
  _mm256_storeu_si256(out, BlendReadyEight(_mm256_loadu_si256(out), lanes + g * 64, k257));
}

// The whole groups of one row; kGroups > 0: that many (rows of 32 and 64
// texels unrolled), else `groups`.
template <int kGroups>
__attribute__((target("avx2"), always_inline)) inline void BlendReadyGroups(uint32_t* dst, const uint16_t* lanes,
                                                                            const uint8_t* clear, int groups,
                                                                            __m256i k257) {
  if constexpr (kGroups > 0) {
#pragma GCC unroll 8
    for (int g = 0; g < kGroups; ++g) BlendReadyGroup(dst, lanes, clear, g, k257);
  } else {
    for (int g = 0; g < groups; ++g) BlendReadyGroup(dst, lanes, clear, g, k257);
  }
}

__attribute__((target("avx2"))) void BlendReadyRowsAvx2(uint32_t* dst, int dstPitch, const uint16_t* lanes,
                                                        const uint8_t* clear, int groups, int n, int rows) {
  const __m256i k257 = Held(_mm256_set1_epi16(257));
  const int whole = n / 8, rest = n % 8;
  const __m256i mask = FirstLanes(rest);
  const size_t lanesPerRow = static_cast<size_t>(groups) * 64;
  for (int r = 0; r < rows; ++r, dst += dstPitch, lanes += lanesPerRow, clear += groups) {
    if (whole == 4) {
      BlendReadyGroups<4>(dst, lanes, clear, whole, k257);
    } else if (whole == 8) {
      BlendReadyGroups<8>(dst, lanes, clear, whole, k257);
    } else {
      BlendReadyGroups<0>(dst, lanes, clear, whole, k257);
    }
    if (rest > 0 && !clear[whole]) {
      uint32_t* out = dst + whole * 8;
      const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(out), mask);
      StoreFirst(out, rest, BlendReadyEight(d, lanes + static_cast<size_t>(whole) * 64, k257));
    }
  }
  _mm256_zeroupper();
}

}  // namespace
#endif

bool BlendAlphaReadyRows(uint32_t* dst, int dstPitch, const AlphaReady& ready, int firstRow, int n, int rows) {
#if PLAT_RASTER_AVX2
  if (g_level.load(std::memory_order_relaxed) < 2 || ready.groupsPerRow <= 0 || n <= 0 || rows <= 0 ||
      n > ready.groupsPerRow * 8 ||
      static_cast<size_t>(firstRow + rows) * ready.groupsPerRow > ready.clear.size())
    return false;
  const size_t at = static_cast<size_t>(firstRow) * ready.groupsPerRow;
  BlendReadyRowsAvx2(dst, dstPitch, ready.lanes.data() + at * 64, ready.clear.data() + at, ready.groupsPerRow, n,
                     rows);
  return true;
#else
  (void)dst, (void)dstPitch, (void)ready, (void)firstRow, (void)n, (void)rows;
  return false;
#endif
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

// floor(a / b) and ceil(a / b) for b > 0.
inline int64_t FloorDivPositive(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
inline int64_t CeilDivPositive(int64_t a, int64_t b) { return -FloorDivPositive(-a, b); }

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

namespace {

// The four texels at (iu, iv) .. (iu + 1, iv + 1), all inside the texture.
inline uint32_t BilinearInside(const uint32_t* r0, const uint32_t* r1, uint32_t fu, uint32_t fv) {
  return Lerp(Lerp(r0[0], r1[0], fv), Lerp(r0[1], r1[1], fv), fu);
}

// The plain samplers, sample by sample: the reference every vector level
// matches. Samples whose texels all lie inside the texture need no addressing.
void PointPlain(const TexelSource& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n, uint32_t* out) {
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

void LinearPlain(const TexelSource& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n, uint32_t* out) {
  const int64_t maxU = (static_cast<int64_t>(tex.width) - 1) << 16;
  const int64_t maxV = (static_cast<int64_t>(tex.height) - 1) << 16;
  for (int i = 0; i < n; ++i, u += du, v += dv) {
    if (u >= 0 && v >= 0 && u < maxU && v < maxV) {
      const uint32_t* r0 = tex.pixels + static_cast<size_t>(v >> 16) * tex.pitch + (u >> 16);
      out[i] = BilinearInside(r0, r0 + tex.pitch, static_cast<uint32_t>((u >> 8) & 255),
                              static_cast<uint32_t>((v >> 8) & 255));
    } else {
      out[i] = SampleLinear(tex, u, v);
    }
  }
}

// Narrows [first, last) to the samples i with lo <= a + i d <= hi.
void NarrowRun(int64_t a, int64_t d, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
  if (d == 0) {
    if (a < lo || a > hi) last = first;
    return;
  }
  int64_t from, to;  // inclusive
  if (d > 0) {
    from = CeilDivPositive(lo - a, d);
    to = FloorDivPositive(hi - a, d);
  } else {
    from = CeilDivPositive(a - hi, -d);
    to = FloorDivPositive(a - lo, -d);
  }
  first = std::max(first, from);
  last = std::min(last, to + 1);
  if (last < first) last = first;
}

// The samples [first, last) of a span whose texels (the taps' 2 x 2 when
// linear) all lie inside the texture; empty when they are too few to matter.
// Inside that run every coordinate, and every step of up to seven samples,
// fits in 32 bits.
void InsideRun(const TexelSource& tex, bool linear, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
               int& first, int& last) {
  const int64_t extra = linear ? 1 : 0;
  int64_t a = 0, b = n;
  NarrowRun(u, du, 0, ((static_cast<int64_t>(tex.width) - extra) << 16) - 1, a, b);
  NarrowRun(v, dv, 0, ((static_cast<int64_t>(tex.height) - extra) << 16) - 1, a, b);
  if (b - a < 4 || static_cast<int64_t>(tex.pitch) * tex.height >= (int64_t{1} << 31)) a = b = 0;
  first = static_cast<int>(a);
  last = static_cast<int>(b);
}

#if PLAT_RASTER_SSE2
// Four pixels of 16-bit channels: round((a (256 - w) + b w) / 256), as Lerp.
inline __m128i LerpLanes(__m128i a, __m128i b, __m128i w) {
  const __m128i g = _mm_sub_epi16(_mm_set1_epi16(256), w);
  return _mm_srli_epi16(
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, g), _mm_mullo_epi16(b, w)), _mm_set1_epi16(128)), 8);
}

// Bilinear blends of four samples from their four texels each and their
// weights (0..255 in the low half of each lane).
inline __m128i BilinearX4(__m128i tl, __m128i tr, __m128i bl, __m128i br, __m128i fu, __m128i fv) {
  const __m128i zero = _mm_setzero_si128();
  fu = _mm_or_si128(fu, _mm_slli_epi32(fu, 16));
  fv = _mm_or_si128(fv, _mm_slli_epi32(fv, 16));
  const __m128i ulo = _mm_unpacklo_epi32(fu, fu), uhi = _mm_unpackhi_epi32(fu, fu);
  const __m128i vlo = _mm_unpacklo_epi32(fv, fv), vhi = _mm_unpackhi_epi32(fv, fv);
  const __m128i leftLo = LerpLanes(_mm_unpacklo_epi8(tl, zero), _mm_unpacklo_epi8(bl, zero), vlo);
  const __m128i leftHi = LerpLanes(_mm_unpackhi_epi8(tl, zero), _mm_unpackhi_epi8(bl, zero), vhi);
  const __m128i rightLo = LerpLanes(_mm_unpacklo_epi8(tr, zero), _mm_unpacklo_epi8(br, zero), vlo);
  const __m128i rightHi = LerpLanes(_mm_unpackhi_epi8(tr, zero), _mm_unpackhi_epi8(br, zero), vhi);
  return _mm_packus_epi16(LerpLanes(leftLo, rightLo, ulo), LerpLanes(leftHi, rightHi, uhi));
}

// Linear samples inside the texture, four at a time (the texel addresses are
// worked out lane by lane); answers how many it did.
int LinearInsideSse2(const TexelSource& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n, uint32_t* out) {
  const uint32_t* pixels = tex.pixels;
  const int pitch = tex.pitch;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    alignas(16) uint32_t tl[4], tr[4], bl[4], br[4], fu[4], fv[4];
    for (int k = 0; k < 4; ++k) {
      const int64_t uu = u + du * (i + k), vv = v + dv * (i + k);
      const uint32_t* r0 = pixels + static_cast<size_t>(vv >> 16) * pitch + (uu >> 16);
      tl[k] = r0[0];
      tr[k] = r0[1];
      bl[k] = r0[pitch];
      br[k] = r0[pitch + 1];
      fu[k] = static_cast<uint32_t>((uu >> 8) & 255);
      fv[k] = static_cast<uint32_t>((vv >> 8) & 255);
    }
    auto load = [](const uint32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     BilinearX4(load(tl), load(tr), load(bl), load(br), load(fu), load(fv)));
  }
  return i;
}
#endif

#if PLAT_RASTER_AVX2
// Lerp of 16-bit channels with weights f (0..255) given as f x 128:
// (a (256 - f) + b f + 128) >> 8 = a + floor(((b - a) f + 128) / 256), and
// the rounded high half of (b - a) x 128 f is that floor exactly.
__attribute__((target("avx2"), always_inline)) inline __m256i LerpLanesX16(__m256i a, __m256i b, __m256i w128) {
  return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), w128));
}

// Eight bilinear blends from their four texels and their 16.16 coordinates
// (the weights are the fractions' top eight bits), rounded as Lerp rounds.
__attribute__((target("avx2"), always_inline)) inline __m256i BilinearEight(__m256i tl, __m256i tr, __m256i bl,
                                                                            __m256i br, __m256i uu, __m256i vv) {
  const __m256i zero = _mm256_setzero_si256();
  // The weights' eight bits, times 128.
  const __m256i byte = _mm256_set1_epi32(255 << 7);
  __m256i fu = _mm256_and_si256(_mm256_srli_epi32(uu, 1), byte);
  __m256i fv = _mm256_and_si256(_mm256_srli_epi32(vv, 1), byte);
  fu = _mm256_or_si256(fu, _mm256_slli_epi32(fu, 16));
  fv = _mm256_or_si256(fv, _mm256_slli_epi32(fv, 16));
  const __m256i ulo = _mm256_unpacklo_epi32(fu, fu), uhi = _mm256_unpackhi_epi32(fu, fu);
  const __m256i vlo = _mm256_unpacklo_epi32(fv, fv), vhi = _mm256_unpackhi_epi32(fv, fv);
  const __m256i leftLo = LerpLanesX16(_mm256_unpacklo_epi8(tl, zero), _mm256_unpacklo_epi8(bl, zero), vlo);
  const __m256i leftHi = LerpLanesX16(_mm256_unpackhi_epi8(tl, zero), _mm256_unpackhi_epi8(bl, zero), vhi);
  const __m256i rightLo = LerpLanesX16(_mm256_unpacklo_epi8(tr, zero), _mm256_unpacklo_epi8(br, zero), vlo);
  const __m256i rightHi = LerpLanesX16(_mm256_unpackhi_epi8(tr, zero), _mm256_unpackhi_epi8(br, zero), vhi);
  return _mm256_packus_epi16(LerpLanesX16(leftLo, rightLo, ulo), LerpLanesX16(leftHi, rightHi, uhi));
}

// The lane offsets k x step of eight samples (k = 0..7), in 32 bits.
__attribute__((target("avx2"), always_inline)) inline __m256i LaneSteps(int64_t step) {
  return _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(static_cast<int>(step)));
}

// Linear samples inside the texture, eight at a time with gathered texels;
// answers how many it did. The caller's run guarantees every coordinate of
// these samples fits in 32 bits.
__attribute__((target("avx2"))) int LinearInsideAvx2(const TexelSource& tex, int64_t u, int64_t v, int64_t du,
                                                     int64_t dv, int n, uint32_t* out) {
  if (n < 8) return 0;
  const __m256i stepU = LaneSteps(du), stepV = LaneSteps(dv);
  const __m256i pitch = _mm256_set1_epi32(tex.pitch);
  const int* top = reinterpret_cast<const int*>(tex.pixels);
  const int* bottom = top + tex.pitch;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u + du * i)), stepU);
    const __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v + dv * i)), stepV);
    const __m256i index =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vv, 16), pitch), _mm256_srai_epi32(uu, 16));
    const __m256i tl = _mm256_i32gather_epi32(top, index, 4);
    const __m256i tr = _mm256_i32gather_epi32(top + 1, index, 4);
    const __m256i bl = _mm256_i32gather_epi32(bottom, index, 4);
    const __m256i br = _mm256_i32gather_epi32(bottom + 1, index, 4);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), BilinearEight(tl, tr, bl, br, uu, vv));
  }
  _mm256_zeroupper();
  return i;
}

// Clamped addressing of eight lanes: min(max(i, 0), size - 1).
__attribute__((target("avx2"), always_inline)) inline __m256i ClampLanes(__m256i i, __m256i last) {
  return _mm256_min_epi32(_mm256_max_epi32(i, _mm256_setzero_si256()), last);
}

// Eight samples at a time along a span with clamped addressing: the texels
// off the edges are the edge texels, as SampleLinear and SamplePoint take
// them. Made only for spans whose every coordinate, and those of up to seven
// steps past the end, fit in 32 bits (ClampedSpanFits).
struct ClampedLanes {
  __m256i lastX, lastY, stepU, stepV, pitch;
  __m256i step8U, step8V;  // eight steps, in 32 bits
  const int* texels;
  const int* below;  // texels + one row
  bool inside;       // two texels or more each way: the taps read as pairs both ways
  bool pairs;  // rows of two texels or more: each row's two taps in one load
};

__attribute__((target("avx2"), always_inline)) inline ClampedLanes MakeClampedLanes(const TexelSource& tex,
                                                                                   int64_t du, int64_t dv) {
  const int* texels = reinterpret_cast<const int*>(tex.pixels);
  return {_mm256_set1_epi32(tex.width - 1),
          _mm256_set1_epi32(tex.height - 1),
          LaneSteps(du),
          LaneSteps(dv),
          _mm256_set1_epi32(tex.pitch),
          _mm256_set1_epi32(static_cast<int>(du * 8)),
          _mm256_set1_epi32(static_cast<int>(dv * 8)),
          texels,
          texels + tex.pitch,
          tex.width >= 2 && tex.height >= 2,
          tex.width >= 2};
}

// A segment's steps in lanes: one step a lane and eight a group.
__attribute__((target("avx2"), always_inline)) inline void SetLaneSteps(ClampedLanes& c, int64_t du, int64_t dv) {
  c.stepU = LaneSteps(du);
  c.stepV = LaneSteps(dv);
  c.step8U = _mm256_set1_epi32(static_cast<int>(du * 8));
  c.step8V = _mm256_set1_epi32(static_cast<int>(dv * 8));
}

// The coordinates of eight samples from (u, v) on, in 32 bits (wrapping where
// they do not fit: only lanes that do are used).
__attribute__((target("avx2"), always_inline)) inline __m256i LanesFrom(int64_t start, __m256i steps) {
  return _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(start)), steps);
}

__attribute__((target("avx2"), always_inline)) inline __m256i PointLanes(const ClampedLanes& c, __m256i uu, __m256i vv) {
  const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(ClampLanes(_mm256_srai_epi32(vv, 16), c.lastY), c.pitch),
                                         ClampLanes(_mm256_srai_epi32(uu, 16), c.lastX));
  return _mm256_i32gather_epi32(c.texels, index, 4);
}

__attribute__((target("avx2"), always_inline)) inline __m256i PointEight(const ClampedLanes& c, int64_t u, int64_t v) {
  return PointLanes(c, LanesFrom(u, c.stepU), LanesFrom(v, c.stepV));
}

// The texel pairs (i, i + 1) at a and b of row, 64 bits each.
__attribute__((target("avx2"), always_inline)) inline __m128i TwoPairs(const int* row, uint32_t a, uint32_t b) {
  return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + a))),
                                       reinterpret_cast<const double*>(row + b)));
}

// The same at a, b | c, d. Plain loads: a gather of them costs more.
__attribute__((target("avx2"), always_inline)) inline __m256i FourPairs(const int* row, uint32_t a, uint32_t b, uint32_t c,
                                                                       uint32_t d) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(TwoPairs(row, a, b)), TwoPairs(row, c, d), 1);
}

// The texels at columns c and c + 1 of the rows at `row` (offsets in texels)
// of eight lanes, as (c | c + 1), in lane order.
// With `four`, only the first four lanes are wanted (the rest repeat them).
__attribute__((target("avx2"), always_inline)) inline void GatherPairs(const int* texels, __m256i index, bool four,
                                                                      __m256i& left, __m256i& right) {
  alignas(32) int at[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
  const __m256 a = _mm256_castsi256_ps(FourPairs(texels, at[0], at[1], at[2], at[3]));
  const __m256 b = four ? a : _mm256_castsi256_ps(FourPairs(texels, at[4], at[5], at[6], at[7]));
  // (l0 r0 l1 r1 | l2 r2 l3 r3) and the same for 4..7: evens and odds, then
  // the 64-bit quarters back in order.
  left = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))), 0xD8);
  right = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))), 0xD8);
}

// The four taps of eight linear samples; with `four` only the first four count.
__attribute__((target("avx2"), always_inline)) inline void LinearTaps(const ClampedLanes& c, __m256i uu, __m256i vv,
                                                                     bool four, __m256i& tl, __m256i& tr, __m256i& bl,
                                                                     __m256i& br) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i iu = _mm256_srai_epi32(uu, 16), iv = _mm256_srai_epi32(vv, 16);
  const __m256i y0 = _mm256_mullo_epi32(ClampLanes(iv, c.lastY), c.pitch);
  const __m256i y1 = _mm256_mullo_epi32(ClampLanes(_mm256_add_epi32(iv, one), c.lastY), c.pitch);
  if (c.pairs) {
    // Both columns in one load from column min(max(iu, 0), width - 2); off
    // the left edge both taps are that pair's first, off the right its second.
    const __m256i x = ClampLanes(iu, _mm256_sub_epi32(c.lastX, one));
    GatherPairs(c.texels, _mm256_add_epi32(y0, x), four, tl, tr);
    GatherPairs(c.texels, _mm256_add_epi32(y1, x), four, bl, br);
    const __m256i pastRight = _mm256_cmpgt_epi32(iu, _mm256_sub_epi32(c.lastX, one));
    const __m256i pastLeft = _mm256_cmpgt_epi32(zero, iu);
    tl = _mm256_blendv_epi8(tl, tr, pastRight);
    bl = _mm256_blendv_epi8(bl, br, pastRight);
    tr = _mm256_blendv_epi8(tr, tl, pastLeft);
    br = _mm256_blendv_epi8(br, bl, pastLeft);
  } else {
    const __m256i x0 = ClampLanes(iu, c.lastX), x1 = ClampLanes(_mm256_add_epi32(iu, one), c.lastX);
    tl = _mm256_i32gather_epi32(c.texels, _mm256_add_epi32(y0, x0), 4);
    tr = _mm256_i32gather_epi32(c.texels, _mm256_add_epi32(y0, x1), 4);
    bl = _mm256_i32gather_epi32(c.texels, _mm256_add_epi32(y1, x0), 4);
    br = _mm256_i32gather_epi32(c.texels, _mm256_add_epi32(y1, x1), 4);
  }
}

// The constants of ClampedPairTaps and ClampedPairs, made once a call.
struct PairLanes {
  // Word by word: pixel 0, 1, 2 or 3 of each half's weight; pixels 0 and 1,
  // 2 and 3, four words each.
  __m256i pick[4], pick01, pick23;
  // PairAxis: the coordinates' clamp, (size - 1) << 16, and the last pair's
  // first texel, size - 2, each way; the fractions' bits below the weight's.
  __m256i maxU, maxV, lastX, lastY, low;
};

__attribute__((target("avx2"), always_inline)) inline __m256i PickWords(int a, int b) {
  const char a0 = static_cast<char>(4 * a), a1 = static_cast<char>(4 * a + 1);
  const char b0 = static_cast<char>(4 * b), b1 = static_cast<char>(4 * b + 1);
  return _mm256_setr_epi8(a0, a1, a0, a1, a0, a1, a0, a1, b0, b1, b0, b1, b0, b1, b0, b1, a0, a1, a0, a1, a0, a1, a0,
                          a1, b0, b1, b0, b1, b0, b1, b0, b1);
}

__attribute__((target("avx2"), always_inline)) inline PairLanes MakePairLanes(const TexelSource& tex) {
  // The coordinates of the samples kept stay within 2^29 (ClampedSpanFits):
  // any clamp past that will do (lanes past a span's end still read inside).
  auto clamp = [](int size) {
    return static_cast<int>(std::min<int64_t>((static_cast<int64_t>(size) - 1) << 16, int64_t{1} << 30));
  };
  return {{Held(PickWords(0, 0)), Held(PickWords(1, 1)), Held(PickWords(2, 2)), Held(PickWords(3, 3))},
          Held(PickWords(0, 1)),
          Held(PickWords(2, 3)),
          _mm256_set1_epi32(clamp(tex.width)),
          _mm256_set1_epi32(clamp(tex.height)),
          _mm256_set1_epi32(tex.width - 2),
          _mm256_set1_epi32(tex.height - 2),
          _mm256_set1_epi32(~255)};
}

// One axis of clamped taps read as pairs (textures of two texels or more that
// way): the pair's first texel i = clamp(floor(c), 0, size - 2) and the weight
// of its second, given as -128 f: f is the fraction's eight bits inside the
// texture, 0 before it (the plain code's two taps are both texel 0: the
// pair's first) and 256 past it (both are texel size - 1: the pair's second).
// Lerp with weight 0 or 256 gives that texel exactly, so the samples are the
// plain code's.
__attribute__((target("avx2"), always_inline)) inline void PairAxis(__m256i c, __m256i maxC, __m256i lastI,
                                                                   __m256i low, __m256i& i, __m256i& w) {
  const __m256i cc = _mm256_and_si256(_mm256_min_epi32(_mm256_max_epi32(c, _mm256_setzero_si256()), maxC), low);
  i = _mm256_min_epi32(_mm256_srai_epi32(cc, 16), lastI);
  w = _mm256_srai_epi32(_mm256_sub_epi32(_mm256_slli_epi32(i, 16), cc), 1);
}

// LerpLanesX16 with the weight given as -128 f (0 <= f <= 256):
// the rounded high half of (a - b) x -128 f is the same floor, and -128 x 256
// still fits 16 bits.
__attribute__((target("avx2"), always_inline)) inline __m256i LerpLanesNeg(__m256i a, __m256i b, __m256i wNeg) {
  return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(a, b), wNeg));
}

// The taps of eight linear samples with clamped addressing (PairAxis: each
// row's two taps in one 64-bit load, no blends at the edges), as each
// sample's (left, right) pair of one row: top0 holds the pairs of samples
// 0, 1 | 4, 5, top1 those of 2, 3 | 6, 7; bottom0 and bottom1 the same one row
// down. wu and wv: the weights, in each lane's low word. With `four` only the
// first four samples count (the upper halves are zero).
__attribute__((target("avx2"), always_inline)) inline void ClampedPairTaps(const ClampedLanes& c,
                                                                          const PairLanes& p, __m256i uu,
                                                                          __m256i vv, bool four, __m256i& top0,
                                                                          __m256i& top1, __m256i& bottom0,
                                                                          __m256i& bottom1, __m256i& wu,
                                                                          __m256i& wv) {
  __m256i x, y;
  PairAxis(uu, p.maxU, p.lastX, p.low, x, wu);
  PairAxis(vv, p.maxV, p.lastY, p.low, y, wv);
  const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(y, c.pitch), x);
  // The offsets two at a time (64 bits) out of the register, then split:
  // half the moves from vector to general registers.
  const __m128i low = _mm256_castsi256_si128(index);
  const uint64_t at01 = static_cast<uint64_t>(_mm_cvtsi128_si64(low));
  const uint64_t at23 = static_cast<uint64_t>(_mm_extract_epi64(low, 1));
  const uint32_t at0 = static_cast<uint32_t>(at01), at1 = static_cast<uint32_t>(at01 >> 32);
  const uint32_t at2 = static_cast<uint32_t>(at23), at3 = static_cast<uint32_t>(at23 >> 32);
  if (four) {
    top0 = _mm256_zextsi128_si256(TwoPairs(c.texels, at0, at1));
    top1 = _mm256_zextsi128_si256(TwoPairs(c.texels, at2, at3));
    bottom0 = _mm256_zextsi128_si256(TwoPairs(c.below, at0, at1));
    bottom1 = _mm256_zextsi128_si256(TwoPairs(c.below, at2, at3));
    return;
  }
  const __m128i high = _mm256_extracti128_si256(index, 1);
  const uint64_t at45 = static_cast<uint64_t>(_mm_cvtsi128_si64(high));
  const uint64_t at67 = static_cast<uint64_t>(_mm_extract_epi64(high, 1));
  const uint32_t at4 = static_cast<uint32_t>(at45), at5 = static_cast<uint32_t>(at45 >> 32);
  const uint32_t at6 = static_cast<uint32_t>(at67), at7 = static_cast<uint32_t>(at67 >> 32);
  top0 = FourPairs(c.texels, at0, at1, at4, at5);
  top1 = FourPairs(c.texels, at2, at3, at6, at7);
  bottom0 = FourPairs(c.below, at0, at1, at4, at5);
  bottom1 = FourPairs(c.below, at2, at3, at6, at7);
}

// BilinearEight on the pairs of ClampedPairTaps: the same blends in the same
// order (the rows first, weight fv, then the columns, weight fu), the same
// rounding, with no reordering of the taps: each 128-bit half keeps its own
// four samples throughout, so one pack gives them back in order.
__attribute__((target("avx2"), always_inline)) inline __m256i ClampedPairs(__m256i top0, __m256i top1,
                                                                          __m256i bottom0, __m256i bottom1,
                                                                          __m256i wu, __m256i wv,
                                                                          const PairLanes& p) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i s0 = LerpLanesNeg(_mm256_unpacklo_epi8(top0, zero), _mm256_unpacklo_epi8(bottom0, zero),
                                  _mm256_shuffle_epi8(wv, p.pick[0]));
  const __m256i s1 = LerpLanesNeg(_mm256_unpackhi_epi8(top0, zero), _mm256_unpackhi_epi8(bottom0, zero),
                                  _mm256_shuffle_epi8(wv, p.pick[1]));
  const __m256i s2 = LerpLanesNeg(_mm256_unpacklo_epi8(top1, zero), _mm256_unpacklo_epi8(bottom1, zero),
                                  _mm256_shuffle_epi8(wv, p.pick[2]));
  const __m256i s3 = LerpLanesNeg(_mm256_unpackhi_epi8(top1, zero), _mm256_unpackhi_epi8(bottom1, zero),
                                  _mm256_shuffle_epi8(wv, p.pick[3]));
  const __m256i h01 =
      LerpLanesNeg(_mm256_unpacklo_epi64(s0, s1), _mm256_unpackhi_epi64(s0, s1), _mm256_shuffle_epi8(wu, p.pick01));
  const __m256i h23 =
      LerpLanesNeg(_mm256_unpacklo_epi64(s2, s3), _mm256_unpackhi_epi64(s2, s3), _mm256_shuffle_epi8(wu, p.pick23));
  return _mm256_packus_epi16(h01, h23);
}

// Eight linear samples; with `four` only the first four count.
__attribute__((target("avx2"), always_inline)) inline __m256i LinearLanes(const ClampedLanes& c, __m256i uu, __m256i vv,
                                                                          bool four) {
  __m256i tl, tr, bl, br;
  LinearTaps(c, uu, vv, four, tl, tr, bl, br);
  return BilinearEight(tl, tr, bl, br, uu, vv);
}

__attribute__((target("avx2"), always_inline)) inline __m256i LinearEight(const ClampedLanes& c, int64_t u, int64_t v,
                                                                          bool four = false) {
  return LinearLanes(c, LanesFrom(u, c.stepU), LanesFrom(v, c.stepV), four);
}

template <bool kLinear>
__attribute__((target("avx2"))) void SampleClampedAvx2(const TexelSource& tex, int64_t u, int64_t v, int64_t du,
                                                       int64_t dv, int n, uint32_t* out) {
  const ClampedLanes c = MakeClampedLanes(tex, du, dv);
  for (int i = 0; i < n; i += 8) {
    const __m256i px =
        kLinear ? LinearEight(c, u + du * i, v + dv * i, n - i <= 4) : PointEight(c, u + du * i, v + dv * i);
    StoreLanes(out + i, n - i, px);
  }
  _mm256_zeroupper();
}

// Samples and blends one group of eight pixels from dst on, of which `left`
// (or all eight) are the row's, the lanes' coordinates uu, vv.
template <bool kLinear, BlendKind kKind, bool kMod, bool kAdd>
__attribute__((target("avx2"), always_inline)) inline void SampleBlendGroup(const ClampedLanes& c,
                                                                           const BlendLanes& lanes,
                                                                           const PairLanes& pairLanes, __m256i uu,
                                                                           __m256i vv, int left, uint32_t* dst) {
  const bool four = left <= 4;
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  __m256i px;
  if constexpr (kLinear) {
    __m256i tl, tr, bl, br, wu, wv;
    if (c.inside) {
      ClampedPairTaps(c, pairLanes, uu, vv, four, tl, tr, bl, br, wu, wv);
    } else {
      LinearTaps(c, uu, vv, four, tl, tr, bl, br);
      wu = wv = _mm256_setzero_si256();
    }
    // Blending samples of four wholly transparent taps leaves the target
    // as it is.
    if (kKind == BlendKind::Alpha &&
        _mm256_testz_si256(_mm256_or_si256(_mm256_or_si256(tl, tr), _mm256_or_si256(bl, br)), alphaMask))
      return;
    px = c.inside ? ClampedPairs(tl, tr, bl, br, wu, wv, pairLanes) : BilinearEight(tl, tr, bl, br, uu, vv);
  } else {
    px = PointLanes(c, uu, vv);
    if (kKind == BlendKind::Alpha && _mm256_testz_si256(px, alphaMask)) return;
  }
  if (left >= 8) {
    __m256i* out = reinterpret_cast<__m256i*>(dst);
    _mm256_storeu_si256(out, BlendEight<kKind, kMod, kAdd>(px, _mm256_loadu_si256(out), lanes));
  } else {
    const __m256i mask = FirstLanes(left);
    const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst), mask);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dst), mask, BlendEight<kKind, kMod, kAdd>(px, d, lanes));
  }
}

// Samples and blends in one pass, eight pixels at a time: the pixels of `a`,
// then those of `b` (which may be empty) right after them, each segment with
// its own coordinates (ca and cb: their lanes). The lanes move on by eight
// steps a group, in 32 bits as LanesFrom makes them.
template <bool kLinear, BlendKind kKind, bool kMod, bool kAdd>
__attribute__((target("avx2"), always_inline)) inline void SampleBlendRow(const ClampedLanes& ca,
                                                                         const ClampedLanes& cb, const BlendLanes& lanes,
                                                                         const PairLanes& pairLanes,
                                                                         const SpanSegment& a, const SpanSegment& b,
                                                                         uint32_t* dst) {
  const int n = a.n + b.n;
  __m256i uu = LanesFrom(a.u, ca.stepU), vv = LanesFrom(a.v, ca.stepV);
  int i = 0;
  // The groups wholly in a (all of them when b is empty).
  const int aGroups = b.n == 0 ? n : a.n - 7;
  for (; i < aGroups; i += 8) {
    SampleBlendGroup<kLinear, kKind, kMod, kAdd>(ca, lanes, pairLanes, uu, vv, n - i, dst + i);
    uu = _mm256_add_epi32(uu, ca.step8U);
    vv = _mm256_add_epi32(vv, ca.step8V);
  }
  if (i >= n) return;
  __m256i ub = LanesFrom(b.u + b.du * (i - a.n), cb.stepU), vb = LanesFrom(b.v + b.dv * (i - a.n), cb.stepV);
  if (i < a.n) {  // the group where a ends and b begins
    const __m256i first = FirstLanes(a.n - i);
    SampleBlendGroup<kLinear, kKind, kMod, kAdd>(ca, lanes, pairLanes, _mm256_blendv_epi8(ub, uu, first),
                                                 _mm256_blendv_epi8(vb, vv, first), n - i, dst + i);
    ub = _mm256_add_epi32(ub, cb.step8U);
    vb = _mm256_add_epi32(vb, cb.step8V);
    i += 8;
  }
  for (; i < n; i += 8) {
    SampleBlendGroup<kLinear, kKind, kMod, kAdd>(ca, lanes, pairLanes, ub, vb, n - i, dst + i);
    ub = _mm256_add_epi32(ub, cb.step8U);
    vb = _mm256_add_epi32(vb, cb.step8V);
  }
}

template <bool kLinear, BlendKind kKind, bool kMod, bool kAdd = true>
__attribute__((target("avx2"))) void SampleBlendClampedAvx2(const TexelSource& tex, const SpanSegment& a,
                                                            const SpanSegment& b, uint32_t* dst, const SourceMod& mod) {
  SampleBlendRow<kLinear, kKind, kMod, kAdd>(MakeClampedLanes(tex, a.du, a.dv), MakeClampedLanes(tex, b.du, b.dv),
                                             MakeBlendLanes(mod, kMod), kLinear ? MakePairLanes(tex) : PairLanes{}, a, b, dst);
  _mm256_zeroupper();
}

// The same over many rows in one call: the blend's lanes are made once, each
// segment's steps only when they differ from the last row's.
template <bool kLinear, BlendKind kKind, bool kMod, bool kAdd = true>
__attribute__((target("avx2"))) void SampleBlendRowsAvx2(const TexelSource& tex, const SpanRow* rows, int count,
                                                         const SourceMod& mod) {
  if (count <= 0) return;
  const BlendLanes lanes = MakeBlendLanes(mod, kMod);
  PairLanes pairLanes{};
  if constexpr (kLinear) pairLanes = MakePairLanes(tex);
  int64_t steps[2][2] = {{rows[0].first.du, rows[0].first.dv}, {rows[0].second.du, rows[0].second.dv}};
  ClampedLanes ca = MakeClampedLanes(tex, steps[0][0], steps[0][1]);
  ClampedLanes cb = MakeClampedLanes(tex, steps[1][0], steps[1][1]);
  for (int r = 0; r < count; ++r) {
    const SpanRow& row = rows[r];
    if (row.first.du != steps[0][0] || row.first.dv != steps[0][1]) {
      steps[0][0] = row.first.du, steps[0][1] = row.first.dv;
      SetLaneSteps(ca, row.first.du, row.first.dv);
    }
    if (row.second.n > 0 && (row.second.du != steps[1][0] || row.second.dv != steps[1][1])) {
      steps[1][0] = row.second.du, steps[1][1] = row.second.dv;
      SetLaneSteps(cb, row.second.du, row.second.dv);
    }
    SampleBlendRow<kLinear, kKind, kMod, kAdd>(ca, cb, lanes, pairLanes, row.first, row.second, row.dst);
  }
  _mm256_zeroupper();
}

// Point samples inside the texture, eight at a time; answers how many it did.
__attribute__((target("avx2"))) int PointInsideAvx2(const TexelSource& tex, int64_t u, int64_t v, int64_t du,
                                                    int64_t dv, int n, uint32_t* out) {
  if (n < 8) return 0;
  const __m256i stepU = LaneSteps(du), stepV = LaneSteps(dv);
  const __m256i pitch = _mm256_set1_epi32(tex.pitch);
  const int* texels = reinterpret_cast<const int*>(tex.pixels);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u + du * i)), stepU);
    const __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v + dv * i)), stepV);
    const __m256i index =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vv, 16), pitch), _mm256_srai_epi32(uu, 16));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_i32gather_epi32(texels, index, 4));
  }
  _mm256_zeroupper();
  return i;
}
#endif

// Point samples inside the texture, no addressing.
void PointInside(const TexelSource& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n, uint32_t* out) {
  for (int i = 0; i < n; ++i, u += du, v += dv)
    out[i] = tex.pixels[static_cast<size_t>(v >> 16) * tex.pitch + (u >> 16)];
}

// Whether the clamped vector samplers may take the span: clamped on both axes,
// every coordinate of the span and of seven steps past its end in 32 bits.
bool ClampedSpanFits(const TexelSource& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n) {
  if (tex.wrapU || tex.wrapV || n < 1 || static_cast<int64_t>(tex.pitch) * tex.height >= (int64_t{1} << 31))
    return false;
  constexpr int64_t kRange = int64_t{1} << 29, kStep = int64_t{1} << 27;
  if (std::max(std::abs(du), std::abs(dv)) >= kStep) return false;
  const int64_t lastU = u + du * (n - 1), lastV = v + dv * (n - 1);
  return std::max({u, lastU, v, lastV}) < kRange && std::min({u, lastU, v, lastV}) > -kRange;
}

// The samples of a span in three runs: before the part inside the texture,
// inside it (vector code), after it.
template <bool kLinear>
void SampleSpan(const TexelSource& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n, uint32_t* out) {
  const int level = g_level.load(std::memory_order_relaxed);
  auto plain = [&](int from, int to) {
    if (to <= from) return;
    const int64_t uu = u + du * from, vv = v + dv * from;
    if constexpr (kLinear) {
      LinearPlain(tex, uu, vv, du, dv, to - from, out + from);
    } else {
      PointPlain(tex, uu, vv, du, dv, to - from, out + from);
    }
  };
#if PLAT_RASTER_AVX2
  // Clamped on both axes with every coordinate in 32 bits: the whole span in
  // vector code, the edges included.
  if (level >= 2 && ClampedSpanFits(tex, u, v, du, dv, n)) {
    SampleClampedAvx2<kLinear>(tex, u, v, du, dv, n, out);
    return;
  }
#endif
  int first = 0, last = 0;
  if (level >= 1) InsideRun(tex, kLinear, u, v, du, dv, n, first, last);
  if (first == last) {
    plain(0, n);
    return;
  }
  plain(0, first);
  const int64_t uu = u + du * first, vv = v + dv * first;
  const int count = last - first;
  uint32_t* to = out + first;
  int done = 0;
#if PLAT_RASTER_AVX2
  if (level >= 2)
    done = kLinear ? LinearInsideAvx2(tex, uu, vv, du, dv, count, to) : PointInsideAvx2(tex, uu, vv, du, dv, count, to);
#endif
  if constexpr (kLinear) {
#if PLAT_RASTER_SSE2
    done += LinearInsideSse2(tex, uu + du * done, vv + dv * done, du, dv, count - done, to + done);
#endif
    plain(first + done, last);
  } else {
    PointInside(tex, uu + du * done, vv + dv * done, du, dv, count - done, to + done);
  }
  plain(last, n);
}

}  // namespace

void SamplePointSpan(const TexelSource& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                     uint32_t* out) {
  SampleSpan<false>(tex, u, v, du, dv, n, out);
}

void SampleLinearSpan(const TexelSource& tex, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                      uint32_t* out) {
  SampleSpan<true>(tex, u, v, du, dv, n, out);
}

namespace {

#if PLAT_RASTER_AVX2
template <bool kLinear>
bool SampleBlendFused(const TexelSource& tex, const SpanSegment& a, const SpanSegment& b, uint32_t* dst,
                      const SourceMod& mod, const BlendSetup& blend) {
  const bool hasMod = !mod.IsIdentity();
  switch (blend.kind) {
    case BlendKind::Replace:
      if (hasMod) {
        SampleBlendClampedAvx2<kLinear, BlendKind::Replace, true>(tex, a, b, dst, mod);
      } else {
        SampleClampedAvx2<kLinear>(tex, a.u, a.v, a.du, a.dv, a.n, dst);
        if (b.n > 0) SampleClampedAvx2<kLinear>(tex, b.u, b.v, b.du, b.dv, b.n, dst + a.n);
      }
      return true;
    case BlendKind::Alpha:
      hasMod ? SampleBlendClampedAvx2<kLinear, BlendKind::Alpha, true>(tex, a, b, dst, mod)
             : SampleBlendClampedAvx2<kLinear, BlendKind::Alpha, false>(tex, a, b, dst, mod);
      return true;
    case BlendKind::Additive:
      hasMod ? SampleBlendClampedAvx2<kLinear, BlendKind::Additive, true>(tex, a, b, dst, mod)
             : SampleBlendClampedAvx2<kLinear, BlendKind::Additive, false>(tex, a, b, dst, mod);
      return true;
    default:
      return false;
  }
}

bool FusedFits(const TexelSource& tex, const SpanSegment& s) {
  return s.n == 0 || ClampedSpanFits(tex, s.u, s.v, s.du, s.dv, s.n);
}
#endif

}  // namespace

#if PLAT_RASTER_AVX2
namespace {

template <BlendKind kKind, bool kLinear>
SpanPairKernel FusedKernelOf(bool hasMod, bool adds) {
  if (!hasMod) return SampleBlendRowsAvx2<kLinear, kKind, false>;
  return adds ? SampleBlendRowsAvx2<kLinear, kKind, true> : SampleBlendRowsAvx2<kLinear, kKind, true, false>;
}

template <BlendKind kKind>
SpanPairKernel FusedKernel(bool linear, bool hasMod, bool adds) {
  return linear ? FusedKernelOf<kKind, true>(hasMod, adds) : FusedKernelOf<kKind, false>(hasMod, adds);
}

}  // namespace
#endif

SpanPairKernel ChooseSpanPairKernel(const TexelSource& tex, bool linear, const SourceMod& mod,
                                    const BlendSetup& blend) {
#if PLAT_RASTER_AVX2
  if (g_level.load(std::memory_order_relaxed) < 2 || tex.wrapU || tex.wrapV) return nullptr;
  const bool hasMod = !mod.IsIdentity(), adds = (mod.add & 0x00FFFFFFu) != 0;
  // Replace without a colour stage copies samples: SampleBlendFused's own
  // path for it is as cheap, so it stays there.
  switch (blend.kind) {
    case BlendKind::Replace: return hasMod ? FusedKernel<BlendKind::Replace>(linear, true, adds) : nullptr;
    case BlendKind::Alpha: return FusedKernel<BlendKind::Alpha>(linear, hasMod, adds);
    case BlendKind::Additive: return FusedKernel<BlendKind::Additive>(linear, hasMod, adds);
    default: return nullptr;
  }
#else
  (void)tex, (void)linear, (void)mod, (void)blend;
  return nullptr;
#endif
}

bool SpansFitKernel(const TexelSource& tex, int64_t maxCoord, int64_t maxStep) {
  // The bounds of ClampedSpanFits, for every span at once.
  if (tex.wrapU || tex.wrapV || static_cast<int64_t>(tex.pitch) * tex.height >= (int64_t{1} << 31)) return false;
  return maxStep < (int64_t{1} << 27) && maxCoord < (int64_t{1} << 29);
}

void SampleBlendSpans(const TexelSource& tex, bool linear, const SpanSegment& first, const SpanSegment& second,
                      uint32_t* dst, const SourceMod& mod, const BlendSetup& blend) {
#if PLAT_RASTER_AVX2
  if (g_level.load(std::memory_order_relaxed) >= 2 && first.n > 0 && FusedFits(tex, first) && FusedFits(tex, second) &&
      (linear ? SampleBlendFused<true>(tex, first, second, dst, mod, blend)
              : SampleBlendFused<false>(tex, first, second, dst, mod, blend)))
    return;
#endif
  SampleBlendSpan(tex, linear, first.u, first.v, first.du, first.dv, first.n, dst, mod, blend);
  SampleBlendSpan(tex, linear, second.u, second.v, second.du, second.dv, second.n, dst + first.n, mod, blend);
}

void SampleBlendSpan(const TexelSource& tex, bool linear, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                     uint32_t* dst, const SourceMod& mod, const BlendSetup& blend) {
#if PLAT_RASTER_AVX2
  const SpanSegment span{u, v, du, dv, n}, none{0, 0, 0, 0, 0};
  if (g_level.load(std::memory_order_relaxed) >= 2 && ClampedSpanFits(tex, u, v, du, dv, n) &&
      (linear ? SampleBlendFused<true>(tex, span, none, dst, mod, blend)
              : SampleBlendFused<false>(tex, span, none, dst, mod, blend)))
    return;
#endif
  constexpr int kPiece = 256;
  uint32_t buffer[kPiece];
  for (int done = 0; done < n; done += kPiece) {
    const int count = std::min(kPiece, n - done);
    const int64_t uu = u + du * done, vv = v + dv * done;
    if (linear) {
      SampleLinearSpan(tex, uu, vv, du, dv, count, buffer);
    } else {
      SamplePointSpan(tex, uu, vv, du, dv, count, buffer);
    }
    BlendSpan(dst + done, buffer, count, mod, blend);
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
  const __m256i w128 = _mm256_set1_epi16(static_cast<short>(fv << 7));  // fv < 256
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row0 + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row1 + i));
    const __m256i lo = LerpLanesX16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), w128);
    const __m256i hi = LerpLanesX16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), w128);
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
// loaded once and each tap's two picked out with permutes. Each channel is
// (a (256 - f) + b f + 128) >> 8, as Lerp: with the texels' bytes moved by
// -128, one multiply-add of the weight pairs gives that sum less 128 x 256
// (within 16 bits signed: no saturation), and adding 128 x 256 + 128 back
// leaves it below 65536.
__attribute__((target("avx2"), always_inline)) inline void SampleTapBlockAvx2(const uint32_t* row,
                                                                              const TapBlock& block, __m256i flip,
                                                                              __m256i bias, uint32_t* out) {
  const __m256i texels =
      _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + block.base)), flip);
  const __m256i a = _mm256_permutevar8x32_epi32(texels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block.lo)));
  const __m256i b = _mm256_permutevar8x32_epi32(texels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block.hi)));
  // Taps 0, 1 | 4, 5 and 2, 3 | 6, 7, each channel's (a, b) side by side.
  const __m256i lo = _mm256_maddubs_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(block.pairs)),
                                          _mm256_unpacklo_epi8(a, b));
  const __m256i hi = _mm256_maddubs_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(block.pairs + 32)),
                                          _mm256_unpackhi_epi8(a, b));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      _mm256_packus_epi16(_mm256_srli_epi16(_mm256_add_epi16(lo, bias), 8),
                                          _mm256_srli_epi16(_mm256_add_epi16(hi, bias), 8)));
}

__attribute__((target("avx2"))) int SampleLinearTapsPlannedAvx2(const uint32_t* row, const LinearTap* taps,
                                                                const TapBlock* plan, int n, uint32_t* out) {
  const __m256i flip = Held(_mm256_set1_epi8(static_cast<char>(0x80)));
  const __m256i bias = Held(_mm256_set1_epi16(static_cast<short>(0x8080)));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const TapBlock& block = plan[i / 8];
    if (block.base >= 0) {
      SampleTapBlockAvx2(row, block, flip, bias, out + i);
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
  if (g_level.load(std::memory_order_relaxed) >= 2 && fv < 256) i = LerpRowsAvx2(row0, row1, fv, n, out);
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
    bool weightsFit = true;  // the block's lerps take weights below 256
    for (int k = 0; k < 8; ++k) {
      low = std::min({low, t[k].i0, t[k].i1});
      high = std::max({high, t[k].i0, t[k].i1});
      weightsFit = weightsFit && t[k].f < 256;
    }
    if (!weightsFit) continue;
    // The load of eight texels must stay inside the row.
    const int base = std::min(low, rowLength - 8);
    if (base < 0 || high - base >= 8) continue;
    TapBlock& block = plan[b];
    block.base = base;
    for (int k = 0; k < 8; ++k) {
      // Weight 0: 256 does not fit a byte, but (255, 1) of the same texel
      // sums to the same.
      const bool first = t[k].f == 0;
      block.lo[k] = t[k].i0 - base;
      block.hi[k] = (first ? t[k].i0 : t[k].i1) - base;
      const uint8_t w0 = static_cast<uint8_t>(first ? 255 : 256 - t[k].f), w1 = static_cast<uint8_t>(first ? 1 : t[k].f);
      // Tap k's place among the interleaved pairs (see SampleTapBlockAvx2).
      const int at = ((k & 2) ? 32 : 0) + ((k & 4) ? 16 : 0) + (k & 1) * 8;
      for (int c = 0; c < 4; ++c) {
        block.pairs[at + 2 * c] = w0;
        block.pairs[at + 2 * c + 1] = w1;
      }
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

#if PLAT_RASTER_AVX2
namespace {

__attribute__((target("avx2"))) void FillAvx2(uint32_t* dst, int n, uint32_t color) {
  const __m256i c = _mm256_set1_epi32(static_cast<int>(color));
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), c);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), c);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 16), c);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 24), c);
  }
  for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), c);
  if (i < n) StoreFirst(dst + i, n - i, c);
  _mm256_zeroupper();
}

}  // namespace
#endif

void FillSpan(uint32_t* dst, int n, uint32_t color) {
#if PLAT_RASTER_AVX2
  if (n >= 16 && g_level.load(std::memory_order_relaxed) >= 2) {
    FillAvx2(dst, n, color);
    return;
  }
#endif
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
