// Texture-page fonts: building the two files once, loading them on later
// runs, the failures that leave a font unloaded, measuring and layout, and
// text drawn from the page through the display.
#include "shell/fonts/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>

#include "platform/system/Files.h"
#include "platform/system/Random.h"
#include "shell/files/EncryptedFile.h"
#include "shell/fonts/FontFiles.h"
#include "shell/fonts/FontPageBuilder.h"
#include "shell/util/StringUtil.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrueTypeFixtures.h"

using namespace testsupport;

namespace {

// Runs each test in its own folder with a TrueType file and an empty fonts/ folder, so Files()
// shows just what a load has written. Fonts made in a test body are destroyed before TearDown, so
// they let go of their pages before the display is taken down.
class FontTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    om::EncryptedFile::SetEnabled(true);  // as the game runs
    ASSERT_TRUE(WriteBytes(dir.File("sans.ttf"), ReadBytes(kDejaVuSans)));
    ASSERT_TRUE(plat::MakeDirectory(dir.File("fonts")));
    cd = std::make_unique<ScopedChdir>(dir.Path());
    Make(256, 64);
  }
  void TearDown() override {
    // The working directory has to be left before the temporary folder is deleted with the
    // fixture; dir is declared before cd for the same reason.
    cd.reset();
    DisplayFixture::TearDown();
  }

  static om::FontDesc Desc(const std::wstring& name, int size = 16,
                           const std::wstring& ttf = L"sans.ttf") {
    om::FontDesc desc;
    desc.name = name;
    desc.ttfFile = ttf;
    desc.size = size;
    return desc;
  }
  // Every file below the test folder, relative to it.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
      if (e.is_regular_file()) names.insert(std::filesystem::relative(e.path(), dir.Path()).string());
    return names;
  }

  TempDir dir;
  std::unique_ptr<ScopedChdir> cd;
};

TEST_F(FontTest, BuildsThePageOnceAndLoadsItOnLaterRuns) {
  om::FontPage expected;
  ASSERT_TRUE(om::BuildFontPage(Desc(L"body"), expected));
  {
    om::Font font(Desc(L"body"));
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_EQ(font.GetGlyphs()[33], om::Rect());
    ASSERT_TRUE(font.Load(display.get()));
    EXPECT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.GetGlyphs(), expected.glyphs);
    om::Surface* page = font.GetPage().get();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetWidth(), 256);
    EXPECT_EQ(page->GetHeight(), expected.height);
  }
  // Writing the font leaves the page and the table; body.ddse is the scrambled copy that loading
  // the page adds while encryption is on.
  EXPECT_EQ(Files(), (std::set<std::string>{"sans.ttf", "fonts/body.dds", "fonts/body.ddse",
                                            "fonts/body.map"}));
  EXPECT_EQ(dir.Read("fonts/body.map").size(), 4480u);
  const std::string page = dir.Read("fonts/body.dds");

  // Later runs read the files; the TrueType file is no longer needed.
  ASSERT_EQ(plat::RemoveFile(dir.File("sans.ttf")), 0);
  // The other case must find the files already there. Had the names been matched exactly, this
  // load would need the TrueType file, which is gone.
  om::Font again(Desc(L"BODY"));
  ASSERT_TRUE(again.Load(display.get()));
  EXPECT_EQ(again.GetGlyphs(), expected.glyphs);
  EXPECT_EQ(dir.Read("fonts/body.dds"), page);
  EXPECT_EQ(again.GetSize(), 16);
  EXPECT_EQ(again.GetPixelSize(), 16);
  EXPECT_EQ(again.GetLineHeight(), 16);
  EXPECT_EQ(again.GetZero(), 0);
  EXPECT_FALSE(again.GetFalse());
}

