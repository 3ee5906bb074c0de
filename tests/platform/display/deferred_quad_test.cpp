// The letterbox quad that the device keeps for later: a copy of a render
// target into the back buffer without blending is drawn only when the frame
// is looked at, with exactly the pixels the rasteriser draws at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display/DeferredQuad.h"
#include "platform/display/FrameScaler.h"
#include "platform/display/GfxDevice.h"
#include "tests/support/GfxTestDevice.h"

using namespace plat;

namespace {

GfxTexture* MakeTarget(GfxDevice* d, int w, int h, GfxFormat format) {
  GfxTexture* t = nullptr;
  if (GfxFailed(d->CreateTexture(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1, GFXUSAGE_RENDERTARGET,
                                 format, GFXPOOL_DEFAULT, &t)))
    return nullptr;
  return t;
}

void Fill(GfxTexture* t, uint32_t seed) {
  GfxLockedRect locked;
  ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), GFX_OK);
  uint32_t s = seed;
  for (uint32_t y = 0; y < t->Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
    for (uint32_t x = 0; x < t->Width(); ++x) {
      s = s * 1664525u + 1013904223u;
      row[x] = s ^ (s >> 13);
    }
  }
  t->UnlockRect(0);
}

void UseTarget(GfxDevice* d, GfxTexture* t) {
  GfxSurface* level = nullptr;
  t->GetSurfaceLevel(0, &level);
  d->SetRenderTarget(level, nullptr);
  level->Release();
}

// A letterbox quad waits on the back buffer (a clear may wait there too).
bool BackBufferWaits(GfxDevice* d) {
  GfxSurface* back = nullptr;
  d->GetBackBuffer(0, 0, &back);
  const bool waits = dynamic_cast<DeferredQuad*>(back->Texture()->PendingFill().get()) != nullptr;
  back->Release();
  return waits;
}

struct Scale {
  int srcW, srcH, dstW, dstH;
  bool linear;
};

class DeferredQuadTest : public ::testing::TestWithParam<Scale> {};

// The back buffer's frame against the same draws into a render target of the
// same size, drawn at once: bars, the letterbox quad, then a blended quad over
// it (which needs the quad's pixels first).
TEST_P(DeferredQuadTest, TheFrameHasThePixelsOfTheDrawDoneAtOnce) {
  const Scale c = GetParam();
  testsupport::GfxTestDevice dev(c.dstW, c.dstH);
  GfxDevice* d = dev.Device();
  ASSERT_NE(d, nullptr);
  GfxTexture* picture = MakeTarget(d, c.srcW, c.srcH, GFXFMT_A8R8G8B8);
  GfxTexture* reference = MakeTarget(d, c.dstW, c.dstH, GFXFMT_X8R8G8B8);
  GfxSurface* back = nullptr;
  d->GetRenderTarget(&back);
  const FrameRect r = FitFrameRect(c.srcW, c.srcH, c.dstW, c.dstH);
  const auto frame = [&](uint32_t seed, bool overlay) {
    Fill(picture, seed);
    dev.SetView(0, 0, c.dstW, c.dstH);
    dev.Clear(0xFF000000u | seed);
    d->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
    d->SetRenderState(GFXRS_TEXTUREFACTOR, 0);
    dev.SetLinear(c.linear);
    dev.DrawQuad(picture, static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                 static_cast<float>(r.height), 0, 0, static_cast<float>(c.srcW), static_cast<float>(c.srcH),
                 0xFFFFFFFFu);
    d->SetTexture(0, nullptr);
    d->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
    if (overlay) dev.DrawQuad(nullptr, 1, 2, static_cast<float>(c.dstW / 2), 3, 0, 0, 1, 1, 0x80FF8000u);
  };
  for (uint32_t seed : {7u, 8u, 9u}) {
    const bool overlay = seed == 8u;
    SCOPED_TRACE(seed);
    UseTarget(d, reference);
    frame(seed, overlay);
    Image want = dev.Target();
    for (uint32_t& p : want.pixels) p |= 0xFF000000u;

    d->SetRenderTarget(back, nullptr);
    frame(seed, overlay);
    EXPECT_EQ(BackBufferWaits(d), !overlay);
    Fill(picture, seed + 100);  // the frame keeps the picture as it was drawn
    d->EndScene();
    ASSERT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), GFX_OK);
    d->BeginScene();
    Image got;
    ASSERT_TRUE(d->GetPresentedFrame(got));
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.pixels.size(), want.pixels.size());
    EXPECT_TRUE(got.pixels == want.pixels);
  }
  back->Release();
  picture->Release();
  reference->Release();
}

INSTANTIATE_TEST_SUITE_P(Scales, DeferredQuadTest,
                         ::testing::Values(Scale{800, 600, 1920, 1080, true}, Scale{80, 60, 192, 108, true},
                                           Scale{64, 48, 100, 75, true}, Scale{50, 40, 37, 29, true},
                                           Scale{40, 30, 160, 100, false}, Scale{40, 30, 40, 30, false}));

