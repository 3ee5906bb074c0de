// The built-in debug font: measuring, drawing inside the measured box,
// blending and clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/image/Image.h"

namespace {

// Draws text with plat::DrawDebugText into small pixel buffers and inspects which pixels changed.
// Canvas owns a buffer filled with this background colour, so a pixel that differs from it counts
// as drawn. Shape turns a text into its list of set pixels, which lets tests compare glyphs and
// lines without knowing the font's bitmaps. The clipping test compares small targets with the
// matching part of one large drawing.
constexpr uint32_t kBackground = 0xFF102030;

// The pitch is counted in pixels, not bytes, and may exceed the width; At can then read the spare
// columns too, which shows writes beyond the visible row.
struct Canvas {
  Canvas(int w, int h, int p) : width(w), height(h), pitch(p), pixels(static_cast<size_t>(p) * h, kBackground) {}
  int width, height, pitch;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * pitch + x]; }
  void Draw(int x, int y, const std::wstring& text, uint32_t argb) {
    plat::DrawDebugText(pixels.data(), width, height, pitch, x, y, text, argb);
  }
};

// The set pixels of text drawn alone, relative to the drawing position.
std::vector<std::pair<int, int>> Shape(const std::wstring& text) {
  // A margin of 10 pixels on each side keeps strays visible: a pixel left of or above the drawing
  // position gets a negative coordinate. Empty text still has a 20 x 20 canvas.
  const int w = plat::DebugTextWidth(text), h = plat::DebugTextBlockHeight(text);
  Canvas canvas(w + 20, h + 20, w + 20);
  canvas.Draw(10, 10, text, 0xFFFFFFFF);
  std::vector<std::pair<int, int>> set;
  // Scanning row by row orders the list by y, then x. Comparisons between shapes rely on that
  // order.
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      if (canvas.At(x, y) != kBackground) set.emplace_back(x - 10, y - 10);
    }
  }
  return set;
}

TEST(DebugFont, Measures) {
  const int cell = plat::DebugTextCellWidth();
  const int line = plat::DebugTextHeight();
  EXPECT_GE(line, 8);
  EXPECT_GE(cell, 5);
  EXPECT_EQ(plat::DebugTextWidth(L""), 0);
  EXPECT_EQ(plat::DebugTextBlockHeight(L""), 0);
  EXPECT_EQ(plat::DebugTextWidth(L"abc"), 3 * cell);
  EXPECT_EQ(plat::DebugTextBlockHeight(L"abc"), line);
  // The longest line, "abcde", sets the width, and the '\r' before the newline takes no cell.
  EXPECT_EQ(plat::DebugTextWidth(L"ab\nabcde\r\nx"), 5 * cell);
  EXPECT_EQ(plat::DebugTextBlockHeight(L"ab\nabcde\r\nx"), 3 * line);
  // The tab after one character fills three cells: 1 + 3 + 1 = 5.
  EXPECT_EQ(plat::DebugTextWidth(L"a\tb"), 5 * cell);
  // Characters without a glyph still take one cell each.
  EXPECT_EQ(plat::DebugTextWidth(L"\x263A\xE9"), 2 * cell);
}

TEST(DebugFont, EveryGlyphDrawsInsideItsBoxAndDiffersFromTheOthers) {
  const int cell = plat::DebugTextCellWidth(), line = plat::DebugTextHeight();
  std::set<std::vector<std::pair<int, int>>> seen;
  // The printable ASCII characters except the space, which is checked separately because it has no
  // pixels.
  for (wchar_t c = 33; c <= 126; ++c) {
    const auto shape = Shape(std::wstring(1, c));
    EXPECT_FALSE(shape.empty()) << "glyph " << static_cast<int>(c);
    for (const auto& [x, y] : shape) {
      EXPECT_TRUE(x >= 0 && x < cell && y >= 0 && y < line)
          << "glyph " << static_cast<int>(c) << " pixel " << x << "," << y;
    }
    // insert reports false if an earlier character had exactly the same pixels at the same places.
    EXPECT_TRUE(seen.insert(shape).second) << "glyph " << static_cast<int>(c) << " repeats another";
  }
  EXPECT_TRUE(Shape(L" ").empty());
  // Characters without a glyph look like '?'.
  EXPECT_EQ(Shape(L"\xE9"), Shape(L"?"));
  EXPECT_EQ(Shape(L"\x263A"), Shape(L"?"));
  EXPECT_EQ(Shape(std::wstring(1, L'\x1F')), Shape(L"?"));
}

TEST(DebugFont, TextStaysInsideItsMeasuredBox) {
  const std::wstring text = L"Surfaces: 12, DefPoolSurfaces: 3\nVideoMemory per frame: 0 kb\n[gjpqy|_]";
  const int w = plat::DebugTextWidth(text), h = plat::DebugTextBlockHeight(text);
  Canvas canvas(w + 40, h + 40, w + 40);
  canvas.Draw(17, 13, text, 0xFFFFFFFF);
  int drawn = 0;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      if (canvas.At(x, y) == kBackground) continue;
      ++drawn;
      EXPECT_TRUE(x >= 17 && x < 17 + w && y >= 13 && y < 13 + h) << x << "," << y;
      EXPECT_EQ(canvas.At(x, y), 0xFFFFFFFFu);
    }
  }
  // Without this the loop above would also pass if nothing were drawn.
  EXPECT_GT(drawn, 100);
}

