// Pixels drawn by the display device: alignment of sprites, the colour model,
// blending, filtering, fill rules and the agreement of the fast and general paths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/display/GfxDevice.h"
#include "platform/display/PixelFormat.h"
#include "platform/display/PixelSpans.h"
#include "platform/display/Rasterizer.h"
#include "platform/display/ScreenEnvironment.h"
#include "platform/system/Random.h"
#include "tests/support/GfxTestDevice.h"
#include "tests/support/GoldenImage.h"

using namespace plat;
using testsupport::GfxTestDevice;

namespace {

// Pixels lie row by row with no padding, so the index is y * width + x: (3, 2) in a 64-wide image
// is pixel 131. There is no bounds check; callers pass coordinates inside the image.
uint32_t At(const Image& image, int x, int y) {
  return image.pixels[static_cast<size_t>(y) * image.width + x];
}

// A texture whose every texel differs: red = x, green = y.
uint32_t Coded(int x, int y) { return 0xFF000000u | (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) | 0x40; }

// Gives each test a device of its own, so render states, transforms and fast-path switches set by
// one test cannot reach the next. A test that expects a particular state sets it itself or relies
// on what the helper device starts with.
class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetScreenEnvironment();
    // A fatal failure in SetUp keeps the test body from running, so the tests use the device
    // without checking it again.
    ASSERT_NE(dev.Device(), nullptr);
    dev.Clear(0xFF000000u);
  }
  // Some tests depend on this size: the path comparison turns a pixel index into x and y with 64,
  // and the clipping test reads the last column, 63, and the last row, 47.
  GfxTestDevice dev{64, 48, GFXFMT_A8R8G8B8};
};

// Both drawing paths are held to the same computed picture, so they must each be right and not
// merely agree. The 10 x 6 sprite at (5, 7) has to fill columns 5 to 14 and rows 7 to 12 and leave
// the rest of the target black.
TEST_F(RasterTest, UnscaledSpriteLandsTexelForPixel) {
  GfxTexture* tex = dev.MakeTexture(10, 6, Coded);
  for (bool fast : {true, false}) {
    dev.Device()->SetFastPathsEnabled(fast);
    dev.Clear(0xFF000000u);
    dev.DrawSprite(tex, 5, 7);
    const Image img = dev.Target();
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        const bool inside = x >= 5 && x < 15 && y >= 7 && y < 13;
        const uint32_t expected = inside ? Coded(x - 5, y - 7) : 0xFF000000u;
        // Forcing the top byte to 0xFF on the read pixel leaves only red, green and blue to
        // compare; what blending wrote to the target's alpha does not matter here.
        ASSERT_EQ(At(img, x, y) | 0xFF000000u, expected) << "fast=" << fast << " at " << x << "," << y;
      }
    }
  }
  tex->Release();
}

TEST_F(RasterTest, FractionalTranslationRoundsTheSpriteToTheNearestPixel) {
  GfxTexture* tex = dev.MakeTexture(8, 8, Coded);
  dev.DrawSprite(tex, 5, 5);
  const Image whole = dev.Target();
  // Up to just below half a pixel the sprite stays where it is; from half a
  // pixel on it moves by one, still texel for pixel.
  GfxMatrix m;
  // The sprite starts on whole pixels, so the shift alone decides the rounding: 5.3 and 5.49 both
  // go back to 5. The whole target is compared, which also catches a stray row or column at the
  // sprite's edges.
  for (float shift : {0.3f, 0.49f}) {
    dev.Clear(0xFF000000u);
    m.m[3][0] = shift;
    m.m[3][1] = shift;
    dev.SetWorld(m);
    dev.DrawSprite(tex, 5, 5);
    EXPECT_EQ(dev.Target().pixels, whole.pixels) << shift;
  }
  dev.Clear(0xFF000000u);
  // Only x moves this time, which shows that the axes round separately: 5.6 becomes 6 while y
  // stays at 5.
  m.m[3][0] = 0.6f;
  m.m[3][1] = 0.0f;
  dev.SetWorld(m);
  dev.DrawSprite(tex, 5, 5);
  const Image moved = dev.Target();
  for (int y = 5; y < 13; ++y)
    for (int x = 6; x < 14; ++x) ASSERT_EQ(At(moved, x, y) | 0xFF000000u, Coded(x - 6, y - 5));
  // Column 5 belonged to the sprite before the move and must now be background; a sprite stretched
  // over both positions would fail here.
  EXPECT_EQ(At(moved, 5, 5) | 0xFF000000u, 0xFF000000u);
  tex->Release();
}

TEST_F(RasterTest, SpriteIsClippedToTheViewportAndTarget) {
  GfxTexture* tex = dev.MakeTexture(16, 16, Coded);
  dev.DrawSprite(tex, -4, 40);   // partly above the left and below the bottom
  dev.DrawSprite(tex, 56, -10);  // partly right and above
  const Image img = dev.Target();
  // The texel seen at a pixel is the pixel minus the sprite's origin. With the origin at (-4, 40),
  // pixel (0, 40) shows texel (4, 0) and (11, 47) shows (15, 7); the sprite ends before column -4
  // + 16 = 12, which stays black. Clipping must skip the hidden texels, not shift the picture.
  EXPECT_EQ(At(img, 0, 40) | 0xFF000000u, Coded(4, 0));
  EXPECT_EQ(At(img, 11, 47) | 0xFF000000u, Coded(15, 7));
  EXPECT_EQ(At(img, 63, 0) | 0xFF000000u, Coded(7, 10));
  EXPECT_EQ(At(img, 56, 5) | 0xFF000000u, Coded(0, 15));
  EXPECT_EQ(At(img, 12, 40) | 0xFF000000u, 0xFF000000u);

  // A smaller viewport (with its own projection, in absolute logical pixels)
  // cuts drawing at its edges.
  dev.Clear(0xFF000000u);
  dev.SetView(10, 10, 8, 8);
  dev.DrawSprite(tex, 6, 6);
  const Image cut = dev.Target();
  int drawn = 0;
  // Coded puts 0x40 in blue, so even texel (0, 0) counts as drawn against black. The sprite at (6,
  // 6) is larger than the 8 x 8 view on all sides, which makes the count exactly 64.
  for (uint32_t p : cut.pixels) drawn += (p & 0xFFFFFF) != 0;
  EXPECT_EQ(drawn, 64);
  EXPECT_EQ(At(cut, 10, 10) | 0xFF000000u, Coded(4, 4));
  EXPECT_EQ(At(cut, 17, 17) | 0xFF000000u, Coded(11, 11));
  tex->Release();
}