TEST_F(FontTest, DrawsTextFromThePageThroughTheDisplay) {
  om::Font font(Desc(L"body", 20));
  ASSERT_TRUE(font.Load(display.get()));
  om::FontPage expected;
  ASSERT_TRUE(om::BuildFontPage(Desc(L"body", 20), expected));

  std::vector<om::Rect> dst, src;
  om::Point size;
  // The newline gets no rectangle, so five characters give four. The rectangles count from the
  // text's own origin; the offset is added to a copy, because the comparison below needs them
  // unshifted.
  font.Layout(size, L"Hi\n\x00E9!", dst, src);
  ASSERT_EQ(dst.size(), 4u);
  const om::Point offset(10, 5);
  ASSERT_TRUE(display->BeginFrame());
  for (size_t i = 0; i < dst.size(); ++i) {
    om::Rect target = dst[i];
    target.Offset(offset);
    display->DrawSurfacePart(src[i], target, font.GetPage());
  }
  display->EndFrame();
  const plat::Image frame = Frame();

  // White text over black: each pixel's grey level is the page's alpha.
  int lit = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      // A pixel outside every glyph stays black. Inside one, its place relative to the target is
      // carried over to the source rectangle, and the top byte of that page pixel is the grey to
      // expect.
      int expectedGrey = 0;
      for (size_t i = 0; i < dst.size(); ++i) {
        const om::Rect& d = dst[i];
        const int px = x - offset.x - d.x, py = y - offset.y - d.y;
        if (px < 0 || py < 0 || px >= d.width || py >= d.height) continue;
        expectedGrey = static_cast<int>(
            expected.pixels[size_t(src[i].y + py) * 256 + size_t(src[i].x + px)] >> 24);
      }
      const uint32_t p = At(frame, x, y);
      const int grey = static_cast<int>(p & 0xFF);
      ASSERT_NEAR(grey, expectedGrey, 1) << x << "," << y;
      ASSERT_EQ((p >> 8) & 0xFF, p & 0xFF);
      lit += grey > 128;
    }
  EXPECT_GT(lit, 40);

  om::Point extent;
  font.GetTextExtent(extent, L"Hi\n\x00E9!");
  EXPECT_EQ(extent, size);
  const om::GlyphTable& g = font.GetGlyphs();
  // Indexes are the codes less 32: H is 40, i is 73, 0xE9 is 201 and the exclamation mark 1. The
  // wider of the two lines gives x, and two lines of 20 give 40.
  EXPECT_EQ(size, om::Point(std::max(g[40].width + g[73].width, g[0xE9 - 32].width + g[1].width), 40));
}

TEST_F(FontTest, MeasuresLinesAndTakesTheSpaceForOtherCharacters) {
  om::Font font(Desc(L"body"));
  ASSERT_TRUE(font.Load(display.get()));
  const om::GlyphTable& g = font.GetGlyphs();
  const int a = g[om::GlyphIndex(L'A')].width, b = g[om::GlyphIndex(L'B')].width,
            space = g[0].width;
  ASSERT_GT(a, 0);
  ASSERT_GT(space, 0);
  const struct {
    std::wstring text;
    om::Point extent;
  } cases[] = {
      {L"", {0, 16}},
      {L"A\nB", {std::max(a, b), 32}},
      {L"A\n", {a, 32}},
      {L"\nAB\n\nB", {a + b, 64}},
      {L"\x00FF", {g[223].width, 16}},
      {std::wstring(L"\x0100\t\r", 3), {3 * space, 16}},
  };
  // A text has one line more than it has newlines, so "A\n" is 32 high and the empty text 16. With
  // "\nAB\n\nB" four lines give 64 and the longest gives a + b.
  for (const auto& c : cases) {
    om::Point extent, laidOut;
    // The vectors start with old entries, which Layout has to drop and not add to.
    std::vector<om::Rect> dst{om::Rect(1, 1, 1, 1)}, src{om::Rect(2, 2, 2, 2)};
    EXPECT_EQ(font.GetTextExtent(extent, c.text), c.extent) << om::ToNarrow(c.text);
    EXPECT_EQ(&font.Layout(laidOut, c.text, dst, src), &laidOut);
    EXPECT_EQ(laidOut, c.extent);
    size_t expectedCount = 0;
    for (wchar_t ch : c.text) expectedCount += ch != L'\n';
    EXPECT_EQ(dst.size(), expectedCount);
    EXPECT_EQ(src.size(), expectedCount);
  }

  std::vector<om::Rect> dst, src;
  om::Point out;
  // x runs on within a line and returns to 0 after a newline, while y goes up by 16. 0x100 and the
  // tab both take glyph 0.
  font.Layout(out, std::wstring(L"A\nB\x0100\x00FF\t", 6), dst, src);
  ASSERT_EQ(dst.size(), 5u);
  EXPECT_EQ(dst[0], om::Rect(0, 0, a, 16));
  EXPECT_EQ(dst[1], om::Rect(0, 16, b, 16));
  EXPECT_EQ(dst[2], om::Rect(b, 16, space, 16));
  EXPECT_EQ(src[1], g[om::GlyphIndex(L'B')]);
  EXPECT_EQ(src[2], g[0]);
  EXPECT_EQ(src[3], g[223]);
  EXPECT_EQ(src[4], g[0]);
}

