#pragma once
// The utility library's text drawer: lines of wide text drawn at a point of the
// device's current render target in a colour, with the built-in debug font
// (a fixed-size bitmap font, whatever height and face were asked for).
#include <cstdint>
#include <string>

#include "platform/display/GfxDevice.h"
#include "platform/display/GfxObject.h"
#include "platform/display/GfxTypes.h"

namespace plat {

// Text format flags.
constexpr uint32_t GFXXDT_LEFT = 0x000;
constexpr uint32_t GFXXDT_TOP = 0x000;
constexpr uint32_t GFXXDT_SINGLELINE = 0x020;
constexpr uint32_t GFXXDT_NOCLIP = 0x100;
constexpr uint32_t GFXXDT_CALCRECT = 0x400;

class GfxXFont : public GfxObject {
 public:
  // Draws the first `count` characters (-1: all) with the top-left corner at
  // the rectangle's top-left, clipped to the rectangle unless GFXXDT_NOCLIP is
  // given. GFXXDT_CALCRECT only sets the rectangle's right and bottom to the
  // text's extent. Answers the height of the text. Draws nothing while the
  // device is lost.
  int DrawTextW(const std::wstring& text, int count, GfxRect* rect, uint32_t format,
                GfxColor color);
  int Height() const { return _height; }
  const std::wstring& Face() const { return _face; }

 private:
  friend GfxResult GfxXCreateFont(GfxDevice* device, int height, const std::wstring& face,
                                  GfxXFont** font);
  GfxXFont(GfxDevice* device, int height, const std::wstring& face);
  ~GfxXFont() override;

  GfxDevice* _device;  // one reference
  int _height;
  std::wstring _face;
};

// A font for the device; the height and face are kept but the debug font's
// own size is used.
GfxResult GfxXCreateFont(GfxDevice* device, int height, const std::wstring& face, GfxXFont** font);

}  // namespace plat