// round(x) for a non-negative double, as the reference for the integer rounding.
uint32_t RoundToByte(double v) { return static_cast<uint32_t>(std::min(255.0, std::floor(v + 0.5))); }

// Traces the combiner channel by channel: the product is rounded first, then the add colour is
// added and the sum held at 255. In the second case red is 100 * 255 / 255 + 10 = 110, green is 25
// + 250, held at 255, and blue is 128 * 64 / 255, rounded to 32.
TEST_F(RasterTest, ColourIsTextureTimesDiffusePlusAddColour) {
  const uint32_t texel = 0xC8643280u;  // a 200, r 100, g 50, b 128
  GfxTexture* tex = dev.MakeTexture(4, 4, [&](int, int) { return texel; });
  // With blending off the target receives the combiner's result unchanged, so all 32 bits can be
  // compared, alpha included.
  dev.Device()->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  struct Case {
    uint32_t diffuse, add;
  } cases[] = {{0xFFFFFFFFu, 0}, {0x80FF8040u, 0x000AFA00u}, {0x10204080u, 0xFF808080u}};
  for (const Case& c : cases) {
    // The add colour reaches the device through the texture factor. Its alpha takes no part: the
    // third case has 0xFF there, yet the expected alpha is 200 * 16 / 255, rounded to 13.
    dev.Device()->SetRenderState(GFXRS_TEXTUREFACTOR, c.add);
    dev.DrawQuad(tex, 2, 2, 4, 4, 0, 0, 4, 4, c.diffuse);
    uint32_t expected = RoundToByte((texel >> 24) * (c.diffuse >> 24) / 255.0) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
      const double t = (texel >> shift) & 255, d = (c.diffuse >> shift) & 255;
      const double a = (c.add >> shift) & 255;
      expected |= std::min<uint32_t>(255, RoundToByte(t * d / 255.0) + static_cast<uint32_t>(a)) << shift;
    }
    EXPECT_EQ(At(dev.Target(), 3, 3), expected) << std::hex << c.diffuse << " " << c.add;
  }
  tex->Release();
}

// The blend of one channel as the factor table defines it, in doubles.
double Factor(uint32_t code, bool source, double s, double d, double sa, double da, bool alpha) {
  // Factors are on a scale where 255 means one, so the caller divides the summed products by 255
  // once.
  switch (code) {
    case GFXBLEND_ZERO: return 0;
    case GFXBLEND_ONE: return 255;
    case GFXBLEND_SRCCOLOR: return s;
    case GFXBLEND_INVSRCCOLOR: return 255 - s;
    case GFXBLEND_SRCALPHA: return sa;
    case GFXBLEND_INVSRCALPHA: return 255 - sa;
    case GFXBLEND_DESTALPHA: return da;
    case GFXBLEND_INVDESTALPHA: return 255 - da;
    case GFXBLEND_DESTCOLOR: return d;
    case GFXBLEND_INVDESTCOLOR: return 255 - d;
    // The colour channels take the smaller of source alpha and the room left in the target's
    // alpha; the alpha channel takes one. For the test's pixels that is min(154, 255 - 96) = 154.
    case GFXBLEND_SRCALPHASAT: return alpha ? 255 : std::min(sa, 255 - da);
    case GFXBLEND_BOTHSRCALPHA: return source ? sa : 255 - sa;
    // A code without a case of its own also ends up here, so a factor added to the tested range
    // needs its own case above.
    default: return source ? 255 - sa : sa;  // both-inverse
  }
}

// Blends one pixel for each pair of factors and compares it with the formula worked in doubles.
// The four channels of both pixels hold different values, so a factor taken from the wrong channel
// tends to show. The default SourceMod leaves the source as it is.
TEST(BlendTable, EveryFactorPairMatchesTheFormula) {
  const uint32_t src = 0x9A30C0F0u, dst = 0x60A05010u;
  for (uint32_t sb = GFXBLEND_ZERO; sb <= GFXBLEND_BOTHINVSRCALPHA; ++sb) {
    for (uint32_t db = GFXBLEND_ZERO; db <= GFXBLEND_BOTHINVSRCALPHA; ++db) {
      const raster::BlendSetup blend = raster::MakeBlendSetup(true, sb, db, false, GFXCMP_ALWAYS, 0, false);
      uint32_t fast = dst;
      raster::BlendSpan(&fast, &src, 1, raster::SourceMod(), blend);
      // The pair codes decide both factors.
      uint32_t fsCode = sb, fdCode = db;
      // A pair code given as the source overrides the target's code: with GFXBLEND_BOTHSRCALPHA
      // the weights are 154 and 101 whatever db says. Given only as the target's code, it supplies
      // just the target's half.
      if (sb == GFXBLEND_BOTHSRCALPHA || sb == GFXBLEND_BOTHINVSRCALPHA) fdCode = sb;
      uint32_t expected = 0;
      const double sa = src >> 24, da = dst >> 24;
      for (int shift = 0; shift < 32; shift += 8) {
        const double s = (src >> shift) & 255, d = (dst >> shift) & 255;
        const bool alpha = shift == 24;
        // Both products are summed before the single rounding. For red with source alpha and its
        // inverse: (48 * 154 + 160 * 101) / 255 = 92.36, so 92. Rounding each product by itself
        // could differ by one.
        const double v = (s * Factor(fsCode, true, s, d, sa, da, alpha) +
                          d * Factor(fdCode, false, s, d, sa, da, alpha)) / 255.0;
        expected |= RoundToByte(v) << shift;
      }
      EXPECT_EQ(fast, expected) << "src " << sb << " dst " << db;
    }
  }
}

