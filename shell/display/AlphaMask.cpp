/*
 * Copies the red channel of a mask surface into the alpha channel of a 32-bit image, walking both
 * locked pixel buffers row by row over their common area.
 */
#include "shell/display/AlphaMask.h"

#include <algorithm>
#include <cstdint>

#include "shell/display/Surface.h"

namespace om {

void ApplyAlphaMask(const RefPtr<MemorySurface>& image, const RefPtr<MemorySurface>& mask) {
  MemorySurface* img = image.get();
  MemorySurface* msk = mask.get();
  if (!img || !msk) return;
  int imagePitch = 0, maskPitch = 0;
  void* imageBits = nullptr;
  void* maskBits = nullptr;
  img->Lock(nullptr, &imagePitch, &imageBits);
  if (!imageBits) return;
  // A surface used as its own mask is locked and unlocked only once; both pointers then share one
  // buffer.
  if (msk == img) {
    maskBits = imageBits;
    maskPitch = imagePitch;
  } else {
    msk->Lock(nullptr, &maskPitch, &maskBits);
    if (!maskBits) {
      img->Unlock();
      return;
    }
  }
  const int rows = std::min(img->GetHeight(), msk->GetHeight());
  const int columns = std::min(img->GetWidth(), msk->GetWidth());
  for (int y = 0; y < rows; ++y) {
    uint32_t* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(imageBits) + static_cast<size_t>(y) * imagePitch);
    const uint32_t* src =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(maskBits) + static_cast<size_t>(y) * maskPitch);
    // Shifting red up 8 bits lands it in alpha: mask 0x00800000 over pixel 0xFF102030 gives
    // 0x80102030.
    for (int x = 0; x < columns; ++x) dst[x] = (dst[x] & 0x00FFFFFFu) | ((src[x] & 0x00FF0000u) << 8);
  }
  img->Unlock();
  if (msk != img) msk->Unlock();
}

}  // namespace om
