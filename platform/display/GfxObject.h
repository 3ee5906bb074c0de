#pragma once
// The reference count shared by every object of the display device. An object
// is handed out with a count of 1; AddRef and Release may be called from any
// thread, and the Release that brings the count to 0 deletes the object.
#include <atomic>
#include <cstdint>

namespace plat {

class GfxObject {
 public:
  GfxObject(const GfxObject&) = delete;
  GfxObject& operator=(const GfxObject&) = delete;

  // Both answer the count after the change.
  uint32_t AddRef() { return _refs.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t Release() {
    const uint32_t left = _refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }
  // The current count (for checks and tests; may change at once on other threads).
  uint32_t RefCount() const { return _refs.load(std::memory_order_acquire); }

 protected:
  GfxObject() = default;
  virtual ~GfxObject() = default;

 private:
  std::atomic<uint32_t> _refs{1};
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