// Checks that the blend states set on the device reach the pixels. In the first case red is (255 *
// 128 + 64 * 127) / 255 = 159.9, so 0xA0.
TEST_F(RasterTest, BlendModesThroughTheDevice) {
  GfxTexture* tex = dev.MakeTexture(2, 2, [](int, int) { return 0x80FF4000u; });
  struct Case {
    uint32_t src, dst, expected;
  } cases[] = {
      {GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA, 0x00A03930u},  // about half of each
      {GFXBLEND_ONE, GFXBLEND_ONE, 0x00FF7260u},               // adds, saturating
      {GFXBLEND_ZERO, GFXBLEND_ONE, 0x00403260u},              // keeps the target
      {GFXBLEND_DESTALPHA, GFXBLEND_DESTALPHA, 0x00FF7260u},   // the target's alpha is 1
  };
  for (const Case& c : cases) {
    // Each case needs the same target colour again, and an alpha of 0xFF, because the last case
    // uses the target's alpha as its factor.
    dev.Clear(0xFF403260u);
    dev.SetBlend(c.src, c.dst);
    dev.DrawSprite(tex, 1, 1);
    EXPECT_EQ(At(dev.Target(), 1, 1) & 0x00FFFFFFu, c.expected) << c.src << "/" << c.dst;
  }
  tex->Release();
}

// World transforms in the plane take a shorter product with the view and
// projection. A view with a term out of the plane that meets only z = 0 takes
// the full product and must place every quad on the same pixels, edges on
// pixel centres (half-pixel moves) included.
TEST_F(RasterTest, WorldTransformsPlaceQuadsAsTheFullProductDoes) {
  GfxTexture* tex = dev.MakeTexture(16, 16, Coded);
  GfxMatrix planarView;
  ASSERT_EQ(dev.Device()->GetTransform(GFXTS_VIEW, &planarView), GFX_OK);
  GfxMatrix fullView = planarView;
  // Row 2 is multiplied by z, and the quads lie at z = 0, so this term adds nothing to a corner's
  // position; its only effect is that the view no longer counts as planar.
  fullView.m[2][3] = 1e-9f;
  // The upper-left 2 x 2 part, the move and one perspective term of a world matrix; the rest stays
  // identity. With w03 = 0.01, w grows with x: a corner at x = 16 gets w = 1.16, so that case also
  // covers the division by w.
  struct Case {
    const char* name;
    float m00, m01, m10, m11, tx, ty;
    float w03 = 0;  // out of the plane when not zero
  };
  const float c = std::cos(0.5236f), s = std::sin(0.5236f);
  const Case cases[] = {
      {"half-pixel move", 1, 0, 0, 1, 10.5f, 7.5f},
      {"scaled by 1.5", 1.5f, 0, 0, 1.5f, 20.25f, 3.5f},
      {"turned 30 degrees", c, s, -s, c, 30.5f, 10},
      {"turned a quarter", 0, 1, -1, 0, 40.5f, 20.5f},
      {"mirrored", -1, 0, 0, 1, 40, 8.5f},
      {"sheared", 1, 0.3f, 0.7f, 1, 6.5f, 12},
      {"squashed flat", 1, 0, 0, 0, 8, 30.5f},
      {"out of the plane", 1, 0, 0, 1, 12.5f, 14.5f, 0.01f},
  };
  for (const Case& k : cases) {
    GfxMatrix m;
    m.m[0][0] = k.m00, m.m[0][1] = k.m01, m.m[1][0] = k.m10, m.m[1][1] = k.m11;
    m.m[3][0] = k.tx, m.m[3][1] = k.ty, m.m[0][3] = k.w03;
    // The first image is drawn with the planar view and the second with the full one. Everything
    // else is set up afresh for both, so a difference can come only from the way the matrices were
    // multiplied.
    Image shown[2];
    for (int full : {0, 1}) {
      dev.Device()->SetTransform(GFXTS_VIEW, full ? &fullView : &planarView);
      dev.Clear(0xFF000000u);
      dev.SetWorld(m);
      dev.DrawSprite(tex, 0, 0);
      // A second quad with a fractional left edge and a 16 x 16 texture squeezed into 9 x 5, so
      // scaled sampling is compared as well as placement.
      dev.DrawQuad(tex, 3.5f, 17, 9, 5, 0, 0, 16, 16, 0xFFFFFFFFu);
      shown[full] = dev.Target();
    }
    // Compares whole targets, alpha included, without saying what the right picture is; other
    // tests do that. A quad squashed to no height is included: its corners all land on y = 30.5
    // and both products must treat it alike.
    EXPECT_EQ(shown[0].pixels, shown[1].pixels) << k.name;
  }
  dev.Device()->SetTransform(GFXTS_VIEW, &planarView);
  dev.SetWorld(GfxMatrix());
  tex->Release();
}

