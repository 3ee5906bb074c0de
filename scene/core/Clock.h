#pragma once
// A plain item that carries its own ClockHandler, so that its children read a
// clock that can be paused apart from the rest of the scene.
#include "scene/core/Item.h"

class ClockHandler;

class Clock : public Item {
 public:
  Clock();
  ~Clock() override;

  bool IsA(int32_t classId) const override;
  // " [Clock] " (without the name).
  std::wstring Describe(bool withModifiers) const override;

  // The clock handler the constructor attached (null once it was removed).
  ClockHandler* GetClockHandler();
};
