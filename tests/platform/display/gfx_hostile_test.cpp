// The display device against hostile input: triangles far outside or across
// the target, NaN and infinite positions and texture coordinates, rectangles
// that leave their surfaces, copies between textures of other sizes and
// formats, and locks taken on one thread and released on another.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "platform/display/GfxDevice.h"
#include "platform/display/GfxTexture.h"
#include "platform/display/GfxUtil.h"
#include "platform/display/PixelSpans.h"
#include "platform/display/Rasterizer.h"
#include "platform/display/ScreenEnvironment.h"
#include "platform/system/Random.h"
#include "tests/support/GfxTestDevice.h"

using namespace plat;
using testsupport::GfxTestDevice;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr uint32_t kCanary = 0xDEADBEEFu;
constexpr uint32_t kBlank = 0x11111111u;

// A target of w x h pixels inside a larger buffer: rows of pitch pixels and
// guard rows above and below, all set to a canary that no draw may touch.
struct GuardedTarget {
  int w, h, pitch, guard = 64;
  std::vector<uint32_t> buffer;
  // Each row has 13 spare pixels at its end. A draw that runs past the right edge, or that steps
  // by the width instead of the pitch, therefore lands on canary pixels. For 40 x 30 the pitch is
  // 53 and the buffer has 30 + 2 * 64 = 158 rows.
  GuardedTarget(int width, int height) : w(width), h(height), pitch(width + 13) {
    buffer.assign(static_cast<size_t>(pitch) * (h + 2 * guard), kCanary);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) buffer[static_cast<size_t>(y + guard) * pitch + x] = kBlank;
  }
  // Points into the vector, so it holds only as long as the buffer is not resized or replaced.
  uint32_t* Origin() { return buffer.data() + static_cast<size_t>(guard) * pitch; }
  // Pixels outside the target that changed.
  int Trampled() const {
    int bad = 0;
    for (size_t i = 0; i < buffer.size(); ++i) {
      // Turns the flat index back into target coordinates; rows in the upper guard come out
      // negative. With a pitch of 53, index 64 * 53 + 40 = 3432 is row 0, column 40, the first
      // spare pixel after a 40-pixel row. The column cannot be negative, so it needs no lower
      // test.
      const int row = static_cast<int>(i / pitch) - guard, col = static_cast<int>(i % pitch);
      const bool inside = row >= 0 && row < h && col < w;
      if (!inside && buffer[i] != kCanary) ++bad;
    }
    return bad;
  }
  // Counts the pixels that no longer hold the blank colour. A draw that wrote exactly that colour
  // would not be counted.
  int Drawn() const {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += buffer[static_cast<size_t>(y + guard) * pitch + x] != kBlank;
    return n;
  }
};

// Owns everything one draw needs. The setup holds raw pointers into target and texels, so a Scene
// is used where it was built: the setup of a copy would still point at the original's pixels. Each
// case or round builds a fresh one, so its pixel counts belong to that case alone.
struct Scene {
  GuardedTarget target{40, 30};
  std::vector<uint32_t> texels;
  raster::DrawSetup setup;
  raster::Rasterizer rasterizer;

  // Stage 0 = texture x diffuse with the given filters, or a plain colour.
  Scene(bool textured, bool linear, bool wrap) {
    setup.target = target.Origin();
    setup.targetPitch = target.pitch;
    setup.clipRight = target.w;
    setup.clipBottom = target.h;
    setup.stages[0].colorOp = GFXTOP_MODULATE;
    setup.stages[0].colorArg1 = GFXTA_TEXTURE;
    setup.stages[0].colorArg2 = GFXTA_DIFFUSE;
    setup.stages[0].alphaOp = GFXTOP_MODULATE;
    setup.stages[0].alphaArg1 = GFXTA_TEXTURE;
    setup.stages[0].alphaArg2 = GFXTA_DIFFUSE;
    if (textured) {
      // The texture is 7 x 5, so neither side is a power of two and wrapping by a bit mask would
      // give wrong texels. The vector gets its full size before its address is stored below.
      texels.resize(7 * 5);
      // Gives each texel its own colour. The largest index is 34, and 34 * 0x010203 = 0x224466, so
      // the sum never reaches the alpha byte, which stays 0xFF.
      for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010203);
      raster::StageTexture& t = setup.textures[0];
      t.present = true;
      t.source.pixels = texels.data();
      t.source.width = 7;
      t.source.height = 5;
      // This pitch counts texels, unlike the one LockRect returns, which counts bytes.
      t.source.pitch = 7;
      t.source.wrapU = t.source.wrapV = wrap;
      t.magFilter = t.minFilter = linear ? GFXTEXF_LINEAR : GFXTEXF_POINT;
    }
  }
};