// A quad turned so little that its corners snap to an upright rectangle is
// drawn as one (the pixels of the unturned sprite); one whose first edge
// rises a few snapped units is a turned quad.
TEST_F(RasterTest, AQuadIsUprightWhenItsCornersSnapToOne) {
  GfxTexture* tex = dev.MakeTexture(32, 8, Coded);
  dev.DrawSprite(tex, 5, 9);
  const Image upright = dev.Target();
  struct Case {
    float rise;  // of the top edge over its 32 pixels
    bool upright;
  };
  for (const Case& k : {Case{1.0f / 1024, true}, Case{1.0f / 600, true}, Case{4.0f / 256, false}}) {
    // The rise over the 32-pixel top edge is 32 * s, and c follows from s so that the matrix is a
    // pure turn without scaling. In units of 1/256 pixel the rises are 0.25, 0.43 and 4: the first
    // two round to nothing, the third does not.
    const float s = k.rise / 32, c = std::sqrt(1 - s * s);
    GfxMatrix m;
    m.m[0][0] = c, m.m[0][1] = s, m.m[1][0] = -s, m.m[1][1] = c, m.m[3][0] = 5, m.m[3][1] = 9;
    dev.Clear(0xFF000000u);
    dev.SetWorld(m);
    // The counters add up over draws, so they are cleared right before the one sprite whose path
    // is being checked.
    dev.Device()->ResetRasterStats();
    dev.DrawSprite(tex, 0, 0);
    EXPECT_EQ(dev.Device()->GetRasterStats().axisQuads, k.upright ? 1u : 0u) << "rise " << k.rise;
    if (k.upright) {
      EXPECT_EQ(dev.Target().pixels, upright.pixels) << "rise " << k.rise;
    }
  }
  dev.SetWorld(GfxMatrix());
  tex->Release();
}

// Each texel spans four pixels, so pixel x samples at (x + 0.5) / 4 texels. Point sampling changes
// texel between x = 3 (0.875) and x = 4 (1.125). Linear sampling measures from texel centres: x =
// 2 gives 0.625 - 0.5 = 0.125, or 32 of 255, while pixels 0, 1, 6 and 7 lie beyond the outer
// centres and take the edge texel.
TEST_F(RasterTest, PointAndLinearFilteringOfAMagnifiedTexture) {
  GfxTexture* tex = dev.MakeTexture(2, 1, [](int x, int) { return x ? 0xFFFFFFFFu : 0xFF000000u; });
  // Without blending, each draw replaces the row left by the previous round, so no clear is needed
  // in between.
  dev.Device()->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  const uint32_t point[8] = {0, 0, 0, 0, 255, 255, 255, 255};
  const uint32_t linear[8] = {0, 0, 32, 96, 159, 223, 255, 255};
  for (bool fast : {true, false}) {
    dev.Device()->SetFastPathsEnabled(fast);
    for (bool lin : {false, true}) {
      dev.SetLinear(lin);
      dev.DrawQuad(tex, 0, 0, 8, 1, 0, 0, 2, 1, 0xFFFFFFFFu);
      const Image img = dev.Target();
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(At(img, x, 0) & 0xFF, lin ? linear[x] : point[x]) << "x " << x << " linear " << lin;
    }
  }
  tex->Release();
}

TEST_F(RasterTest, FastAndGeneralPathsGiveTheSamePixels) {
  plat::SRand(7);
  GfxTexture* tex = dev.MakeTexture(16, 16, [](int, int) {
    return (static_cast<uint32_t>(plat::Rand()) << 17) ^ static_cast<uint32_t>(plat::Rand()) ^
           (static_cast<uint32_t>(plat::Rand()) << 30);
  });
  // Sets the world, filter, blend and texture factor it depends on, so the second run starts from
  // the same state as the first although the first left linear filtering on. A state added to the
  // scene must be set or restored here too.
  auto scene = [&]() {
    dev.Clear(0xFF203040u);
    dev.SetWorld(GfxMatrix());
    dev.SetLinear(false);
    dev.SetBlend(GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA);
    dev.DrawSprite(tex, 3, 4, 0xC0FFA080u);
    dev.DrawSprite(tex, -5, 40);
    dev.DrawQuad(tex, 20, 2, 32, 32, 0, 0, 16, 16, 0xFFFFFFFFu);  // twice the size
    dev.SetBlend(GFXBLEND_ONE, GFXBLEND_ONE);
    dev.Device()->SetRenderState(GFXRS_TEXTUREFACTOR, 0x00102030u);
    dev.DrawQuad(tex, 30, 20, 16, 16, 4, 4, 8, 8, 0x80FFFFFFu);
    dev.Device()->SetRenderState(GFXRS_TEXTUREFACTOR, 0);
    dev.SetBlend(GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA);
    dev.SetLinear(true);
    dev.DrawQuad(tex, 28, 36, 32, 8, 0, 0, 16, 16, 0xFFFFFFFFu);  // wider, and squeezed
    dev.DrawQuad(nullptr, 50, 2, 10, 10, 0, 0, 1, 1, 0x8000FF00u);  // untextured fill
    return dev.Target();
  };
  dev.Device()->SetFastPathsEnabled(true);
  dev.Device()->ResetRasterStats();
  const Image fast = scene();
  // The scene makes six draws, all upright, and each must be counted as such. Together with the
  // check for direct rows this proves that the first run took the short paths; otherwise the
  // comparison below could pass by drawing the same way twice.
  EXPECT_GE(dev.Device()->GetRasterStats().axisQuads, 6u);
  EXPECT_GT(dev.Device()->GetRasterStats().directRows, 0u);
  dev.Device()->SetFastPathsEnabled(false);
  const Image general = scene();
  ASSERT_EQ(fast.pixels.size(), general.pixels.size());
  for (size_t i = 0; i < fast.pixels.size(); ++i)
    ASSERT_EQ(fast.pixels[i], general.pixels[i]) << "pixel " << i % 64 << "," << i / 64;
  tex->Release();
}

