#pragma once
// A small built-in bitmap font for debug overlays. Each character takes a fixed
// cell of DebugTextCellWidth() x DebugTextHeight() pixels; the characters 32..126
// have their own glyphs and every other character is drawn as '?'. A '\n' starts
// a new line below (at the starting x); '\r' is skipped; '\t' advances to the
// next multiple of four cells.
#include <cstdint>
#include <string>

namespace plat {

// Height of one line of text (cell height, line spacing included).
int DebugTextHeight();
// Width of one character cell.
int DebugTextCellWidth();
// Width of the widest line of the text.
int DebugTextWidth(const std::wstring& text);
// Height of the whole text: its number of lines times DebugTextHeight()
// (0 for empty text).
int DebugTextBlockHeight(const std::wstring& text);

// Draws the text with its top-left corner at (x, y) into a 32-bit A8R8G8B8
// target of width x height pixels whose rows are pitchInPixels apart. Glyph
// pixels are blended source-over with argb's alpha (alpha 0 draws nothing);
// everything outside the target is clipped. Only the glyphs' own pixels are
// touched, all of them inside [x, x + DebugTextWidth) x [y, y + DebugTextBlockHeight).
void DrawDebugText(uint32_t* pixels, int width, int height, int pitchInPixels, int x, int y,
                   const std::wstring& text, uint32_t argb);

}  // namespace plat
