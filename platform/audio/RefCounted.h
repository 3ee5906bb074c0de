#pragma once
// Intrusive, thread-safe reference counting for the audio layer's objects.
// A new object starts with a count of 0; the first RefPtr that takes it makes
// it 1, and the object deletes itself when the last reference is dropped.
#include <atomic>
#include <cstddef>

namespace plat::audio {

class RefCounted {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  void ref() noexcept { _refs.fetch_add(1, std::memory_order_relaxed); }
  void unref() noexcept {
    if (_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  // Takes a reference unless the count has already dropped to zero (the
  // object is being destroyed on another thread). Used where an object is
  // reached through a plain list rather than through a reference.
  bool tryRef() noexcept {
    int count = _refs.load(std::memory_order_relaxed);
    while (count > 0) {
      if (_refs.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel,
                                      std::memory_order_relaxed))
        return true;
    }
    return false;
  }
  int refCount() const noexcept { return _refs.load(std::memory_order_acquire); }

 protected:
  RefCounted() = default;
  virtual ~RefCounted() = default;

 private:
  std::atomic<int> _refs{0};
};

// Holds one reference to a RefCounted object.
template <class T>
class RefPtr {
 public:
  RefPtr() noexcept = default;
  RefPtr(std::nullptr_t) noexcept {}
  RefPtr(T* p) noexcept : _p(p) {
    if (_p) _p->ref();
  }
  RefPtr(const RefPtr& other) noexcept : RefPtr(other._p) {}
  RefPtr(RefPtr&& other) noexcept : _p(other._p) { other._p = nullptr; }
  template <class U>
  RefPtr(const RefPtr<U>& other) noexcept : RefPtr(other.get()) {}
  ~RefPtr() {
    if (_p) _p->unref();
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
      if (old) old->unref();
    }
    return *this;
  }
  RefPtr& operator=(T* p) noexcept {
    reset(p);
    return *this;
  }

  void reset(T* p = nullptr) noexcept {
    if (p) p->ref();
    T* old = _p;
    _p = p;
    if (old) old->unref();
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

}  // namespace plat::audio
