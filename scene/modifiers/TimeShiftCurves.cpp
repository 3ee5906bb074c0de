/*
 * Computes easing curves as pure functions of t and each object's settings. Some curves pin the
 * end to exactly 1 while others only come near it, so a modifier that needs an exact end value
 * must set it itself.
 */
#include "scene/modifiers/TimeShiftCurves.h"

#include <cmath>

namespace {
// "t not less than 1": a NaN is not, so it takes the formula.
bool AtEnd(double t) { return t >= 1.0; }
}  // namespace

double Accelerate::Shift(double t) {
  if (AtEnd(t)) return 1.0;
  switch (GetKind()) {
    case 0: return 1.0 - std::sin(1.57075 * t + 1.57075);
    case 2: return t * t * t;
    case 3: return t * t * t * t;
    default: return t * t;
  }
}

double Decelerate::Shift(double t) {
  if (AtEnd(t)) return 1.0;
  const double u = 1.0 - t;
  switch (GetKind()) {
    case 0: return std::sin(1.57075 * t);
    case 2: return 1.0 - u * u * u;
    case 3: return 1.0 - u * u * u * u;
    default: return 1.0 - u * u;
  }
}

// Within 0..1 the tangent's argument stays in -1.25..1.25, clear of its poles.
double Crest::Shift(double t) { return std::tan((t - 0.5) * 2.5) / 6.0 + 0.5; }

double Trough::Shift(double t) { return std::atan((t - 0.5) * 6.0) / 2.5 + 0.5; }

double OverShoot::Shift(double t) {
  const double u = 1.0 - 1.4 * t;
  return 1.2 * (1.0 - u * u);
}

double Pendulum::Shift(double t) {
  if (AtEnd(t)) return 1.0;
  // The quarter-turn shift makes the sine about -1 at t = 0, so the curve starts near 0.
  return 1.0 + (1.0 - t) * std::sin(6.283 * (_frequency * t - 0.25));
}
