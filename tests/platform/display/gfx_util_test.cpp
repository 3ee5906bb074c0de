// The device's utility library: textures from image files, rectangle copies,
// DDS files and the debug text.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/GfxFont.h"
#include "platform/display/GfxUtil.h"
#include "platform/display/PixelFormat.h"
#include "platform/display/ScreenEnvironment.h"
#include "platform/image/DebugFont.h"
#include "platform/system/Files.h"
#include "tests/support/GfxTestDevice.h"
#include "tests/support/TempDir.h"

using namespace plat;
using testsupport::GfxTestDevice;

namespace {

// Red holds x, green holds y and alpha mixes both, so a shifted, swapped or flipped copy gives
// different pixels. For example (12, 5) has alpha (12 * 37 + 5) & 255 = 193, which makes
// 0xC10C055A. The position is unique only while width and height stay within 256.
Image Pattern(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.pixels.push_back((static_cast<uint32_t>((x * 37 + y) & 255) << 24) |
                           (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) | 0x5A);
  return img;
}

// Copies row by row because the pitch may be larger than the width; the result is packed as an
// Image's pixels are and compares with them directly. A failed BeginRead gives an empty vector,
// which no pattern equals.
std::vector<uint32_t> Read(GfxTexture* t) {
  raster::TexelSource src;
  std::vector<uint32_t> out;
  if (!t->BeginRead(0, src)) return out;
  for (int y = 0; y < src.height; ++y)
    out.insert(out.end(), src.pixels + y * src.pitch, src.pixels + y * src.pitch + src.width);
  t->EndRead();
  return out;
}

// gtest builds a new fixture for each test, so no test sees another's device. The device member is
// constructed before SetUp resets the screen environment.
class UtilTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetScreenEnvironment(); }
  GfxTestDevice dev{32, 24};
};

TEST_F(UtilTest, TextureFromFileBytesHasTheFilesSizeAndPixels) {
  const Image image = Pattern(37, 11);
  // The call is told nothing of the format, so the same arguments have to work for both encodings.
  for (bool dds : {false, true}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(dds ? EncodeDds32(image, bytes) : EncodePng(image, bytes));
    GfxTexture* t = nullptr;
    GfxImageInfo info;
    // GFXX_DEFAULT as width and height takes the size from the file. Neither 37 nor 11 is a power
    // of two, so a texture rounded up to 64 by 16 would fail the size checks below.
    ASSERT_EQ(GfxXCreateTextureFromFileInMemoryEx(dev.Device(), bytes.data(), static_cast<uint32_t>(bytes.size()),
                                                  GFXX_DEFAULT, GFXX_DEFAULT, 1, 0, GFXFMT_A8R8G8B8,
                                                  GFXPOOL_SCRATCH, GFXX_FILTER_LINEAR, GFXX_DEFAULT, 0,
                                                  &info, nullptr, &t),
              GFX_OK);
    EXPECT_EQ(t->Width(), 37u);
    EXPECT_EQ(t->Height(), 11u);
    EXPECT_EQ(t->Pool(), GFXPOOL_SCRATCH);
    EXPECT_EQ(info.imageFileFormat, dds ? GFXXIFF_DDS : GFXXIFF_PNG);
    // Exact equality also shows that the linear filter changes nothing when the size is kept.
    EXPECT_EQ(Read(t), image.pixels);
    t->Release();
  }
}

TEST_F(UtilTest, UnreadableBytesGiveInvalidData) {
  // Starts as a PNG does but breaks off within the signature.
  const uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // A non-null start value proves that the failing call itself writes null. It must never be
  // dereferenced or released.
  GfxTexture* t = reinterpret_cast<GfxTexture*>(1);
  EXPECT_EQ(GfxXCreateTextureFromFileInMemoryEx(dev.Device(), junk, sizeof(junk), GFXX_DEFAULT, GFXX_DEFAULT, 1, 0,
                                                GFXFMT_A8R8G8B8, GFXPOOL_SCRATCH, GFXX_FILTER_LINEAR,
                                                GFXX_DEFAULT, 0, nullptr, nullptr, &t),
            GFXERR_INVALIDDATA);
  EXPECT_EQ(t, nullptr);
}