TEST(DebugFont, LinesStartBelowEachOtherAtTheSameX) {
  const auto two = Shape(L"A\nB");
  const auto a = Shape(L"A"), b = Shape(L"B");
  std::vector<std::pair<int, int>> expected = a;
  for (auto [x, y] : b) expected.emplace_back(x, y + plat::DebugTextHeight());
  // Vectors compare in order, so the pixels must be sorted as Shape lists them, by row first; the
  // default order of pairs would put x first.
  std::sort(expected.begin(), expected.end(), [](auto l, auto r) {
    return l.second != r.second ? l.second < r.second : l.first < r.first;
  });
  EXPECT_EQ(two, expected);
}

TEST(DebugFont, BlendsByAlpha) {
  Canvas canvas(20, 20, 20);
  std::fill(canvas.pixels.begin(), canvas.pixels.end(), 0xFF000000u);
  canvas.Draw(2, 2, L"#", 0x80FFFFFF);
  std::set<uint32_t> values(canvas.pixels.begin(), canvas.pixels.end());
  // Half white on opaque black gives 0x80 in each colour and leaves alpha at 0xFF. The set holds
  // just two values, so glyph pixels have no softened edges.
  EXPECT_EQ(values, (std::set<uint32_t>{0xFF000000u, 0xFF808080u}));

  // Alpha 0 draws nothing; a transparent target gains the text's alpha.
  Canvas clear(20, 20, 20);
  std::fill(clear.pixels.begin(), clear.pixels.end(), 0u);
  clear.Draw(2, 2, L"#", 0x00FFFFFF);
  EXPECT_EQ(std::set<uint32_t>(clear.pixels.begin(), clear.pixels.end()), std::set<uint32_t>{0u});
  // On a fully transparent target the red is scaled by the alpha, 0xFF to 0x80, and is not divided
  // back.
  clear.Draw(2, 2, L"#", 0x80FF0000);
  EXPECT_EQ(std::set<uint32_t>(clear.pixels.begin(), clear.pixels.end()),
            (std::set<uint32_t>{0u, 0x80800000u}));
}

TEST(DebugFont, ClipsAtEveryEdgeLikeACropOfTheFullDrawing) {
  const std::wstring text = L"Hg|\nW@";
  const int w = plat::DebugTextWidth(text), h = plat::DebugTextBlockHeight(text);
  // Reference: the text drawn whole at (50, 50) on a large canvas.
  Canvas full(200, 200, 200);
  full.Draw(50, 50, text, 0xFFFFFFFF);

  const int targetW = 9, targetH = 7, pitch = 12;  // three spare columns per row
  // Partly outside at each side, down to a single visible column at targetW - 1, then just outside
  // at -w and targetH, and last so far away that careless coordinate sums could overflow an int.
  const int positions[][2] = {{-3, -4}, {targetW - 4, targetH - 5}, {-w + 2, 2}, {2, -h + 3},
                              {targetW - 1, 0}, {-w, 0}, {0, targetH}, {-1000000, 5}, {5, 2000000000}};
  for (const auto& pos : positions) {
    Canvas target(targetW, targetH, pitch);
    target.Draw(pos[0], pos[1], text, 0xFFFFFFFF);
    for (int y = 0; y < targetH; ++y) {
      // Runs to the pitch, not the width, so the three spare columns must keep the background.
      for (int x = 0; x < pitch; ++x) {
        uint32_t want = kBackground;
        // Maps a target pixel to the reference drawing: with x position -3, target column 0 is
        // column 53 of the full canvas. Anything outside the reference counts as background.
        const int fx = 50 + x - pos[0], fy = 50 + y - pos[1];
        if (x < targetW && fx >= 0 && fx < 200 && fy >= 0 && fy < 200) want = full.At(fx, fy);
        EXPECT_EQ(target.At(x, y), want) << "at " << pos[0] << "," << pos[1] << " pixel " << x << "," << y;
      }
    }
  }
}

TEST(DebugFont, IgnoresUnusableTargets) {
  plat::DrawDebugText(nullptr, 10, 10, 10, 0, 0, L"abc", 0xFFFFFFFF);
  // Large enough for 10 x 10, so a wrong write changes the buffer and shows up in the set below.
  std::vector<uint32_t> pixels(100, kBackground);
  plat::DrawDebugText(pixels.data(), 0, 10, 10, 0, 0, L"abc", 0xFFFFFFFF);
  plat::DrawDebugText(pixels.data(), 10, 10, 5, 0, 0, L"abc", 0xFFFFFFFF);  // pitch < width
  EXPECT_EQ(std::set<uint32_t>(pixels.begin(), pixels.end()), std::set<uint32_t>{kBackground});
}

}  // namespace
