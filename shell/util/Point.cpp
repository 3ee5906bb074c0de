#include "shell/util/Point.h"

#include <cmath>
#include <limits>

#include <cstdlib>

namespace om {

int32_t TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}


Point::~Point() = default;

bool Point::IsNear(const Point& other, int32_t d) const {
  // Differences taken in 64 bits so that far-apart points cannot overflow.
  const int64_t dx = std::llabs(int64_t(other.x) - x);
  const int64_t dy = std::llabs(int64_t(other.y) - y);
  return dx < d && dy < d;
}

}  // namespace om
