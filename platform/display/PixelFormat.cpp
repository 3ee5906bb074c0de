/*
 * Converts pixels between the texture formats and 32-bit ARGB, singly with shifts and masks or a
 * row at a time. The row functions copy four-byte formats whole and send the rest, as two-byte
 * pixels, through the single-pixel functions. Callers must therefore pass a format that
 * IsTextureFormat accepts, and buffers that hold n pixels.
 */
#include "platform/display/PixelFormat.h"

#include <cstring>

namespace plat {

namespace {

// The top bits refill the low ones, so both ends of the range stay exact: 16 becomes 128 + 4 =
// 132.
inline uint32_t Widen5(uint32_t v) { return (v << 3) | (v >> 2); }
inline uint32_t Widen6(uint32_t v) { return (v << 2) | (v >> 4); }
inline uint32_t Widen4(uint32_t v) { return v * 17; }
// Nearest level of an 8-bit value at `levels` - 1 steps.
inline uint32_t Narrow(uint32_t v, uint32_t maxLevel) { return (v * maxLevel + 127) / 255; }

}  // namespace

bool IsTextureFormat(GfxFormat format) { return GfxBytesPerPixel(format) != 0; }

uint32_t PixelToArgb(GfxFormat format, uint32_t p) {
  switch (format) {
    case GFXFMT_A8R8G8B8:
      return p;
    case GFXFMT_X8R8G8B8:
      return p | 0xFF000000u;
    case GFXFMT_R5G6B5:
      return 0xFF000000u | (Widen5((p >> 11) & 31) << 16) | (Widen6((p >> 5) & 63) << 8) |
             Widen5(p & 31);
    case GFXFMT_A1R5G5B5:
      return ((p & 0x8000) ? 0xFF000000u : 0u) | (Widen5((p >> 10) & 31) << 16) |
             (Widen5((p >> 5) & 31) << 8) | Widen5(p & 31);
    case GFXFMT_A4R4G4B4:
      return (Widen4((p >> 12) & 15) << 24) | (Widen4((p >> 8) & 15) << 16) |
             (Widen4((p >> 4) & 15) << 8) | Widen4(p & 15);
    default:
      return 0;
  }
}

uint32_t ArgbToPixel(GfxFormat format, uint32_t c) {
  const uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  switch (format) {
    case GFXFMT_A8R8G8B8:
      return c;
    case GFXFMT_X8R8G8B8:
      return c | 0xFF000000u;
    case GFXFMT_R5G6B5:
      // Narrowing undoes widening: 132 gives (132 x 31 + 127) / 255 = 16 again.
      return (Narrow(r, 31) << 11) | (Narrow(g, 63) << 5) | Narrow(b, 31);
    case GFXFMT_A1R5G5B5:
      // Alpha has a single bit here, split at the middle: 127 becomes clear, 128 opaque.
      return (a >= 128 ? 0x8000u : 0u) | (Narrow(r, 31) << 10) | (Narrow(g, 31) << 5) |
             Narrow(b, 31);
    case GFXFMT_A4R4G4B4:
      return (Narrow(a, 15) << 12) | (Narrow(r, 15) << 8) | (Narrow(g, 15) << 4) | Narrow(b, 15);
    default:
      return 0;
  }
}

void ConvertRowToArgb(GfxFormat format, const void* src, uint32_t* dst, int n) {
  // A negative count would turn into a huge size in the memcpy below.
  if (n <= 0) return;
  if (GfxBytesPerPixel(format) == 4) {
    std::memcpy(dst, src, static_cast<size_t>(n) * 4);
    if (format == GFXFMT_X8R8G8B8)
      for (int i = 0; i < n; ++i) dst[i] |= 0xFF000000u;
    return;
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(src);
  for (int i = 0; i < n; ++i) {
    uint16_t p;
    // Goes through memcpy because a row may start at an odd address, where a direct uint16_t read
    // is undefined.
    std::memcpy(&p, bytes + 2 * i, 2);
    dst[i] = PixelToArgb(format, p);
  }
}

void ConvertRowFromArgb(GfxFormat format, const uint32_t* src, void* dst, int n) {
  if (n <= 0) return;
  if (GfxBytesPerPixel(format) == 4) {
    std::memcpy(dst, src, static_cast<size_t>(n) * 4);
    // The copy brought the source's alpha along, so a second pass sets it to 255.
    if (format == GFXFMT_X8R8G8B8) {
      uint32_t* out = static_cast<uint32_t*>(dst);
      for (int i = 0; i < n; ++i) out[i] |= 0xFF000000u;
    }
    return;
  }
  uint8_t* bytes = static_cast<uint8_t*>(dst);
  for (int i = 0; i < n; ++i) {
    const uint16_t p = static_cast<uint16_t>(ArgbToPixel(format, src[i]));
    std::memcpy(bytes + 2 * i, &p, 2);
  }
}

}  // namespace plat
