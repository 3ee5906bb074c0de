#pragma once
// The kinds of images the display makes (shell/display/Display.h):
//   Surface         a drawable image (tiled textures, or one texture written often)
//   MemorySurface   an image in memory, read and written by locking, copied
//                   into drawable surfaces and saved as DDS
//   DefaultPoolRes  an object that gives up its device memory before a device
//                   reset and makes it again afterwards
#include <cstdint>

#include "platform/display/GfxDevice.h"
#include "platform/display/GfxTexture.h"
#include "shell/display/RefPtr.h"
#include "shell/util/Rect.h"

namespace om {

class Surface : public CRefCounter {
 public:
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  // pitch (bytes) and bits address the pixels of the rectangle (the whole
  // surface when r is null); 0 and null when nothing could be locked.
  virtual void Lock(const Rect* r, int* pitch, void** bits) = 0;
  virtual void Unlock() = 0;
  virtual void DrawPart(plat::GfxDevice* device, const Rect& src, const Rect& dst, uint32_t color) = 0;
  virtual void Draw(plat::GfxDevice* device, const Rect& dst, uint32_t color) = 0;
  // The texture that holds rectangle r, when one texture holds all of it; null
  // otherwise. No reference is added.
  virtual plat::GfxTexture* GetTexture(const Rect& r) = 0;
  // The pixel format that Lock hands out: that of the texture holding the
  // first pixel; unknown when there is none.
  virtual plat::GfxFormat GetFormat() {
    const plat::GfxTexture* texture = GetTexture(Rect(0, 0, 1, 1));
    return texture ? texture->Format() : plat::GFXFMT_UNKNOWN;
  }
};

// A surface held in device textures.
class HWSurfaceDX : public Surface {};

class MemorySurface : public CRefCounter {
 public:
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  virtual void Lock(const Rect* r, int* pitch, void** bits) = 0;
  virtual void Unlock() = 0;
  // Writes the image as a DDS file; false when path is null or writing failed.
  virtual bool Save(const wchar_t* path) = 0;
  virtual plat::GfxTexture* GetTexture() = 0;
};

class DefaultPoolRes {
 public:
  virtual ~DefaultPoolRes() = default;
  virtual void OnLostDevice() = 0;
  virtual void OnResetDevice() = 0;
};

}  // namespace om
