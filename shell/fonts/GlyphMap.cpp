/*
 * Converts a glyph table to the bytes of its map file and back. Both directions walk the same
 * fixed-size records through PutLe32 and GetLe32, so any change to the field offsets has to be
 * made in both.
 */
#include "shell/fonts/GlyphMap.h"

namespace om {
namespace {

// Writes byte by byte, so the file does not depend on the machine's byte order: a width of 12
// becomes 0C 00 00 00.
void PutLe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// Each byte is widened to unsigned before the shift, so a high byte of 0x80 or more cannot
// overflow a signed int. FF FF FF FF reads as -1.
int32_t GetLe32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}

}  // namespace

std::vector<uint8_t> EncodeGlyphMap(const GlyphTable& table) {
  std::vector<uint8_t> bytes(kGlyphMapSize);
  for (int i = 0; i < kFontGlyphCount; ++i) {
    // The character 'A' (65) is entry 33, so its record starts at byte 660.
    uint8_t* record = bytes.data() + i * kGlyphRecordSize;
    const Rect& r = table[static_cast<size_t>(i)];
    PutLe32(record, kGlyphRecordReserved);
    PutLe32(record + 4, static_cast<uint32_t>(r.x));
    PutLe32(record + 8, static_cast<uint32_t>(r.y));
    PutLe32(record + 12, static_cast<uint32_t>(r.width));
    PutLe32(record + 16, static_cast<uint32_t>(r.height));
  }
  return bytes;
}

bool DecodeGlyphMap(const uint8_t* data, size_t size, GlyphTable& table) {
  if (!data || size != static_cast<size_t>(kGlyphMapSize)) return false;
  // Decoded into a local table and copied out at the end, so a bad value in a late record cannot
  // leave the caller's table half changed.
  GlyphTable read;
  for (int i = 0; i < kFontGlyphCount; ++i) {
    const uint8_t* record = data + i * kGlyphRecordSize;
    const int32_t x = GetLe32(record + 4), y = GetLe32(record + 8), width = GetLe32(record + 12),
                  height = GetLe32(record + 16);
    // A page is at most 256 x 1024 pixels: values beyond 16 bits are no glyph
    // of it, and would reach the text drawers' rectangle arithmetic unchecked.
    for (int32_t v : {x, y, width, height})
      if (v < -kGlyphMaxValue || v > kGlyphMaxValue) return false;
    read[static_cast<size_t>(i)] = Rect(x, y, width, height);
  }
  table = read;
  return true;
}

}  // namespace om
