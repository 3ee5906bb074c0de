#pragma once
// An image in memory (a scratch texture, A8R8G8B8, one level): decoded from
// the bytes of an image file or made empty, read and written by locking,
// copied into tiled surfaces and saved as a DDS file. A memory surface whose
// bytes could not be decoded has no texture: it reports a size of 0, locks
// nothing and saves nothing.
#include "platform/display/GfxDevice.h"
#include "platform/display/GfxTexture.h"
#include "shell/display/Surface.h"

namespace om {

class MemorySurfaceDX : public MemorySurface {
 public:
  // Decodes PNG, JPEG or DDS bytes.
  MemorySurfaceDX(const void* bytes, unsigned size, plat::GfxDevice* device);
  // An empty image of the size.
  MemorySurfaceDX(int width, int height, plat::GfxDevice* device);
  ~MemorySurfaceDX() override;

  int GetWidth() override;
  int GetHeight() override;
  void Lock(const Rect* r, int* pitch, void** bits) override;
  void Unlock() override;
  bool Save(const wchar_t* path) override;
  plat::GfxTexture* GetTexture() override { return _texture; }

 private:
  plat::GfxTexture* _texture = nullptr;
};

}  // namespace om
