#pragma once
// The reference count of the shell's images and sounds, and the pointer that
// holds one reference: the program's one count (platform/system/RefCounted.h)
// under the shell's names.
//
// A new object starts at 0; the first RefPtr that takes it makes it 1 (the
// display's factories hand out objects that way), and the release that brings
// the count back to 0 deletes the object through its virtual destructor. The
// count is atomic, so references may be taken and dropped on the loading
// thread and the main thread at once.
#include "platform/system/RefCounted.h"

class CRefCounter : public plat::RefCounted {
 public:
  CRefCounter() = default;
  int GetRefCount() const { return static_cast<int>(RefCount()); }
};

namespace om {

// A typed reference: RefPtr<Surface>, RefPtr<MemorySurface>.
template <class T>
using RefPtr = plat::RefPtr<T>;

}  // namespace om
