#pragma once
// Tracks whether the pointer is over the owner: on each motion event it hit
// tests the owner at the pointer and sets the owner's rolled-over state when
// the pointer enters or leaves, calling OnEnter or OnLeave.
#include <cstdint>

#include "scene/core/EvtHandler.h"

class RollOverHandler : public EvtHandler {
 public:
  // The two parameters are only stored (nothing reads them).
  RollOverHandler(int32_t paramA, int32_t paramB);
  ~RollOverHandler() override;

  bool IsA(int32_t classId) const override;
  void OnEnter(om::Event& event) override;   // owner rolled over
  void OnLeave(om::Event& event) override;   // owner not rolled over
  void OnMouseMove(om::Event& event) override;

  virtual void SetParamA(int32_t value);
  virtual void SetParamB(int32_t value);

  int32_t GetParamA() const { return _paramA; }
  int32_t GetParamB() const { return _paramB; }
  bool IsRolledOver() const { return _rolledOver; }

 protected:
  int32_t _paramA;
  int32_t _paramB;
  bool _rolledOver = false;
};
