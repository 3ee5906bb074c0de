// A sprite drawn again and again in one colour reads its texture's copy
// through that colour: the pixels stay those of the colour stage done texel by
// texel, and a texture that changes (written through a lock, drawn into as a
// render target) is copied again, never read stale.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display/GfxDevice.h"
#include "platform/display/PixelSpans.h"
#include "platform/display/ScreenEnvironment.h"
#include "tests/support/GfxTestDevice.h"

using namespace plat;
using testsupport::GfxTestDevice;

namespace {

constexpr uint32_t kTint = 0xC080FF40u;
constexpr uint32_t kBackground = 0xFF203040u;

uint32_t Texel(int x, int y, uint32_t seed) {
  return static_cast<uint32_t>((x * 37 + y * 11) % 256) << 24 | ((x * 29 + seed) & 255) << 16 |
         ((y * 23 + seed * 3) & 255) << 8 | ((x * y + seed) & 255);
}

// The sprite at (3, 2) over the background, read back.
Image DrawTinted(GfxTestDevice& dev, GfxTexture* tex, bool fast) {
  dev.Device()->SetFastPathsEnabled(fast);
  dev.Clear(kBackground);
  dev.DrawSprite(tex, 3, 2, kTint);
  dev.Device()->SetFastPathsEnabled(true);
  return dev.Target();
}

void Fill(GfxTexture* tex, uint32_t seed) {
  GfxLockedRect lr;
  ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), GFX_OK);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.bits) + y * lr.pitch)[x] = Texel(x, y, seed);
  tex->UnlockRect(0);
}

TEST(TintedCopy, RepeatedColourKeepsThePixelsAndFollowsTheTexture) {
  ResetScreenEnvironment();
  GfxTestDevice dev(16, 12, GFXFMT_A8R8G8B8);
  GfxDevice* d = dev.Device();
  GfxTexture* tex = dev.MakeTexture(8, 8, [](int x, int y) { return Texel(x, y, 1); });
  const Image plain = DrawTinted(dev, tex, false);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(DrawTinted(dev, tex, true).pixels == plain.pixels) << "draw " << i;
  EXPECT_GT(tex->Tinted()->BytesHeld(), 0);  // the repeated draws read a copy

  // Written through a lock.
  Fill(tex, 2);
  const Image changed = DrawTinted(dev, tex, false);
  EXPECT_FALSE(changed.pixels == plain.pixels);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(DrawTinted(dev, tex, true).pixels == changed.pixels) << "draw " << i;

  // Drawn into as a render target: a clear (done later) and a draw.
  GfxTexture* target = nullptr;
  ASSERT_EQ(d->CreateTexture(8, 8, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT, &target), GFX_OK);
  GfxSurface* back = nullptr;
  GfxSurface* level = nullptr;
  d->GetRenderTarget(&back);
  target->GetSurfaceLevel(0, &level);
  auto drawInto = [&](uint32_t clear, bool withSprite) {
    d->SetRenderTarget(level, nullptr);
    dev.SetView(0, 0, 8, 8);
    dev.Clear(clear);
    if (withSprite) dev.DrawSprite(tex, 1, 1, 0xFFFFFFFFu);
    d->SetRenderTarget(back, nullptr);
    dev.SetView(0, 0, 16, 12);
  };
  for (const bool withSprite : {false, true}) {
    drawInto(0x80402010u, false);
    const Image before = DrawTinted(dev, target, false);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(DrawTinted(dev, target, true).pixels == before.pixels);
    drawInto(0xFF10C0E0u, withSprite);
    const Image after = DrawTinted(dev, target, false);
    EXPECT_FALSE(after.pixels == before.pixels);
    EXPECT_TRUE(DrawTinted(dev, target, true).pixels == after.pixels) << (withSprite ? "drawn" : "cleared");
  }
  level->Release();
  back->Release();
  target->Release();
  tex->Release();
}

// The copy made ready for the alpha blend gives the plain blend's pixels:
// widths around the groups of eight, draws narrower than the texels (clipped
// on the right) and from a later row, texels wholly transparent, wholly
// opaque and in between, over targets of every channel value.
TEST(TintedCopy, ReadyTexelsBlendAsThePlainAlphaBlend) {
  struct Case {
    int width, height, firstRow, n, rows;
  };
  const Case cases[] = {{1, 1, 0, 1, 1},   {7, 3, 0, 7, 3},   {8, 2, 1, 8, 1},    {13, 5, 2, 9, 3},
                        {32, 32, 0, 32, 32}, {33, 4, 0, 33, 4}, {64, 6, 3, 64, 3}, {70, 3, 0, 17, 3}};
  raster::BlendSetup alpha;
  alpha.kind = raster::BlendKind::Alpha;
  uint32_t seed = 7;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (const Case& c : cases) {
    std::vector<uint32_t> texels(static_cast<size_t>(c.width * c.height));
    for (size_t i = 0; i < texels.size(); ++i) {
      const uint32_t r = next();
      // Whole rows of clear texels, some opaque ones, the rest at any alpha.
      const uint32_t a = (i / c.width) % 3 == 1 ? 0 : (r >> 8) % 4 == 0 ? 255 : r >> 24;
      texels[i] = a << 24 | (next() >> 8);
    }
    std::vector<uint32_t> target(static_cast<size_t>((c.n + 3) * c.rows));
    for (uint32_t& p : target) p = next();
    const int pitch = c.n + 3;
    std::vector<uint32_t> want = target;
    raster::SetSimdLevel(0);
    for (int r = 0; r < c.rows; ++r)
      raster::BlendSpan(want.data() + r * pitch, texels.data() + (c.firstRow + r) * c.width, c.n, raster::SourceMod(),
                        alpha);
    raster::AlphaReady ready;
    EXPECT_FALSE(raster::PrepareAlphaReady(texels.data(), c.width, c.height, c.width, ready));
    EXPECT_FALSE(raster::BlendAlphaReadyRows(target.data(), pitch, ready, c.firstRow, c.n, c.rows));
    raster::SetSimdLevel(2);
    if (raster::GetSimdLevel() < 2) continue;  // no vector code here
    ASSERT_TRUE(raster::PrepareAlphaReady(texels.data(), c.width, c.height, c.width, ready));
    ASSERT_TRUE(raster::BlendAlphaReadyRows(target.data(), pitch, ready, c.firstRow, c.n, c.rows));
    for (size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(target[i], want[i]) << c.width << " x " << c.height << ": pixel " << i % pitch << ", " << i / pitch;
    // Rows past the texels' are refused, nothing drawn.
    EXPECT_FALSE(raster::BlendAlphaReadyRows(target.data(), pitch, ready, c.height - c.rows + 1, c.n, c.rows));
  }
}

}  // namespace
