/*
 * Builds textures from encoded image bytes, copies rectangles between surfaces and saves a
 * texture's top level to disk. Pixels pass through an Image of 32-bit ARGB: they are decoded or
 * read into it, scaled and colour-keyed there if asked, and converted to the target's format only
 * as rows are written to locked memory. Images are tightly packed while textures have their own
 * pitch, so copies go row by row. Each read or lock that succeeds is ended before its function
 * returns.
 */
#include "platform/display/GfxUtil.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/display/PixelFormat.h"
#include "platform/image/Image.h"
#include "platform/system/Files.h"

namespace plat {

namespace {

// Scales an image to w x h: point sampling, or a linear blend of the four
// nearest pixels.
Image Resample(const Image& src, int w, int h, bool linear) {
  Image out;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * h);
  raster::TexelSource tex;
  tex.pixels = src.pixels.data();
  tex.width = src.width;
  tex.height = src.height;
  tex.pitch = src.width;
  // Steps are 16.16 fixed point, worked out in 64 bits so that the shift cannot overflow.
  // Shrinking 4 texels to 2 gives du = 131072, two texels a pixel. Both w and h must be positive,
  // which the callers check first.
  const int64_t du = (static_cast<int64_t>(src.width) << 16) / w;
  const int64_t dv = (static_cast<int64_t>(src.height) << 16) / h;
  for (int y = 0; y < h; ++y) {
    // Sampling starts at the centre of the output pixel: for 4 texels to 2, u is 65536 and then
    // 196608, which picks texels 1 and 3.
    int64_t v = dv * y + dv / 2;
    int64_t u = du / 2;
    if (linear) {
      // The linear sampler blends texel floor(u) with the next by the fraction, so texel centres
      // must fall on whole numbers, half a texel lower. In the 4 to 2 case u becomes 32768, an
      // even mix of texels 0 and 1.
      v -= 32768;
      u -= 32768;
      raster::SampleLinearSpan(tex, u, v, du, 0, w, out.pixels.data() + static_cast<size_t>(y) * w);
    } else {
      raster::SamplePointSpan(tex, u, v, du, 0, w, out.pixels.data() + static_cast<size_t>(y) * w);
    }
  }
  return out;
}

// Level i + 1 from level i: the mean of each 2 x 2 block.
Image HalfSize(const Image& src) {
  Image out;
  out.width = std::max(1, src.width / 2);
  out.height = std::max(1, src.height / 2);
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // The clamp matters for a side of 1, where the same texel is counted twice. An odd side
      // above 1 drops its last line: 5 texels give 2, made from texels 0 to 3.
      const int x0 = std::min(2 * x, src.width - 1), x1 = std::min(2 * x + 1, src.width - 1);
      const int y0 = std::min(2 * y, src.height - 1), y1 = std::min(2 * y + 1, src.height - 1);
      const uint32_t p[4] = {src.pixels[static_cast<size_t>(y0) * src.width + x0],
                             src.pixels[static_cast<size_t>(y0) * src.width + x1],
                             src.pixels[static_cast<size_t>(y1) * src.width + x0],
                             src.pixels[static_cast<size_t>(y1) * src.width + x1]};
      uint32_t c = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // Starting at 2 rounds the mean to nearest: channels 1, 2, 2, 2 give 9 / 4 = 2, where 7 /
        // 4 would give 1.
        uint32_t sum = 2;
        for (uint32_t q : p) sum += (q >> shift) & 255;
        c |= (sum / 4) << shift;
      }
      out.pixels[static_cast<size_t>(y) * out.width + x] = c;
    }
  }
  return out;
}

// Writes an A8R8G8B8 image into one level of a texture, converted to its format.
GfxResult FillLevel(GfxTexture* texture, uint32_t level, const Image& image) {
  // The loop runs over the image's size, so the image must not be larger than the level. The
  // locked pitch counts bytes, while the image's rows are counted in pixels.
  GfxLockedRect locked;
  const GfxResult r = texture->LockRect(level, &locked, nullptr, 0);
  if (GfxFailed(r)) return r;
  uint8_t* bits = static_cast<uint8_t*>(locked.bits);
  for (int y = 0; y < image.height; ++y)
    ConvertRowFromArgb(texture->Format(), image.pixels.data() + static_cast<size_t>(y) * image.width,
                       bits + static_cast<size_t>(y) * locked.pitch, image.width);
  texture->UnlockRect(level);
  return GFX_OK;
}