TEST_F(FontTest, AFontThatCannotBeBuiltStaysUnloadedAndMeasuresEmptyGlyphs) {
  om::Font font(Desc(L"body", 16, L"missing.ttf"));
  EXPECT_FALSE(font.Load(display.get()));
  EXPECT_FALSE(font.IsLoaded());
  EXPECT_FALSE(font.GetPage());
  EXPECT_EQ(Files(), std::set<std::string>{"sans.ttf"});
  om::Point extent;
  std::vector<om::Rect> dst, src;
  // Without a table each glyph is 0 wide, but the line height comes from the size, so two lines
  // still measure 2 * 16 = 32.
  EXPECT_EQ(font.GetTextExtent(extent, L"AB\nC"), om::Point(0, 32));
  font.Layout(extent, L"AB\nC", dst, src);
  EXPECT_EQ(dst, (std::vector<om::Rect>{om::Rect(0, 0, 0, 0), om::Rect(0, 0, 0, 0),
                                        om::Rect(0, 16, 0, 0)}));
}

TEST_F(FontTest, ACorruptPageLeavesTheFontUnloaded) {
  {
    om::Font font(Desc(L"body"));
    ASSERT_TRUE(font.Load(display.get()));
  }
  const std::string page = dir.Read("fonts/body.dds");
  // The header of a DDS file with its magic is 4 + 124 = 128 bytes, so "header only" ends right
  // before the pixels. The last case damages the scrambled copy as well as the plain one.
  const struct {
    const char* what;
    std::string plain;
    bool withScrambled;
  } cases[] = {
      {"garbage", "this is no image at all", false},
      {"cut in half", page.substr(0, page.size() / 2), false},
      {"header only", page.substr(0, 128), false},
      {"scrambled copy cut", page.substr(0, page.size() - 100), true},
  };
  for (const auto& c : cases) {
    plat::RemoveFile(dir.File("fonts/body.ddse"));
    ASSERT_TRUE(dir.Write("fonts/body.dds", c.plain));
    if (c.withScrambled) {
      std::string scrambled = c.plain;
      om::EncryptedFile::Scramble(scrambled.data(), scrambled.size());
      ASSERT_TRUE(dir.Write("fonts/body.ddse", scrambled));
    }
    log.clear();
    om::Font font(Desc(L"body"));
    EXPECT_FALSE(font.Load(display.get())) << c.what;
    EXPECT_FALSE(font.IsLoaded()) << c.what;
    EXPECT_FALSE(font.GetPage()) << c.what;
    // The map is still good here. Page and table are taken over together or not at all.
    EXPECT_EQ(font.GetGlyphs()[33], om::Rect()) << c.what;  // the table stays as it was
    EXPECT_NE(log.find(L"cannot decode fonts/body.dds"), std::wstring::npos) << c.what;
  }
}

TEST_F(FontTest, AShortMapRebuildsBothFiles) {
  {
    om::Font font(Desc(L"body"));
    ASSERT_TRUE(font.Load(display.get()));
  }
  const std::string map = dir.Read("fonts/body.map");
  // A map of the wrong size makes the pair count as missing, so the page is built again too and
  // the broken copies are replaced. The same input gives the same 4480 bytes.
  ASSERT_TRUE(dir.Write("fonts/body.map", map.substr(0, 4479)));
  ASSERT_TRUE(dir.Write("fonts/body.dds", "broken"));
  ASSERT_TRUE(dir.Write("fonts/body.ddse", "broken too"));
  om::Font font(Desc(L"body"));
  ASSERT_TRUE(font.Load(display.get()));
  EXPECT_EQ(dir.Read("fonts/body.map"), map);
  ASSERT_NE(font.GetPage().get(), nullptr);

  // Without the TrueType file the short map cannot be rebuilt.
  ASSERT_TRUE(dir.Write("fonts/body.map", map.substr(0, 100)));
  ASSERT_EQ(plat::RemoveFile(dir.File("sans.ttf")), 0);
  const std::string page = dir.Read("fonts/body.dds");
  om::Font stale(Desc(L"body"));
  EXPECT_FALSE(stale.Load(display.get()));
  EXPECT_FALSE(stale.GetPage());
  EXPECT_EQ(dir.Read("fonts/body.dds"), page);
  EXPECT_EQ(dir.Read("fonts/body.map").size(), 100u);
}

TEST_F(FontTest, GlyphsTooLargeForAPageWriteNothing) {
  om::Font font(Desc(L"huge", 90));
  EXPECT_FALSE(font.Load(display.get()));
  EXPECT_FALSE(font.GetPage());
  EXPECT_EQ(Files(), std::set<std::string>{"sans.ttf"});
  EXPECT_NE(log.find(L"more than a page holds"), std::wstring::npos);
}

