#pragma once
// Cycles a list of items (the per-frame update of a child list).
#include "scene/core/Base.h"
#include "scene/core/FastVector.h"

class Item;

class CycleManager : public Base {
 public:
  bool IsA(int32_t classId) const override;

  // Item::Cycle on each element from index 0 while the index is below the
  // list's current count (read again after each element), so that items added
  // during the pass are cycled in it too. A stop flag that turns true (the
  // list's owner was deleted by the item just cycled) ends the pass before the
  // list is read again.
  void CycleItems(FastVector<Item*>& items, const bool* stop = nullptr);
};
