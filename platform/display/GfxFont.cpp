/*
 * Measures debug-font text and draws it into the device's current render target. A font holds one
 * reference to its device from creation until it is deleted. DrawTextW trims the text and measures
 * it, then either reports the size or draws between BeginTargetWrite and EndTargetWrite.
 */
#include "platform/display/GfxFont.h"

#include <algorithm>

#include "platform/image/DebugFont.h"

namespace plat {

GfxXFont::GfxXFont(GfxDevice* device, int height, const std::wstring& face)
    : _device(device), _height(height), _face(face) {
  _device->AddRef();
}

GfxXFont::~GfxXFont() { _device->Release(); }

GfxResult GfxXCreateFont(GfxDevice* device, int height, const std::wstring& face, GfxXFont** font) {
  if (!font) return GFXERR_INVALIDCALL;
  *font = nullptr;
  if (!device) return GFXERR_INVALIDCALL;
  *font = new GfxXFont(device, height, face);
  return GFX_OK;
}

int GfxXFont::DrawTextW(const std::wstring& text, int count, GfxRect* rect, uint32_t format,
                        GfxColor color) {
  std::wstring shown = count < 0 ? text : text.substr(0, static_cast<size_t>(count));
  if (format & GFXXDT_SINGLELINE) std::replace(shown.begin(), shown.end(), L'\n', L' ');
  const int height = DebugTextBlockHeight(shown);
  if (!rect) return height;
  if (format & GFXXDT_CALCRECT) {
    rect->right = rect->left + DebugTextWidth(shown);
    rect->bottom = rect->top + height;
    return height;
  }
  uint32_t* pixels = nullptr;
  int pitch = 0, width = 0, targetHeight = 0;
  // Nothing was opened here, so EndTargetWrite must not follow, and the answer is 0 instead of the
  // text's height.
  if (!_device->BeginTargetWrite(&pixels, &pitch, &width, &targetHeight)) return 0;
  int left = 0, top = 0, right = width, bottom = targetHeight;
  if (!(format & GFXXDT_NOCLIP)) {
    left = std::max(left, static_cast<int>(rect->left));
    top = std::max(top, static_cast<int>(rect->top));
    right = std::min(right, static_cast<int>(rect->right));
    bottom = std::min(bottom, static_cast<int>(rect->bottom));
  }
  if (left < right && top < bottom) {
    // The text origin is passed relative to the clip box. With rect->left at -5, left is 0 and the
    // text starts at -5, so its first five columns fall outside.
    DrawDebugText(pixels + static_cast<size_t>(top) * pitch + left, right - left, bottom - top,
                  pitch, rect->left - left, rect->top - top, shown, color);
  }
  _device->EndTargetWrite();
  return height;
}

}  // namespace plat
