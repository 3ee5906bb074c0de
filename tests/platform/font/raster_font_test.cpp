/*
 * Tests font lookup and glyph drawing from the outside: faces go into the registry as files,
 * MakeFont turns a request into a font, and DrawOne paints a character through a MemoryDC so that
 * the checks can read plain pixels. The registry outlives a single test, so the cases add copies
 * from their own TempDir and remove them at the end; a copy left registered could answer the
 * requests of a later test. The exact numbers hold for DejaVu Sans, which must also be found as
 * the default face when nothing has been added.
 */
#include "platform/font/RasterFont.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/font/FontRegistry.h"
#include "platform/font/MemoryDC.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrueTypeFixtures.h"

using namespace testsupport;

namespace {

// The defaults ask for the regular, upright face. The result is null when the request is refused,
// as for a height of 100000, so callers check it before use.
std::unique_ptr<plat::RasterFont> MakeFont(int height, int weight = plat::FW_NORMAL,
                                           bool italic = false, bool underline = false,
                                           const std::wstring& face = L"DejaVu Sans") {
  plat::FontRequest request;
  request.height = height;
  request.weight = weight;
  request.italic = italic;
  request.underline = underline;
  request.face = face;
  return plat::RasterFont::Create(request);
}

// Draws one character white on black at (x, y) of a fresh 256 x 64 bottom-up bitmap.
std::unique_ptr<plat::DibSection> DrawOne(plat::RasterFont& font, wchar_t ch, int x, int y) {
  // A positive height makes the bitmap bottom-up, yet Row(y) still counts from the picture's top,
  // so the checks need not care about the order in memory.
  auto dib = plat::DibSection::Create(256, 64, 32);
  plat::MemoryDC dc;
  dc.SelectFont(&font);
  dc.SelectBitmap(dib.get());
  // White on black makes each channel equal to the glyph's coverage, so InkBox finds even the
  // faintest edge pixel.
  dc.SetTextColor(0xFFFFFF);
  dc.SetBkColor(0);
  dc.ExtTextOut(x, y, plat::ETO_OPAQUE, nullptr, &ch, 1);
  return dib;
}

// Bounding box of the non-zero pixels; right and bottom outside.
plat::PixelRect InkBox(const plat::DibSection& dib) {
  // The box starts inside out, so the first inked pixel sets all four sides. A blank 256 x 64
  // bitmap gives left 256 and right 0, which no real box can have.
  plat::PixelRect box{dib.Width(), dib.Height(), 0, 0};
  for (int y = 0; y < dib.Height(); ++y)
    for (int x = 0; x < dib.Width(); ++x)
      if (dib.Row(y)[x] != 0) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

TEST(FontRegistryTest, FindsAddedFilesByFullNameAndFamily) {
  TempDir dir;
  // Copies under other names, so that this test's additions are its own.
  ASSERT_TRUE(WriteBytes(dir.File("serif.ttf"), ReadBytes(kDejaVuSerif)));
  ASSERT_TRUE(WriteBytes(dir.File("sans-bold.ttf"), ReadBytes(kDejaVuSansBold)));
  // Five bytes hold a valid version number and one byte more, too little for a table directory, so
  // the file adds no face.
  ASSERT_TRUE(WriteBytes(dir.File("broken.ttf"), {0, 1, 0, 0, 0}));
  EXPECT_EQ(plat::AddFontResource(dir.File("serif.ttf")), 1);
  EXPECT_EQ(plat::AddFontResource(dir.File("sans-bold.ttf")), 1);
  EXPECT_EQ(plat::AddFontResource(dir.File("broken.ttf")), 0);
  EXPECT_EQ(plat::AddFontResource(dir.File("missing.ttf")), 0);

  plat::FontFaceFile face;
  // The lower-case request shows that names match regardless of case.
  ASSERT_TRUE(plat::FindFontFace(L"dejavu serif", plat::FW_NORMAL, false, face));
  EXPECT_EQ(face.path, dir.File("serif.ttf"));
  EXPECT_FALSE(face.bold);
  // A match by full name wins over the weight: normal is asked for, the bold file comes back, and
  // face.bold describes the file rather than the request.
  ASSERT_TRUE(plat::FindFontFace(L"DejaVu Sans Bold", plat::FW_NORMAL, false, face));
  EXPECT_EQ(face.path, dir.File("sans-bold.ttf"));
  EXPECT_TRUE(face.bold);
  // A bold request by family takes the bold file; the regular one is not added yet.
  ASSERT_TRUE(plat::FindFontFace(L"DejaVu Sans", plat::FW_BOLD, false, face));
  EXPECT_EQ(face.path, dir.File("sans-bold.ttf"));
  ASSERT_TRUE(WriteBytes(dir.File("sans.ttf"), ReadBytes(kDejaVuSans)));
  EXPECT_EQ(plat::AddFontResource(dir.File("sans.ttf")), 1);
  // With both files of the family present the weight decides, and 600 already counts as bold.
  // Neither file is italic, so asking for italic does not change the pick.
  const struct {
    int weight;
    bool italic;
    const char* file;
  } picks[] = {{plat::FW_NORMAL, false, "sans.ttf"},
               {plat::FW_BOLD, false, "sans-bold.ttf"},
               {600, true, "sans-bold.ttf"},
               {plat::FW_NORMAL, true, "sans.ttf"}};
  for (const auto& p : picks) {
    ASSERT_TRUE(plat::FindFontFace(L"DejaVu Sans", p.weight, p.italic, face));
    EXPECT_EQ(face.path, dir.File(p.file)) << p.weight << " " << p.italic;
  }
  EXPECT_TRUE(plat::RemoveFontResource(dir.File("sans.ttf")));

  // A face nobody added falls back to the default face.
  ASSERT_TRUE(plat::FindFontFace(L"Arial", plat::FW_NORMAL, false, face));
  EXPECT_EQ(face.family, L"DejaVu Sans");

  // Two additions need two removals.
  EXPECT_EQ(plat::AddFontResource(dir.File("serif.ttf")), 1);
  EXPECT_TRUE(plat::RemoveFontResource(dir.File("serif.ttf")));
  ASSERT_TRUE(plat::FindFontFace(L"DejaVu Serif", plat::FW_NORMAL, false, face));
  EXPECT_EQ(face.path, dir.File("serif.ttf"));
  EXPECT_TRUE(plat::RemoveFontResource(dir.File("serif.ttf")));
  EXPECT_FALSE(plat::RemoveFontResource(dir.File("serif.ttf")));
  ASSERT_TRUE(plat::FindFontFace(L"DejaVu Serif", plat::FW_NORMAL, false, face));
  // The lookup still succeeds through another face, so only the path can tell that this file is
  // gone.
  EXPECT_NE(face.path, dir.File("serif.ttf"));
  EXPECT_TRUE(plat::RemoveFontResource(dir.File("sans-bold.ttf")));
}

TEST(RasterFontTest, HeightsFollowCellAndCharacterSizing) {
  // DejaVu Sans: Windows ascent 1901 and descent 483 of 2048 units per em.
  struct Case {
    // A positive height is the whole cell, shared out between ascent and descent: for 13 they are
    // 10.37 and 2.63, rounded to 10 and 3. A negative height is the em size, and the cell is the
    // sum of the rounded parts, 15 + 4 = 19.
    int height, cell, ascent, descent;
  } cases[] = {
      {20, 20, 16, 4},   // cell height 20: 1901 * 20 / 2384 = 15.9
      {13, 13, 10, 3},   // 10.37
      {-16, 19, 15, 4},  // em 16: 14.85 and 3.77
      {0, 16, 13, 3},    // the default cell height
  };
  for (const Case& c : cases) {
    auto font = MakeFont(c.height);
    ASSERT_NE(font, nullptr) << c.height;
    EXPECT_EQ(font->Metrics().height, c.cell) << c.height;
    EXPECT_EQ(font->Metrics().ascent, c.ascent) << c.height;
    EXPECT_EQ(font->Metrics().descent, c.descent) << c.height;
    EXPECT_EQ(font->Measure(L"x", 1).cy, c.cell) << c.height;
  }
  // An oversized request is refused with null, not clamped to the largest size.
  EXPECT_EQ(MakeFont(100000), nullptr);
}

TEST(RasterFontTest, AdvancesAreWholePixelsAndBoldWidens) {
  auto regular = MakeFont(20);
  auto bold = MakeFont(20, plat::FW_BOLD, false, false, L"no such face");  // default face, bold
  ASSERT_NE(regular, nullptr);
  ASSERT_NE(bold, nullptr);
  const int i = regular->Advance(L'i'), w = regular->Advance(L'W'), space = regular->Advance(L' ');
  EXPECT_GT(i, 0);
  EXPECT_GT(w, i);
  EXPECT_GT(space, 0);
  // The width is the plain sum of the advances: no kerning, and no fractions carried from one
  // character to the next.
  EXPECT_EQ(regular->Measure(L"iW ", 3).cx, i + w + space);
  EXPECT_GT(bold->Advance(L'W'), w);

  // Emboldening a regular face by weight adds one pixel to every advance.
  TempDir dir;
  ASSERT_TRUE(WriteBytes(dir.File("sans.ttf"), ReadBytes(kDejaVuSans)));
  ASSERT_EQ(plat::AddFontResource(dir.File("sans.ttf")), 1);
  auto synthetic = MakeFont(20, plat::FW_BOLD);
  ASSERT_NE(synthetic, nullptr);
  // The path proves that the regular file was chosen, so the extra pixel below comes from
  // emboldening and not from a real bold face.
  EXPECT_EQ(synthetic->FacePath(), dir.File("sans.ttf"));
  EXPECT_EQ(synthetic->Advance(L'i'), i + 1);
  EXPECT_EQ(synthetic->Metrics().height, 20);
  auto plain = DrawOne(*regular, L'l', 10, 10), thick = DrawOne(*synthetic, L'l', 10, 10);
  // Emboldening spreads the ink one pixel to the right only; the left edge stays, so text keeps
  // its starting position.
  EXPECT_EQ(InkBox(*thick).right, InkBox(*plain).right + 1);
  EXPECT_EQ(InkBox(*thick).left, InkBox(*plain).left);
  plat::RemoveFontResource(dir.File("sans.ttf"));
}

TEST(RasterFontTest, DrawsGreyCoverageInsideTheCellOfABottomUpBitmap) {
  auto font = MakeFont(20);
  ASSERT_NE(font, nullptr);
  auto dib = DrawOne(*font, L'H', 10, 5);
  const int advance = font->Advance(L'H');
  const plat::PixelRect ink = InkBox(*dib);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + advance);
  EXPECT_GE(ink.top, 5);
  // At height 20 the ascent is 16, so the baseline lies at 5 + 16 = 21. The bottom of the box is
  // exclusive and may be 21, or 20 if the last row stays empty.
  EXPECT_LE(ink.bottom, 5 + font->Metrics().ascent);  // H stands on the baseline
  EXPECT_GE(ink.bottom, 5 + font->Metrics().ascent - 1);
  // The stems are fully covered; every pixel is grey.
  bool full = false;
  for (int y = 0; y < dib->Height(); ++y)
    for (int x = 0; x < dib->Width(); ++x) {
      const uint32_t p = dib->Row(y)[x];
      EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
      EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
      EXPECT_EQ(p >> 24, 0u);
      full |= p == 0xFFFFFF;
    }
  EXPECT_TRUE(full);
  // Bottom-up: the picture's top row is the last row in memory.
  EXPECT_EQ(dib->Row(0), dib->Bits() + 63 * 256);
}

TEST(RasterFontTest, OpaqueCellsUnderlineAndSlant) {
  auto font = MakeFont(20, plat::FW_NORMAL, false, true);
  ASSERT_NE(font, nullptr);
  // A negative height makes row 0 the first row in memory.
  auto dib = plat::DibSection::Create(64, -32, 32);  // top-down
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->Row(0), dib->Bits());
  // This colour is neither text nor background, so any pixel written outside the cell shows up.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) dib->Row(y)[x] = 0x123456;
  plat::MemoryDC dc;
  dc.SelectFont(font.get());
  dc.SelectBitmap(dib.get());
  dc.SetTextColor(plat::MakeRGB(255, 255, 255));
  dc.SetBkColor(0);
  const wchar_t space = L' ';
  // A space has no ink, which leaves the underline as the only white. The options are 0, yet the
  // cell is expected to be filled with the background colour even without ETO_OPAQUE.
  ASSERT_TRUE(dc.ExtTextOut(4, 2, 0, nullptr, &space, 1));
  const int advance = font->Advance(L' ');
  const plat::FontMetrics& m = font->Metrics();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool inCell = x >= 4 && x < 4 + advance && y >= 2 && y < 2 + m.height;
      const bool inStem = inCell && y >= 2 + m.underlineTop &&
                          y < 2 + m.underlineTop + m.underlineThickness;
      const uint32_t expected = inStem ? 0xFFFFFF : inCell ? 0 : 0x123456;
      ASSERT_EQ(dib->Row(y)[x], expected) << x << "," << y;
    }
  // The underline starts no higher than the first row below the baseline, and its first row still
  // fits in the cell.
  EXPECT_GT(m.underlineTop, m.ascent - 1);
  EXPECT_LT(m.underlineTop, m.height);

  // A slanted upright face leans right: the top of "l" lies right of its foot.
  auto upright = MakeFont(40);
  auto slanted = MakeFont(40, plat::FW_NORMAL, true);
  ASSERT_NE(slanted, nullptr);
  auto a = DrawOne(*upright, L'l', 20, 0);
  auto b = DrawOne(*slanted, L'l', 20, 0);
  // Takes the first pixel brighter than mid-grey, so that faint edge pixels do not shift the
  // measured stem; -1 means the row has none.
  auto firstInk = [](const plat::DibSection& dib, int y) {
    for (int x = 0; x < dib.Width(); ++x)
      if (dib.Row(y)[x] > 0x808080) return x;
    return -1;
  };
  // Both rows are counted up from the baseline. At height 40 the ascent is 32, so they are rows 7
  // and 30, far enough apart for the slant to show.
  const int top = upright->Metrics().ascent - 25, foot = upright->Metrics().ascent - 2;
  EXPECT_EQ(firstInk(*a, top), firstInk(*a, foot));
  EXPECT_GT(firstInk(*b, top), firstInk(*b, foot) + 3);
  EXPECT_EQ(slanted->Advance(L'l'), upright->Advance(L'l'));
}

