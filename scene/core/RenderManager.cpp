/*
 * Walks the list by index and reads its count anew on each pass, so a list that shrinks during a
 * draw ends the loop early.
 */
#include "scene/core/RenderManager.h"

#include "scene/core/Item.h"
#include "scene/core/RenderState.h"

bool RenderManager::IsA(int32_t classId) const {
  return classId == classid::kRenderManager || Base::IsA(classId);
}

void RenderManager::DrawItems(FastVector<Item*>& items, RenderState& state) {
  for (int32_t i = 0; i < items.count; ++i) {
    Item* item = items.data[i];
    if (item && item->GetVisible()) item->Draw(state);
  }
}