TEST_F(RasterTest, RotatedSpriteSamplesTexelCentres) {
  GfxTexture* tex = dev.MakeTexture(4, 4, Coded);
  // A quarter turn clockwise on the screen, then a move to (10, 2).
  GfxMatrix m;
  // The matrix sends (x, y) to (10 - y, 2 + x). Texel (0, 0) therefore covers pixel (9, 2), and
  // reading backwards, pixel (px, py) shows texel (py - 2, 9 - px).
  m.m[0][0] = 0, m.m[0][1] = 1, m.m[1][0] = -1, m.m[1][1] = 0;
  m.m[3][0] = 10, m.m[3][1] = 2;
  dev.SetWorld(m);
  dev.DrawSprite(tex, 0, 0);
  const Image img = dev.Target();
  for (int py = 2; py < 6; ++py)
    for (int px = 6; px < 10; ++px)
      EXPECT_EQ(At(img, px, py) | 0xFF000000u, Coded(py - 2, 9 - px)) << px << "," << py;
  // The columns on either side of the turned sprite, which covers 6 to 9, must stay black; an edge
  // rounded the wrong way would add a column here.
  EXPECT_EQ(At(img, 5, 3) & 0xFFFFFF, 0u);
  EXPECT_EQ(At(img, 10, 3) & 0xFFFFFF, 0u);
  tex->Release();
}

// Every pixel of a mesh of jittered quads is drawn exactly once: no gaps and no
// overlaps along shared edges, whatever the fractions.
TEST_F(RasterTest, SharedEdgesCoverEachPixelOnce) {
  dev.Clear(0xFF000000u);
  // Adding 1 per channel to black turns each pixel into a counter: 0 is a gap, 1 is right and 2 is
  // an overlap.
  dev.SetBlend(GFXBLEND_ONE, GFXBLEND_ONE);
  plat::SRand(3);
  constexpr int kN = 6;
  float gx[kN + 1][kN + 1], gy[kN + 1][kN + 1];
  for (int j = 0; j <= kN; ++j) {
    for (int i = 0; i <= kN; ++i) {
      // Border points stay in place so that the outline is known exactly. Inner points move by at
      // most about 1.5 pixels on each axis, too little in cells of 9 x 6.5 for a triangle to turn
      // over, which would break the count without any fault in the edges.
      const bool edge = i == 0 || j == 0 || i == kN || j == kN;
      gx[j][i] = 4 + i * 9.0f + (edge ? 0 : (plat::Rand() % 1000) / 333.4f - 1.5f);
      gy[j][i] = 4 + j * 6.5f + (edge ? 0 : (plat::Rand() % 1000) / 333.4f - 1.5f);
    }
  }
  for (int j = 0; j < kN; ++j) {
    for (int i = 0; i < kN; ++i) {
      // Strip order: top left, top right, bottom left, bottom right. The two triangles share the
      // diagonal from top right to bottom left, so edges inside a quad are tested as well as those
      // between quads.
      const GfxVertex q[4] = {{gx[j][i], gy[j][i], 0, 0x01010101u, 0, 0},
                              {gx[j][i + 1], gy[j][i + 1], 0, 0x01010101u, 0, 0},
                              {gx[j + 1][i], gy[j + 1][i], 0, 0x01010101u, 0, 0},
                              {gx[j + 1][i + 1], gy[j + 1][i + 1], 0, 0x01010101u, 0, 0}};
      dev.Device()->SetTexture(0, nullptr);
      dev.Device()->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, q, sizeof(GfxVertex));
    }
  }
  const Image img = dev.Target();
  // The mesh covers [4, 58) x [4, 43) in logical pixels, which is target pixels
  // 4..57 x 4..42 after the half-pixel shift.
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const bool inside = x >= 4 && x < 58 && y >= 4 && y < 43;
      ASSERT_EQ(At(img, x, y) & 0xFF, inside ? 1u : 0u) << x << "," << y;
    }
  }
}

TEST_F(RasterTest, GouraudColoursAndTheGeneralCombiner) {
  dev.Device()->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  // Left vertices black, right ones white: a ramp.
  const GfxVertex q[4] = {{0, 0, 0, 0xFF000000u, 0, 0},
                          {64, 0, 0, 0xFFFFFFFFu, 1, 0},
                          {0, 4, 0, 0xFF000000u, 0, 1},
                          {64, 4, 0, 0xFFFFFFFFu, 1, 1}};
  dev.Device()->SetTexture(0, nullptr);
  dev.Device()->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, q, sizeof(GfxVertex));
  Image img = dev.Target();
  // Pixel centres lie half a pixel inside the quad, so the ends are not pure black and white: 0.5
  // / 64 * 255 is about 2 and 63.5 / 64 * 255 about 253. The bounds leave a little room for
  // rounding.
  EXPECT_LE(At(img, 0, 1) & 0xFF, 4u);
  EXPECT_GE(At(img, 63, 1) & 0xFF, 251u);
  for (int x = 1; x < 64; ++x) EXPECT_GE(At(img, x, 1) & 0xFF, At(img, x - 1, 1) & 0xFF);

  // Stage 0 picks the texture factor, stage 1 multiplies by its own texture.
  GfxTexture* second = dev.MakeTexture(1, 1, [](int, int) { return 0xFF808080u; });
  // Stage 0 passes on the texture factor and so drops the quad's white diffuse; stage 1 scales it
  // by 0x80 / 255. The channels 0x40, 0xFF and 0x20 become 0x20, 0x80 and 0x10.
  GfxDevice* d = dev.Device();
  d->SetRenderState(GFXRS_TEXTUREFACTOR, 0xFF40FF20u);
  d->SetTextureStageState(0, GFXTSS_COLOROP, GFXTOP_SELECTARG1);
  d->SetTextureStageState(0, GFXTSS_COLORARG1, GFXTA_TFACTOR);
  d->SetTextureStageState(1, GFXTSS_COLOROP, GFXTOP_MODULATE);
  d->SetTextureStageState(1, GFXTSS_COLORARG1, GFXTA_CURRENT);
  d->SetTextureStageState(1, GFXTSS_COLORARG2, GFXTA_TEXTURE);
  d->SetTexture(1, second);
  dev.DrawQuad(nullptr, 10, 10, 4, 4, 0, 0, 1, 1, 0xFFFFFFFFu);
  img = dev.Target();
  EXPECT_EQ(At(img, 11, 11) & 0xFFFFFF, 0x208010u);
  d->SetTexture(1, nullptr);
  second->Release();
}

