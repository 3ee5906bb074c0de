// Turned sprites with wide see-through areas (a disc with a hole, clear
// corners): whole groups of samples read only clear texels, and the vector
// code leaves the target as it is for them. Every level and the quad paths
// against the plain code drawing triangle by triangle, pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/display/GfxDevice.h"
#include "platform/display/PixelSpans.h"
#include "platform/display/ScreenEnvironment.h"
#include "tests/support/GfxTestDevice.h"

using namespace plat;
using testsupport::GfxTestDevice;

namespace {

struct LevelGuard {
  ~LevelGuard() { raster::SetSimdLevel(2); }
};

// A ring: clear outside radius 13 and inside radius 5, a soft edge between.
uint32_t Ring(int x, int y) {
  const float dx = x - 15.5f, dy = y - 15.5f;
  const float r = std::sqrt(dx * dx + dy * dy);
  const uint32_t a = r >= 13 || r < 5 ? 0 : (r > 11 ? 255 : static_cast<uint32_t>(40 + 15 * r));
  return (a << 24) | (static_cast<uint32_t>(x * 8) << 16) | (static_cast<uint32_t>(y * 8) << 8) | 0x50u;
}

struct Case {
  float degrees, scale;
  bool linear;
  uint32_t color;
};

Image Draw(const Case& c, int level, bool fast) {
  raster::SetSimdLevel(level);
  GfxTestDevice dev(96, 80, GFXFMT_A8R8G8B8);
  dev.Device()->SetFastPathsEnabled(fast);
  GfxTexture* bg = dev.MakeTexture(96, 80, [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 2659 + y * 40503); });
  GfxTexture* tex = dev.MakeTexture(32, 32, Ring);
  dev.SetBlend(GFXBLEND_ONE, GFXBLEND_ZERO);
  dev.DrawSprite(bg, 0, 0);
  dev.SetBlend(GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA);
  dev.SetLinear(c.linear);
  const float a = c.degrees * 3.1415927f / 180.0f;
  GfxMatrix m;
  m.m[0][0] = c.scale * std::cos(a), m.m[0][1] = c.scale * std::sin(a);
  m.m[1][0] = -c.scale * std::sin(a), m.m[1][1] = c.scale * std::cos(a);
  m.m[3][0] = 47.2f, m.m[3][1] = 39.7f;
  dev.SetWorld(m);
  dev.DrawQuad(tex, -16, -16, 32, 32, 0, 0, 32, 32, c.color);
  dev.SetWorld(GfxMatrix());
  const Image out = dev.Target();
  tex->Release();
  bg->Release();
  return out;
}

TEST(ClearTexels, TurnedSpritesWithClearAreasMatchThePlainCode) {
  ResetScreenEnvironment();
  LevelGuard guard;
  const Case cases[] = {
      {33.0f, 2.1f, true, 0xFFFFFFFFu},   // bilinear
      {33.0f, 2.1f, true, 0xC0FFA080u},   // bilinear, tinted and faded
      {71.0f, 1.6f, false, 0xFFFFFFFFu},  // point samples
      {200.0f, 0.45f, true, 0xFFFFFFFFu}, // small
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Image reference = Draw(cases[i], 0, false);
    for (int level = 0; level <= 2; ++level) {
      const Image image = Draw(cases[i], level, true);
      ASSERT_EQ(image.pixels.size(), reference.pixels.size());
      for (size_t p = 0; p < image.pixels.size(); ++p)
        ASSERT_EQ(image.pixels[p], reference.pixels[p])
            << "case " << i << " level " << level << " pixel " << p % 96 << "," << p / 96;
    }
  }
}

}  // namespace
