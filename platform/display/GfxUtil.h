#pragma once
// The display device's utility library: textures made from image files held
// in memory, exact rectangle copies between surfaces (with format conversion)
// and textures written to DDS or PNG files.
#include <cstdint>
#include <string>

#include "platform/display/GfxDevice.h"
#include "platform/display/GfxTexture.h"
#include "platform/display/GfxTypes.h"

namespace plat {

// "Take it from the file" for sizes and levels.
constexpr uint32_t GFXX_DEFAULT = 0xFFFFFFFFu;

// Filters for copies and decoded images of another size.
constexpr uint32_t GFXX_FILTER_NONE = 1;
constexpr uint32_t GFXX_FILTER_POINT = 2;
constexpr uint32_t GFXX_FILTER_LINEAR = 3;
constexpr uint32_t GFXX_FILTER_BOX = 5;

enum GfxImageFileFormat : uint32_t {
  GFXXIFF_BMP = 0,
  GFXXIFF_JPG = 1,
  GFXXIFF_TGA = 2,
  GFXXIFF_PNG = 3,
  GFXXIFF_DDS = 4,
};

struct GfxImageInfo {
  uint32_t width = 0, height = 0, depth = 1, mipLevels = 1;
  GfxFormat format = GFXFMT_A8R8G8B8;
  uint32_t resourceType = GFXRTYPE_TEXTURE;
  GfxImageFileFormat imageFileFormat = GFXXIFF_PNG;
};

// A texture through the device (levels 0 or GFXX_DEFAULT: the whole chain).
GfxResult GfxXCreateTexture(GfxDevice* device, uint32_t width, uint32_t height, uint32_t levels,
                            uint32_t usage, GfxFormat format, GfxPool pool, GfxTexture** texture);

// Decodes a PNG, JPEG or DDS file held in memory into a new texture of the
// file's size (width/height 0 or GFXX_DEFAULT), or of the size given, scaled
// with the filter. GFXFMT_UNKNOWN means A8R8G8B8. Pixels equal to a non-zero
// colour key become transparent black. GFXERR_INVALIDDATA when the bytes
// cannot be decoded (the decoder says why in the debug output).
GfxResult GfxXCreateTextureFromFileInMemoryEx(GfxDevice* device, const void* data, uint32_t size,
                                              uint32_t width, uint32_t height, uint32_t mipLevels,
                                              uint32_t usage, GfxFormat format, GfxPool pool,
                                              uint32_t filter, uint32_t mipFilter,
                                              GfxColor colorKey, GfxImageInfo* info,
                                              void* palette, GfxTexture** texture);

// Copies the source rectangle (null: the whole surface) into the destination
// rectangle (null: the whole surface). Equal sizes copy every pixel exactly,
// converted to the destination's format; other sizes are scaled with the
// filter (point, or linear for GFXX_FILTER_LINEAR and GFXX_FILTER_BOX).
// Palettes are not used.
GfxResult GfxXLoadSurfaceFromSurface(GfxSurface* dest, const void* destPalette,
                                     const GfxRect* destRect, GfxSurface* source,
                                     const void* sourcePalette, const GfxRect* sourceRect,
                                     uint32_t filter, GfxColor colorKey);

// Writes level 0 as an uncompressed 32-bit DDS file (GFXXIFF_DDS) or a PNG
// file (GFXXIFF_PNG), replacing the file atomically.
GfxResult GfxXSaveTextureToFile(const std::string& path, GfxImageFileFormat format,
                                GfxTexture* texture, const void* palette);

}  // namespace plat
