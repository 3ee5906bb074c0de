// The general (rotated, scaled) sampler at every vector level against the
// plain code drawing triangle by triangle, pixel for pixel: through the
// device over a table of turns,
// scales, texture sizes, clip rectangles, filters and blend modes, and span by
// span over coordinates on and off the texture, clamped and wrapped.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/display/GfxDevice.h"
#include "platform/display/PixelSpans.h"
#include "platform/display/ScreenEnvironment.h"
#include "platform/system/Random.h"
#include "tests/support/GfxTestDevice.h"

using namespace plat;
using testsupport::GfxTestDevice;

namespace {

uint32_t Noise() {
  return (static_cast<uint32_t>(plat::Rand()) << 17) ^ (static_cast<uint32_t>(plat::Rand()) << 3) ^
         static_cast<uint32_t>(plat::Rand());
}

// Restores the best level however a test ends.
struct LevelGuard {
  ~LevelGuard() { raster::SetSimdLevel(2); }
};

struct Case {
  int texW, texH;
  float degrees, scaleX, scaleY;
  bool linear;
  uint32_t src, dst;  // blend factors
  uint32_t color;     // modulation
  int clipX, clipY, clipW, clipH;
};

// Half the texels see-through, some fully, the rest opaque.
uint32_t Texel(int x, int y) {
  const uint32_t n = Noise();
  const uint32_t a = (x + y) % 5 == 0 ? 0 : ((x * 7 + y) % 3 == 0 ? 255 : n >> 24);
  return (a << 24) | (n & 0x00FFFFFFu);
}

// fast: the device's quad paths (both triangles of a row in one span, axis
// quads), else triangle by triangle.
Image Draw(const Case& c, int level, bool fast = true) {
  raster::SetSimdLevel(level);
  GfxTestDevice dev(96, 80, GFXFMT_A8R8G8B8);
  dev.Device()->SetFastPathsEnabled(fast);
  plat::SRand(99);
  std::vector<uint32_t> background(96 * 80);
  for (uint32_t& p : background) p = Noise();
  GfxTexture* bg = dev.MakeTexture(96, 80, [&](int x, int y) { return background[y * 96 + x] | 0xFF000000u; });
  plat::SRand(static_cast<uint32_t>(c.texW * 131 + c.texH));
  GfxTexture* tex = dev.MakeTexture(c.texW, c.texH, Texel);
  dev.SetBlend(GFXBLEND_ONE, GFXBLEND_ZERO);
  dev.DrawSprite(bg, 0, 0);
  dev.SetView(c.clipX, c.clipY, c.clipW, c.clipH);
  dev.SetBlend(c.src, c.dst);
  dev.SetLinear(c.linear);
  const float a = c.degrees * 3.1415927f / 180.0f;
  GfxMatrix m;
  m.m[0][0] = c.scaleX * std::cos(a), m.m[0][1] = c.scaleX * std::sin(a);
  m.m[1][0] = -c.scaleY * std::sin(a), m.m[1][1] = c.scaleY * std::cos(a);
  m.m[3][0] = 40.3f, m.m[3][1] = 30.6f;
  dev.SetWorld(m);
  dev.DrawQuad(tex, -c.texW / 2.0f, -c.texH / 2.0f, static_cast<float>(c.texW), static_cast<float>(c.texH), 0, 0,
               static_cast<float>(c.texW), static_cast<float>(c.texH), c.color);
  dev.SetWorld(GfxMatrix());
  const Image out = dev.Target();
  tex->Release();
  bg->Release();
  return out;
}

TEST(SimdSampler, EveryLevelDrawsTheSamePixelsAsThePlainCode) {
  ResetScreenEnvironment();
  LevelGuard guard;
  const uint32_t alpha[2] = {GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA};
  const uint32_t add[2] = {GFXBLEND_ONE, GFXBLEND_ONE};
  const uint32_t copy[2] = {GFXBLEND_ONE, GFXBLEND_ZERO};
  const Case cases[] = {
      // size, turn, scale, filter, blend, colour, clip
      {33, 17, 30, 1.25f, 1.25f, true, alpha[0], alpha[1], 0xFFFFFFFFu, 0, 0, 96, 80},
      {33, 17, 30, 1.25f, 1.25f, false, alpha[0], alpha[1], 0xFFFFFFFFu, 0, 0, 96, 80},
      {16, 16, 45, 0.6f, 0.6f, true, add[0], add[1], 0xC0FF8040u, 0, 0, 96, 80},  // minified, tinted
      {16, 16, 200, 3.0f, 2.0f, true, copy[0], copy[1], 0xFFFFFFFFu, 0, 0, 96, 80},
      {16, 16, 200, 3.0f, 2.0f, true, copy[0], copy[1], 0x80FFFFFFu, 0, 0, 96, 80},
      {1, 1, 10, 20.0f, 20.0f, true, alpha[0], alpha[1], 0xFFFFFFFFu, 0, 0, 96, 80},   // one texel
      {1, 7, 80, 9.0f, 3.0f, true, alpha[0], alpha[1], 0xFFFFFFFFu, 0, 0, 96, 80},    // one column
      {7, 1, 80, 3.0f, 9.0f, false, alpha[0], alpha[1], 0xFFFFFFFFu, 0, 0, 96, 80},   // one row
      {130, 9, 5, 1.0f, 1.0f, true, alpha[0], alpha[1], 0xFFFFFFFFu, 0, 0, 96, 80},   // wider than the target
      {31, 29, 123, 1.7f, 0.9f, true, alpha[0], alpha[1], 0xFFFFFFFFu, 11, 7, 50, 41},  // clipped
      {31, 29, 301, 1.1f, 1.1f, false, add[0], add[1], 0xFFFFFFFFu, 30, 20, 1, 1},    // one pixel of clip
      {31, 29, 123, 1.7f, 0.9f, true, alpha[0], alpha[1], 0xC0FF8040u, 0, 0, 96, 80},  // turned, tinted
      // unturned at the texture's size: rows straight from the texture
      {33, 17, 0, 1.0f, 1.0f, false, alpha[0], alpha[1], 0xC0FF8040u, 0, 0, 96, 80},
      {33, 17, 0, 1.0f, 1.0f, false, alpha[0], alpha[1], 0xFFFFFFFFu, 11, 7, 50, 41},
      {7, 3, 0, 1.0f, 1.0f, false, add[0], add[1], 0x80FF8040u, 0, 0, 96, 80},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Image reference = Draw(cases[i], 0, false);
    for (int level = 0; level <= 2; ++level) {
      const Image image = Draw(cases[i], level);
      ASSERT_EQ(image.pixels.size(), reference.pixels.size());
      for (size_t p = 0; p < image.pixels.size(); ++p)
        ASSERT_EQ(image.pixels[p], reference.pixels[p])
            << "case " << i << " level " << level << " pixel " << p % 96 << "," << p / 96;
    }
  }
}

// Spans straight through the samplers: starts and steps that cross every edge,
// run along it, or step further than the texture; clamped and wrapped.
TEST(SimdSampler, SpansAgreeWithThePlainCodeOnAndOffTheTexture) {
  LevelGuard guard;
  plat::SRand(21);
  struct Texture {
    int w, h;
  };
  const Texture sizes[] = {{1, 1}, {2, 3}, {13, 9}, {64, 64}};
  for (const Texture& size : sizes) {
    std::vector<uint32_t> texels(static_cast<size_t>(size.w + 3) * size.h);
    for (uint32_t& p : texels) p = Noise();
    for (int wrap = 0; wrap < 4; ++wrap) {
      raster::TexelSource tex;
      tex.pixels = texels.data();
      tex.width = size.w;
      tex.height = size.h;
      tex.pitch = size.w + 3;
      tex.wrapU = (wrap & 1) != 0;
      tex.wrapV = (wrap & 2) != 0;
      for (int trial = 0; trial < 60; ++trial) {
        const int64_t span = int64_t{size.w + size.h} << 16;
        const int64_t u = static_cast<int64_t>(Noise() % (3 * span)) - span;
        const int64_t v = static_cast<int64_t>(Noise() % (3 * span)) - span;
        int64_t du = static_cast<int64_t>(Noise() % 200000) - 100000;
        int64_t dv = static_cast<int64_t>(Noise() % 200000) - 100000;
        if (trial % 7 == 0) dv = 0;
        if (trial % 11 == 0) du = int64_t{3} << 32;  // a huge step
        const int n = 1 + static_cast<int>(Noise() % 45);
        std::vector<uint32_t> dst0(n);
        for (uint32_t& p : dst0) p = Noise();
        const raster::BlendSetup blend =
            raster::MakeBlendSetup(true, GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA, false, GFXCMP_ALWAYS, 0, false);
        const raster::SourceMod mod{0xE0FFC0A0u, 0x00102030u};
        for (int linear = 0; linear < 2; ++linear) {
          std::vector<uint32_t> plain(n), blended0 = dst0;
          raster::SetSimdLevel(0);
          if (linear) {
            raster::SampleLinearSpan(tex, u, v, du, dv, n, plain.data());
          } else {
            raster::SamplePointSpan(tex, u, v, du, dv, n, plain.data());
          }
          raster::SampleBlendSpan(tex, linear != 0, u, v, du, dv, n, blended0.data(), mod, blend);
          for (int i = 0; i < n; ++i) {
            const uint32_t one = linear ? raster::SampleLinear(tex, u + du * i, v + dv * i)
                                        : raster::SamplePoint(tex, u + du * i, v + dv * i);
            ASSERT_EQ(plain[i], one) << i;
          }
          for (int level = 1; level <= 2; ++level) {
            raster::SetSimdLevel(level);
            std::vector<uint32_t> out(n), blended = dst0;
            if (linear) {
              raster::SampleLinearSpan(tex, u, v, du, dv, n, out.data());
            } else {
              raster::SamplePointSpan(tex, u, v, du, dv, n, out.data());
            }
            raster::SampleBlendSpan(tex, linear != 0, u, v, du, dv, n, blended.data(), mod, blend);
            ASSERT_EQ(out, plain) << size.w << "x" << size.h << " wrap " << wrap << " trial " << trial
                                  << " linear " << linear << " level " << level;
            ASSERT_EQ(blended, blended0) << size.w << "x" << size.h << " wrap " << wrap << " trial " << trial
                                         << " linear " << linear << " level " << level;
          }
        }
      }
    }
  }
}

// Rows of two spans through the kernel that takes a draw's rows at once, for
// the texture's inside (where the taps need no addressing) and across its
// edges: every row as SampleBlendSpans gives it at the plain level.
TEST(SimdSampler, RowKernelsAgreeWithThePlainCodeInsideAndAcrossTheEdges) {
  LevelGuard guard;
  plat::SRand(33);
  const uint32_t factors[][2] = {
      {GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA}, {GFXBLEND_ONE, GFXBLEND_ONE}, {GFXBLEND_ONE, GFXBLEND_ZERO}};
  const raster::SourceMod mods[] = {{}, {0xC0FF8040u, 0}, {0xFFE0C0A0u, 0x00203040u}};
  for (int trial = 0; trial < 400; ++trial) {
    const int w = 2 + static_cast<int>(Noise() % 70), h = 2 + static_cast<int>(Noise() % 70);
    std::vector<uint32_t> texels(static_cast<size_t>(w + 1) * h);
    for (uint32_t& p : texels) p = Noise() % 4 == 0 ? Noise() & 0x00FFFFFFu : Noise();
    raster::TexelSource tex;
    tex.pixels = texels.data();
    tex.width = w, tex.height = h, tex.pitch = w + 1;
    // Mostly inside; one trial in four starts up to two texels off an edge.
    auto coord = [](int size, bool off) {
      const int64_t span = int64_t{size} << 16;
      return off ? static_cast<int64_t>(Noise() % (span + (4 << 16))) - (2 << 16)
                 : static_cast<int64_t>(Noise() % static_cast<uint32_t>(span));
    };
    const bool off = trial % 4 == 0;
    auto segment = [&](int n) {
      const int64_t du = static_cast<int64_t>(Noise() % 180000) - 90000;
      const int64_t dv = static_cast<int64_t>(Noise() % 180000) - 90000;
      return raster::SpanSegment{coord(w, off), coord(h, off), du / (1 + trial % 3), dv / (1 + trial % 5), n};
    };
    const int rows = 1 + static_cast<int>(Noise() % 4);
    std::vector<raster::SpanSegment> first, second;
    for (int r = 0; r < rows; ++r) {
      first.push_back(segment(1 + static_cast<int>(Noise() % 40)));
      second.push_back(segment(Noise() % 3 == 0 ? 0 : static_cast<int>(Noise() % 40)));
    }
    const int pitch = 96;
    std::vector<uint32_t> dst0(static_cast<size_t>(pitch) * rows);
    for (uint32_t& p : dst0) p = Noise();
    const uint32_t* f = factors[trial % 3];
    const raster::BlendSetup blend = raster::MakeBlendSetup(true, f[0], f[1], false, GFXCMP_ALWAYS, 0, false);
    const raster::SourceMod& mod = mods[(trial / 3) % 3];
    std::vector<uint32_t> plain = dst0, fused = dst0, kernel = dst0;
    std::vector<raster::SpanRow> spans;
    for (int r = 0; r < rows; ++r) {
      raster::SetSimdLevel(0);
      raster::SampleBlendSpans(tex, true, first[r], second[r], plain.data() + r * pitch, mod, blend);
      raster::SetSimdLevel(2);
      raster::SampleBlendSpans(tex, true, first[r], second[r], fused.data() + r * pitch, mod, blend);
      spans.push_back({kernel.data() + r * pitch, first[r], second[r]});
    }
    ASSERT_EQ(fused, plain) << "trial " << trial;
    if (const raster::SpanPairKernel k = raster::ChooseSpanPairKernel(tex, true, mod, blend)) {
      k(tex, spans.data(), rows, mod);
      ASSERT_EQ(kernel, plain) << "trial " << trial;
    }
  }
}

// The row kernel's taps with clamped addressing: the coordinates that put a
// tap pair's weight at 0 or 256 (on and just off every edge, far off it),
// textures one or two texels wide or high, steps of about one texel either
// way or none, rows of one pixel on, each row's second span joining at any
// lane. Every row as SampleBlendSpans gives it at the plain level.
TEST(SimdSampler, RowKernelsAgreeWithThePlainCodeAtTheEdgesOfTheirTaps) {
  LevelGuard guard;
  plat::SRand(57);
  struct Texture {
    int w, h;
  };
  const Texture sizes[] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {2, 9}, {9, 2}, {7, 5}, {64, 64}};
  const int64_t one = int64_t{1} << 16;
  const int64_t steps[] = {0, 1, -1, 256, one, -one, one - 1, one + 1, -one + 1, one - 256, one + 256,
                           one / 2, -one / 2, 3 * one / 2, -3 * one / 2, 3 * one, -5 * one / 2};
  const int lengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17};
  const uint32_t factors[][2] = {
      {GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA}, {GFXBLEND_ONE, GFXBLEND_ONE}, {GFXBLEND_ONE, GFXBLEND_ZERO}};
  const raster::SourceMod mods[] = {{}, {0xC0FF8040u, 0}, {0xFFE0C0A0u, 0x00203040u}};
  for (const Texture& size : sizes) {
    std::vector<uint32_t> texels(static_cast<size_t>(size.w + 2) * size.h);
    for (uint32_t& p : texels) p = Noise() % 4 == 0 ? Noise() & 0x00FFFFFFu : Noise();
    raster::TexelSource tex;
    tex.pixels = texels.data();
    tex.width = size.w, tex.height = size.h, tex.pitch = size.w + 2;
    // On an edge, a step to either side of it, a texel or more off it, or
    // anywhere on or near the texture.
    auto coord = [&](int extent) {
      const int64_t last = int64_t{extent - 1} << 16;
      const int64_t picks[] = {0, -1, 1, -one, -one - 1, -one + 1, last, last - 1, last + 1, last - 255,
                               last + one, last + one - 1, -4 * one, last + 5 * one};
      if (Noise() % 3 == 0) return static_cast<int64_t>(Noise() % static_cast<uint32_t>((extent + 4) * one)) - 2 * one;
      return picks[Noise() % std::size(picks)] + (Noise() % 4 == 0 ? static_cast<int64_t>(Noise() % 512) - 256 : 0);
    };
    auto step = [&]() {
      return Noise() % 4 == 0 ? static_cast<int64_t>(Noise() % (6 * one)) - 3 * one : steps[Noise() % std::size(steps)];
    };
    for (int trial = 0; trial < 150; ++trial) {
      auto segment = [&](int n) { return raster::SpanSegment{coord(size.w), coord(size.h), step(), step(), n}; };
      const int rows = 1 + static_cast<int>(Noise() % 3);
      std::vector<raster::SpanSegment> first, second;
      for (int r = 0; r < rows; ++r) {
        first.push_back(segment(lengths[Noise() % std::size(lengths)]));
        second.push_back(segment(Noise() % 3 == 0 ? 0 : lengths[Noise() % std::size(lengths)]));
      }
      const int pitch = 40;
      std::vector<uint32_t> dst0(static_cast<size_t>(pitch) * rows);
      for (uint32_t& p : dst0) p = Noise();
      const uint32_t* f = factors[trial % 3];
      const raster::BlendSetup blend = raster::MakeBlendSetup(true, f[0], f[1], false, GFXCMP_ALWAYS, 0, false);
      const raster::SourceMod& mod = mods[(trial / 3) % 3];
      std::vector<uint32_t> plain = dst0, kernel = dst0;
      std::vector<raster::SpanRow> spans;
      for (int r = 0; r < rows; ++r) {
        raster::SetSimdLevel(0);
        raster::SampleBlendSpans(tex, true, first[r], second[r], plain.data() + r * pitch, mod, blend);
        spans.push_back({kernel.data() + r * pitch, first[r], second[r]});
      }
      for (int level = 1; level <= 2; ++level) {
        raster::SetSimdLevel(level);
        std::vector<uint32_t> fused = dst0;
        for (int r = 0; r < rows; ++r)
          raster::SampleBlendSpans(tex, true, first[r], second[r], fused.data() + r * pitch, mod, blend);
        ASSERT_EQ(fused, plain) << size.w << "x" << size.h << " trial " << trial << " level " << level;
      }
      if (const raster::SpanPairKernel k = raster::ChooseSpanPairKernel(tex, true, mod, blend)) {
        k(tex, spans.data(), rows, mod);
        ASSERT_EQ(kernel, plain) << size.w << "x" << size.h << " trial " << trial;
      }
    }
  }
}

}  // namespace
