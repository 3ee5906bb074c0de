#pragma once
// A texture-page font: the glyphs of the characters 32 to 255 in one page,
// fonts/<name>.dds (white, with the coverage as alpha), and their rectangles
// in a glyph table, fonts/<name>.map. Load builds the two files from the
// TrueType file when they are missing, so later runs only read them. Text is
// measured and laid out from the table alone; the text drawers draw each laid
// out glyph from the page with Display::DrawSurfacePart.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/display/Surface.h"
#include "shell/fonts/FontDesc.h"
#include "shell/fonts/GlyphMap.h"
#include "shell/util/Geometry.h"

namespace om {

class Display;

class Font {
 public:
  // Copies the description; nothing is loaded.
  explicit Font(const FontDesc& desc);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  // Releases the page.
  virtual ~Font();

  virtual int GetSize();        // the size
  virtual int GetZero();        // 0
  virtual int GetPixelSize();   // the size
  virtual int GetLineHeight();  // the size
  virtual bool GetFalse();      // false
  virtual void IgnoreValue(int32_t value);
  virtual void DoNothing();

  // Makes the font ready: builds the two files when they are not both present
  // (the map must hold exactly 4480 bytes), then reads the page through the
  // scrambled-file loader and the display, and the table. Any failure leaves
  // the font unloaded: no page, the table as it was. A name holding a path
  // separator or ".." is refused. Answers IsLoaded().
  virtual bool Load(Display* display);

  // out = (width of the widest line, number of lines x size). Lines end at line
  // feeds (n line feeds make n + 1 lines); a character outside 32..255 counts
  // as a space.
  virtual Point& GetTextExtent(Point& out, const std::wstring& text);
  // Empties both lists, then appends for each character (line feeds excepted)
  // its glyph rectangle in the page to src and its place (x, y, glyph width,
  // glyph height) to dst, lines `size` apart. out as GetTextExtent gives it.
  virtual Point& Layout(Point& out, const std::wstring& text, std::vector<Rect>& dst,
                        std::vector<Rect>& src);

  bool IsLoaded() const { return _loaded; }
  // The page surface; empty until Load worked.
  const RefPtr<Surface>& GetPage() const { return _page; }
  const GlyphTable& GetGlyphs() const { return _glyphs; }
  const std::wstring& GetName() const { return _name; }

 private:
  bool BuildFiles();
  bool LoadPage(Display* display, RefPtr<Surface>& page);

  bool _bold;
  bool _italic;
  bool _underline;
  int _size;
  std::wstring _ttfFile;
  std::wstring _name;
  GlyphTable _glyphs;
  RefPtr<Surface> _page;
  bool _loaded = false;
};

}  // namespace om
