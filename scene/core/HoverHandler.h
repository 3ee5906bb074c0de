#pragma once
// Posts a hover-on event (30) with the owner's click id once the pointer has
// rested on the owner for the delay, and a hover-off event (31) on every
// leave (also when the hover-on never came). The delay is measured on the
// system tick count, not on the scene clock.
#include <cstdint>

#include "scene/core/RollOverHandler.h"

class HoverHandler : public RollOverHandler {
 public:
  explicit HoverHandler(int32_t delayMs);
  ~HoverHandler() override;

  bool IsA(int32_t classId) const override;
  // The Item cycle, then the hover-on once the delay has passed.
  void Cycle() override;
  void OnEnter(om::Event& event) override;
  void OnLeave(om::Event& event) override;

  // Posts event 30 with the owner's click id.
  virtual void OnHover();

  int32_t GetDelay() const { return _delay; }
  bool IsWaiting() const { return _waiting; }

 private:
  int32_t _delay;
  // The tick count at the last enter, while waiting for the hover-on.
  uint32_t _hoverStart = 0;
  bool _waiting = false;
};
