#pragma once
// The glyph table of a texture-page font and its file form, fonts/<name>.map:
// 224 records of 20 bytes, one for each character 32 to 255, each five
// little-endian 32-bit words: a reserved word (written as 0x004FBD50, ignored
// when read), then x, y, width (the advance) and height (the cell height) of
// the glyph in the page.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/util/Rect.h"

namespace om {

constexpr int kFontFirstChar = 32;
constexpr int kFontGlyphCount = 224;
constexpr int kGlyphRecordSize = 20;
constexpr int kGlyphMapSize = kFontGlyphCount * kGlyphRecordSize;  // 4480
constexpr uint32_t kGlyphRecordReserved = 0x004FBD50;

using GlyphTable = std::array<Rect, kFontGlyphCount>;

// The table entry of a character: c - 32 for 32..255; every other character
// (line feeds, tabs and carriage returns among them) is drawn as the space, 0.
inline int GlyphIndex(wchar_t c) {
  return (c >= kFontFirstChar && c < kFontFirstChar + kFontGlyphCount) ? c - kFontFirstChar : 0;
}

// The largest magnitude of an x, y, width or height a record may hold.
constexpr int32_t kGlyphMaxValue = 0xFFFF;

// The 4480 bytes of the file.
std::vector<uint8_t> EncodeGlyphMap(const GlyphTable& table);
// False (table unchanged) unless size is exactly 4480 and every x, y, width
// and height lies in -kGlyphMaxValue..kGlyphMaxValue.
bool DecodeGlyphMap(const uint8_t* data, size_t size, GlyphTable& table);

}  // namespace om
