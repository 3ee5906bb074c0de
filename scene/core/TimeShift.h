#pragma once
// A time-shift curve: maps a modifier's raw progress t (elapsed time over
// duration) to the eased progress it applies. The curves themselves derive
// from this class; they cannot be told apart by class id.
#include <cstdint>

#include "scene/core/Base.h"

class TimeShift : public Base {
 public:
  TimeShift() = default;
  ~TimeShift() override = default;

  bool IsA(int32_t classId) const override {
    return classId == classid::kTimeShift || Base::IsA(classId);
  }

  virtual int32_t GetKind() const { return _kind; }
  virtual void SetKind(int32_t kind) { _kind = kind; }
  virtual double Shift(double t) = 0;

 private:
  int32_t _kind = 1;
};
