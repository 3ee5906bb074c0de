#pragma once
// The framework's growable array. It grows by a fixed step (10 unless the owner
// gives another) instead of doubling, keeps its elements in insertion order and
// searches and removes by value. It owns its array, never its elements: owners
// of pointed-to objects call DeleteAll.
//
// The fields are public on purpose: owners read count and data[i] directly,
// iterate by index while the list changes, remove the first element by hand and
// sort data[0 .. count - 1] in place.
#include <climits>
#include <cstdint>
#include <new>
#include <type_traits>

template <typename T>
class FastVector {
 public:
  explicit FastVector(int32_t growthStep = 10) : growBy(growthStep > 0 ? growthStep : 10) {}

  // A new vector with the other's growth step and its elements in order; the
  // copy grows in its own steps, so its capacity may differ.
  FastVector(const FastVector& other) : growBy(other.growBy) {
    for (int32_t i = 0; i < other.count; ++i) Add(other.data[i]);
  }

  FastVector& operator=(const FastVector& other) {
    if (this == &other) return *this;
    FreeArray();
    growBy = other.growBy;
    for (int32_t i = 0; i < other.count; ++i) Add(other.data[i]);
    return *this;
  }

  virtual ~FastVector() { FreeArray(); }

  // Adds growBy elements of room (the new ones zero). False, with the vector
  // unchanged, when the memory cannot be had or the step (a public field) is
  // not positive: Add relies on a true answer meaning room for one more.
  bool Grow() {
    if (growBy <= 0 || growBy > INT32_MAX - capacity) return false;
    const int32_t newCapacity = capacity + growBy;
    T* grown = new (std::nothrow) T[newCapacity]();
    if (!grown) return false;
    for (int32_t i = 0; i < count; ++i) grown[i] = data[i];
    delete[] data;
    data = grown;
    capacity = newCapacity;
    return true;
  }

  // Appends; when the array is full and cannot grow the value is left out.
  // Answers whether it was added.
  bool Add(T value) {
    if (count == capacity && !Grow()) return false;
    data[count] = value;
    ++count;
    return true;
  }

  bool Contains(const T& value) const { return IndexOf(value) >= 0; }

  // The lowest index holding the value, or -1.
  int32_t IndexOf(const T& value) const {
    for (int32_t i = 0; i < count; ++i)
      if (data[i] == value) return i;
    return -1;
  }

  // Removes the first element equal to the value; the rest keep their order.
  // The capacity stays.
  bool Remove(const T& value) {
    const int32_t index = IndexOf(value);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }

  // Removes the element at the index (the later ones move down one place).
  bool RemoveAt(int32_t index) {
    if (index < 0 || index >= count) return false;
    for (int32_t i = index + 1; i < count; ++i) data[i - 1] = data[i];
    --count;
    data[count] = T();
    return true;
  }

  // For vectors of pointers: deletes every non-null element, then empties the
  // vector and frees the array. The elements' destructors must not touch this
  // vector.
  bool DeleteAll() {
    static_assert(std::is_pointer_v<T>, "DeleteAll needs a vector of pointers");
    for (int32_t i = 0; i < count; ++i) delete data[i];
    FreeArray();
    return true;
  }

  bool IsEmpty() const { return count == 0; }

  T* begin() { return data; }
  T* end() { return data + count; }
  const T* begin() const { return data; }
  const T* end() const { return data + count; }

  int32_t capacity = 0;
  int32_t count = 0;
  int32_t growBy = 10;
  T* data = nullptr;

 private:
  void FreeArray() {
    delete[] data;
    data = nullptr;
    capacity = 0;
    count = 0;
  }
};
