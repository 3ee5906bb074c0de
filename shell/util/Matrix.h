#pragma once
// Vectors and 4x4 matrices in the row-vector layout: a point (x, y, z, 1) is
// multiplied from the left and row 3 (elements 12, 13, 14) holds the translation.

namespace om {

class Vector3 {
 public:
  Vector3() = default;
  Vector3(float px, float py, float pz) : x(px), y(py), z(pz) {}
  void Set(float px, float py, float pz) { x = px; y = py; z = pz; }
  Vector3 Negate() const { return Vector3(-x, -y, -z); }
  bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

class Matrix {
 public:
  // The identity.
  Matrix();
  // Sixteen elements given row by row.
  Matrix(float e0, float e1, float e2, float e3, float e4, float e5, float e6, float e7,
         float e8, float e9, float e10, float e11, float e12, float e13, float e14, float e15);

  // Element (row, column).
  float& operator()(int row, int column) { return m[row * 4 + column]; }
  float operator()(int row, int column) const { return m[row * 4 + column]; }

  // These set this matrix and return it, so `Matrix().Translation(v)` builds one.
  Matrix& SetIdentity();
  // Identity with row 3 = (v.x, v.y, v.z, 1).
  Matrix& Translation(const Vector3& v);
  // Diagonal (v.x, v.y, v.z, 1).
  Matrix& Scaling(const Vector3& v);
  // All zero except e0 = 2/w, e5 = 2/h, e10 = 1/(zFar - zNear),
  // e14 = zNear/(zNear - zFar), e15 = 1.
  Matrix& Orthographic(float w, float h, float zNear, float zFar);
  // A rotation about Z by the angle in radians; rows (cos a, sin a, 0, 0),
  // (-sin a, cos a, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1). With row vectors and y
  // growing downwards a positive angle turns clockwise on the screen.
  Matrix& Rotation(float radians);
  // Inverts this matrix in place (see Inverse: a singular one becomes the identity).
  Matrix& Invert();

  bool operator==(const Matrix& o) const;

  float m[16];
};

// Element (i, j) = sum over k of a(i, k) b(k, j), each result rounded to float.
Matrix operator*(const Matrix& a, const Matrix& b);

// out = the inverse of in. When |determinant| < 0.0001, out is the identity.
// out may be the same object as in.
void Inverse(Matrix& out, const Matrix& in);

// out = (x, y, z, 1) * m, without the division by w.
void TransformCoord(Vector3& out, const Vector3& in, const Matrix& m);

}  // namespace om
