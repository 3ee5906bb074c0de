#pragma once
// A memory drawing context with a 32-bit bitmap to draw text into, shaped
// after the system's device contexts: fonts and bitmaps are selected into it,
// and characters are drawn with a text and a background colour.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/font/RasterFont.h"

namespace plat {

// 0x00BBGGRR, as the system's colour values.
using COLORREF = uint32_t;
constexpr COLORREF MakeRGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}

constexpr int MM_TEXT = 1;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;
constexpr unsigned ETO_OPAQUE = 0x2;
constexpr unsigned ETO_CLIPPED = 0x4;

// Edges as the system's rectangles: right and bottom are outside.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A 32-bit device-independent bitmap. Pixels are 0x00RRGGBB words (blue in the
// low byte). As in the system's bitmaps, a positive height stores the rows
// bottom-up (the first word in memory is the bottom-left pixel) and a negative
// height top-down. All pixels start at 0.
class DibSection {
 public:
  // Null for a size of 0, a bit count other than 32 or more than 64M pixels.
  static std::unique_ptr<DibSection> Create(int width, int height, int bitCount);

  int Width() const { return _width; }
  int Height() const { return _height; }  // always positive
  bool BottomUp() const { return _bottomUp; }
  // The bits in memory order, Width() words per row.
  uint32_t* Bits() { return _bits.data(); }
  const uint32_t* Bits() const { return _bits.data(); }
  // The row that is `y` rows below the top of the picture.
  uint32_t* Row(int y) { return _bits.data() + MemoryRow(y) * static_cast<size_t>(_width); }
  const uint32_t* Row(int y) const {
    return _bits.data() + MemoryRow(y) * static_cast<size_t>(_width);
  }

 private:
  DibSection() = default;
  size_t MemoryRow(int y) const { return static_cast<size_t>(_bottomUp ? _height - 1 - y : y); }
  int _width = 0;
  int _height = 0;
  bool _bottomUp = true;
  std::vector<uint32_t> _bits;
};

// A drawing context not bound to any screen. The objects selected into it are
// borrowed: they must outlive their selection.
class MemoryDC {
 public:
  MemoryDC() = default;

  // Each answers the object selected before (null at first).
  RasterFont* SelectFont(RasterFont* font);
  DibSection* SelectBitmap(DibSection* bitmap);

  // Only MM_TEXT (pixels, y down) exists; other modes answer 0 and change nothing.
  int SetMapMode(int mode);
  COLORREF SetTextColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);
  int SetBkMode(int mode);            // OPAQUE (the default) or TRANSPARENT
  unsigned SetTextAlign(unsigned align);  // TA_TOP, TA_BASELINE or TA_BOTTOM

  // Size of the text in the selected font: the advances' sum and the cell
  // height. False without a font.
  bool GetTextExtentPoint32(const wchar_t* text, int count, TextSize& size) const;

  // Draws the text starting at (x, y) in the selected font into the selected
  // bitmap. With ETO_OPAQUE and a rectangle the rectangle is filled with the
  // background colour first; in the OPAQUE background mode every character
  // cell is filled with it before its character is drawn. Coverage blends the
  // text colour over what is there; an underlined font draws its stem over each
  // cell. With ETO_CLIPPED and a rectangle nothing is drawn outside it.
  // False without a font or a bitmap.
  bool ExtTextOut(int x, int y, unsigned options, const PixelRect* rect, const wchar_t* text,
                  int count);

 private:
  void Fill(const PixelRect& area, const PixelRect& clip, COLORREF color);
  void Blend(int x, int y, uint8_t coverage, const PixelRect& clip);

  RasterFont* _font = nullptr;
  DibSection* _bitmap = nullptr;
  int _mapMode = MM_TEXT;
  COLORREF _textColor = 0;               // black
  COLORREF _bkColor = MakeRGB(255, 255, 255);  // white
  int _bkMode = OPAQUE;
  unsigned _align = TA_LEFT | TA_TOP;
};

}  // namespace plat