TEST_F(FontTest, NamesReachingOutsideTheFontsFolderAreRefused) {
  ASSERT_TRUE(plat::MakeDirectory(dir.File("fonts/sub")));
  for (const wchar_t* name : {L"../body", L"..", L"sub/body", L"sub\\body", L"a..b"}) {
    log.clear();
    om::Font font(Desc(name));
    EXPECT_FALSE(font.Load(display.get())) << om::ToNarrow(name);
    EXPECT_NE(log.find(L"refused font name"), std::wstring::npos);
  }
  EXPECT_EQ(Files(), std::set<std::string>{"sans.ttf"});
}

TEST_F(FontTest, FilesThatCannotBeWrittenLeaveTheFontUnloaded) {
  // The fault on the folder reaches the files in it. Nothing partly written may stay, or a later
  // run could take it for a finished font.
  plat::InjectWriteFault(dir.File("fonts"), plat::WriteFault::CommitFails);
  om::Font font(Desc(L"body"));
  EXPECT_FALSE(font.Load(display.get()));
  plat::ClearWriteFaults();
  EXPECT_EQ(Files(), std::set<std::string>{"sans.ttf"});
  // The fonts folder is made when it is missing.
  std::filesystem::remove_all(dir.File("fonts"));
  om::Font later(Desc(L"body"));
  EXPECT_TRUE(later.Load(display.get()));
}

// A rebuild whose table cannot be written fails the load, even when an older
// table of the right size is still there beside the new page.
TEST_F(FontTest, ARebuildWhoseMapCannotBeWrittenDoesNotLoad) {
  {
    // Size 24 leaves a table of the right length but with other rectangles than size 16 would
    // give.
    om::Font other(Desc(L"body", 24));
    ASSERT_TRUE(other.Load(display.get()));
  }
  const std::string oldMap = dir.Read("fonts/body.map");
  ASSERT_EQ(plat::RemoveFile(dir.File("fonts/body.dds")), 0);
  plat::RemoveFile(dir.File("fonts/body.ddse"));
  // Only the table is hit: the missing page forces a rebuild, and the new page can still be
  // written.
  plat::InjectWriteFault(dir.File("fonts/body.map"), plat::WriteFault::CommitFails);
  om::Font font(Desc(L"body", 16));
  EXPECT_FALSE(font.Load(display.get()));
  plat::ClearWriteFaults();
  EXPECT_FALSE(font.IsLoaded());
  EXPECT_FALSE(font.GetPage());
  EXPECT_EQ(font.GetGlyphs()[33], om::Rect());
  EXPECT_EQ(dir.Read("fonts/body.map"), oldMap);
}

TEST_F(FontTest, WithoutADisplayNothingLoads) {
  om::Font font(Desc(L"body"));
  EXPECT_FALSE(font.Load(nullptr));
  EXPECT_FALSE(font.GetPage());
}

}  // namespace

