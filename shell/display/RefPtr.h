#pragma once
// The reference count of the shell's images and sounds, and the pointer that
// holds one reference.
//
// A new object starts at 0; the first RefPtr that takes it makes it 1 (the
// display's factories hand out objects that way), and the release that brings
// the count back to 0 deletes the object through its virtual destructor. The
// count is atomic, so references may be taken and dropped on the loading
// thread and the main thread at once.
#include <atomic>
#include <cstddef>

class CRefCounter {
 public:
  CRefCounter() = default;
  CRefCounter(const CRefCounter&) = delete;
  CRefCounter& operator=(const CRefCounter&) = delete;
  virtual ~CRefCounter() = default;

  void AddRef() { _refCount.fetch_add(1, std::memory_order_relaxed); }
  // Deletes the object when this was the last reference.
  void Release() {
    if (_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int GetRefCount() const { return _refCount.load(std::memory_order_acquire); }

 private:
  std::atomic<int> _refCount{0};
};

namespace om {

class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  // Takes a reference on the object.
  RefPtr(CRefCounter* object) : _object(object) {
    if (_object) _object->AddRef();
  }
  RefPtr(const RefPtr& other) : RefPtr(other._object) {}
  RefPtr(RefPtr&& other) noexcept : _object(other._object) { other._object = nullptr; }
  ~RefPtr() {
    if (_object) _object->Release();
  }

  // The new reference is taken before the old one is dropped, so assigning an
  // object to itself is safe.
  RefPtr& operator=(const RefPtr& other) {
    Reset(other._object);
    return *this;
  }
  RefPtr& operator=(RefPtr&& other) noexcept {
    if (this != &other) {
      CRefCounter* old = _object;
      _object = other._object;
      other._object = nullptr;
      if (old) old->Release();
    }
    return *this;
  }
  RefPtr& operator=(CRefCounter* object) {
    Reset(object);
    return *this;
  }

  void Reset(CRefCounter* object = nullptr) {
    if (object) object->AddRef();
    CRefCounter* old = _object;
    _object = object;
    if (old) old->Release();
  }

  CRefCounter* Get() const { return _object; }
  // The object as one of its kinds; null when it is not of that kind.
  template <class T>
  T* As() const {
    return dynamic_cast<T*>(_object);
  }
  explicit operator bool() const { return _object != nullptr; }
  bool operator==(const RefPtr& other) const { return _object == other._object; }
  bool operator!=(const RefPtr& other) const { return _object != other._object; }

 private:
  CRefCounter* _object = nullptr;
};

}  // namespace om
