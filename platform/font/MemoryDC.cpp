/*
 * Draws text into a 32-bit bitmap by laying the selected font's glyph coverage over the selected
 * bitmap's pixels. ExtTextOut moves a pen along the string by the font's advances and changes
 * pixels through Fill and Blend, which find rows by DibSection::Row and so need not know the
 * bitmap's memory order. Both rely on ExtTextOut having checked for a bitmap and on a clip that
 * lies inside it.
 */
#include "platform/font/MemoryDC.h"

#include <algorithm>

namespace plat {
namespace {

constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;

// 0x00BBGGRR to the bitmap's 0x00RRGGBB.
uint32_t ToPixel(COLORREF color) {
  // Red and blue trade places while green stays: 0x00112233 becomes 0x00332211.
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet give an empty result, not an inverted one: 0..10 with 20..30
  // yields 20..20. Fill needs this, since std::fill must not get an end before its start.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

}  // namespace

std::unique_ptr<DibSection> DibSection::Create(int width, int height, int bitCount) {
  if (bitCount != 32 || width <= 0 || height == 0) return nullptr;
  // Widened before negating, because the lowest int has no positive int counterpart. The limit
  // below then rejects such a height, so the row count fits an int again.
  const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
  if (static_cast<int64_t>(width) * rows > kMaxPixels) return nullptr;
  std::unique_ptr<DibSection> dib(new DibSection());
  dib->_width = width;
  dib->_height = static_cast<int>(rows);
  dib->_bottomUp = height > 0;
  dib->_bits.assign(static_cast<size_t>(width) * static_cast<size_t>(rows), 0u);
  return dib;
}

RasterFont* MemoryDC::SelectFont(RasterFont* font) {
  RasterFont* previous = _font;
  _font = font;
  return previous;
}

DibSection* MemoryDC::SelectBitmap(DibSection* bitmap) {
  DibSection* previous = _bitmap;
  _bitmap = bitmap;
  return previous;
}

int MemoryDC::SetMapMode(int mode) {
  // 0 can signal refusal because it is not a mode; MM_TEXT is 1.
  if (mode != MM_TEXT) return 0;
  const int previous = _mapMode;
  _mapMode = mode;
  return previous;
}

COLORREF MemoryDC::SetTextColor(COLORREF color) {
  const COLORREF previous = _textColor;
  _textColor = color & 0xFFFFFF;
  return previous;
}

COLORREF MemoryDC::SetBkColor(COLORREF color) {
  const COLORREF previous = _bkColor;
  _bkColor = color & 0xFFFFFF;
  return previous;
}

int MemoryDC::SetBkMode(int mode) {
  if (mode != OPAQUE && mode != TRANSPARENT) return 0;
  const int previous = _bkMode;
  _bkMode = mode;
  return previous;
}

unsigned MemoryDC::SetTextAlign(unsigned align) {
  const unsigned previous = _align;
  _align = align;
  return previous;
}

bool MemoryDC::GetTextExtentPoint32(const wchar_t* text, int count, TextSize& size) const {
  if (!_font || count < 0 || (count > 0 && !text)) return false;
  size = _font->Measure(text, static_cast<size_t>(count));
  return true;
}

void MemoryDC::Fill(const PixelRect& area, const PixelRect& clip, COLORREF color) {
  const PixelRect r = Intersect(area, clip);
  const uint32_t pixel = ToPixel(color);
  for (int y = r.top; y < r.bottom; ++y) std::fill(_bitmap->Row(y) + r.left, _bitmap->Row(y) + r.right, pixel);
}

void MemoryDC::Blend(int x, int y, uint8_t coverage, const PixelRect& clip) {
  if (coverage == 0 || x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
  uint32_t& pixel = _bitmap->Row(y)[x];
  const uint32_t text = ToPixel(_textColor);
  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int under = static_cast<int>((pixel >> shift) & 0xFF);
    const int over = static_cast<int>((text >> shift) & 0xFF);
    // The division truncates towards zero, so the 127 takes the sign of the difference to round to
    // nearest both ways. From 200 to 100 at coverage 51: (-5100 - 127) / 255 = -20, giving 180.
    // Coverage 255 lands exactly on the text colour.
    const int mixed = under + ((over - under) * coverage + (over >= under ? 127 : -127)) / 255;
    result |= static_cast<uint32_t>(mixed) << shift;
  }
  pixel = result;
}

bool MemoryDC::ExtTextOut(int x, int y, unsigned options, const PixelRect* rect,
                          const wchar_t* text, int count) {
  if (!_font || !_bitmap || count < 0 || (count > 0 && !text)) return false;
  PixelRect clip{0, 0, _bitmap->Width(), _bitmap->Height()};
  if (rect && (options & ETO_CLIPPED)) clip = Intersect(clip, *rect);
  if (rect && (options & ETO_OPAQUE)) Fill(*rect, PixelRect{0, 0, _bitmap->Width(), _bitmap->Height()}, _bkColor);

  const FontMetrics& metrics = _font->Metrics();
  int top = y;
  // TA_BASELINE (24) contains the TA_BOTTOM bit (8), so it must be tested first and as a whole.
  // With y 100, ascent 13 and height 16, the cell's top is 87 for the baseline and 84 for the
  // bottom.
  if ((_align & TA_BASELINE) == TA_BASELINE) top = y - metrics.ascent;
  else if (_align & TA_BOTTOM) top = y - metrics.height;

  int penX = x;
  GlyphCoverage glyph;
  for (int i = 0; i < count; ++i) {
    const int advance = _font->Advance(text[i]);
    const PixelRect cell{penX, top, penX + advance, top + metrics.height};
    if (_bkMode == OPAQUE) Fill(cell, clip, _bkColor);
    // A character without coverage, such as a space, answers false; its underline is still drawn
    // and the pen still moves.
    if (_font->Render(text[i], glyph)) {
      for (int row = 0; row < glyph.height; ++row) {
        const uint8_t* line = glyph.alpha.data() + static_cast<size_t>(row) * glyph.width;
        for (int col = 0; col < glyph.width; ++col)
          Blend(penX + glyph.left + col, top + glyph.top + row, line[col], clip);
      }
    }
    if (_font->Underline()) {
      const PixelRect stem{penX, top + metrics.underlineTop, penX + advance,
                           top + metrics.underlineTop + metrics.underlineThickness};
      Fill(stem, clip, _textColor);
    }
    penX += advance;
  }
  return true;
}

}  // namespace plat