// Coverage against the rule itself, pixel by pixel: the centre inside every
// edge, or on a top or left one. Corners on a grid of half and quarter pixels
// put many centres exactly on edges, horizontal ones included.
TEST(RasterCoverage, TrianglesCoverTheCentresTheRuleGivesThem) {
  // Draws random triangles straight through the rasterizer, without a device, and recomputes the
  // coverage of each pixel in whole numbers. Unlike in the device's logical coordinates, a pixel's
  // centre here is at its integer position, which is why the check below uses x * 256 with no half
  // added.
  constexpr int kW = 24, kH = 20;
  plat::SRand(17);
  std::vector<uint32_t> target(kW * kH);
  raster::Rasterizer rasterizer;
  raster::DrawSetup setup;
  setup.target = target.data();
  setup.targetPitch = kW;
  // Right and bottom are exclusive, and the insets from left and top differ, so mixing up the two
  // axes would show.
  setup.clipLeft = 1, setup.clipTop = 2, setup.clipRight = kW - 1, setup.clipBottom = kH - 1;
  for (int n = 0; n < 3000; ++n) {
    // Triangles take turns on grids of half pixels, quarter pixels and single 1/256 steps; the
    // coarse ones make exact hits on edges common, the fine one tries arbitrary slopes.
    const int grid = n % 3 == 0 ? 2 : (n % 3 == 1 ? 4 : 256);
    int64_t px[3], py[3];  // in 1/256 pixel
    raster::RasterVertex v[3];
    for (int i = 0; i < 3; ++i) {
      // Corners range from 2 pixels outside the target on one side to just under 2 outside on the
      // other, so clipping is tried too. On the half-pixel grid x runs from -512 to 6528, that is
      // -2 to 25.5 pixels.
      px[i] = (plat::Rand() % ((kW + 4) * grid) - 2 * grid) * (256 / grid);
      py[i] = (plat::Rand() % ((kH + 4) * grid) - 2 * grid) * (256 / grid);
      if (n % 5 == 0 && i == 2) py[2] = py[1];  // a horizontal edge
      v[i].x = static_cast<double>(px[i]) / 256;
      v[i].y = static_cast<double>(py[i]) / 256;
    }
    std::fill(target.begin(), target.end(), 0u);
    rasterizer.DrawTriangleList(setup, v, 1);
    // Twice the signed area, positive when the corners run clockwise on the screen with y pointing
    // down. Corners 1 and 2 are swapped otherwise, so the edge tests below can assume clockwise
    // order; an area of zero covers nothing.
    int64_t area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
    const int b = area > 0 ? 1 : 2, c = area > 0 ? 2 : 1;
    const int order[3] = {0, b, c};
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        bool inside = area != 0 && x >= setup.clipLeft && x < setup.clipRight && y >= setup.clipTop &&
                      y < setup.clipBottom;
        for (int e = 0; e < 3 && inside; ++e) {
          const int p = order[e], q = order[(e + 1) % 3];
          const int64_t dx = px[q] - px[p], dy = py[q] - py[p];
          // In clockwise order a left edge runs upwards and a top edge runs to the right. A centre
          // exactly on an edge gives 0, which passes with a bias of 0 and fails with 1. As the
          // values are integers, >= 1 means strictly inside, so a centre on an edge shared by two
          // triangles goes to one of them.
          const int64_t bias = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : 1;
          inside = dx * (y * 256 - py[p]) - dy * (x * 256 - px[p]) >= bias;
        }
        ASSERT_EQ(target[y * kW + x] != 0, inside) << "triangle " << n << " pixel " << x << "," << y;
      }
    }
  }
}

TEST_F(RasterTest, HugeTrianglesAreClippedNotLost) {
  dev.Device()->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  // The long side lies on x + y = 2e7, so the triangle holds the whole target. In 1/256 pixel the
  // far corners are at 7.68e9, beyond 32 bits, so a rasterizer that merely converted them would
  // lose the triangle or misplace it.
  const GfxVertex t[3] = {{-1e7f, -1e7f, 0, 0xFF00FF00u, 0, 0},
                          {3e7f, -1e7f, 0, 0xFF00FF00u, 0, 0},
                          {-1e7f, 3e7f, 0, 0xFF00FF00u, 0, 0}};
  dev.Device()->SetTexture(0, nullptr);
  dev.Device()->DrawPrimitiveUP(GFXPT_TRIANGLELIST, 1, t, sizeof(GfxVertex));
  for (uint32_t p : dev.Target().pixels) ASSERT_EQ(p & 0xFFFFFF, 0x00FF00u);
}

TEST_F(RasterTest, SixteenBitTexturesSampleWidened) {
  dev.Device()->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  // The expected colour is the stored one widened back to 8 bits per channel. In A4R4G4B4,
  // 0x88FF0011 keeps one hex digit per channel and returns unchanged; X8R8G8B8 has no alpha, so
  // its texel reads as opaque.
  struct Case {
    GfxFormat format;
    uint32_t argb, expected;
  } cases[] = {{GFXFMT_R5G6B5, 0xFFFF0000u, 0xFFFF0000u},
               {GFXFMT_A4R4G4B4, 0x88FF0011u, 0x88FF0011u},
               {GFXFMT_A1R5G5B5, 0xFF0000FFu, 0xFF0000FFu},
               {GFXFMT_X8R8G8B8, 0x12345678u, 0xFF345678u}};
  for (const Case& c : cases) {
    GfxTexture* tex = dev.MakeTexture(2, 2, [&](int, int) { return c.argb; }, c.format);
    ASSERT_NE(tex, nullptr);
    dev.DrawSprite(tex, 0, 0);
    EXPECT_EQ(At(dev.Target(), 1, 1), c.expected) << c.format;
    // A change through a lock shows at the next draw.
    GfxLockedRect locked;
    ASSERT_EQ(tex->LockRect(0, &locked, nullptr, 0), GFX_OK);
    const uint32_t white = ArgbToPixel(c.format, 0xFFFFFFFFu);
    // Copies only the bytes of one texel, two for the 16-bit formats. Taking them from the start
    // of a 32-bit value works because the low bytes come first on a little-endian machine.
    std::memcpy(locked.bits, &white, GfxBytesPerPixel(c.format));
    tex->UnlockRect(0);
    dev.DrawSprite(tex, 0, 0);
    EXPECT_EQ(At(dev.Target(), 0, 0), 0xFFFFFFFFu) << c.format;
    tex->Release();
  }
}

