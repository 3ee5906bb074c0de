#include "shell/util/Point.h"

#include <cstdlib>

namespace om {

Point::~Point() = default;

bool Point::IsNear(const Point& other, int32_t d) const {
  // Differences taken in 64 bits so that far-apart points cannot overflow.
  const int64_t dx = std::llabs(int64_t(other.x) - x);
  const int64_t dy = std::llabs(int64_t(other.y) - y);
  return dx < d && dy < d;
}

}  // namespace om
