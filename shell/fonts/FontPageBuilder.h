#pragma once
// Building a font's texture page and glyph table from its TrueType file: every
// character 32 to 255 drawn white on black in a 256 x 1024 canvas, one pixel
// apart, row after row, then turned into white pixels with the coverage as
// alpha on a page as high as the glyphs need.
#include <cstdint>
#include <vector>

#include "shell/fonts/FontDesc.h"
#include "shell/fonts/GlyphMap.h"

namespace om {

constexpr int kFontPageWidth = 256;
constexpr int kFontCanvasHeight = 1024;

struct FontPage {
  int height = 0;               // 64, 128, 256, 512 or 1024
  std::vector<uint32_t> pixels; // kFontPageWidth * height words 0xAARRGGBB, row by row
  GlyphTable glyphs;
};

// The page height for glyphs that need that many rows: 64 below 64, 128 below
// 128, 256 below 256, 512 below 512, 1024 up to 1024; 0 when the glyphs need
// more rows than the largest page has.
int FontPageHeight(int neededRows);

// Builds the page of the font described (its TrueType file, size, weight,
// slant and underline). False, with a line in the debug stream, when the
// TrueType file cannot be read, is not a version 1.0 font or names no family,
// when no font can be made from it, or when the glyphs need more than 1024 rows.
bool BuildFontPage(const FontDesc& desc, FontPage& page);

}  // namespace om