TEST(RasterFontTest, FontsOnSeveralThreadsDrawAsOneThreadDoes) {
  // Each run makes its own font, and DrawOne its own bitmap and DC, so threads share only what
  // lies beneath these classes. A result of 0 means that no font could be made.
  auto render = [] {
    auto font = MakeFont(18);
    uint64_t hash = 0;
    if (!font) return hash;
    hash = 1469598103934665603ull;
    for (wchar_t c = 32; c < 256; ++c) {
      auto dib = DrawOne(*font, c, 8, 8);
      // Multiplying after every pixel makes the hash depend on the position of a pixel, not just
      // on its value.
      for (int i = 0; i < 256 * 64; ++i) hash = (hash ^ dib->Bits()[i]) * 1099511628211ull;
    }
    return hash;
  };
  const uint64_t expected = render();
  ASSERT_NE(expected, 0u);
  std::vector<uint64_t> results(4);
  std::vector<std::thread> threads;
  // The vector has its full size before the first thread starts, so the references stay valid, and
  // each thread writes its own element. The results are read only after all the joins.
  for (auto& result : results) threads.emplace_back([&result, &render] { result = render(); });
  for (auto& t : threads) t.join();
  for (uint64_t result : results) EXPECT_EQ(result, expected);
}

}  // namespace