// The default colour is opaque white, which leaves the texture's own colour unchanged when the
// stage multiplies the two.
raster::RasterVertex V(double x, double y, double u = 0, double v = 0, uint32_t c = 0xFFFFFFFFu) {
  raster::RasterVertex r;
  r.x = x;
  r.y = y;
  r.u = u;
  r.v = v;
  r.color = c;
  return r;
}

struct TriangleCase {
  const char* name;
  raster::RasterVertex a, b, c;
  int drawsSomething;  // 1 yes, 0 no, -1 either (corners whose differences overflow)
};

// The expectations follow the positions alone. A finite triangle that covers the target must draw,
// however large it is; one with a NaN or infinite position, or with no area, must not. Bad texture
// coordinates do not stop a draw, since they do not affect which pixels are covered. In the
// "largest doubles" case, 1.7e308 minus -1.7e308 exceeds the range of double and becomes infinite,
// so either outcome is accepted.
const TriangleCase kTriangles[] = {
    {"inside", V(2, 2), V(30, 3), V(10, 25), 1},
    {"crosses every edge", V(-50, -40), V(200, 10), V(10, 300), 1},
    {"huge", V(-1e12, -1e12), V(1e12, -1e12), V(0, 1e12), 1},
    {"beyond the guard band", V(-2e6, 5), V(2e6, 6), V(20, 2e6), 1},
    {"on the guard band", V(-1048576, -1048576), V(1048576, -1048576), V(0, 1048576), 1},
    {"far off to the right", V(1e9, 0), V(1e9 + 10, 0), V(1e9, 10), 0},
    {"far off above", V(0, -1e9), V(10, -1e9), V(0, -1e9 + 10), 0},
    {"NaN corner", V(kNaN, 2), V(30, 3), V(10, 25), 0},
    {"NaN y", V(2, 2), V(30, kNaN), V(10, 25), 0},
    {"infinite corner", V(kInf, 2), V(30, 3), V(10, 25), 0},
    {"minus infinity", V(2, 2), V(30, 3), V(10, -kInf), 0},
    {"largest doubles", V(-1.7e308, -1.7e308), V(1.7e308, 0), V(0, 1.7e308), -1},
    {"degenerate line", V(0, 0), V(40, 30), V(20, 15), 0},
    {"one point", V(5, 5), V(5, 5), V(5, 5), 0},
    {"NaN texture coordinates", V(2, 2, kNaN, kNaN), V(30, 3, kInf, 0), V(10, 25, 0, -kInf), 1},
    {"huge texture coordinates", V(2, 2, 1e30, -1e30), V(30, 3, -1e30, 1e30), V(10, 25, 1e18, 7), 1},
};

}  // namespace

TEST(HostileTriangles, NeverWriteOutsideTheTargetOnAnyPath) {
  for (const TriangleCase& tc : kTriangles) {
    for (int mode = 0; mode < 6; ++mode) {
      // Mode 0 is a plain colour, 1 and 2 sample by point, and 3 to 5 sample linearly. Even modes
      // wrap the coordinates: 2 is point with wrapping, 4 is linear with wrapping.
      Scene scene(mode > 0, mode >= 3, mode % 2 == 0);
      const raster::RasterVertex tri[3] = {tc.a, tc.b, tc.c};
      scene.rasterizer.DrawTriangleList(scene.setup, tri, 1);
      // The same corners as a strip and a fan, both windings.
      const raster::RasterVertex strip[4] = {tc.a, tc.b, tc.c, tc.a};
      // The strip's second triangle uses b, c and a, the same corners again. The fan's second uses
      // a, c and a, which has no area.
      scene.rasterizer.DrawTriangleStrip(scene.setup, strip, 2);
      scene.rasterizer.DrawTriangleFan(scene.setup, strip, 2);
      EXPECT_EQ(scene.target.Trampled(), 0) << tc.name << " mode " << mode;
      // The three draws share one target, so a positive count shows that at least one of them
      // drew, while zero shows that none did. Cases marked -1 are checked only for stray writes.
      if (tc.drawsSomething == 1) {
        EXPECT_GT(scene.target.Drawn(), 0) << tc.name << " mode " << mode;
      } else if (tc.drawsSomething == 0) {
        EXPECT_EQ(scene.target.Drawn(), 0) << tc.name << " mode " << mode;
      }
    }
  }
}

