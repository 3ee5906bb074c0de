// Turned and scaled quads drawn by the device's quad path (both triangles of a
// strip walked row by row together) against the same strips drawn triangle
// by triangle by the plain code, pixel for pixel, at every vector level: a
// randomised table of turns, scales from 0.3 to 3, sub-pixel positions, clip
// rectangles, cull modes, textures down to one texel, quads from a pixel to
// wider than the target and crossing its edges, and strips that are no
// parallelogram (bent, folded over, flat).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/display/GfxDevice.h"
#include "platform/display/PixelSpans.h"
#include "platform/display/ScreenEnvironment.h"
#include "tests/support/GfxTestDevice.h"

using namespace plat;
using testsupport::GfxTestDevice;

namespace {

constexpr int kWidth = 64, kHeight = 48;

struct LevelGuard {
  ~LevelGuard() { raster::SetSimdLevel(2); }
};

struct Quad {
  GfxVertex v[4];
};

// One draw set-up and the strips drawn with it.
struct Case {
  int texW, texH;
  bool linear;
  uint32_t src, dst;  // blend factors
  uint32_t factor;    // the add colour
  uint32_t cull;
  int clipX, clipY, clipW, clipH;
  std::vector<Quad> quads;
};

Case MakeCase(std::mt19937& rng) {
  auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Case c;
  const int sizes[] = {1, 2, 3, 5, 8, 8, 8, 13, 32};
  c.texW = sizes[whole(0, 8)];
  c.texH = whole(0, 3) == 0 ? c.texW : sizes[whole(0, 8)];
  c.linear = whole(0, 3) != 0;
  const uint32_t blends[3][2] = {{GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA},
                                 {GFXBLEND_ONE, GFXBLEND_ONE},
                                 {GFXBLEND_ONE, GFXBLEND_ZERO}};
  const int blend = whole(0, 5) < 4 ? 0 : whole(1, 2);
  c.src = blends[blend][0];
  c.dst = blends[blend][1];
  c.factor = whole(0, 4) == 0 ? 0x00203040u : 0;
  const uint32_t culls[] = {GFXCULL_NONE, GFXCULL_NONE, GFXCULL_NONE, GFXCULL_CW, GFXCULL_CCW};
  c.cull = culls[whole(0, 4)];
  switch (whole(0, 5)) {
    case 0: c.clipX = whole(0, 40), c.clipY = whole(0, 30), c.clipW = whole(1, 24), c.clipH = whole(1, 18); break;
    case 1: c.clipX = whole(0, kWidth - 1), c.clipY = whole(0, kHeight - 1), c.clipW = 1, c.clipH = 1; break;
    default: c.clipX = 0, c.clipY = 0, c.clipW = kWidth, c.clipH = kHeight; break;
  }
  const int count = whole(1, 6);
  for (int q = 0; q < count; ++q) {
    Quad quad;
    // Colours: white, tints with alpha, one colour a quad (the quad path's case).
    const uint32_t color = whole(0, 3) == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(rng()) | 0x20000000u;
    const double u0 = whole(0, 5) == 0 ? real(-0.5, 0.5) : 0.0, v0 = whole(0, 5) == 0 ? real(-0.5, 0.5) : 0.0;
    const double u1 = whole(0, 5) == 0 ? real(0.5, 1.5) : 1.0, v1 = whole(0, 5) == 0 ? real(0.5, 1.5) : 1.0;
    const double uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    // Mostly turned and scaled rectangles (sizes from a pixel to past the
    // target), sometimes four free corners.
    double x[4], y[4];
    const int shape = whole(0, 9);
    if (shape < 8) {
      const double a = real(0, 2 * 3.14159265358979), sx = real(0.3, 3.0), sy = shape < 5 ? sx : real(0.3, 3.0);
      const double w = c.texW * sx * (whole(0, 7) == 0 ? real(0.05, 0.5) : whole(0, 9) == 0 ? 4.0 : 1.0);
      const double h = c.texH * sy;
      const double cx = real(-6, kWidth + 6), cy = real(-6, kHeight + 6);
      const double ca = std::cos(a), sa = std::sin(a);
      const double lx[4] = {-w / 2, w / 2, -w / 2, w / 2}, ly[4] = {-h / 2, -h / 2, h / 2, h / 2};
      for (int i = 0; i < 4; ++i) {
        x[i] = cx + lx[i] * ca - ly[i] * sa;
        y[i] = cy + lx[i] * sa + ly[i] * ca;
      }
      if (shape == 7) x[3] += real(-3, 3), y[3] += real(-3, 3);  // bent
    } else {
      for (int i = 0; i < 4; ++i) x[i] = real(-10, kWidth + 10), y[i] = real(-10, kHeight + 10);
      if (whole(0, 2) == 0) x[3] = x[1], y[3] = y[1] + real(0, 1);  // nearly flat second triangle
    }
    // Positions on a fine grid sometimes: corners on pixel centres, edges
    // along rows, the top-left rule's ties.
    const bool grid = whole(0, 3) == 0;
    for (int i = 0; i < 4; ++i) {
      if (grid) x[i] = std::round(x[i] * 2) / 2, y[i] = std::round(y[i] * 2) / 2;
      quad.v[i] = {static_cast<float>(x[i]), static_cast<float>(y[i]), 0, color, static_cast<float>(uv[i][0]),
                   static_cast<float>(uv[i][1])};
    }
    c.quads.push_back(quad);
  }
  return c;
}

uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  return x ^ (x >> 16);
}

