/*
 * Scales one draw of the platform generator onto the wanted range.
 */
#include "shell/util/Random.h"

#include <algorithm>

#include "platform/system/Random.h"

namespace om {

int32_t RandomInt(int32_t a, int32_t b) {
  const int32_t lo = std::min(a, b);
  const int32_t hi = std::max(a, b);
  const double r = plat::Rand();  // 0 .. 32767
  const double range = static_cast<double>(hi) - static_cast<double>(lo) + 1.0;
  // For 1 to 6, r = 32767 gives 5.9998, cut to 5, so 6 is the highest result.
  const auto offset = static_cast<int64_t>(r * range / 32768.0);
  return static_cast<int32_t>(lo + offset);
}

}  // namespace om