TEST(PixelFormat, SixteenBitValuesSurviveTheRoundTrip) {
  // Tries all 65536 values: widening to 32 bits and narrowing again must give the same bits. A
  // 4-bit 8, for example, widens to 0x88 and has to come back as 8. The opposite direction loses
  // detail and is not claimed.
  for (GfxFormat f : {GFXFMT_R5G6B5, GFXFMT_A4R4G4B4}) {
    for (uint32_t p = 0; p < 65536; ++p) ASSERT_EQ(ArgbToPixel(f, PixelToArgb(f, p)), p) << f;
  }
  for (uint32_t p = 0; p < 65536; ++p)
    ASSERT_EQ(ArgbToPixel(GFXFMT_A1R5G5B5, PixelToArgb(GFXFMT_A1R5G5B5, p)), p);
}

TEST(PixelSpans, Div255IsExactRounding) {
  // The range ends at 255 * 255, the largest product of two bytes. There are no ties to settle,
  // since 255 is odd: 127 gives 0 and 128 gives 1.
  for (uint32_t x = 0; x <= 255 * 255; ++x)
    ASSERT_EQ(raster::Div255(x), static_cast<uint32_t>(std::floor(x / 255.0 + 0.5))) << x;
}

TEST(PixelSpans, VectorAndPlainCodeAgree) {
  plat::SRand(11);
  auto rnd = []() {
    return (static_cast<uint32_t>(plat::Rand()) << 17) ^ (static_cast<uint32_t>(plat::Rand()) << 2) ^
           static_cast<uint32_t>(plat::Rand());
  };
  // 37 pixels are four groups of eight plus five, so the code that handles the leftover pixels
  // runs as well.
  std::vector<uint32_t> src(37), dst(37);
  for (auto& p : src) p = rnd();
  src[4] = src[5] = src[6] = src[7] = 0x00123456u;  // a transparent group
  for (int i = 8; i < 24; ++i) src[i] |= 0xFF000000u;  // opaque groups
  for (auto& p : dst) p = rnd();
  const raster::SourceMod mods[] = {{}, {0x80FF8040u, 0x00102030u}, {0xFFFFFFFFu, 0x00FFFFFFu}};
  const uint32_t kinds[][2] = {{GFXBLEND_ONE, GFXBLEND_ZERO},
                               {GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA},
                               {GFXBLEND_ONE, GFXBLEND_ONE}};
  for (const auto& mod : mods) {
    for (const auto& k : kinds) {
      const raster::BlendSetup blend = raster::MakeBlendSetup(true, k[0], k[1], false, GFXCMP_ALWAYS, 0, false);
      std::vector<uint32_t> results[3];
      for (int level = 0; level < 3; ++level) {
        // BlendSpan writes over its target, so each level starts from a fresh copy.
        results[level] = dst;
        raster::SetSimdLevel(level);
        raster::BlendSpan(results[level].data(), src.data(), 37, mod, blend);
      }
      // The level is a shared setting that outlives the call; it is put back to 2 so that the code
      // after the loop, and later tests, do not run at whichever level came last.
      raster::SetSimdLevel(2);
      std::vector<uint32_t> generic = dst;
      raster::BlendSetup slow = blend;
      // Keeps the factors but forces the table-driven blend, so the special kinds are checked
      // against the general formula as well as against each other.
      slow.kind = raster::BlendKind::Generic;
      raster::BlendSpan(generic.data(), src.data(), 37, mod, slow);
      EXPECT_EQ(results[1], results[0]);
      EXPECT_EQ(results[2], results[0]);
      EXPECT_EQ(generic, results[0]);
    }
  }
}

// Every source channel, target channel and source alpha through the alpha
// blend at each level (groups of eight mix opaque, clear and partial pixels).
TEST(PixelSpans, AlphaBlendOfEveryChannelAndAlphaAgrees) {
  // Steps of 3 with s, s + 1 and s + 2 in the three colour channels cover all 256 source values in
  // 86 pixels; the wrap at 255 gives 0 and 1. That makes 256 * 256 * 86 = 5,636,096 pixels, with
  // the same alpha for runs of 22,016.
  std::vector<uint32_t> src, dst;
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t d = 0; d < 256; ++d) {
      for (uint32_t s = 0; s < 256; s += 3) {
        src.push_back(a << 24 | s << 16 | ((s + 1) & 255) << 8 | ((s + 2) & 255));
        dst.push_back(d * 0x01010101u);
      }
    }
  }
  const raster::BlendSetup blend =
      raster::MakeBlendSetup(true, GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA, false, GFXCMP_ALWAYS, 0, false);
  std::vector<uint32_t> results[3];
  for (int level = 0; level < 3; ++level) {
    raster::SetSimdLevel(level);
    results[level] = dst;
    raster::BlendSpan(results[level].data(), src.data(), static_cast<int>(src.size()), raster::SourceMod(), blend);
  }
  raster::SetSimdLevel(2);
  for (size_t i = 0; i < src.size(); ++i) {
    ASSERT_EQ(results[1][i], results[0][i]) << std::hex << src[i] << " over " << dst[i];
    ASSERT_EQ(results[2][i], results[0][i]) << std::hex << src[i] << " over " << dst[i];
  }
}

