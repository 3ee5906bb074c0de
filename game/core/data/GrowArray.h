#pragma once
// The game's growable array of records kept by value (enemies, defenses, bugs,
// shots, path points, arc-length tables and the other game lists).
//
// It grows one step before it fills, in whole blocks of 64 entries and at
// least doubling: adding n entries to a count c whenever c + n would reach the
// capacity makes it the larger of ((c + n) / 64 + 1) * 64 and twice the
// capacity. Filling an array one entry at a time so costs time linear in its
// count. A new array reserves its first block.
//
// A pointer or reference to an entry goes stale when the array grows or is
// emptied: owners that keep a link to an entry keep its index instead.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <typename T>
class GrowArray {
 public:
  static constexpr int32_t kBlock = 64;

  GrowArray() { Reserve(0); }

  int32_t Count() const { return static_cast<int32_t>(_items.size()); }
  int32_t Capacity() const { return static_cast<int32_t>(_items.capacity()); }
  bool Empty() const { return _items.empty(); }

  T& operator[](int32_t i) { return _items[static_cast<size_t>(i)]; }
  const T& operator[](int32_t i) const { return _items[static_cast<size_t>(i)]; }
  T* Data() { return _items.data(); }
  const T* Data() const { return _items.data(); }
  T& Back() { return _items.back(); }
  const T& Back() const { return _items.back(); }

  // Makes room for n more entries in the steps above.
  void Reserve(int32_t n) {
    const size_t wanted = _items.size() + static_cast<size_t>(n < 0 ? 0 : n);
    if (wanted < _items.capacity()) return;
    const size_t blocks = (wanted / kBlock + 1) * kBlock;
    _items.reserve(std::max(blocks, 2 * _items.capacity()));
  }

  T& Add(const T& value) {
    Reserve(1);
    _items.push_back(value);
    return _items.back();
  }
  T& Add(T&& value) {
    Reserve(1);
    _items.push_back(std::move(value));
    return _items.back();
  }
  template <typename... Args>
  T& Emplace(Args&&... args) {
    Reserve(1);
    _items.emplace_back(std::forward<Args>(args)...);
    return _items.back();
  }

  // Removes entry i, keeping the order of the others; nothing when i is out
  // of range.
  void RemoveAt(int32_t i) {
    if (i < 0 || i >= Count()) return;
    _items.erase(_items.begin() + i);
  }
  // Empties the array; the capacity stays.
  void Clear() { _items.clear(); }

  auto begin() { return _items.begin(); }
  auto end() { return _items.end(); }
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }

 private:
  std::vector<T> _items;
};
