// The font stand-ins on hostile input: corrupt or truncated face files added to
// the registry and drawn from, extreme sizes, and characters the face lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/font/FontRegistry.h"
#include "platform/font/MemoryDC.h"
#include "platform/font/RasterFont.h"
#include "platform/system/Random.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrueTypeFixtures.h"

using namespace testsupport;

namespace {

// Draws every character 32..255 and a few outside any face into a canvas,
// one after another as the page builder places them.
void DrawAll(plat::RasterFont& font, int last = 255) {
  auto canvas = plat::DibSection::Create(256, 1024, 32);
  ASSERT_TRUE(canvas);
  plat::MemoryDC dc;
  dc.SelectFont(&font);
  dc.SelectBitmap(canvas.get());
  dc.SetTextColor(0xFFFFFF);
  dc.SetBkColor(0);
  std::vector<wchar_t> chars;
  for (int c = 32; c <= last; ++c) chars.push_back(static_cast<wchar_t>(c));
  for (wchar_t c : {wchar_t(0), wchar_t(0xFFFF), wchar_t(0xD800), wchar_t(0x10FFFF),
                    static_cast<wchar_t>(-1), static_cast<wchar_t>(INT32_MIN)})
    chars.push_back(c);
  int x = 0, y = 0;
  for (wchar_t ch : chars) {
    plat::TextSize size;
    ASSERT_TRUE(dc.GetTextExtentPoint32(&ch, 1, size));
    EXPECT_GE(size.cx, 0);
    if (x + size.cx + 1 > 256) {
      x = 0;
      y += size.cy + 1;
    }
    dc.ExtTextOut(x, y, plat::ETO_OPAQUE, nullptr, &ch, 1);
    x += size.cx + 1;
  }
}

TEST(FontHostileTest, ExtremeSizesAndCharactersOutsideTheFace) {
  for (int height : {1, -1, 2048, -2048, 2049, -2049, INT_MAX, INT_MIN}) {
    plat::FontRequest request;
    request.height = height;
    request.face = L"DejaVu Sans";
    request.weight = plat::FW_BOLD;
    request.italic = true;
    request.underline = true;
    std::unique_ptr<plat::RasterFont> font = plat::RasterFont::Create(request);
    if (height > 2048 || height < -2048) {
      EXPECT_FALSE(font) << height;
      continue;
    }
    ASSERT_TRUE(font) << height;
    EXPECT_GE(font->Metrics().height, 1) << height;
    DrawAll(*font, std::abs(height) > 64 ? 40 : 255);
  }
}

TEST(FontHostileTest, CorruptFaceFilesAreRefusedOrDrawnWithoutCrashing) {
  const std::vector<uint8_t> real = ReadBytes(kDejaVuSans);
  ASSERT_GT(real.size(), 100000u);
  TempDir dir;
  plat::SRand(1234);
  for (int round = 0; round < 24; ++round) {
    std::vector<uint8_t> bytes = real;
    if (round % 3 == 0) {
      bytes.resize(static_cast<size_t>(plat::Rand()) * 997 % bytes.size());
    } else {
      // Flip bytes, many of them inside the tables' headers near the front.
      const int flips = 1 + plat::Rand() % 64;
      for (int i = 0; i < flips; ++i) {
        const size_t span = round % 3 == 1 ? 4096 : bytes.size();
        const size_t at = (static_cast<size_t>(plat::Rand()) << 15 | plat::Rand()) % span;
        bytes[at] = static_cast<uint8_t>(plat::Rand());
      }
    }
    const std::string path = dir.File("face" + std::to_string(round) + ".ttf");
    ASSERT_TRUE(WriteBytes(path, bytes));
    if (plat::AddFontResource(path) == 0) continue;
    plat::FontFaceFile face;
    // Whatever the file names itself, a request for its name finds a face.
    plat::FontRequest request;
    request.height = 24;
    request.face = L"DejaVu Sans";
    for (bool bold : {false, true}) {
      request.weight = bold ? plat::FW_BOLD : plat::FW_NORMAL;
      std::unique_ptr<plat::RasterFont> font = plat::RasterFont::Create(request);
      if (font) DrawAll(*font);
    }
    EXPECT_TRUE(plat::RemoveFontResource(path));
  }
}

}  // namespace

namespace {

// The offset of a table in a TrueType file, or 0.
size_t TableOffset(const std::vector<uint8_t>& font, const char* tag) {
  const size_t count = (font[4] << 8) | font[5];
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = font.data() + 12 + 16 * i;
    if (std::equal(tag, tag + 4, p))
      return (size_t(p[8]) << 24) | (size_t(p[9]) << 16) | (size_t(p[10]) << 8) | p[11];
  }
  return 0;
}

TEST(FontHostileTest, AFaceWithATinyCellCannotAskForGiantGlyphs) {
  // A Windows ascent of 1 unit and no descent: a cell of 16 pixels would make
  // the em square 16 x 2048 pixels, and every glyph a bitmap of that size.
  std::vector<uint8_t> font = ReadBytes(kDejaVuSans);
  const size_t os2 = TableOffset(font, "OS/2");
  ASSERT_NE(os2, 0u);
  font[os2 + 74] = 0;
  font[os2 + 75] = 1;
  font[os2 + 76] = 0;
  font[os2 + 77] = 0;
  TempDir dir;
  const std::string path = dir.File("tiny-cell.ttf");
  ASSERT_TRUE(WriteBytes(path, font));
  ASSERT_EQ(plat::AddFontResource(path), 1);
  plat::FontFaceFile face;
  ASSERT_TRUE(plat::FindFontFace(L"DejaVu Sans", plat::FW_NORMAL, false, face));
  ASSERT_EQ(face.path, path);
  for (int height : {16, 2048}) {
    plat::FontRequest request;
    request.height = height;
    request.face = L"DejaVu Sans";
    std::unique_ptr<plat::RasterFont> raster = plat::RasterFont::Create(request);
    if (!raster) continue;  // refused: fine
    plat::GlyphCoverage glyph;
    raster->Render(L'W', glyph);
    EXPECT_LE(static_cast<int64_t>(glyph.width) * glyph.height, 4096ll * 4096) << height;
    EXPECT_LE(raster->Advance(L'W'), 4096) << height;
  }
  EXPECT_TRUE(plat::RemoveFontResource(path));
}

}  // namespace