TEST(HostileTriangles, RandomTrianglesAndQuadsStayInsideTheClipRectangle) {
  // A fixed seed makes each run repeat the same sequence, so the round number in a failure message
  // can be found again.
  SRand(20261219u);
  auto coord = [](int range) {
    switch (Rand() % 8) {
      // About one value in eight is a power of ten from 1 to 1e14 with either sign, far outside
      // the target.
      case 0: return (Rand() % 2 ? 1.0 : -1.0) * std::pow(10.0, Rand() % 15);
      case 1: return static_cast<double>(Rand() % 5) - 2.0;  // near an edge
      // The usual case: for a range of 40 the whole part runs from -40 to 79, with a fraction in
      // steps of 1/256. Triangles thus start before the target, cross it and end beyond it.
      default: return static_cast<double>(Rand() % (range * 3)) - range + (Rand() % 256) / 256.0;
    }
  };
  for (int round = 0; round < 3000; ++round) {
    // The different divisors mix the settings from round to round. Odd rounds draw triangles with
    // point sampling, and every second one of them blends; even rounds draw quads with linear
    // sampling and no blending.
    Scene scene(round % 3 != 0, round % 2 == 0, round % 5 == 0);
    // A clip rectangle smaller than the target, as a viewport gives.
    scene.setup.clipLeft = 3;
    scene.setup.clipTop = 2;
    scene.setup.clipRight = 37;
    scene.setup.clipBottom = 27;
    scene.setup.blend = raster::MakeBlendSetup(round % 4 == 1, GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA,
                                               false, GFXCMP_ALWAYS, 0, false);
    raster::RasterVertex v[4];
    if (round % 2) {
      for (raster::RasterVertex& p : v) p = V(coord(40), coord(30), coord(3), coord(3), 0xFF000000u | Rand());
      scene.rasterizer.DrawTriangleList(scene.setup, v, 1);
      scene.rasterizer.DrawTriangleFan(scene.setup, v, 2);
    } else {
      // An axis-aligned quad (strip order) for the sprite path.
      const double x0 = coord(40), y0 = coord(30), x1 = coord(40), y1 = coord(30);
      const double u0 = coord(3), v0 = coord(3), u1 = coord(3), v1 = coord(3);
      v[0] = V(x0, y0, u0, v0);
      v[1] = V(x1, y0, u1, v0);
      v[2] = V(x0, y1, u0, v1);
      v[3] = V(x1, y1, u1, v1);
      scene.rasterizer.DrawTriangleStrip(scene.setup, v, 2);
    }
    const uint32_t* origin = scene.target.Origin();
    // The clip rectangle leaves a border inside the target: 3 pixels at the left, right and bottom
    // and 2 at the top. Trampled does not look there, so writes to the border are counted
    // separately.
    int outsideClip = 0;
    for (int y = 0; y < scene.target.h; ++y)
      for (int x = 0; x < scene.target.w; ++x)
        if ((x < 3 || x >= 37 || y < 2 || y >= 27) && origin[static_cast<size_t>(y) * scene.target.pitch + x] != kBlank)
          ++outsideClip;
    // ASSERT ends the test at the first bad round, which avoids thousands of repeated failures.
    ASSERT_EQ(scene.target.Trampled(), 0) << "round " << round;
    ASSERT_EQ(outsideClip, 0) << "round " << round;
  }
}

