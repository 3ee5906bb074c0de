#pragma once
// Conversion of pixel rows between the device's texture formats and 32-bit
// A8R8G8B8. Widening replicates the high bits into the low ones (so 5-bit 31
// becomes 255); narrowing rounds to the nearest level. Formats without alpha
// read as opaque.
#include <cstdint>

#include "platform/display/GfxTypes.h"

namespace plat {

// True for the formats textures can be made in.
bool IsTextureFormat(GfxFormat format);

// n pixels of `format` at src (rows of any alignment) to A8R8G8B8 at dst.
void ConvertRowToArgb(GfxFormat format, const void* src, uint32_t* dst, int n);
// n A8R8G8B8 pixels to `format`.
void ConvertRowFromArgb(GfxFormat format, const uint32_t* src, void* dst, int n);

// One pixel each way (for tests and single texels).
uint32_t PixelToArgb(GfxFormat format, uint32_t pixel);
uint32_t ArgbToPixel(GfxFormat format, uint32_t argb);

}  // namespace plat
