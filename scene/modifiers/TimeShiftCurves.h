#pragma once
// The time-shift curves. Each maps a modifier's raw progress t to the eased
// progress e it applies; the formulas use their constants exactly as written
// (1.57075 and 6.283 are not pi / 2 and 2 pi), and are applied unchanged
// outside 0..1 except where a curve says it holds 1 from t = 1 on. A t that is
// not a number takes the formula.
#include <cstdint>

#include "scene/core/TimeShift.h"

// By kind: 0 a quarter sine, 2 t cubed, 3 t to the fourth, any other t
// squared; 1 from t = 1 on.
class Accelerate : public TimeShift {
 public:
  double Shift(double t) override;
};

// The mirror of Accelerate: 0 sin(1.57075 t), 2 and 3 one minus (1 - t) cubed
// or to the fourth, any other one minus (1 - t) squared; 1 from t = 1 on.
class Decelerate : public TimeShift {
 public:
  double Shift(double t) override;
};

// Fast at both ends, slow in the middle: tan((t - 0.5) * 2.5) / 6 + 0.5, from
// -0.0016 at 0 to 1.0016 at 1.
class Crest : public TimeShift {
 public:
  double Shift(double t) override;
};

// Slow at both ends, fast in the middle: atan((t - 0.5) * 6) / 2.5 + 0.5.
class Trough : public TimeShift {
 public:
  double Shift(double t) override;
};

// Rises past the end to 1.2 at t = 1 / 1.4 and comes back to 1.008 at 1.
class OverShoot : public TimeShift {
 public:
  double Shift(double t) override;
};

// Swings about 1 with an amplitude shrinking to 0 at t = 1:
// 1 + (1 - t) sin(6.283 (frequency t - 0.25)); 1 from t = 1 on.
class Pendulum : public TimeShift {
 public:
  double Shift(double t) override;
  virtual void SetFrequency(double frequency) { _frequency = frequency; }
  double GetFrequency() const { return _frequency; }

 private:
  double _frequency = 1.5;
};