// ---------------------------------------------------------------- textures
TEST(HostileTextures, SizesThatCannotBeMadeAreRefused) {
  struct Case {
    uint32_t w, h;
    GfxResult expected;
  };
  // The large sizes are ones whose products wrap. 65536 * 65536 is 2^32 pixels, which is 0 in 32
  // bits. 2^30 pixels of 4 bytes are also 2^32 bytes. 0x80000000 squared, times 4 bytes, is 2^64
  // and wraps to 0 even in 64 bits. A size worked out without care would look tiny and be
  // accepted.
  const Case cases[] = {
      {0, 1, GFXERR_INVALIDCALL},        {1, 0, GFXERR_INVALIDCALL},
      {0xFFFFFFFFu, 1, GFX_E_OUTOFMEMORY}, {1, 0xFFFFFFFFu, GFX_E_OUTOFMEMORY},
      {0x80000000u, 0x80000000u, GFX_E_OUTOFMEMORY}, {65536, 65536, GFX_E_OUTOFMEMORY},
      {1u << 30, 1, GFX_E_OUTOFMEMORY},
  };
  for (const Case& c : cases) {
    // A made-up non-null address, never dereferenced: the null check below then proves that a
    // failed Create writes the pointer itself.
    GfxTexture* t = reinterpret_cast<GfxTexture*>(1);
    EXPECT_EQ(GfxTexture::Create(nullptr, c.w, c.h, 1, 0, GFXFMT_A8R8G8B8, GFXPOOL_SCRATCH, 0, 0, &t),
              c.expected)
        << c.w << " x " << c.h;
    EXPECT_EQ(t, nullptr);
  }
}

TEST(HostileTextures, LockRectangleMustLieInsideTheLevel) {
  GfxTexture* t = nullptr;
  // Asking for 0 levels gives a chain that halves each time: 8 x 4, 4 x 2, 2 x 1. The checks on
  // level 2 depend on this.
  ASSERT_EQ(GfxTexture::Create(nullptr, 8, 4, 0, 0, GFXFMT_R5G6B5, GFXPOOL_MANAGED, 0, 0, &t), GFX_OK);
  const int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  // The first four cross one edge each, the next three are empty or reversed, and the rest use
  // extreme values. For {kMax, 0, kMin, 1}, right minus left wraps to 1 in 32 bits and looks like
  // a valid width, so the edges have to be compared themselves.
  const GfxRect bad[] = {{-1, 0, 4, 4},   {0, -1, 4, 4},   {0, 0, 9, 4},      {0, 0, 8, 5},
                         {4, 0, 4, 4},    {5, 0, 4, 4},    {0, 2, 8, 2},      {kMin, kMin, 1, 1},
                         {0, 0, kMax, 1}, {kMax, 0, kMin, 1}, {kMax - 1, 0, kMax, 1}};
  GfxLockedRect locked;
  for (const GfxRect& r : bad) {
    EXPECT_EQ(t->LockRect(0, &locked, &r, 0), GFXERR_INVALIDCALL) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_EQ(locked.bits, nullptr);
  }
  // Level 2 is 2 x 1: its own size bounds the rectangle.
  const GfxRect small{0, 0, 2, 1}, tooWide{0, 0, 3, 1};
  // Three columns would fit in level 0, which is 8 wide, but not in this level.
  EXPECT_EQ(t->LockRect(2, &locked, &tooWide, 0), GFXERR_INVALIDCALL);
  ASSERT_EQ(t->LockRect(2, &locked, &small, 0), GFX_OK);
  EXPECT_EQ(t->UnlockRect(2), GFX_OK);
  EXPECT_EQ(t->LockRect(t->GetLevelCount(), &locked, nullptr, 0), GFXERR_INVALIDCALL);
  EXPECT_EQ(t->UnlockRect(0), GFXERR_INVALIDCALL);  // never locked
  t->Release();
}