// Half the texels see-through, some fully, the rest opaque.
uint32_t Texel(int x, int y) {
  const uint32_t n = Hash(static_cast<uint32_t>(x * 977 + y * 131 + 7));
  const uint32_t a = (x + y) % 5 == 0 ? 0 : ((x * 7 + y) % 3 == 0 ? 255 : n >> 24);
  return (a << 24) | (n & 0x00FFFFFFu);
}

Image Draw(const Case& c, int level, bool fast) {
  raster::SetSimdLevel(level);
  GfxTestDevice dev(kWidth, kHeight, GFXFMT_A8R8G8B8);
  GfxDevice* d = dev.Device();
  d->SetFastPathsEnabled(fast);
  GfxTexture* bg = dev.MakeTexture(kWidth, kHeight, [](int x, int y) { return Hash(x * 7919 + y) | 0xFF000000u; });
  GfxTexture* tex = dev.MakeTexture(c.texW, c.texH, Texel);
  dev.SetBlend(GFXBLEND_ONE, GFXBLEND_ZERO);
  dev.DrawSprite(bg, 0, 0);
  // Corners in target pixels: the view that maps them one to one.
  GfxViewport vp{static_cast<uint32_t>(c.clipX), static_cast<uint32_t>(c.clipY), static_cast<uint32_t>(c.clipW),
                 static_cast<uint32_t>(c.clipH), 0.0f, 1.0f};
  d->SetViewport(&vp);
  GfxMatrix proj;
  proj.m[0][0] = 2.0f / c.clipW;
  proj.m[1][1] = -2.0f / c.clipH;
  proj.m[3][0] = -1.0f - 2.0f * c.clipX / c.clipW;
  proj.m[3][1] = 1.0f + 2.0f * c.clipY / c.clipH;
  d->SetTransform(GFXTS_PROJECTION, &proj);
  const GfxMatrix identity;
  d->SetTransform(GFXTS_VIEW, &identity);
  d->SetTransform(GFXTS_WORLD, &identity);
  dev.SetBlend(c.src, c.dst);
  dev.SetLinear(c.linear);
  d->SetRenderState(GFXRS_TEXTUREFACTOR, c.factor);
  d->SetRenderState(GFXRS_CULLMODE, c.cull);
  d->SetTexture(0, tex);
  for (const Quad& q : c.quads) d->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, q.v, sizeof(GfxVertex));
  d->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
  const Image out = dev.Target();
  tex->Release();
  bg->Release();
  return out;
}

TEST(TurnedQuad, QuadPathDrawsThePixelsOfTheTwoTrianglesAtEveryLevel) {
  ResetScreenEnvironment();
  LevelGuard guard;
  std::mt19937 rng(20240617);
  for (int trial = 0; trial < 2000; ++trial) {
    const Case c = MakeCase(rng);
    const Image reference = Draw(c, 0, false);
    for (int level = 0; level <= 2; ++level) {
      const Image image = Draw(c, level, true);
      ASSERT_EQ(image.pixels.size(), reference.pixels.size());
      for (size_t p = 0; p < image.pixels.size(); ++p)
        ASSERT_EQ(image.pixels[p], reference.pixels[p])
            << "trial " << trial << " level " << level << " pixel " << p % kWidth << "," << p / kWidth;
    }
  }
}

}  // namespace
