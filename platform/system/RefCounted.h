#pragma once
// The one intrusive reference count of the program and the typed pointer that
// holds one reference. The display device, the input devices, the audio layer
// and the shell's images all count their users this way.
//
// The count is atomic: references may be taken and dropped on several threads
// at once. The Release that brings it to 0 deletes the object through its
// virtual destructor.
//
// Two ways an object starts:
//   - at 0 (the default): the first RefPtr that takes it makes it 1;
//     RefPtr<T> p(new T) or p = new T.
//   - at 1 (device objects handed out by a Create call, as COM does): the
//     creator's reference is the caller's; RefPtr<T>::adopt(p) takes it over
//     without counting again.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace plat {

class RefCounted {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  // Both answer the count after the change.
  uint32_t AddRef() noexcept { return _refs.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t Release() noexcept {
    const uint32_t left = _refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }
  // Takes a reference unless the count has already dropped to 0 (the object
  // is being destroyed on another thread). For objects reached through a
  // plain list rather than through a reference.
  bool TryAddRef() noexcept {
    uint32_t count = _refs.load(std::memory_order_relaxed);
    while (count > 0) {
      if (_refs.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
        return true;
    }
    return false;
  }
  // The current count (for checks and tests; may change at once on other threads).
  uint32_t RefCount() const noexcept { return _refs.load(std::memory_order_acquire); }

 protected:
  explicit RefCounted(uint32_t initialCount = 0) noexcept : _refs(initialCount) {}
  virtual ~RefCounted() = default;

 private:
  std::atomic<uint32_t> _refs;
};

// Holds one reference to a T (a RefCounted kind), null by default. Copying or
// assigning takes the new reference before dropping the old one, so assigning
// an object to itself is safe. The names follow the standard smart pointers.
template <class T>
class RefPtr {
 public:
  RefPtr() noexcept = default;
  RefPtr(std::nullptr_t) noexcept {}
  // Takes a reference on the object.
  RefPtr(T* p) noexcept : _p(p) {
    if (_p) _p->AddRef();
  }
  RefPtr(const RefPtr& other) noexcept : RefPtr(other._p) {}
  RefPtr(RefPtr&& other) noexcept : _p(other._p) { other._p = nullptr; }
  // From a reference to a derived kind.
  template <class U>
    requires std::is_convertible_v<U*, T*>
  RefPtr(const RefPtr<U>& other) noexcept : RefPtr(other.get()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  RefPtr(RefPtr<U>&& other) noexcept : _p(other.release()) {}
  ~RefPtr() {
    if (_p) _p->Release();
  }

  // Takes over a reference the caller already holds (an object created with
  // a count of 1, or one handed back by release) without counting again.
  static RefPtr adopt(T* p) noexcept {
    RefPtr result;
    result._p = p;
    return result;
  }

  RefPtr& operator=(const RefPtr& other) noexcept {
    reset(other._p);
    return *this;
  }
  RefPtr& operator=(RefPtr&& other) noexcept {
    if (this != &other) {
      T* old = _p;
      _p = other._p;
      other._p = nullptr;
      if (old) old->Release();
    }
    return *this;
  }
  RefPtr& operator=(T* p) noexcept {
    reset(p);
    return *this;
  }

  void reset(T* p = nullptr) noexcept {
    if (p) p->AddRef();
    T* old = _p;
    _p = p;
    if (old) old->Release();
  }

  // Hands back the pointer without dropping the reference (the caller owns it).
  T* release() noexcept {
    T* p = _p;
    _p = nullptr;
    return p;
  }

  T* get() const noexcept { return _p; }
  T* operator->() const noexcept { return _p; }
  T& operator*() const noexcept { return *_p; }
  explicit operator bool() const noexcept { return _p != nullptr; }

  friend bool operator==(const RefPtr& a, const RefPtr& b) noexcept { return a._p == b._p; }
  friend bool operator==(const RefPtr& a, const T* b) noexcept { return a._p == b; }
  friend bool operator==(const RefPtr& a, std::nullptr_t) noexcept { return a._p == nullptr; }

 private:
  T* _p = nullptr;
};

}  // namespace plat
