#pragma once
// Small geometry helpers of the draw pass and the particles: a point from a
// pair of floats, the rotation about Z and the in-place inverse of a matrix.
#include "shell/util/Geometry.h"

namespace scenemath {

// Each coordinate converted by truncation toward zero. Values beyond the int32
// range (and NaN) are held at the range's ends (NaN gives 0).
om::Point PointFromFloat(float x, float y);

// A rotation about Z by the angle in radians; rows (cos a, sin a, 0, 0),
// (-sin a, cos a, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1). With row vectors and y
// growing downwards a positive angle turns clockwise on the screen.
om::Matrix Rotation(float radians);

// Inverts the matrix in place (om::Inverse: a singular matrix becomes the
// identity) and answers it.
om::Matrix& Invert(om::Matrix& m);

// A double converted to an int32 by truncation toward zero, held at the
// range's ends; NaN gives 0.
int32_t TruncToInt(double value);

}  // namespace scenemath
