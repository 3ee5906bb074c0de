// A clear of the whole target waits: a draw that then writes every pixel
// whatever was there drops it undone, any other draw or read sees it done.
// Either way the pixels are those of a clear done at once.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/GfxDevice.h"
#include "platform/display/ScreenEnvironment.h"
#include "tests/support/GfxTestDevice.h"

using namespace plat;
using testsupport::GfxTestDevice;

namespace {

struct Case {
  const char* what;
  bool blend;            // alpha blending, else none
  bool additive;         // one / one
  uint32_t color;        // modulation
  int shrink;            // the quad leaves this many columns on the right
  bool holeInTexture;    // one texel not opaque
  bool dropped;          // the clear is never done
};

Image Draw(const Case& c, bool fast, uint64_t* dropped) {
  GfxTestDevice dev(24, 16, GFXFMT_A8R8G8B8);
  GfxDevice* d = dev.Device();
  d->SetFastPathsEnabled(fast);
  GfxTexture* tex = dev.MakeTexture(24, 16, [&](int x, int y) {
    const uint32_t a = c.holeInTexture && x == 5 && y == 7 ? 0x80u : 0xFFu;
    return (a << 24) | static_cast<uint32_t>(x * 10) << 16 | static_cast<uint32_t>(y * 15) << 8 | 0x33u;
  });
  dev.Clear(0xFF00FF00u);
  d->SetRenderState(GFXRS_ALPHABLENDENABLE, c.blend ? 1 : 0);
  if (c.additive) dev.SetBlend(GFXBLEND_ONE, GFXBLEND_ONE);
  dev.DrawQuad(tex, 0, 0, static_cast<float>(24 - c.shrink), 16, 0, 0, static_cast<float>(24 - c.shrink), 16, c.color);
  *dropped = d->DroppedClears();
  const Image out = dev.Target();
  tex->Release();
  return out;
}

TEST(ClearCover, AClearACoveringDrawOverwritesIsNeverDone) {
  ResetScreenEnvironment();
  const Case cases[] = {
      {"opaque picture, alpha blending", true, false, 0xFFFFFFFFu, 0, false, true},
      {"opaque picture, tinted", true, false, 0xFF80C0FFu, 0, false, true},
      {"no blending, a see-through texel", false, false, 0xFFFFFFFFu, 0, true, true},
      {"all but one column", true, false, 0xFFFFFFFFu, 1, false, false},
      {"a see-through texel", true, false, 0xFFFFFFFFu, 0, true, false},
      {"faded", true, false, 0xFEFFFFFFu, 0, false, false},
      {"additive", true, true, 0xFFFFFFFFu, 0, false, false},
  };
  for (const Case& c : cases) {
    uint64_t dropped = 0, none = 0;
    const Image at = Draw(c, true, &dropped);
    const Image once = Draw(c, false, &none);
    EXPECT_EQ(dropped, c.dropped ? 1u : 0u) << c.what;
    EXPECT_EQ(none, 0u) << c.what;
    EXPECT_TRUE(at.pixels == once.pixels) << c.what;
  }
  // The column left out shows the clear.
  uint64_t dropped = 0;
  const Image part = Draw(cases[3], true, &dropped);
  EXPECT_EQ(part.pixels[23], 0xFF00FF00u);
}

// A waiting clear is done before anything reads or writes the target.
TEST(ClearCover, AWaitingClearIsDoneBeforeTheTargetIsRead) {
  GfxTestDevice dev(8, 4, GFXFMT_A8R8G8B8);
  dev.Clear(0xFF123456u);
  GfxSurface* back = nullptr;
  dev.Device()->GetRenderTarget(&back);
  GfxLockedRect lr;
  ASSERT_EQ(back->LockRect(&lr, nullptr, 0), GFX_OK);
  EXPECT_EQ(*static_cast<uint32_t*>(lr.bits), 0xFF123456u);
  back->UnlockRect();
  back->Release();
  dev.Clear(0xFF654321u);
  for (uint32_t p : dev.Target().pixels) ASSERT_EQ(p, 0xFF654321u);
}

}  // namespace