namespace {

// Gives all 224 glyphs the same rectangle, so a case tests its values whichever glyph is looked
// at.
std::string MapOf(int32_t x, int32_t y, int32_t width, int32_t height) {
  om::GlyphTable table;
  table.fill(om::Rect(x, y, width, height));
  const std::vector<uint8_t> bytes = om::EncodeGlyphMap(table);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST_F(FontTest, GlyphMapsWithImpossibleRectanglesAreRefused) {
  {
    om::Font font(Desc(L"body"));
    ASSERT_TRUE(font.Load(display.get()));
  }
  const struct {
    const char* what;
    std::string map;
    bool loads;
  } cases[] = {
      {"widest glyphs", MapOf(0, 0, INT32_MAX, INT32_MAX), false},
      {"negative glyphs", MapOf(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN), false},
      {"width below 16 bits", MapOf(0, 0, -0x10000, 16), false},
      {"x past 16 bits", MapOf(0x10000, 0, 8, 16), false},
      {"largest values", MapOf(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF), true},
      {"smallest values", MapOf(-0xFFFF, -0xFFFF, -0xFFFF, -0xFFFF), true},
      {"zero glyphs", MapOf(0, 0, 0, 0), true},
  };
  for (const auto& c : cases) {
    // Page and map length stay right, so no rebuild happens and the values alone decide. Each must
    // lie within -0xFFFF and 0xFFFF: 0x10000 as x and -0x10000 as width are the first values
    // refused.
    ASSERT_TRUE(dir.Write("fonts/body.map", c.map));
    om::Font font(Desc(L"body"));
    log.clear();
    EXPECT_EQ(font.Load(display.get()), c.loads) << c.what;
    EXPECT_EQ(static_cast<bool>(font.GetPage()), c.loads) << c.what;
    if (!c.loads) {
      EXPECT_NE(log.find(L"cannot read the glyph table fonts/body.map"), std::wstring::npos)
          << c.what;
      EXPECT_EQ(font.GetGlyphs()[33], om::Rect()) << c.what;
    }
  }

  // The largest glyphs still measure long texts without wrapping round.
  ASSERT_TRUE(dir.Write("fonts/body.map", MapOf(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF)));
  om::Font wide(Desc(L"body"));
  ASSERT_TRUE(wide.Load(display.get()));
  // 40000 * 65535 is 2621400000, past the INT32_MAX of 2147483647, so the width stops there. The
  // height uses the font size, not the glyph height: 2 * 16 = 32.
  const std::wstring text = std::wstring(40000, L'A') + L"\nA";
  om::Point extent, laidOut;
  std::vector<om::Rect> dst, src;
  EXPECT_EQ(wide.GetTextExtent(extent, text), om::Point(INT32_MAX, 32));
  EXPECT_EQ(wide.Layout(laidOut, text, dst, src), om::Point(INT32_MAX, 32));
  EXPECT_EQ(dst[39999].x, INT32_MAX);
  // The newline has no entry, so index 40000 is the A on the second line, where x starts again at
  // 0.
  EXPECT_EQ(dst[40000], om::Rect(0, 16, 0xFFFF, 0xFFFF));

  // Random glyph maps: garbage bytes are refused unless every value fits, and
  // whatever loads is measured and drawn through the display without trouble.
  plat::SRand(7);
  std::wstring chars;
  for (int i = 0; i < 2000; ++i) chars.push_back(static_cast<wchar_t>(plat::Rand() % 300));
  for (int round = 0; round < 20; ++round) {
    std::string map;
    // Even rounds fill the map with random bytes. All 896 values would have to fall within the
    // range, which random 32-bit numbers do not do in practice, so the load is expected to fail.
    if (round % 2 == 0) {
      map.assign(4480, '\0');
      for (char& b : map) b = static_cast<char>(plat::Rand() & 0xFF);
    } else {
      om::GlyphTable table;
      // Odd rounds stay in range as long as Rand gives 0 to 32767: 0 * 4 - 65535 = -65535 and
      // 32767 * 4 - 65535 = 65533.
      for (om::Rect& r : table)
        r = om::Rect(plat::Rand() * 4 - 0xFFFF, plat::Rand() * 4 - 0xFFFF, plat::Rand() * 4 - 0xFFFF,
                     plat::Rand() * 4 - 0xFFFF);
      const std::vector<uint8_t> bytes = om::EncodeGlyphMap(table);
      map.assign(bytes.begin(), bytes.end());
    }
    ASSERT_TRUE(dir.Write("fonts/body.map", map));
    om::Font font(Desc(L"body"));
    EXPECT_EQ(font.Load(display.get()), round % 2 == 1) << round;
    // Measuring is allowed whether or not the load worked. Both walks have to agree, and negative
    // glyph widths must not push the extent below 0.
    font.GetTextExtent(extent, chars);
    font.Layout(laidOut, chars, dst, src);
    EXPECT_EQ(extent, laidOut);
    EXPECT_GE(extent.x, 0);
    if (!font.IsLoaded()) continue;
    ASSERT_TRUE(display->BeginFrame());
    for (size_t i = 0; i < 40; ++i) display->DrawSurfacePart(src[i], dst[i], font.GetPage());
    display->EndFrame();
  }
}

TEST_F(FontTest, ExtremeSizesMeasureWithoutWrappingRound) {
  const struct {
    int size;
    int32_t threeLines;
  } cases[] = {{INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {0, 0}, {-5, -15}};
  for (const auto& c : cases) {
    om::Font font(Desc(L"extreme", c.size));  // measured unloaded: only the size counts
    om::Point extent;
    // The font takes such sizes as they are, so the line sums have to stop at the int32 limits:
    // three lines of -5 give -15, three of INT32_MAX give INT32_MAX.
    EXPECT_EQ(font.GetTextExtent(extent, L"a\nb\n").y, c.threeLines) << c.size;
    std::vector<om::Rect> dst, src;
    font.Layout(extent, std::wstring(L"\n\n\nx"), dst, src);
    ASSERT_EQ(dst.size(), 1u);
    // Three newlines put x at three times the size. The product is taken in 64 bits and then cut
    // to the limit on its own side; at size 0 both sides give 0.
    EXPECT_EQ(dst[0].y, c.size > 0 ? std::min<int64_t>(3ll * c.size, INT32_MAX)
                                   : std::max<int64_t>(3ll * c.size, INT32_MIN))
        << c.size;
  }
}
