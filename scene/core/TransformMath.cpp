/*
 * Converts floating-point values to integer points and builds or inverts matrices for the scene.
 * Point conversion goes through TruncToInt, which settles every value the plain cast cannot
 * represent before casting.
 */
#include "scene/core/TransformMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace scenemath {

int32_t TruncToInt(double value) {
  // NaN fails both range comparisons below, so it must be caught first; casting it would be
  // undefined behaviour.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

om::Point PointFromFloat(float x, float y) { return om::Point(TruncToInt(x), TruncToInt(y)); }

om::Matrix Rotation(float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return om::Matrix(c, s, 0.0f, 0.0f,  //
                    -s, c, 0.0f, 0.0f,  //
                    0.0f, 0.0f, 1.0f, 0.0f,  //
                    0.0f, 0.0f, 0.0f, 1.0f);
}

om::Matrix& Invert(om::Matrix& m) {
  om::Inverse(m, m);
  return m;
}

}  // namespace scenemath
