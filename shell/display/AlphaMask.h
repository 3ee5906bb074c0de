#pragma once
// Merging a separate mask image into an image's alpha channel.
#include "shell/display/Surface.h"

namespace om {

// The mask's red byte becomes the image's alpha;
// the image's colour bytes stay. Only the pixels both images have are
// touched (each image read with its own pitch), and nothing happens when
// either cannot be locked.
void ApplyAlphaMask(const RefPtr<MemorySurface>& image, const RefPtr<MemorySurface>& mask);

}  // namespace om
