/*
 * Runs one frame over a live list, by index because an item's Cycle may lengthen the list or
 * delete its owner.
 */
#include "scene/core/CycleManager.h"

#include "scene/core/Item.h"

bool CycleManager::IsA(int32_t classId) const {
  return classId == classid::kCycleManager || Base::IsA(classId);
}

void CycleManager::CycleItems(FastVector<Item*>& items, const bool* stop) {
  for (int32_t i = 0; i < items.count; ++i) {
    Item* item = items.data[i];
    if (item) item->Cycle();
    if (stop && *stop) return;
  }
}