TEST_F(UtilTest, RectangleCopiesAreExactAndConvert) {
  const Image image = Pattern(20, 10);
  GfxTexture* src = dev.MakeTexture(20, 10, [&](int x, int y) { return image.pixels[y * 20 + x]; },
                                    GFXFMT_A8R8G8B8, GFXPOOL_SCRATCH);
  GfxTexture* tile = nullptr;
  ASSERT_EQ(GfxXCreateTexture(dev.Device(), 7, 4, 1, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &tile), GFX_OK);
  GfxSurface *from = nullptr, *to = nullptr;
  src->GetSurfaceLevel(0, &from);
  tile->GetSurfaceLevel(0, &to);
  // Right and bottom are exclusive: 19 - 12 = 7 and 9 - 5 = 4, exactly the tile's size, so nothing
  // is scaled.
  const GfxRect r{12, 5, 19, 9};
  ASSERT_EQ(GfxXLoadSurfaceFromSurface(to, nullptr, nullptr, from, nullptr, &r, GFXX_FILTER_NONE, 0), GFX_OK);
  const std::vector<uint32_t> got = Read(tile);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(got[y * 7 + x], image.pixels[(y + 5) * 20 + x + 12]);
  // Still 7 by 4, but its right edge of 22 passes the source's width of 20. The copy must be
  // refused, not clipped.
  const GfxRect outside{15, 5, 22, 9};
  EXPECT_EQ(GfxXLoadSurfaceFromSurface(to, nullptr, nullptr, from, nullptr, &outside, GFXX_FILTER_NONE, 0),
            GFXERR_INVALIDCALL);

  // Into a 16-bit texture the pixels are converted.
  GfxTexture* rgb = nullptr;
  GfxSurface* rgbLevel = nullptr;
  ASSERT_EQ(GfxXCreateTexture(dev.Device(), 7, 4, 1, 0, GFXFMT_R5G6B5, GFXPOOL_MANAGED, &rgb), GFX_OK);
  rgb->GetSurfaceLevel(0, &rgbLevel);
  ASSERT_EQ(GfxXLoadSurfaceFromSurface(rgbLevel, nullptr, nullptr, from, nullptr, &r, GFXX_FILTER_NONE, 0), GFX_OK);
  GfxLockedRect lr;
  rgb->LockRect(0, &lr, nullptr, 0);
  // The value is copied out before the unlock, since the locked pointer may not be used
  // afterwards.
  const uint16_t first = *static_cast<uint16_t*>(lr.bits);
  rgb->UnlockRect(0);
  EXPECT_EQ(first, ArgbToPixel(GFXFMT_R5G6B5, image.pixels[5 * 20 + 12]));
  // GetSurfaceLevel handed out these references, so they are released along with the textures.
  for (GfxSurface* s : {from, to, rgbLevel}) s->Release();
  for (GfxTexture* t : {src, tile, rgb}) t->Release();
}

TEST_F(UtilTest, SavedDdsReadsBack) {
  testsupport::TempDir dir;
  const Image image = Pattern(9, 5);
  GfxTexture* t = dev.MakeTexture(9, 5, [&](int x, int y) { return image.pixels[y * 9 + x]; },
                                  GFXFMT_A8R8G8B8, GFXPOOL_SCRATCH);
  const std::string path = dir.File("page.dds");
  ASSERT_EQ(GfxXSaveTextureToFile(path, GFXXIFF_DDS, t, nullptr), GFX_OK);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  Image back;
  ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.width, 9);
  EXPECT_EQ(back.pixels, image.pixels);
  // The directory "missing" was not created, so the save has to report failure.
  EXPECT_TRUE(GfxFailed(GfxXSaveTextureToFile(dir.File("missing/page.dds"), GFXXIFF_DDS, t, nullptr)));
  EXPECT_EQ(GfxXSaveTextureToFile(path, GFXXIFF_BMP, t, nullptr), GFXERR_INVALIDCALL);
  t->Release();
}

TEST_F(UtilTest, DebugTextDrawsAtAPointInAColour) {
  GfxXFont* font = nullptr;
  ASSERT_EQ(GfxXCreateFont(dev.Device(), 16, L"Arial", &font), GFX_OK);
  dev.Clear(0xFF000000u);
  // An empty rectangle is enough here: with NOCLIP only its left and top matter, as the pen's
  // start.
  GfxRect r{2, 3, 0, 0};
  const int h = font->DrawTextW(L"Hi", -1, &r, GFXXDT_NOCLIP, 0xFFFF0000u);
  EXPECT_EQ(h, DebugTextHeight());
  Image img = dev.Target();
  // The minimums start beyond the 32 by 24 target, so they fail the upper bound if no red pixel is
  // found.
  int red = 0, other = 0, minX = 99, minY = 99;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const uint32_t p = img.pixels[y * img.width + x] & 0xFFFFFF;
      if (p == 0xFF0000u) {
        ++red;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
      } else if (p != 0) {
        // Any other shade counts here, so blended glyph edges would fail the test.
        ++other;
      }
    }
  }
  EXPECT_GT(red, 4);
  EXPECT_EQ(other, 0);
  EXPECT_GE(minX, 2);
  EXPECT_GE(minY, 3);
  EXPECT_LT(minX, 2 + DebugTextWidth(L"Hi"));

  // Without NOCLIP the rectangle clips; CALCRECT only measures.
  dev.Clear(0xFF000000u);
  // One pixel in area. That pixel may fall on a blank part of the glyph, so zero lit pixels pass
  // too.
  GfxRect clip{2, 3, 3, 4};
  font->DrawTextW(L"WWWW", -1, &clip, 0, 0xFFFFFFFFu);
  img = dev.Target();
  int lit = 0;
  for (uint32_t p : img.pixels) lit += (p & 0xFFFFFF) != 0;
  EXPECT_LE(lit, 1);
  // Measuring keeps left and top and moves right and bottom: one line's width, and two line
  // heights for the newline.
  GfxRect measure{5, 5, 0, 0};
  font->DrawTextW(L"ab\ncd", -1, &measure, GFXXDT_CALCRECT, 0xFFFFFFFFu);
  EXPECT_EQ(measure.right, 5 + DebugTextWidth(L"ab"));
  EXPECT_EQ(measure.bottom, 5 + 2 * DebugTextHeight());
  font->Release();
}

}  // namespace