// Frames nobody reads: each quad waits in its buffer and the next one into
// the same buffer takes its place; the last frame still reads right, a draw
// the quad does not cover is done first, and a whole clear drops it.
TEST(DeferredQuadFramesTest, UnreadFramesWaitAndTheLastReadsRight) {
  testsupport::GfxTestDevice dev(96, 54);
  GfxDevice* d = dev.Device();
  GfxTexture* picture = MakeTarget(d, 40, 30, GFXFMT_A8R8G8B8);
  dev.SetLinear(true);
  d->SetRenderState(GFXRS_TEXTUREFACTOR, 0);
  const auto quad = [&](float x, uint32_t seed) {
    Fill(picture, seed);
    d->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
    dev.DrawQuad(picture, x, 0, 72, 54, 0, 0, 40, 30, 0xFFFFFFFFu);
    d->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
    d->SetTexture(0, nullptr);
  };
  const auto present = [&] {
    d->EndScene();
    d->Present(nullptr, nullptr, nullptr, nullptr);
    d->BeginScene();
  };
  dev.Clear(0xFF000000u);
  present();
  dev.Clear(0xFF000000u);
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    quad(12, seed);
    EXPECT_TRUE(BackBufferWaits(d));
    present();
  }
  // Into the buffer of frame 3: a quad 8 pixels to the left does not cover it.
  quad(4, 5);
  present();
  Image got;
  ASSERT_TRUE(d->GetPresentedFrame(got));

  GfxTexture* reference = MakeTarget(d, 96, 54, GFXFMT_X8R8G8B8);
  UseTarget(d, reference);
  dev.SetView(0, 0, 96, 54);
  dev.Clear(0xFF000000u);
  quad(12, 3);
  quad(4, 5);
  Image want = dev.Target();
  for (uint32_t& p : want.pixels) p |= 0xFF000000u;
  EXPECT_TRUE(got.pixels == want.pixels);

  // A clear of the whole buffer leaves nothing of a waiting quad.
  GfxSurface* back = nullptr;
  d->GetBackBuffer(0, 0, &back);
  d->SetRenderTarget(back, nullptr);
  back->Release();
  dev.SetView(0, 0, 96, 54);
  quad(12, 6);
  ASSERT_TRUE(BackBufferWaits(d));
  dev.Clear(0xFF00FF00u);
  EXPECT_FALSE(BackBufferWaits(d));
  for (uint32_t p : dev.Target().pixels) ASSERT_EQ(p, 0xFF00FF00u);
  reference->Release();
  picture->Release();
}

// The quad reads its picture where it lies: the picture drawn again after a
// whole clear (its buffer goes to the waiting quad, nothing is copied), drawn
// over in part (the quad copies first), or released, and every frame still
// has the pixels of the draw done at once.
TEST(DeferredQuadFramesTest, APictureChangedOrGoneAfterItsQuadLeavesTheFrameAsDrawn) {
  testsupport::GfxTestDevice dev(96, 54);
  GfxDevice* d = dev.Device();
  GfxTexture* picture = MakeTarget(d, 40, 30, GFXFMT_A8R8G8B8);
  GfxTexture* reference = MakeTarget(d, 96, 54, GFXFMT_X8R8G8B8);
  GfxSurface* back = nullptr;
  d->GetRenderTarget(&back);
  dev.SetLinear(true);
  d->SetRenderState(GFXRS_TEXTUREFACTOR, 0);
  // The picture as the display's frames draw it: a whole clear, then a quad.
  const auto paint = [&](uint32_t seed) {
    UseTarget(d, picture);
    dev.SetView(0, 0, 40, 30);
    dev.Clear(0xFF000000u | seed);
    dev.DrawQuad(nullptr, 3, 4, 20, 10, 0, 0, 1, 1, 0xC0000000u | seed * 0x1020u);
  };
  const auto letterbox = [&](GfxSurface* to) {
    d->SetRenderTarget(to, nullptr);
    dev.SetView(0, 0, 96, 54);
    d->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
    dev.DrawQuad(picture, 12, 0, 72, 54, 0, 0, 40, 30, 0xFFFFFFFFu);
    d->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
    d->SetTexture(0, nullptr);
  };
  const auto want = [&](uint32_t seed) {
    paint(seed);
    UseTarget(d, reference);
    dev.SetView(0, 0, 96, 54);
    dev.Clear(0xFF000000u);
    d->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
    dev.DrawQuad(picture, 12, 0, 72, 54, 0, 0, 40, 30, 0xFFFFFFFFu);
    d->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
    d->SetTexture(0, nullptr);
    Image image = dev.Target();
    for (uint32_t& p : image.pixels) p |= 0xFF000000u;
    return image;
  };
  const auto present = [&] {
    d->EndScene();
    ASSERT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), GFX_OK);
    d->BeginScene();
  };
  const Image first = want(1), second = want(2), third = want(3);
  d->SetRenderTarget(back, nullptr);
  dev.SetView(0, 0, 96, 54);
  dev.Clear(0xFF000000u);
  present();
  dev.Clear(0xFF000000u);
  paint(1);
  letterbox(back);
  ASSERT_TRUE(BackBufferWaits(d));
  present();
  paint(2);  // the picture cleared whole and drawn again under the waiting frame
  letterbox(back);
  present();
  Image got;
  ASSERT_TRUE(d->GetPresentedFrame(got));
  EXPECT_TRUE(got.pixels == second.pixels);
  Image older;
  d->SetRenderTarget(back, nullptr);
  ASSERT_TRUE(d->ReadRenderTarget(older));
  for (uint32_t& p : older.pixels) p |= 0xFF000000u;
  EXPECT_TRUE(older.pixels == first.pixels);
  // Drawn over in part, then gone, while its frame waits.
  dev.Clear(0xFF000000u);
  paint(3);
  letterbox(back);
  UseTarget(d, picture);
  dev.SetView(0, 0, 40, 30);
  dev.DrawQuad(nullptr, 0, 0, 5, 5, 0, 0, 1, 1, 0xFFFFFFFFu);
  d->SetRenderTarget(back, nullptr);
  picture->Release();
  picture = nullptr;
  present();
  ASSERT_TRUE(d->GetPresentedFrame(got));
  EXPECT_TRUE(got.pixels == third.pixels);
  back->Release();
  reference->Release();
}

}  // namespace
