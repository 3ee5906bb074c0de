/*
 * Builds 4x4 float transforms, and multiplies, inverts and applies them. The builder methods
 * overwrite the whole matrix instead of adding to what it held, so combining transforms takes
 * operator*. Inverse works from cofactors and falls back to the identity when the determinant is
 * close to zero.
 */
#include "shell/util/Matrix.h"

#include <cmath>
#include <cstring>

namespace om {

Matrix::Matrix() { SetIdentity(); }

Matrix::Matrix(float e0, float e1, float e2, float e3, float e4, float e5, float e6, float e7,
               float e8, float e9, float e10, float e11, float e12, float e13, float e14,
               float e15)
    : m{e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15} {}

Matrix& Matrix::SetIdentity() {
  static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::memcpy(m, kIdentity, sizeof m);
  return *this;
}

Matrix& Matrix::Translation(const Vector3& v) {
  SetIdentity();
  m[12] = v.x;
  m[13] = v.y;
  m[14] = v.z;
  return *this;
}

Matrix& Matrix::Scaling(const Vector3& v) {
  SetIdentity();
  m[0] = v.x;
  m[5] = v.y;
  m[10] = v.z;
  return *this;
}

// Maps x from -w/2..w/2 and y from -h/2..h/2 to -1..1, and z from zNear..zFar to 0..1. With zNear
// 1 and zFar 101, z = 1 gives 0.01 - 0.01 = 0 and z = 101 gives 1.01 - 0.01 = 1. w and h must not
// be zero, and zNear and zFar must differ.
Matrix& Matrix::Orthographic(float w, float h, float zNear, float zFar) {
  for (float& e : m) e = 0.0f;
  m[0] = 2.0f / w;
  m[5] = 2.0f / h;
  m[10] = 1.0f / (zFar - zNear);
  m[14] = zNear / (zNear - zFar);
  m[15] = 1.0f;
  return *this;
}

Matrix& Matrix::Rotation(float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  SetIdentity();
  // A quarter turn has c = 0 and s = 1, so the point (1, 0) goes to (0, 1).
  m[0] = c;
  m[1] = s;
  m[4] = -s;
  m[5] = c;
  return *this;
}

Matrix& Matrix::Invert() {
  // Passing the same matrix twice relies on Inverse reading all of its input before it writes.
  Inverse(*this, *this);
  return *this;
}

// Compares exactly, with no tolerance, so results that differ only by rounding are unequal, and a
// NaN element makes a matrix unequal even to itself.
bool Matrix::operator==(const Matrix& o) const {
  for (int i = 0; i < 16; ++i)
    if (m[i] != o.m[i]) return false;
  return true;
}

// With row vectors the left factor applies first: x = 3 under a scaling by 2 times a translation
// by 10 gives 16, while the swapped order gives 26. The sums go into a separate result, so a and b
// may be the same matrix.
Matrix operator*(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = a(i, 0) * b(0, j);
      sum = sum + a(i, 1) * b(1, j);
      sum = sum + a(i, 2) * b(2, j);
      sum = sum + a(i, 3) * b(3, j);
      r(i, j) = sum;
    }
  }
  return r;
}

void Inverse(Matrix& out, const Matrix& in) {
  const float a00 = in(0, 0), a01 = in(0, 1), a02 = in(0, 2), a03 = in(0, 3);
  const float a10 = in(1, 0), a11 = in(1, 1), a12 = in(1, 2), a13 = in(1, 3);
  const float a20 = in(2, 0), a21 = in(2, 1), a22 = in(2, 2), a23 = in(2, 3);
  const float a30 = in(3, 0), a31 = in(3, 1), a32 = in(3, 2), a33 = in(3, 3);

  // 2x2 minors of rows 2 and 3, by column pair.
  const float s01 = a20 * a31 - a21 * a30;
  const float s02 = a20 * a32 - a22 * a30;
  const float s03 = a20 * a33 - a23 * a30;
  const float s12 = a21 * a32 - a22 * a31;
  const float s13 = a21 * a33 - a23 * a31;
  const float s23 = a22 * a33 - a23 * a32;

  // Cofactors of row 0; the determinant is expanded along that row.
  const float c00 = a11 * s23 - a12 * s13 + a13 * s12;
  const float c01 = -(a10 * s23 - a12 * s03 + a13 * s02);
  const float c02 = a10 * s13 - a11 * s03 + a13 * s01;
  const float c03 = -(a10 * s12 - a11 * s02 + a12 * s01);
  float det = a00 * c00;
  det = det + a01 * c01;
  det = det + a02 * c02;
  det = det + a03 * c03;

  // Keeps the division below away from zero. The limit is absolute, so small scales count as
  // singular too: 0.04 on all three axes gives a determinant of 0.000064 and therefore the
  // identity.
  if (std::fabs(det) < 0.0001f) {
    out.SetIdentity();
    return;
  }

  // Cofactors of row 1.
  const float c10 = -(a01 * s23 - a02 * s13 + a03 * s12);
  const float c11 = a00 * s23 - a02 * s03 + a03 * s02;
  const float c12 = -(a00 * s13 - a01 * s03 + a03 * s01);
  const float c13 = a00 * s12 - a01 * s02 + a02 * s01;

  // 2x2 minors of rows 0 and 1 for the cofactors of rows 2 and 3.
  const float t01 = a00 * a11 - a01 * a10;
  const float t02 = a00 * a12 - a02 * a10;
  const float t03 = a00 * a13 - a03 * a10;
  const float t12 = a01 * a12 - a02 * a11;
  const float t13 = a01 * a13 - a03 * a11;
  const float t23 = a02 * a13 - a03 * a12;

  const float c20 = a31 * t23 - a32 * t13 + a33 * t12;
  const float c21 = -(a30 * t23 - a32 * t03 + a33 * t02);
  const float c22 = a30 * t13 - a31 * t03 + a33 * t01;
  const float c23 = -(a30 * t12 - a31 * t02 + a32 * t01);
  const float c30 = -(a21 * t23 - a22 * t13 + a23 * t12);
  const float c31 = a20 * t23 - a22 * t03 + a23 * t02;
  const float c32 = -(a20 * t13 - a21 * t03 + a23 * t01);
  const float c33 = a20 * t12 - a21 * t02 + a22 * t01;

  // Every cofactor is taken from in before out is written, so out may be in.
  const float inv = 1.0f / det;
  // The cofactors go in transposed, with c10 next to c00, because the inverse is the transposed
  // cofactor matrix divided by the determinant.
  out = Matrix(c00 * inv, c10 * inv, c20 * inv, c30 * inv,
               c01 * inv, c11 * inv, c21 * inv, c31 * inv,
               c02 * inv, c12 * inv, c22 * inv, c32 * inv,
               c03 * inv, c13 * inv, c23 * inv, c33 * inv);
}

// The sums are finished before out is written, so out may be the same vector as in. Row 3 is added
// unscaled because w counts as 1: (1, 2, 0) under a translation by (10, 20, 0) gives (11, 22, 0).
void TransformCoord(Vector3& out, const Vector3& in, const Matrix& m) {
  const float x = in.x * m(0, 0) + in.y * m(1, 0) + in.z * m(2, 0) + m(3, 0);
  const float y = in.x * m(0, 1) + in.y * m(1, 1) + in.z * m(2, 1) + m(3, 1);
  const float z = in.x * m(0, 2) + in.y * m(1, 2) + in.z * m(2, 2) + m(3, 2);
  out.Set(x, y, z);
}

}  // namespace om
