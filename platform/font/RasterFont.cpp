/*
 * Turns a font request into a scaled FreeType face that yields cell metrics, advances and 8-bit
 * glyph coverage. Create finds and loads the file, derives the metrics and the em size from the
 * requested height, and notes which styles the face lacks. Advance and Render then load characters
 * into the face's single glyph slot, each load replacing the last, so one font must not be used by
 * two threads at once. Advances are cached; coverage is rendered anew on each call.
 */
#include "platform/font/RasterFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>

#include "platform/font/FontRegistry.h"
#include "platform/system/Debug.h"
#include "platform/system/Files.h"

namespace plat {
namespace {

constexpr int kDefaultHeight = 16;
constexpr int kMaxHeight = 2048;
// The largest em square a font may be scaled to. A face whose cell is a tiny
// part of its em (a corrupt OS/2 or horizontal header) would otherwise turn a
// small cell height into glyph bitmaps of hundreds of megabytes.
constexpr double kMaxEm = 2.0 * kMaxHeight;
// Shear of a slanted upright face: about 12 degrees, as the system slants faces.
constexpr FT_Fixed kShear = 0x0366A;

// Halves go up, for negative values too: 2.5 gives 3 and -2.5 gives -2.
int RoundToInt(double value) { return static_cast<int>(std::floor(value + 0.5)); }

}  // namespace

// Each font owns its FreeType library, so that fonts on different threads never
// share FreeType state.
struct RasterFont::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<uint8_t> bytes;  // the face file; FreeType reads it in place
  bool embolden = false;
  bool slant = false;

  // The face goes before the library that owns it, and the bytes outlive both because members are
  // destroyed after this body. The null checks cover a Create that failed half way.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  bool LoadGlyph(wchar_t ch) {
    // A character the face lacks gets index 0, the missing-glyph shape, so it still loads and has
    // an advance.
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(ch));
    // Embedded bitmaps are skipped because Render needs an outline to embolden or slant.
    return FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0;
  }
};

RasterFont::RasterFont() : _impl(std::make_unique<Impl>()) {}
RasterFont::~RasterFont() = default;

std::unique_ptr<RasterFont> RasterFont::Create(const FontRequest& request) {
  int height = request.height == 0 ? kDefaultHeight : request.height;
  if (height > kMaxHeight || height < -kMaxHeight) {
    DebugOutput(L"CreateFont: height out of range\n");
    return nullptr;
  }
  FontFaceFile file;
  if (!FindFontFace(request.face, request.weight, request.italic, file)) {
    DebugOutput(L"CreateFont: no face for \"" + request.face + L"\"\n");
    return nullptr;
  }

  std::unique_ptr<RasterFont> font(new RasterFont());
  Impl& impl = *font->_impl;
  // Each step needs the one before it, and the chain stops at the first failure; the Impl then
  // releases whatever was opened. A zero em is refused because later scaling divides by it.
  if (!ReadWholeFile(file.path, impl.bytes) || FT_Init_FreeType(&impl.library) != 0 ||
      FT_New_Memory_Face(impl.library, impl.bytes.data(), static_cast<FT_Long>(impl.bytes.size()),
                         0, &impl.face) != 0 ||
      !FT_IS_SCALABLE(impl.face) || impl.face->units_per_EM == 0) {
    DebugOutput(L"CreateFont: cannot open the face \"" + file.fullName + L"\"\n");
    return nullptr;
  }
  FT_Face face = impl.face;
  // A face without a Unicode map uses its first one, and character codes are then looked up in
  // that map's own encoding.
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
    FT_Set_Charmap(face, face->charmaps[0]);

  // The face's cell in font units: the Windows ascent and descent when the
  // face has them, else the horizontal header's, else the bounding box.
  double unitAscent = 0, unitDescent = 0;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks a missing OS/2 table with version 0xFFFF.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    unitAscent = os2->usWinAscent;
    unitDescent = os2->usWinDescent;
  } else if (face->ascender - face->descender > 0) {
    unitAscent = face->ascender;
    // The header's descender is negative below the baseline; the sign is turned to make it a
    // depth.
    unitDescent = -face->descender;
  } else if (face->bbox.yMax - face->bbox.yMin > 0) {
    unitAscent = static_cast<double>(face->bbox.yMax);
    unitDescent = static_cast<double>(-face->bbox.yMin);
  } else {
    unitAscent = face->units_per_EM;
  }
  const double unitsPerEm = face->units_per_EM;

  FontMetrics& m = font->_metrics;
  double em = 0;
  // A positive height is the whole cell, a negative one the em square. Take an em of 2048 units,
  // ascent 1900 and descent 484. Height 16 gives an em of 13.74 pixels, ascent 13 and descent 3;
  // height -16 gives an em of 16, ascent 15, descent 4 and a cell of 19.
  if (height > 0) {
    em = height * unitsPerEm / (unitAscent + unitDescent);
    m.height = height;
    m.ascent = RoundToInt(unitAscent * height / (unitAscent + unitDescent));
    // Taken as the remainder, not rounded by itself, so that ascent and descent add up to exactly
    // the requested height.
    m.descent = height - m.ascent;
  } else {
    em = -height;
    m.ascent = RoundToInt(unitAscent * em / unitsPerEm);
    m.descent = RoundToInt(unitDescent * em / unitsPerEm);
    m.height = m.ascent + m.descent;
  }
  // Written as a negation so that a NaN is refused too. A cell of 4 units in an em of 2048 would
  // need an em of 8192 pixels for height 16, beyond the limit of 4096.
  if (!(em <= kMaxEm)) {
    DebugOutput(L"CreateFont: the face \"" + file.fullName + L"\" cannot take that size\n");
    return nullptr;
  }
  m.internalLeading = m.height > RoundToInt(em) ? m.height - RoundToInt(em) : 0;

  FT_Size_RequestRec size = {};
  size.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
  // FreeType takes the size in 64ths of a pixel: an em of 13.74 becomes 880. The minimum of 64
  // keeps the em at one pixel or more.
  size.height = static_cast<FT_Long>(std::lround(em * 64));
  if (size.height < 64) size.height = 64;
  if (FT_Request_Size(face, &size) != 0) {
    DebugOutput(L"CreateFont: the face \"" + file.fullName + L"\" cannot take that size\n");
    return nullptr;
  }

  // The underline stem: the face's position is its centre, below the baseline.
  const double scale = em / unitsPerEm;
  m.underlineThickness = RoundToInt(face->underline_thickness * scale);
  if (m.underlineThickness < 1) m.underlineThickness = 1;
  if (m.underlineThickness > m.height) m.underlineThickness = m.height;
  // The position is normally negative, so subtracting it moves down from the baseline: ascent 13
  // and a scaled position of -1 put the centre at row 14. The limits below keep the stem inside
  // the cell.
  const int centre = m.ascent - RoundToInt(face->underline_position * scale);
  m.underlineTop = centre - m.underlineThickness / 2;
  if (m.underlineTop + m.underlineThickness > m.height)
    m.underlineTop = m.height - m.underlineThickness;
  if (m.underlineTop < 0) m.underlineTop = 0;

  // A style is imitated only when the chosen file lacks it; otherwise it would be applied twice.
  impl.embolden = request.weight >= 600 && !file.bold;
  impl.slant = request.italic && !file.italic;
  font->_underline = request.underline;
  font->_facePath = file.path;
  return font;
}

