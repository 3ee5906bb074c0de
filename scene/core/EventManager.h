#pragma once
// Classifies events for the dispatch through the item tree.
#include "scene/core/Base.h"

class EventManager : public Base {
 public:
  bool IsA(int32_t classId) const override;
};
