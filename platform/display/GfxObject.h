#pragma once
// The base of every object of the display device: the program's reference
// count (platform/system/RefCounted.h), started at 1 as the device's Create
// calls hand objects out. AddRef and Release may be called from any thread,
// and the Release that brings the count to 0 deletes the object.
#include <cstdint>

#include "platform/system/RefCounted.h"

namespace plat {

class GfxObject : public RefCounted {
 protected:
  GfxObject() : RefCounted(1) {}
};

// Releases and clears a pointer to a device object when it is set.
template <class T>
inline void GfxSafeRelease(T*& object) {
  if (object) {
    object->Release();
    object = nullptr;
  }
}

}  // namespace plat