// Compares all 32 bits, alpha included: a key of 0xFF00FF00 clears only fully opaque green. Key 0
// means no key.
void ApplyColorKey(Image& image, GfxColor key) {
  if (key == 0) return;
  for (uint32_t& p : image.pixels)
    if (p == key) p = 0;
}

}  // namespace

GfxResult GfxXCreateTexture(GfxDevice* device, uint32_t width, uint32_t height, uint32_t levels,
                            uint32_t usage, GfxFormat format, GfxPool pool, GfxTexture** texture) {
  if (!texture) return GFXERR_INVALIDCALL;
  *texture = nullptr;
  if (!device) return GFXERR_INVALIDCALL;
  if (levels == GFXX_DEFAULT) levels = 0;
  if (format == GFXFMT_UNKNOWN) format = GFXFMT_A8R8G8B8;
  return device->CreateTexture(width, height, levels, usage, format, pool, texture);
}

GfxResult GfxXCreateTextureFromFileInMemoryEx(GfxDevice* device, const void* data, uint32_t size,
                                              uint32_t width, uint32_t height, uint32_t mipLevels,
                                              uint32_t usage, GfxFormat format, GfxPool pool,
                                              uint32_t filter, uint32_t /*mipFilter*/,
                                              GfxColor colorKey, GfxImageInfo* info,
                                              void* /*palette*/, GfxTexture** texture) {
  if (!texture) return GFXERR_INVALIDCALL;
  *texture = nullptr;
  if (!device || !data || size == 0) return GFXERR_INVALIDCALL;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  Image image;
  if (!DecodeImage(bytes, size, image)) return GFXERR_INVALIDDATA;
  // Filled before any scaling, so it reports the decoded size even when another was asked for, and
  // it stays filled if a later step fails.
  if (info) {
    info->width = static_cast<uint32_t>(image.width);
    info->height = static_cast<uint32_t>(image.height);
    info->depth = 1;
    info->mipLevels = 1;
    info->format = GFXFMT_A8R8G8B8;
    info->resourceType = GFXRTYPE_TEXTURE;
    switch (DetectImageFormat(bytes, size)) {
      case ImageFormat::Jpeg: info->imageFileFormat = GFXXIFF_JPG; break;
      case ImageFormat::Dds: info->imageFileFormat = GFXXIFF_DDS; break;
      default: info->imageFileFormat = GFXXIFF_PNG; break;
    }
  }
  // A request above 2^31 - 1 turns negative in the cast and is refused by the range check below,
  // before scaling allocates anything.
  const int w = (width == 0 || width == GFXX_DEFAULT) ? image.width : static_cast<int>(width);
  const int h = (height == 0 || height == GFXX_DEFAULT) ? image.height : static_cast<int>(height);
  if (w <= 0 || h <= 0 || w > kMaxImageDimension || h > kMaxImageDimension) return GFXERR_INVALIDCALL;
  // A size asked for by the caller may not fit in memory.
  try {
    if (w != image.width || h != image.height)
      image = Resample(image, w, h, filter != GFXX_FILTER_NONE && filter != GFXX_FILTER_POINT);
  } catch (const std::bad_alloc&) {
    return GFX_E_OUTOFMEMORY;
  }
  // Keyed before the chain is built, so the smaller levels average pixels that are already
  // cleared.
  ApplyColorKey(image, colorKey);

  GfxTexture* t = nullptr;
  const uint32_t levels = (mipLevels == GFXX_DEFAULT) ? 0 : mipLevels;
  GfxResult r = GfxXCreateTexture(device, static_cast<uint32_t>(w), static_cast<uint32_t>(h), levels,
                                  usage, format, pool, &t);
  if (GfxFailed(r)) return r;
  // The count comes from the texture because a request of 0 leaves it to the device. Each pass
  // halves the image left by the one before, so levels must be filled in order: 8 x 2, 4 x 1, 2 x
  // 1, 1 x 1.
  for (uint32_t level = 0; level < t->GetLevelCount(); ++level) {
    try {
      if (level > 0) image = HalfSize(image);
    } catch (const std::bad_alloc&) {
      // The caller's pointer is still null here, so the texture would leak if this reference were
      // not dropped.
      t->Release();
      return GFX_E_OUTOFMEMORY;
    }
    r = FillLevel(t, level, image);
    if (GfxFailed(r)) {
      t->Release();
      return r;
    }
  }
  *texture = t;
  return GFX_OK;
}