int RasterFont::Advance(wchar_t ch) {
  auto found = _advances.find(ch);
  if (found != _advances.end()) return found->second;
  int advance = 0;
  if (_impl->LoadGlyph(ch)) {
    // Rounds 64ths to whole pixels: 500 gives 8. The extra pixel for emboldening matches the
    // widening in Render. A glyph that fails to load is cached with advance 0.
    advance = static_cast<int>((_impl->face->glyph->advance.x + 32) >> 6);
    if (_impl->embolden) advance += 1;
  }
  _advances.emplace(ch, advance);
  return advance;
}

TextSize RasterFont::Measure(const wchar_t* text, size_t count) {
  TextSize size;
  size.cy = _metrics.height;
  for (size_t i = 0; i < count; ++i) size.cx += Advance(text[i]);
  return size;
}

bool RasterFont::Render(wchar_t ch, GlyphCoverage& out) {
  out = GlyphCoverage();
  if (!_impl->LoadGlyph(ch)) return false;
  FT_GlyphSlot slot = _impl->face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  if (_impl->embolden) {
    // One pixel wider; FreeType grows the outline to the right only.
    FT_Outline_EmboldenXY(&slot->outline, 64, 0);
  }
  if (_impl->slant) {
    // Shifts each point right by about 0.21 of its height above the baseline, so 10 pixels up
    // moves about 2. This must precede FT_Render_Glyph, which turns the outline into a bitmap.
    FT_Matrix shear = {0x10000, kShear, 0, 0x10000};
    FT_Outline_Transform(&slot->outline, &shear);
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0 ||
      !bitmap.buffer)
    return false;

  out.left = slot->bitmap_left;
  // FreeType measures up from the baseline, the result down from the cell's top: ascent 13 and
  // bitmap_top 10 give row 3.
  out.top = _metrics.ascent - slot->bitmap_top;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.alpha.resize(static_cast<size_t>(out.width) * out.height);
  const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
  const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
  for (int row = 0; row < out.height; ++row) {
    // A negative pitch means rows stored bottom-up, so they are read in reverse to make the output
    // top-down. Rows are stepped by the pitch, which may exceed the width.
    const int sourceRow = bitmap.pitch < 0 ? out.height - 1 - row : row;
    const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(sourceRow) * pitch;
    uint8_t* dst = out.alpha.data() + static_cast<size_t>(row) * out.width;
    for (int x = 0; x < out.width; ++x)
      dst[x] = static_cast<uint8_t>(levels == 255 ? src[x] : (src[x] * 255 + levels / 2) / levels);
  }
  return true;
}

}  // namespace plat