TEST(PixelSpans, VectorAndPlainSamplersAgree) {
  plat::SRand(5);
  std::vector<uint32_t> texels(13 * 9);
  for (auto& p : texels) p = (static_cast<uint32_t>(plat::Rand()) << 17) ^ static_cast<uint32_t>(plat::Rand()) ^ 0x5A000000u;
  raster::TexelSource tex;
  tex.pixels = texels.data();
  tex.width = 13;
  tex.height = 9;
  tex.pitch = 13;
  // Both positions of the first tap name texel 0, so the result is that texel whatever the weight.
  // The others blend neighbours up to texel 11, inside the 13-texel row.
  std::vector<raster::LinearTap> taps = {{0, 0, 9}};  // a clamped edge first
  for (int i = 0; i < 11; ++i) taps.push_back({i, i + 1, static_cast<uint32_t>(i * 23 % 256)});
  std::vector<uint32_t> out[3][3];
  for (int level = 0; level < 3; ++level) {
    raster::SetSimdLevel(level);
    out[level][0].resize(40);
    // Across the whole texture and off its edges, turned.
    raster::SampleLinearSpan(tex, -70000, 20000, 23456, 9876, 40, out[level][0].data());
    out[level][1].resize(13);
    // With a pitch of 13 the second pointer is the start of the next row, so this blends the first
    // two rows of the texture with one weight.
    raster::LerpRows(texels.data(), texels.data() + 13, 77, 13, out[level][1].data());
    out[level][2].resize(taps.size());
    raster::SampleLinearTaps(texels.data(), taps.data(), static_cast<int>(taps.size()), out[level][2].data());
  }
  raster::SetSimdLevel(2);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(out[0][k], out[1][k]) << k;
    EXPECT_EQ(out[0][k], out[2][k]) << k;
  }
  // The vector sampler agrees with the single-texel reference.
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(out[1][0][i], raster::SampleLinear(tex, -70000 + 23456LL * i, 20000 + 9876LL * i)) << i;
}

TEST_F(RasterTest, AlphaTestDropsPixels) {
  // Alpha 0x40 is not greater than the reference 0x80, so the left texel is dropped and its pixel
  // keeps the cleared black; drawn, it would have left grey or white. The right one, at 0xFF,
  // passes.
  GfxTexture* tex = dev.MakeTexture(2, 1, [](int x, int) { return x ? 0xFFFFFFFFu : 0x40FFFFFFu; });
  dev.Device()->SetRenderState(GFXRS_ALPHATESTENABLE, 1);
  dev.Device()->SetRenderState(GFXRS_ALPHAFUNC, GFXCMP_GREATER);
  dev.Device()->SetRenderState(GFXRS_ALPHAREF, 0x80);
  dev.DrawSprite(tex, 0, 0);
  const Image img = dev.Target();
  EXPECT_EQ(At(img, 0, 0) & 0xFFFFFF, 0u);
  EXPECT_EQ(At(img, 1, 0) & 0xFFFFFF, 0xFFFFFFu);
  tex->Release();
}

TEST_F(RasterTest, CullModes) {
  // Clockwise on the screen (y down): drawn unless clockwise triangles are culled.
  const GfxVertex cw[3] = {{0, 0, 0, 0xFFFFFFFFu, 0, 0}, {8, 0, 0, 0xFFFFFFFFu, 0, 0}, {0, 8, 0, 0xFFFFFFFFu, 0, 0}};
  dev.Device()->SetTexture(0, nullptr);
  for (uint32_t mode : {GFXCULL_NONE, GFXCULL_CW, GFXCULL_CCW}) {
    // Without this clear the pixel drawn in an earlier round would remain and hide a triangle that
    // was culled.
    dev.Clear(0xFF000000u);
    dev.Device()->SetRenderState(GFXRS_CULLMODE, mode);
    dev.Device()->DrawPrimitiveUP(GFXPT_TRIANGLELIST, 1, cw, sizeof(GfxVertex));
    EXPECT_EQ((At(dev.Target(), 1, 1) & 0xFFFFFF) != 0, mode != GFXCULL_CW) << mode;
  }
}

TEST_F(RasterTest, GoldenFrame) {
  // Covers several features in one picture: varying alpha, tinting, additive blending and a
  // turned, enlarged sprite with linear filtering. Alpha grows by 9 per step along the diagonal
  // and is held at 255 from x + y = 29 on.
  GfxTexture* tex = dev.MakeTexture(16, 16, [](int x, int y) {
    const uint32_t a = static_cast<uint32_t>(std::min(255, (x + y) * 9));
    return (a << 24) | (static_cast<uint32_t>(x * 16) << 16) | (static_cast<uint32_t>(y * 16) << 8) | 0x80;
  });
  dev.Clear(0xFF102030u);
  dev.DrawSprite(tex, 2, 2);
  dev.DrawSprite(tex, 20, 2, 0xFFFF8080u);
  dev.SetBlend(GFXBLEND_ONE, GFXBLEND_ONE);
  dev.DrawSprite(tex, 38, 2);
  dev.SetBlend(GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA);
  dev.SetLinear(true);
  GfxMatrix m;  // 30 degrees, scaled by 1.25
  const float c = 1.25f * std::cos(0.5235988f), s = 1.25f * std::sin(0.5235988f);
  // The enlarged sprite has sides of 20 pixels; turned about (16, 20) it spans roughly x 6 to 33
  // and y 20 to 47, so it just fits the 48 rows and none of it is cut off.
  m.m[0][0] = c, m.m[0][1] = s, m.m[1][0] = -s, m.m[1][1] = c, m.m[3][0] = 16, m.m[3][1] = 20;
  dev.SetWorld(m);
  dev.DrawSprite(tex, 0, 0);
  std::string message;
  EXPECT_TRUE(testsupport::MatchesGolden(dev.Target(), "raster_mix", &message)) << message;
  tex->Release();
}

}  // namespace
