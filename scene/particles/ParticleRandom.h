#pragma once
// The random spreads of the particle system, all drawn from the process-wide
// generator (0 to 32767). Sums are held within int32, so that extreme values
// in an effect file cannot overflow.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/system/Random.h"
#include "shell/util/Point.h"

namespace particles {

inline int32_t ClampToInt(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// a + b, held at the ends of the int32 range.
inline int32_t SaturatingAdd(int32_t a, int32_t b) { return ClampToInt(int64_t(a) + b); }

// floor(value) as an int32, held at the range's ends; NaN gives 0.
inline int32_t FloorToInt(double value) { return om::TruncToInt(std::floor(value)); }

// base + (rand mod 2d) - d; the base alone when d is 0.
inline int32_t Spread(int32_t base, int32_t deviation) {
  if (deviation == 0) return base;
  const int64_t range = 2 * int64_t(deviation);
  return ClampToInt(int64_t(base) + plat::Rand() % range - deviation);
}

// base - d plus a random amount in steps of 0.001 below 2d. A deviation too
// small to give a step (|2d| below 0.001) counts as none.
inline float Spread(float base, float deviation) {
  const int32_t range = om::TruncToInt(2.0 * double(deviation) * 1000.0);
  if (range == 0) return base;
  return (base * 1000.0f + static_cast<float>(plat::Rand() % range) - deviation * 1000.0f) / 1000.0f;
}

}  // namespace particles
