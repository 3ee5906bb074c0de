/*
 * Keeps one scratch texture as a pixel store for the processor: the constructors fill or size it,
 * and locking, saving and copying into drawable surfaces work from it. A null texture marks a
 * failed or empty image, and the methods test for that instead of failing.
 */
#include "shell/display/MemorySurfaceDX.h"

#include "shell/display/SurfaceDX.h"

#include "platform/display/GfxUtil.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

namespace om {

MemorySurfaceDX::MemorySurfaceDX(const void* bytes, unsigned size, plat::GfxDevice* device) {
  // Whatever the file's own format, the pixels become A8R8G8B8, so callers that lock can count on
  // four bytes each.
  const plat::GfxResult r = plat::GfxXCreateTextureFromFileInMemoryEx(
      device, bytes, size, plat::GFXX_DEFAULT, plat::GFXX_DEFAULT, 1, 0, plat::GFXFMT_A8R8G8B8,
      plat::GFXPOOL_SCRATCH, plat::GFXX_FILTER_LINEAR, plat::GFXX_DEFAULT, 0, nullptr, nullptr, &_texture);
  if (plat::GfxFailed(r)) {
    _texture = nullptr;
    DebugStream stream;
    stream << "D3DXCreateTextureFromFileEx failed\n";
    stream.Flush();
  }
}

MemorySurfaceDX::MemorySurfaceDX(int width, int height, plat::GfxDevice* device) {
  // Checked before the casts, since a negative int would turn into a huge unsigned size.
  if (width > 0 && height > 0)
    plat::GfxXCreateTexture(device, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 0,
                            plat::GFXFMT_A8R8G8B8, plat::GFXPOOL_SCRATCH, &_texture);
}

MemorySurfaceDX::~MemorySurfaceDX() { plat::GfxSafeRelease(_texture); }

int MemorySurfaceDX::GetWidth() { return _texture ? static_cast<int>(_texture->Width()) : 0; }
int MemorySurfaceDX::GetHeight() { return _texture ? static_cast<int>(_texture->Height()) : 0; }

void MemorySurfaceDX::Lock(const Rect* r, int* pitch, void** bits) {
  // No lock flags, so existing pixels survive and can be read.
  SurfaceDX::LockLevel(_texture, r, 0, pitch, bits);
}

void MemorySurfaceDX::Unlock() {
  if (_texture) _texture->UnlockRect(0);
}

bool MemorySurfaceDX::Save(const wchar_t* path) {
  if (!path || !_texture) return false;
  return plat::GfxSucceeded(plat::GfxXSaveTextureToFile(ToNarrow(path), plat::GFXXIFF_DDS, _texture, nullptr));
}

}  // namespace om
