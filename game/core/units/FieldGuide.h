#pragma once
// The kinds of pest the current player has met, in the order of first
// meeting: the field-guide pages show one page per known kind. One
// FieldGuide (g_pFieldGuide) lives from start-up on and holds the current
// profile's guide; the profile file carries it (Read, Write). A kind counts
// as met when a pest of that kind dies; the Beetle is always known.
//
// Block in the profile file (little-endian): int32 count, then count x int32
// type id in meeting order.
#include <cstdint>

#include "game/core/units/EnemyType.h"

namespace om {
class File;
}

class FieldGuide {
 public:
  static constexpr int32_t kKinds = EnemyType::kCount;

  // Page 0, then Reset.
  FieldGuide();

  // Nothing met but the Beetle (a new or cleared profile).
  void Reset();
  // Appends the kind when it was not met yet; an id outside 0 to 21 is
  // ignored.
  void MarkSeen(int32_t typeId);
  // Reads a block: the count, then that many ids, each marked and appended in
  // file order (the Beetle is not added). A short block, a count above 22, an
  // id outside 0 to 21 or an id met twice refuses the block: the answer is
  // false and the guide is left reset.
  bool Read(om::File& file);
  // Writes the block; false when not every byte was written.
  bool Write(om::File& file) const;

  int32_t Count() const { return _count; }
  // The i-th kind met (i below Count()), else -1.
  int32_t IdAt(int32_t i) const { return i >= 0 && i < _count ? _ordered[i] : -1; }
  bool Seen(int32_t typeId) const { return typeId >= 0 && typeId < kKinds && _seen[typeId] != 0; }
  int32_t GetPage() const { return _page; }
  void SetPage(int32_t page) { _page = page; }

 private:
  void Clear();

  int32_t _page = 0;
  int32_t _count = 0;
  uint8_t _seen[kKinds] = {};
  int32_t _ordered[kKinds] = {};
};

// The factory's field guide; null before CreateApplication.
extern FieldGuide* g_pFieldGuide;
