/*
 * Turns a font description into a page image with a glyph table, and measures and places text with
 * them. Load comes first: it builds the font files if they are not there, then reads the page into
 * a surface and the table into memory. GetTextExtent and Layout need only the table and the font
 * size; they walk the text in the same way, so their extents agree. Glyph widths advance the line,
 * and the font size serves as line height.
 */
#include "shell/fonts/Font.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/system/Files.h"
#include "shell/display/Display.h"
#include "shell/display/Surface.h"
#include "shell/files/EncryptedFile.h"
#include "shell/fonts/FontFiles.h"
#include "shell/fonts/FontPageBuilder.h"
#include "shell/util/DebugStream.h"

namespace om {

Font::Font(const FontDesc& desc)
    : _bold(desc.bold),
      _italic(desc.italic),
      _underline(desc.underline),
      _size(desc.size),
      _ttfFile(desc.ttfFile),
      _name(desc.name) {}

Font::~Font() = default;

int Font::GetSize() { return _size; }
int Font::GetZero() { return 0; }
int Font::GetPixelSize() { return _size; }
int Font::GetLineHeight() { return _size; }
bool Font::GetFalse() { return false; }
void Font::IgnoreValue(int32_t) {}
void Font::DoNothing() {}

bool Font::BuildFiles() {
  FontDesc desc;
  desc.name = _name;
  desc.ttfFile = _ttfFile;
  desc.bold = _bold;
  desc.italic = _italic;
  desc.underline = _underline;
  desc.size = _size;
  FontPage page;
  if (!BuildFontPage(desc, page)) return false;
  if (!plat::IsDirectory("fonts")) plat::MakeDirectory("fonts");
  return WriteFontFiles(_name, page);
}

bool Font::Load(Display* display) {
  // The old page is dropped before any check, so a failed load leaves the font unloaded and
  // without a page.
  _loaded = false;
  _page.reset();
  if (!IsSafeFontName(_name)) {
    DebugStream() << L"Font::Load() - refused font name \"" << _name << L"\"";
    return false;
  }
  // A build that failed part way (the page written, the table not) may leave an
  // older table beside the new page: such a pair is not taken.
  if (!FontFilesPresent(_name) && !BuildFiles()) {
    DebugStream() << L"Font::Load() - cannot build the font files for \"" << _name << L"\"";
    return false;
  }
  if (!FontFilesPresent(_name)) {
    DebugStream() << L"Font::Load() - no font files for \"" << _name << L"\"";
    return false;
  }
  RefPtr<Surface> page;
  GlyphTable glyphs;
  // Both parts are gathered in locals and stored only when both succeed, so a new page is never
  // paired with an older table.
  if (!LoadPage(display, page) || !ReadFontMap(_name, glyphs)) return false;
  _glyphs = glyphs;
  _page = page;
  _loaded = true;
  return true;
}

bool Font::LoadPage(Display* display, RefPtr<Surface>& page) {
  if (!display) {
    DebugStream() << L"Font::Load() - no display for \"" << _name << L"\"";
    return false;
  }
  int32_t size = 0;
  std::unique_ptr<uint8_t[]> bytes = EncryptedFile::LoadFile(FontPagePath(_name), size, false);
  if (!bytes) {
    DebugStream() << L"Font::Load() - cannot read " << FontPagePath(_name);
    return false;
  }
  RefPtr<MemorySurface> memory;
  display->CreateMemorySurfaceFromData(memory, bytes.get(), static_cast<unsigned>(size));
  // The file's bytes are no longer needed once decoded, and are freed before the page surface is
  // made.
  bytes.reset();
  if (!memory || !memory->GetTexture() || memory->GetWidth() <= 0 || memory->GetHeight() <= 0) {
    DebugStream() << L"Font::Load() - cannot decode " << FontPagePath(_name);
    return false;
  }
  display->CreateSurfaceFromMemoryRect(page, memory, Rect(0, 0, memory->GetWidth(), memory->GetHeight()));
  if (!page) {
    DebugStream() << L"Font::Load() - cannot make the page of \"" << _name << L"\"";
    return false;
  }
  return true;
}

namespace {

// Glyph widths come from the .map file and the size from the font's
// description: sums are taken wide and pinned to the 32-bit range, so that
// hostile values give huge extents rather than wrapping round.
int32_t Pin(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// Every line counts, even an empty one: empty text is one line high, and a newline at the end adds
// another. With size 20 and widths A 10, B 12, C 9, "AB\nC" gives 22 by 40.
Point& Font::GetTextExtent(Point& out, const std::wstring& text) {
  int64_t widest = 0, width = 0, lines = 1;
  for (wchar_t c : text) {
    if (c == L'\n') {
      widest = std::max(widest, width);
      width = 0;
      ++lines;
      continue;
    }
    width += _glyphs[static_cast<size_t>(GlyphIndex(c))].width;
  }
  // The last line has no newline behind it to record its width.
  widest = std::max(widest, width);
  out.Set(Pin(widest), Pin(lines * _size));
  return out;
}

// Entry i of dst and entry i of src belong to the same glyph, but newlines add no entry, so i is
// not an index into the text. In the example above, A, B and C land at (0, 0), (10, 0) and (0,
// 20).
Point& Font::Layout(Point& out, const std::wstring& text, std::vector<Rect>& dst,
                    std::vector<Rect>& src) {
  dst.clear();
  src.clear();
  int64_t widest = 0, x = 0, y = 0, lines = 1;
  for (wchar_t c : text) {
    if (c == L'\n') {
      widest = std::max(widest, x);
      x = 0;
      y += _size;
      ++lines;
      continue;
    }
    const Rect& glyph = _glyphs[static_cast<size_t>(GlyphIndex(c))];
    src.push_back(glyph);
    // Only the position is pinned; x itself stays 64 bits wide, so later glyphs keep adding to the
    // true sum.
    dst.push_back(Rect(Pin(x), Pin(y), glyph.width, glyph.height));
    x += glyph.width;
  }
  widest = std::max(widest, x);
  out.Set(Pin(widest), Pin(lines * _size));
  return out;
}

}  // namespace om
