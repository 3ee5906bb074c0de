#pragma once
// Draws a list of items in its present order (callers sort it first).
#include "scene/core/Base.h"
#include "scene/core/FastVector.h"

class Item;
class RenderState;

class RenderManager : public Base {
 public:
  bool IsA(int32_t classId) const override;

  // Each element whose GetVisible answers true is drawn with the state.
  virtual void DrawItems(FastVector<Item*>& items, RenderState& state);
};
