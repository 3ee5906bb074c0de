#pragma once
// The base of event handlers: small items attached to an owner with
// Item::AddHandler, cycled with it and offered the events it dispatches. The
// owner owns them.
#include "scene/core/Item.h"

class EvtHandler : public Item {
 public:
  EvtHandler();
  ~EvtHandler() override;

  bool IsA(int32_t classId) const override;
};