TEST(HostileTextures, AnotherThreadCannotUnlockAndWaitsForTheLock) {
  GfxTexture* t = nullptr;
  ASSERT_EQ(GfxTexture::Create(nullptr, 4, 4, 1, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, 0, 0, &t), GFX_OK);
  GfxLockedRect locked;
  ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), GFX_OK);
  GfxResult fromOther = GFX_OK;
  std::thread other([&] { fromOther = t->UnlockRect(0); });
  // The join comes before fromOther is read, so the two threads never touch it at the same time.
  other.join();
  EXPECT_EQ(fromOther, GFXERR_INVALIDCALL);
  // The owner can still unlock, which shows that the refused attempt left the lock in place.
  EXPECT_EQ(t->UnlockRect(0), GFX_OK);

  // A writer thread locks, fills and unlocks while this thread reads: every
  // read sees one whole frame.
  std::thread writer([&] {
    for (uint32_t frame = 1; frame <= 200; ++frame) {
      GfxLockedRect l;
      if (GfxFailed(t->LockRect(0, &l, nullptr, 0))) return;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(l.bits) + y * l.pitch)[x] = frame;
      t->UnlockRect(0);
    }
  });
  int torn = 0;
  for (int i = 0; i < 200; ++i) {
    raster::TexelSource src;
    ASSERT_TRUE(t->BeginRead(0, src));
    // Compares texels 1 to 15 with texel 0; k = 6, for instance, is row 1, column 2. The writer
    // fills a whole frame with one number, so any difference means a half-written frame. The
    // reader may skip frames or see one twice, as only wholeness is checked.
    for (int k = 1; k < 16; ++k) torn += src.pixels[(k / 4) * src.pitch + k % 4] != src.pixels[0];
    // Each BeginRead needs its EndRead, or the writer could not take the lock for its next frame.
    t->EndRead();
  }
  writer.join();
  EXPECT_EQ(torn, 0);
  t->Release();
}

// ---------------------------------------------------------------- rectangle copies
TEST(HostileCopies, RectanglesOutsideEitherSurfaceAreRefused) {
  // This test has no fixture, so it resets the environment itself before the device is made.
  ResetScreenEnvironment();
  GfxTestDevice dev(16, 16);
  GfxTexture *a = nullptr, *b = nullptr;
  ASSERT_EQ(GfxXCreateTexture(dev.Device(), 9, 5, 1, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &a), GFX_OK);
  ASSERT_EQ(GfxXCreateTexture(dev.Device(), 3, 7, 1, 0, GFXFMT_A4R4G4B4, GFXPOOL_MANAGED, &b), GFX_OK);
  GfxSurface *sa = nullptr, *sb = nullptr;
  a->GetSurfaceLevel(0, &sa);
  b->GetSurfaceLevel(0, &sb);
  const int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  const GfxRect bad[] = {{0, 0, 10, 5}, {-1, 0, 3, 3}, {0, 0, 0, 0}, {2, 2, 1, 3},
                         {kMin, 0, kMax, 1}, {0, kMax - 1, 1, kMax}};
  for (const GfxRect& r : bad) {
    // Both calls apply the bad rectangle to the 9 x 5 surface, first as the source and then as the
    // destination. The other side is always a whole surface, so the refusal comes from this
    // rectangle alone.
    EXPECT_EQ(GfxXLoadSurfaceFromSurface(sb, nullptr, nullptr, sa, nullptr, &r, GFXX_FILTER_POINT, 0),
              GFXERR_INVALIDCALL);
    EXPECT_EQ(GfxXLoadSurfaceFromSurface(sa, nullptr, &r, sb, nullptr, nullptr, GFXX_FILTER_LINEAR, 0),
              GFXERR_INVALIDCALL);
  }
  // Whole surfaces of other sizes and formats scale into each other both ways.
  EXPECT_EQ(GfxXLoadSurfaceFromSurface(sb, nullptr, nullptr, sa, nullptr, nullptr, GFXX_FILTER_LINEAR, 0), GFX_OK);
  EXPECT_EQ(GfxXLoadSurfaceFromSurface(sa, nullptr, nullptr, sb, nullptr, nullptr, GFXX_FILTER_POINT, 0), GFX_OK);
  // A 1 x 1 corner into a wide strip and back, at the far edges.
  const GfxRect corner{8, 4, 9, 5}, strip{0, 6, 3, 7};
  // The corner is pixel (8, 4), the last one of the 9 x 5 surface. The right and lower neighbours
  // that a linear filter would blend in lie outside it, so sampling has to stay within the edge.
  EXPECT_EQ(GfxXLoadSurfaceFromSurface(sb, nullptr, &strip, sa, nullptr, &corner, GFXX_FILTER_LINEAR, 0), GFX_OK);
  EXPECT_EQ(GfxXLoadSurfaceFromSurface(sa, nullptr, &corner, sb, nullptr, &strip, GFXX_FILTER_LINEAR, 0), GFX_OK);
  sa->Release();
  sb->Release();
  a->Release();
  b->Release();
  // Zero shows that the surface references were returned in full and that the copies kept no
  // texture alive.
  EXPECT_EQ(dev.Device()->CountLiveTextures(GFXPOOL_MANAGED), 0);
}
