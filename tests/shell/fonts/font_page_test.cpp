/*
 * Turns a TrueType face into a font page, 256 pixels wide with white glyphs whose alpha is their
 * coverage, and checks it against the same face drawn by hand. With the page goes a table of 224
 * rectangles, one for each character from 32 to 255, which the middle tests encode to bytes and
 * decode again. The last tests store page and table under fonts/ and read them back. Those names
 * are relative, so such a test first moves into its own temporary folder. Injected write faults
 * hold for later writes too, until they are cleared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/font/FontRegistry.h"
#include "platform/font/MemoryDC.h"
#include "platform/image/Image.h"
#include "platform/system/Files.h"
#include "shell/files/EncryptedFile.h"
#include "shell/fonts/FontFiles.h"
#include "shell/fonts/FontPageBuilder.h"
#include "shell/fonts/GlyphMap.h"
#include "shell/util/StringUtil.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrueTypeFixtures.h"

using namespace testsupport;

namespace {

om::FontDesc Desc(const std::string& ttf, int size, bool bold = false, bool italic = false) {
  om::FontDesc desc;
  desc.name = L"test";
  desc.ttfFile = om::ToWide(ttf);
  desc.size = size;
  desc.bold = bold;
  desc.italic = italic;
  return desc;
}

TEST(FontPageTest, PageHeightIsThePowerOfTwoAboveTheNeededRows) {
  // Each pair is the rows needed and the page height. The page has to be larger than the need, so
  // 64 rows take 128, except at the limit, where 1024 still fits. 1025 gives 0, which means that
  // no page is large enough.
  const int cases[][2] = {{1, 64},     {63, 64},     {64, 128},   {127, 128}, {128, 256},
                          {255, 256},  {256, 512},   {511, 512},  {512, 1024},
                          {1024, 1024}, {1025, 0}};
  for (const auto& c : cases) EXPECT_EQ(om::FontPageHeight(c[0]), c[1]) << c[0];
}

TEST(FontPageTest, BuildsGlyphsOnePixelApartInRows) {
  om::FontPage page;
  ASSERT_TRUE(om::BuildFontPage(Desc(kDejaVuSans, 16), page));
  EXPECT_EQ(page.pixels.size(), size_t(256) * page.height);

  // The same face at the same size, drawn by hand, for comparison.
  plat::FontRequest request;
  request.height = 16;
  request.face = L"DejaVu Sans";
  auto font = plat::RasterFont::Create(request);
  ASSERT_NE(font, nullptr);

  int x = 0, y = 0, rows = 1;
  for (int i = 0; i < om::kFontGlyphCount; ++i) {
    const om::Rect& r = page.glyphs[size_t(i)];
    const int advance = font->Advance(static_cast<wchar_t>(32 + i));
    // The gap of one pixel must fit too: at x = 240 a width of 15 ends at 256 and stays, and a
    // width of 16 wraps. Rows lie 17 apart, the size plus the gap.
    if (x + advance + 1 > 256) {
      x = 0;
      y += 16 + 1;
      ++rows;
    }
    EXPECT_EQ(r, om::Rect(x, y, advance, 16)) << "character " << 32 + i;
    x += advance + 1;
  }
  EXPECT_EQ(om::FontPageHeight(y + 16 + 1), page.height);
  EXPECT_GT(rows, 3);

  // Every pixel is white; the alpha is the coverage drawn for that glyph.
  for (uint32_t p : page.pixels) ASSERT_EQ(p & 0xFFFFFF, 0xFFFFFFu);
  auto dib = plat::DibSection::Create(256, 64, 32);
  plat::MemoryDC dc;
  dc.SelectFont(font.get());
  dc.SelectBitmap(dib.get());
  // White on black makes each colour channel of the bitmap equal to the coverage, which is why the
  // low byte can be compared with the page's alpha.
  dc.SetTextColor(0xFFFFFF);
  dc.SetBkColor(0);
  const om::Rect h = page.glyphs[size_t(om::GlyphIndex(L'H'))];
  const wchar_t ch = L'H';
  dc.ExtTextOut(0, 0, plat::ETO_OPAQUE, nullptr, &ch, 1);
  int covered = 0;
  for (int row = 0; row < h.height; ++row)
    for (int col = 0; col < h.width; ++col) {
      const uint32_t alpha = page.pixels[size_t(h.y + row) * 256 + size_t(h.x + col)] >> 24;
      EXPECT_EQ(alpha, dib->Row(row)[col] & 0xFF) << col << "," << row;
      covered += alpha != 0;
    }
  EXPECT_GT(covered, 20);
  // The space draws nothing.
  const om::Rect space = page.glyphs[0];
  for (int row = 0; row < space.height; ++row)
    for (int col = 0; col < space.width; ++col)
      EXPECT_EQ(page.pixels[size_t(row) * 256 + size_t(col)] >> 24, 0u);
}

TEST(FontPageTest, StylesChangeTheGlyphs) {
  om::FontPage plain, bold, italic;
  ASSERT_TRUE(om::BuildFontPage(Desc(kDejaVuSans, 20), plain));
  ASSERT_TRUE(om::BuildFontPage(Desc(kDejaVuSans, 20, true), bold));
  ASSERT_TRUE(om::BuildFontPage(Desc(kDejaVuSans, 20, false, true), italic));
  const int w = om::GlyphIndex(L'W');
  EXPECT_GT(bold.glyphs[size_t(w)].width, plain.glyphs[size_t(w)].width);
  EXPECT_EQ(italic.glyphs[size_t(w)].width, plain.glyphs[size_t(w)].width);
  EXPECT_NE(italic.pixels, plain.pixels);
  for (const om::Rect& r : bold.glyphs) EXPECT_EQ(r.height, 20);
}

TEST(FontPageTest, GlyphsNeedingMoreThanTheLargestPageFail) {
  om::FontPage page;
  EXPECT_TRUE(om::BuildFontPage(Desc(kDejaVuSans, 40), page));
  // Rows are 91 pixels apart at this size, so 1024 holds 11 of them (1001), too few for 224
  // glyphs. At size 40 there is room for 24 rows.
  EXPECT_FALSE(om::BuildFontPage(Desc(kDejaVuSans, 90), page));
}

TEST(FontPageTest, UnusableTrueTypeFilesBuildNothing) {
  TempDir dir;
  // The numbers are platform, encoding, language and name id as in the TrueType name table: id 1
  // is the family, id 4 the full name. The second file below carries only a full name.
  const std::vector<NameRecord> familyOnly = {{3, 1, 0x409, 1, Utf16Be("Fam")}};
  ASSERT_TRUE(WriteBytes(dir.File("v2.ttf"), BuildNameTableFile(familyOnly, 0x00020000)));
  ASSERT_TRUE(WriteBytes(dir.File("nofamily.ttf"),
                         BuildNameTableFile({{3, 1, 0x409, 4, Utf16Be("Full")}})));
  std::vector<uint8_t> cut = ReadBytes(kDejaVuSans);
  cut.resize(cut.size() / 2);
  ASSERT_TRUE(WriteBytes(dir.File("cut.ttf"), cut));
  om::FontPage page;
  for (const char* file : {"missing.ttf", "v2.ttf", "nofamily.ttf", "cut.ttf"})
    EXPECT_FALSE(om::BuildFontPage(Desc(dir.File(file), 16), page)) << file;
  EXPECT_EQ(page.height, 0);
}

TEST(FontPageTest, FamilyNameServesAsFaceWhenTheFullNameIsMissing) {
  TempDir dir;
  std::vector<uint8_t> serif = ReadBytes(kDejaVuSerif);
  // Moving id 4 to 9 hides the full name. The count must be above 0, or the file would be
  // unchanged and the rest would prove nothing.
  ASSERT_GT(RenumberNameRecords(serif, 4, 9), 0);
  ASSERT_TRUE(WriteBytes(dir.File("serif-nofull.ttf"), serif));
  om::FontPage patched, original, sans;
  ASSERT_TRUE(om::BuildFontPage(Desc(dir.File("serif-nofull.ttf"), 18), patched));
  ASSERT_TRUE(om::BuildFontPage(Desc(kDejaVuSerif, 18), original));
  ASSERT_TRUE(om::BuildFontPage(Desc(kDejaVuSans, 18), sans));
  EXPECT_EQ(patched.glyphs, original.glyphs);
  EXPECT_EQ(patched.pixels, original.pixels);
  EXPECT_NE(patched.glyphs, sans.glyphs);
  // The build leaves no face behind among the process's faces.
  plat::FontFaceFile face;
  ASSERT_TRUE(plat::FindFontFace(L"DejaVu Serif", plat::FW_NORMAL, false, face));
  EXPECT_NE(face.path, dir.File("serif-nofull.ttf"));
}

TEST(GlyphMapTest, RecordsAreLittleEndianWithTheReservedWord) {
  om::GlyphTable table;
  for (int i = 0; i < om::kFontGlyphCount; ++i) table[size_t(i)] = om::Rect(i, -i, 7, 300 + i);
  const std::vector<uint8_t> bytes = om::EncodeGlyphMap(table);
  ASSERT_EQ(bytes.size(), 4480u);
  // This is record 1, bytes 20 to 39: after the reserved word come x = 1, y = -1 as FF FF FF FF,
  // width 7 and height 301 = 0x12D as 2D 01, low byte first. 224 records of 20 bytes make the
  // 4480.
  const uint8_t second[20] = {0x50, 0xBD, 0x4F, 0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                              7,    0,    0,    0,    0x2D, 1, 0, 0};
  EXPECT_TRUE(std::equal(second, second + 20, bytes.begin() + 20));
  std::vector<uint8_t> other = bytes;
  other[0] = 0x11;  // the reserved word is ignored
  om::GlyphTable read;
  ASSERT_TRUE(om::DecodeGlyphMap(other.data(), other.size(), read));
  EXPECT_EQ(read, table);
  om::GlyphTable untouched;
  EXPECT_FALSE(om::DecodeGlyphMap(bytes.data(), 4479, untouched));
  EXPECT_EQ(untouched[5], om::Rect());

  const struct {
    wchar_t c;
    int index;
  } chars[] = {{L' ', 0}, {L'A', 33}, {0xFF, 223}, {0x100, 0}, {L'\t', 0}, {L'\n', 0}, {L'\r', 0}};
  for (const auto& c : chars) EXPECT_EQ(om::GlyphIndex(c.c), c.index) << int(c.c);
}

TEST(FontFilesTest, NamesThatCouldLeaveTheFontsFolderAreRefused) {
  // The name with a zero in the middle is given its length, as it would otherwise shrink to "x",
  // which is accepted.
  const struct {
    std::wstring name;
    bool safe;
  } cases[] = {{L"arial_16_00", true}, {L"", true},     {L"a.b", true},   {L"..", false},
               {L"../options", false}, {L"a..b", false}, {L"sub/x", false}, {L"sub\\x", false},
               {L"/etc/x", false},     {std::wstring(L"x\0y", 3), false}, {L"\x0100", false}};
  for (const auto& c : cases) EXPECT_EQ(om::IsSafeFontName(c.name), c.safe) << om::ToNarrow(c.name);
}

TEST(FontFilesTest, WritesBothFilesAndReadsTheMapBack) {
  TempDir dir;
  ScopedChdir cd(dir.Path());
  ASSERT_TRUE(plat::MakeDirectory("fonts"));
  om::FontPage page;
  ASSERT_TRUE(om::BuildFontPage(Desc(kDejaVuSans, 14), page));
  // A scrambled copy of an earlier page would not match the new one, so the write has to remove
  // it. Alone it does not make the font present.
  ASSERT_TRUE(dir.Write("fonts/f.ddse", "stale scrambled page"));
  EXPECT_FALSE(om::FontFilesPresent(L"f"));

  ASSERT_TRUE(om::WriteFontFiles(L"f", page));
  EXPECT_TRUE(om::FontFilesPresent(L"f"));
  EXPECT_FALSE(dir.Exists("fonts/f.ddse"));
  EXPECT_EQ(dir.Read("fonts/f.map").size(), 4480u);
  om::GlyphTable table;
  ASSERT_TRUE(om::ReadFontMap(L"f", table));
  EXPECT_EQ(table, page.glyphs);
  const std::vector<uint8_t> dds = ReadBytes(dir.File("fonts/f.dds"));
  plat::Image image;
  ASSERT_TRUE(plat::DecodeDds(dds.data(), dds.size(), image));
  EXPECT_EQ(image.width, 256);
  EXPECT_EQ(image.height, page.height);
  EXPECT_EQ(image.pixels, page.pixels);
  // Nothing but the two files is left in the folder.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("fonts")))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"f.dds", "f.map"}));
}

TEST(FontFilesTest, ShortOrMissingFilesAreNotPresent) {
  TempDir dir;
  ScopedChdir cd(dir.Path());
  ASSERT_TRUE(dir.Write("fonts/a.dds", "x"));
  // The map has to be exactly 4480 bytes: a is one short, c one too long, b has no page and d has
  // nothing.
  ASSERT_TRUE(dir.Write("fonts/a.map", std::string(4479, '\0')));
  ASSERT_TRUE(dir.Write("fonts/b.map", std::string(4480, '\0')));
  ASSERT_TRUE(dir.Write("fonts/c.dds", "x"));
  ASSERT_TRUE(dir.Write("fonts/c.map", std::string(4481, '\0')));
  for (const wchar_t* name : {L"a", L"b", L"c", L"d"}) EXPECT_FALSE(om::FontFilesPresent(name));
  om::GlyphTable table;
  table[3] = om::Rect(1, 2, 3, 4);
  EXPECT_FALSE(om::ReadFontMap(L"a", table));
  EXPECT_EQ(table[3], om::Rect(1, 2, 3, 4));
  ASSERT_TRUE(dir.Write("fonts/a.map", std::string(4480, '\0')));
  // The page is just "x", so presence does not ask whether the image can be decoded.
  EXPECT_TRUE(om::FontFilesPresent(L"A"));  // names are matched without regard to case
}

TEST(FontFilesTest, AFailedWriteKeepsTheOldFiles) {
  TempDir dir;
  ScopedChdir cd(dir.Path());
  ASSERT_TRUE(dir.Write("fonts/f.dds", "old page"));
  ASSERT_TRUE(dir.Write("fonts/f.map", "old map"));
  om::FontPage page;
  ASSERT_TRUE(om::BuildFontPage(Desc(kDejaVuSans, 14), page));
  // Page and table must stay a matching pair, so a failure at the start or at the end of writing
  // leaves both old files.
  for (plat::WriteFault fault : {plat::WriteFault::OpenFails, plat::WriteFault::CommitFails}) {
    plat::InjectWriteFault(dir.File("fonts"), fault);
    EXPECT_FALSE(om::WriteFontFiles(L"f", page));
    plat::ClearWriteFaults();
    EXPECT_EQ(dir.Read("fonts/f.dds"), "old page");
    EXPECT_EQ(dir.Read("fonts/f.map"), "old map");
  }
}

}  // namespace
