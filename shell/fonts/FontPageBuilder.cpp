/*
 * Draws characters 32 to 255 of a TrueType face into an off-screen canvas, records the cell of
 * each in the glyph table, and converts the rows in use to white pixels with alpha. BuildFontPage
 * registers the face file, requests the font by the full name read from that file, and lets
 * FontPageHeight choose the page size once the layout is known.
 */
#include "shell/fonts/FontPageBuilder.h"

#include <memory>

#include "platform/font/FontRegistry.h"
#include "platform/font/MemoryDC.h"
#include "platform/font/RasterFont.h"
#include "platform/font/TrueTypeNames.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

namespace om {

// The smaller limits are strict and the last is not: 63 rows give 64, 64 rows already give 128,
// and 1024 rows still give 1024.
int FontPageHeight(int neededRows) {
  if (neededRows < 64) return 64;
  if (neededRows < 128) return 128;
  if (neededRows < 256) return 256;
  if (neededRows < 512) return 512;
  if (neededRows <= kFontCanvasHeight) return 1024;
  return 0;
}

namespace {

// The face file stays among the process's faces while a build uses it.
class ScopedFontResource {
 public:
  // Remembers whether the registration worked, so that the destructor removes only what this
  // object added.
  explicit ScopedFontResource(const std::string& path)
      : _path(path), _added(plat::AddFontResource(path) > 0) {}
  ~ScopedFontResource() {
    if (_added) plat::RemoveFontResource(_path);
  }

 private:
  std::string _path;
  bool _added;
};

}  // namespace

bool BuildFontPage(const FontDesc& desc, FontPage& page) {
  const std::string ttfPath = ToNarrow(desc.ttfFile);
  plat::TrueTypeNames names;
  if (ttfPath.empty() || !plat::ReadTrueTypeNamesFromFile(ttfPath, names)) {
    DebugStream() << L"Font: cannot read the font names of \"" << desc.ttfFile << L"\"";
    return false;
  }
  // Declared before the font, canvas and device context, so it is destroyed after them and the
  // face stays registered as long as they exist.
  ScopedFontResource resource(ttfPath);

  plat::FontRequest request;
  request.height = desc.size;
  request.weight = desc.bold ? plat::FW_BOLD : plat::FW_NORMAL;
  request.italic = desc.italic;
  request.underline = desc.underline;
  request.face = names.fullName;
  std::unique_ptr<plat::RasterFont> font = plat::RasterFont::Create(request);
  std::unique_ptr<plat::DibSection> canvas =
      plat::DibSection::Create(kFontPageWidth, kFontCanvasHeight, 32);  // bottom-up
  if (!font || !canvas) {
    DebugStream() << L"Font: cannot make the font \"" << names.fullName << L"\"";
    return false;
  }
  plat::MemoryDC dc;
  dc.SelectFont(font.get());
  dc.SelectBitmap(canvas.get());
  dc.SetMapMode(plat::MM_TEXT);
  dc.SetTextColor(0xFFFFFF);
  dc.SetBkColor(0);
  dc.SetTextAlign(plat::TA_LEFT | plat::TA_TOP);

  GlyphTable glyphs;
  int x = 0, y = 0;
  plat::TextSize size;
  for (int c = kFontFirstChar; c < kFontFirstChar + kFontGlyphCount; ++c) {
    const wchar_t ch = static_cast<wchar_t>(c);
    dc.GetTextExtentPoint32(&ch, 1, size);
    // The extra 1 is the gap to the next glyph. At x = 250 a width of 5 fits (256), while a width
    // of 6 makes 257 and starts a new row.
    if (x + size.cx + 1 > kFontPageWidth) {
      x = 0;
      y += size.cy + 1;
    }
    glyphs[static_cast<size_t>(c - kFontFirstChar)] = Rect(x, y, size.cx, size.cy);
    dc.ExtTextOut(x, y, plat::ETO_OPAQUE, nullptr, &ch, 1);
    x += size.cx + 1;
  }

  // size still holds the last character's extent, which adds the bottom row: y = 51 with a height
  // of 16 needs 68 rows and gets a page of 128.
  const int needed = y + size.cy + 1;
  const int height = FontPageHeight(needed);
  if (height == 0) {
    DebugStream() << L"Font: the glyphs of \"" << desc.name << L"\" need " << needed
                  << L" rows, more than a page holds";
    return false;
  }

  // The page is first touched here, after the last failure exit, so a failed build leaves the
  // caller's page as it was.
  page.height = height;
  page.glyphs = glyphs;
  page.pixels.assign(static_cast<size_t>(kFontPageWidth) * height, 0);
  for (int row = 0; row < height; ++row) {
    const uint32_t* src = canvas->Row(row);
    uint32_t* dst = page.pixels.data() + static_cast<size_t>(row) * kFontPageWidth;
    for (int col = 0; col < kFontPageWidth; ++col)
      dst[col] = src[col] == 0 ? 0x00FFFFFFu : ((src[col] & 0xFFu) << 24) | 0x00FFFFFFu;
  }
  return true;
}

}  // namespace om
