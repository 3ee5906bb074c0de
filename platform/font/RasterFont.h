#pragma once
// A font as the system's text drawing sees it: one face at one size, with
// weight, slant and underline, rasterised through FreeType with anti-aliasing.
//
// Sizing follows the system's rules for font heights:
//   height > 0  the cell height: ascent + descent of the face (its Windows
//               ascent and descent, else the horizontal header's) scaled to it
//   height < 0  the character height: the em square is -height pixels
//   height = 0  a default cell height of 16 pixels
// The baseline lies `ascent` pixels below the top of a character cell; every
// character's cell is `height` pixels high and as wide as its advance, the
// hinted advance rounded to whole pixels. There is no kerning.
//
// Weight 600 and more on a face that is not bold emboldens the outlines by one
// pixel sideways (and widens every advance by one); italic on an upright face
// shears the outlines. One font object must be used by one thread at a time;
// separate fonts may be used on separate threads at once.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

// The arguments of a font request (of which this layer honours height,
// weight, italic, underline and face; width 0 keeps the face's proportions).
struct FontRequest {
  int height = 0;
  int width = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::wstring face;
};

struct TextSize {
  int cx = 0;
  int cy = 0;
};

struct FontMetrics {
  int height = 0;           // cell height = ascent + descent
  int ascent = 0;           // top of the cell to the baseline
  int descent = 0;          // baseline to the bottom of the cell
  int internalLeading = 0;  // height minus the em height
  int underlineTop = 0;     // first row of the underline, from the cell top
  int underlineThickness = 0;
};

// Coverage of one character, placed relative to its cell's top-left corner.
struct GlyphCoverage {
  int left = 0;  // columns from the cell's left edge (may be negative)
  int top = 0;   // rows from the cell's top edge (may be negative)
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;  // width * height values, row by row, 0..255
};

class RasterFont {
 public:
  // Finds the face (FindFontFace) and opens it at the requested size; null
  // when no face can be found or read.
  static std::unique_ptr<RasterFont> Create(const FontRequest& request);
  ~RasterFont();
  RasterFont(const RasterFont&) = delete;
  RasterFont& operator=(const RasterFont&) = delete;

  const FontMetrics& Metrics() const { return _metrics; }
  bool Underline() const { return _underline; }
  // The face file the font was made from.
  const std::string& FacePath() const { return _facePath; }

  // Advance width of one character in pixels.
  int Advance(wchar_t ch);
  // Sum of the advances, and the cell height.
  TextSize Measure(const wchar_t* text, size_t count);
  // The character's coverage; false (and an empty coverage) for a character
  // the face draws nothing for, such as the space.
  bool Render(wchar_t ch, GlyphCoverage& out);

 private:
  RasterFont();
  struct Impl;
  std::unique_ptr<Impl> _impl;
  FontMetrics _metrics;
  bool _underline = false;
  std::string _facePath;
  std::map<wchar_t, int> _advances;
};

}  // namespace plat