GfxResult GfxXLoadSurfaceFromSurface(GfxSurface* dest, const void* /*destPalette*/,
                                     const GfxRect* destRect, GfxSurface* source,
                                     const void* /*sourcePalette*/, const GfxRect* sourceRect,
                                     uint32_t filter, GfxColor colorKey) {
  if (!dest || !source) return GFXERR_INVALIDCALL;
  GfxSurfaceDesc sd, dd;
  source->GetDesc(&sd);
  dest->GetDesc(&dd);
  GfxRect sr{0, 0, static_cast<int32_t>(sd.width), static_cast<int32_t>(sd.height)};
  GfxRect dr{0, 0, static_cast<int32_t>(dd.width), static_cast<int32_t>(dd.height)};
  if (sourceRect) sr = *sourceRect;
  if (destRect) dr = *destRect;
  // Right and bottom are exclusive, and empty or inverted rectangles fail too, which keeps the
  // sizes below positive for the allocation and for Resample's divisions.
  auto inside = [](const GfxRect& r, const GfxSurfaceDesc& d) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           r.right <= static_cast<int32_t>(d.width) && r.bottom <= static_cast<int32_t>(d.height);
  };
  if (!inside(sr, sd) || !inside(dr, dd)) return GFXERR_INVALIDCALL;

  // The source rectangle as A8R8G8B8 (taken first, so that a copy within one
  // texture reads the old pixels).
  Image part;
  part.width = sr.right - sr.left;
  part.height = sr.bottom - sr.top;
  try {
    part.pixels.resize(static_cast<size_t>(part.width) * part.height);
  } catch (const std::bad_alloc&) {
    return GFX_E_OUTOFMEMORY;
  }
  raster::TexelSource src;
  if (!source->Texture()->BeginRead(source->Level(), src)) return GFXERR_INVALIDCALL;
  for (int y = 0; y < part.height; ++y)
    std::memcpy(part.pixels.data() + static_cast<size_t>(y) * part.width,
                src.pixels + static_cast<size_t>(sr.top + y) * src.pitch + sr.left,
                static_cast<size_t>(part.width) * 4);
  // Ended before the destination is locked, since both surfaces may belong to one texture.
  source->Texture()->EndRead();

  const int dw = dr.right - dr.left, dh = dr.bottom - dr.top;
  try {
    if (dw != part.width || dh != part.height)
      part = Resample(part, dw, dh, filter != GFXX_FILTER_NONE && filter != GFXX_FILTER_POINT);
  } catch (const std::bad_alloc&) {
    return GFX_E_OUTOFMEMORY;
  }
  ApplyColorKey(part, colorKey);

  GfxLockedRect locked;
  // Locking dr makes the returned bits start at its top left corner, so the rows below count from
  // 0 with no offset.
  const GfxResult r = dest->LockRect(&locked, &dr, 0);
  if (GfxFailed(r)) return r;
  uint8_t* bits = static_cast<uint8_t*>(locked.bits);
  for (int y = 0; y < dh; ++y)
    ConvertRowFromArgb(dd.format, part.pixels.data() + static_cast<size_t>(y) * dw,
                       bits + static_cast<size_t>(y) * locked.pitch, dw);
  dest->UnlockRect();
  return GFX_OK;
}

GfxResult GfxXSaveTextureToFile(const std::string& path, GfxImageFileFormat format,
                                GfxTexture* texture, const void* /*palette*/) {
  if (!texture || path.empty()) return GFXERR_INVALIDCALL;
  if (format != GFXXIFF_DDS && format != GFXXIFF_PNG) return GFXERR_INVALIDCALL;
  raster::TexelSource src;
  if (!texture->BeginRead(0, src)) return GFXERR_INVALIDCALL;
  Image image;
  image.width = src.width;
  image.height = src.height;
  try {
    image.pixels.resize(static_cast<size_t>(src.width) * src.height);
  } catch (const std::bad_alloc&) {
    // The size is known only after BeginRead, so the allocation happens inside the read and its
    // failure path has to end it.
    texture->EndRead();
    return GFX_E_OUTOFMEMORY;
  }
  for (int y = 0; y < src.height; ++y)
    std::memcpy(image.pixels.data() + static_cast<size_t>(y) * src.width,
                src.pixels + static_cast<size_t>(y) * src.pitch, static_cast<size_t>(src.width) * 4);
  texture->EndRead();
  std::vector<uint8_t> bytes;
  // Encoding finishes in memory first, so a failure here leaves the file at path untouched.
  const bool encoded = format == GFXXIFF_DDS ? EncodeDds32(image, bytes) : EncodePng(image, bytes);
  if (!encoded) return GFX_E_FAIL;
  return WriteFileAtomic(path, bytes.data(), bytes.size()) ? GFX_OK : GFX_E_FAIL;
}

}  // namespace plat
