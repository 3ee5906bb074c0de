#pragma once
// The game's list of records that other records refer to: enemies, defenses,
// bugs, shots and the other objects on the field. Records are kept by value in
// blocks that never move while the list lives, so a reference to a live record
// stays good until the record is removed or the list emptied.
//
// Links between records (a selection, a target, a shot's aim, a bug's engaged
// enemy) are handles, never pointers: a handle names a slot and the slot's
// generation when the handle was taken. Removing a record or emptying the list
// moves its slot to a new generation, so every old handle to it reads null.
//
// Records are walked by index, 0 to Count() - 1; a removed record leaves its
// slot dead (IsLive false) until Add reuses it or Clear empties the list, so
// the order of the others never changes while they live.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A checked link to a record of a StableList. The default handle is null.
struct RecordHandle {
  int32_t index = -1;
  uint32_t generation = 0;

  bool IsNull() const { return index < 0; }
  void Reset() { *this = RecordHandle{}; }
  friend bool operator==(const RecordHandle&, const RecordHandle&) = default;
};

template <typename T, int32_t kBlockSize = 64>
class StableList {
  static_assert(kBlockSize > 0);

 public:
  StableList() = default;
  StableList(const StableList&) = delete;
  StableList& operator=(const StableList&) = delete;

  // Slots in use, live or dead: walk 0 to Count() - 1 and skip dead ones.
  int32_t Count() const { return _count; }
  // Live records.
  int32_t LiveCount() const { return _live; }
  bool Empty() const { return _live == 0; }
  // Records the allocated blocks hold without allocating again.
  int32_t Capacity() const { return static_cast<int32_t>(_blocks.size()) * kBlockSize; }

  bool IsLive(int32_t i) const { return i >= 0 && i < _count && Slot(i).live; }
  // Slot i's record (i below Count()); a dead slot holds a default record.
  T& operator[](int32_t i) { return Slot(i).record; }
  const T& operator[](int32_t i) const { return Slot(i).record; }

  // Allocates blocks for n records more than are in use, so that the next n
  // adds allocate nothing.
  void Reserve(int32_t n) {
    if (n <= 0) return;
    const int64_t wanted = static_cast<int64_t>(_count) + n;
    while (static_cast<int64_t>(Capacity()) < wanted) _blocks.push_back(std::make_unique<Block>());
  }

  // A new live record at the end of the list, default-made; no other record
  // moves.
  T& Add() { return Place(Append()); }
  T& Add(T value) {
    T& record = Add();
    record = std::move(value);
    return record;
  }
  // A new live record in the first dead slot, or at the end when there is
  // none: the list stays as long as its most records at once.
  T& AddReusing() {
    while (_firstDead < _count && Slot(_firstDead).live) ++_firstDead;
    return Place(_firstDead < _count ? _firstDead : Append());
  }
  // The index of the record last added.
  int32_t LastAdded() const { return _lastAdded; }

  // Kills record i: its handles read null from now on and the slot holds a
  // default record. Nothing when i is not live.
  void Remove(int32_t i) {
    if (!IsLive(i)) return;
    Entry& e = Slot(i);
    e.record = T{};
    e.live = false;
    ++e.generation;
    --_live;
    if (i < _firstDead) _firstDead = i;
    // Dead slots at the end are given back, so Count() follows the live end.
    while (_count > 0 && !Slot(_count - 1).live) --_count;
  }
  void Remove(RecordHandle h) {
    if (Get(h)) Remove(h.index);
  }

  // Kills every record (every handle reads null); the blocks stay allocated.
  void Clear() {
    for (int32_t i = 0; i < _count; ++i) {
      Entry& e = Slot(i);
      if (e.live) {
        e.record = T{};
        e.live = false;
        ++e.generation;
      }
    }
    _count = 0;
    _live = 0;
    _firstDead = 0;
    _lastAdded = -1;
  }

  // The handle of record i, or a null handle when i is not live.
  RecordHandle HandleOf(int32_t i) const {
    if (!IsLive(i)) return RecordHandle{};
    return RecordHandle{i, Slot(i).generation};
  }
  // The index of the slot that holds the record, or -1 when the pointer is
  // not to a record of this list.
  int32_t IndexOf(const T* record) const {
    if (!record) return -1;
    const auto* p = reinterpret_cast<const char*>(record);
    for (size_t b = 0; b < _blocks.size(); ++b) {
      const Entry* entries = _blocks[b]->entries;
      const auto* first = reinterpret_cast<const char*>(&entries[0].record);
      const auto* end = reinterpret_cast<const char*>(&entries[kBlockSize]);
      // std::less orders pointers into different blocks too.
      if (std::less<const char*>()(p, first) || !std::less<const char*>()(p, end)) continue;
      const size_t k = static_cast<size_t>(p - first) / sizeof(Entry);
      if (&entries[k].record != record) return -1;
      const int64_t index = static_cast<int64_t>(b) * kBlockSize + static_cast<int64_t>(k);
      return index < _count ? static_cast<int32_t>(index) : -1;
    }
    return -1;
  }
  // The handle of the live record the pointer points to, or a null handle.
  RecordHandle HandleOf(const T* record) const { return HandleOf(IndexOf(record)); }

  // The record a handle names, or null when the handle is null or stale.
  T* Get(RecordHandle h) {
    if (h.index < 0 || h.index >= _count) return nullptr;
    Entry& e = Slot(h.index);
    return e.live && e.generation == h.generation ? &e.record : nullptr;
  }
  const T* Get(RecordHandle h) const { return const_cast<StableList*>(this)->Get(h); }
  bool IsValid(RecordHandle h) const { return Get(h) != nullptr; }

 private:
  struct Entry {
    T record{};
    uint32_t generation = 0;
    bool live = false;
  };
  struct Block {
    Entry entries[kBlockSize];
  };

  Entry& Slot(int32_t i) { return _blocks[static_cast<size_t>(i / kBlockSize)]->entries[i % kBlockSize]; }
  const Entry& Slot(int32_t i) const {
    return _blocks[static_cast<size_t>(i / kBlockSize)]->entries[i % kBlockSize];
  }

  int32_t Append() {
    Reserve(1);
    return _count++;
  }
  T& Place(int32_t i) {
    Entry& e = Slot(i);
    e.record = T{};
    e.live = true;
    ++_live;
    _lastAdded = i;
    return e.record;
  }

  std::vector<std::unique_ptr<Block>> _blocks;
  int32_t _count = 0;
  int32_t _live = 0;
  int32_t _firstDead = 0;  // no dead slot below this index
  int32_t _lastAdded = -1;
};
