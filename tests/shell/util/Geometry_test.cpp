/*
 * Checks the integer points and rectangles, the colour bytes and the 4x4 matrices used for
 * drawing. Point arithmetic is held at the int32 limits, and rectangle operations are run from a
 * table that shows how clipping and intersecting part ways on disjoint or empty input. The matrix
 * tests treat points as row vectors, so in a product the left matrix acts first, and a default
 * matrix serves as the identity. Results that pass through an inverse are compared with a
 * tolerance.
 */
#include "shell/util/Geometry.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using om::Matrix;
using om::Point;
using om::Rect;
using om::Vector3;

TEST(PointTest, ArithmeticAndComparison) {
  Point p(3, 4);
  p += Point(1, -2);
  EXPECT_EQ(p, Point(4, 2));
  p -= Point(10, 10);
  EXPECT_EQ(p, Point(-6, -8));
  EXPECT_EQ(Point(1, 2) + Point(3, 4), Point(4, 6));
  EXPECT_EQ(Point(1, 2) - Point(3, 4), Point(-2, -2));
  EXPECT_EQ(Point(1, -2).Negate(), Point(-1, 2));
  EXPECT_EQ(Point(1, -2) * 3, Point(3, -6));
  EXPECT_TRUE(Point(1, 2) != Point(1, 3));
  EXPECT_FALSE(Point(1, 2) != Point(1, 2));
  // Held at the int32 range's ends instead of overflowing.
  const int32_t big = INT32_MAX, small = INT32_MIN;
  // Each axis is held on its own: x would pass the upper end and y the lower one.
  EXPECT_EQ(Point(big, small) + Point(1, -1), Point(big, small));
  EXPECT_EQ(Point(small, big) - Point(1, -1), Point(small, big));
  // INT32_MIN has no positive counterpart, so it becomes INT32_MAX. Negating INT32_MAX is exact
  // and ends one above the minimum.
  EXPECT_EQ(Point(small, big).Negate(), Point(big, -big));
  EXPECT_EQ(Point(big, small) * 2, Point(big, small));
  p = Point(big, 0);
  p += Point(big, 0);
  EXPECT_EQ(p, Point(big, 0));
}

// Each axis is tested by itself, not the straight distance: (8,2) is about 4.24 away from (5,5)
// and still near for a limit of 4.
TEST(PointTest, IsNearIsStrictOnBothAxes) {
  struct Case {
    Point other;
    bool near;
  } cases[] = {
      {{8, 2}, true},   // differences 3 and 3
      {{9, 5}, false},  // x differs by exactly 4
      {{5, 1}, false},  // y differs by exactly 4
      {{1, 9}, false},
      {{5, 5}, true},
      {{2, 8}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Point(5, 5).IsNear(c.other, 4), c.near) << c.other.x << "," << c.other.y;
}

TEST(RectTest, EdgesAndHalfOpenContainment) {
  const Rect r(10, 10, 5, 5);
  // The right edge is the last column inside, 10 + 5 - 1 = 14, so a point at 15 is already
  // outside.
  EXPECT_EQ(r.Right(), 14);
  EXPECT_EQ(r.Bottom(), 14);
  EXPECT_EQ(r.Position(), Point(10, 10));
  EXPECT_EQ(r.Size(), Point(5, 5));
  EXPECT_TRUE(r.Contains(Point(14, 14)));
  EXPECT_TRUE(r.Contains(Point(10, 10)));
  EXPECT_FALSE(r.Contains(Point(15, 10)));
  EXPECT_FALSE(r.Contains(Point(10, 15)));
  EXPECT_FALSE(r.Contains(Point(9, 12)));
  EXPECT_EQ(Rect(Point(1, 2), Point(3, 4)), Rect(1, 2, 3, 4));
  EXPECT_EQ(Rect(), Rect(0, 0, 0, 0));
}

TEST(RectTest, IntersectionsClippingAndUnion) {
  // Clipping to a disjoint rectangle gives all zeros, and clipping to an empty one changes
  // nothing. Intersect just takes the inner edges, so a disjoint pair leaves a negative size: the
  // right edge 10 minus the left edge 20 is -10. Touching edges count as intersecting although the
  // shared part has no width. Union is the bounding box and takes in an empty rectangle's corner
  // too.
  struct Case {
    const char* what;
    Rect a, b;
    bool intersects;
    Rect clipped, intersected, united;
  } cases[] = {
      {"touching", {0, 0, 10, 10}, {10, 0, 5, 5}, true,
       {10, 0, 0, 5}, {10, 0, 0, 5}, {0, 0, 15, 10}},
      {"overlapping", {0, 0, 10, 10}, {5, 5, 10, 10}, true,
       {5, 5, 5, 5}, {5, 5, 5, 5}, {0, 0, 15, 15}},
      {"disjoint", {0, 0, 10, 10}, {20, 0, 5, 5}, false,
       {0, 0, 0, 0}, {20, 0, -10, 5}, {0, 0, 25, 10}},
      {"other empty", {3, 4, 10, 10}, {0, 0, 0, 0}, false,
       {3, 4, 10, 10}, {3, 4, -3, -4}, {0, 0, 13, 14}},
      {"inside", {0, 0, 100, 100}, {10, 20, 5, 6}, true,
       {10, 20, 5, 6}, {10, 20, 5, 6}, {0, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
    // The operations change the rectangle in place, so each one starts from a new copy.
    Rect clipped = c.a;
    clipped.ClipTo(c.b);
    EXPECT_EQ(clipped, c.clipped);
    Rect intersected = c.a;
    intersected.Intersect(c.b);
    EXPECT_EQ(intersected, c.intersected);
    Rect united = c.a;
    united.Union(c.b);
    EXPECT_EQ(united, c.united);
  }
}

TEST(RectTest, DisjointIntersectIsEmpty) {
  Rect r(0, 0, 10, 10);
  r.Intersect(Rect(20, 20, 5, 5));
  EXPECT_LT(r.Width(), 0);
  // The size here is -10 by -10, so emptiness has to mean zero or less on an axis, not just zero.
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_TRUE(Rect(0, 0, 0, 5).IsEmpty());
  EXPECT_TRUE(Rect(0, 0, 5, -1).IsEmpty());
  EXPECT_FALSE(Rect(0, 0, 1, 1).IsEmpty());
}

TEST(RectTest, Setters) {
  Rect r;
  r.Set(1, 2, 3, 4);
  r.Offset(Point(10, 20));
  EXPECT_EQ(r, Rect(11, 22, 3, 4));
  // Growing adds to the size and leaves the position alone: 3 + 2 = 5 wide and 4 - 1 = 3 high.
  r.Grow(Point(2, -1));
  EXPECT_EQ(r, Rect(11, 22, 5, 3));
  r.SetPosition(Point(0, 1));
  r.SetSize(Point(7, 8));
  EXPECT_EQ(r, Rect(0, 1, 7, 8));
  Rect s;
  s.Assign(r);
  EXPECT_EQ(s, r);
}

TEST(ColorTest, BytesAndEquality) {
  om::Color c(1, 2, 3, 4);
  EXPECT_EQ(c.R(), 1);
  EXPECT_EQ(c.G(), 2);
  EXPECT_EQ(c.B(), 3);
  EXPECT_EQ(c.A(), 4);
  c.SetA(200);
  EXPECT_EQ(c, om::Color(1, 2, 3, 200));
  EXPECT_FALSE(c == om::Color(1, 2, 3, 201));
  // Alpha sits in the top byte, followed by red, green and blue; 200 is 0xC8.
  EXPECT_EQ(c.ToArgb(), 0xC8010203u);
  EXPECT_EQ(om::Color::FromArgb(0xC8010203u), c);
}

void ExpectMatrixNear(const Matrix& a, const Matrix& b, float tolerance) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

TEST(MatrixTest, BuildersAndProduct) {
  Matrix t = Matrix().Translation(Vector3(100, 50, 0));
  Vector3 out;
  om::TransformCoord(out, Vector3(1, 2, 0), t);
  EXPECT_EQ(out, Vector3(101, 52, 0));

  Matrix s = Matrix().Scaling(Vector3(2, 3, 4));
  // The point (1,1,1) scales to (2,3,4) and then moves to (102,53,4). In the other order the shift
  // is scaled as well: (101,51,1) becomes (202,153,4).
  om::TransformCoord(out, Vector3(1, 1, 1), s * t);  // scale first, then move
  EXPECT_EQ(out, Vector3(102, 53, 4));
  om::TransformCoord(out, Vector3(1, 1, 1), t * s);  // move first, then scale
  EXPECT_EQ(out, Vector3(202, 153, 4));

  Matrix o = Matrix().Orthographic(800, 600, 0, 1);
  // The view is centred on the origin: x = 400 maps to 400 * 2 / 800 = 1 and x = -400 to -1. Depth
  // 0 to 1 passes unchanged.
  EXPECT_FLOAT_EQ(o.m[0], 2.0f / 800);
  EXPECT_FLOAT_EQ(o.m[5], 2.0f / 600);
  EXPECT_FLOAT_EQ(o.m[10], 1.0f);
  EXPECT_FLOAT_EQ(o.m[14], 0.0f);
  EXPECT_FLOAT_EQ(o.m[15], 1.0f);
  EXPECT_FLOAT_EQ(o.m[1] + o.m[4] + o.m[12] + o.m[13] + o.m[11], 0.0f);
}

TEST(MatrixTest, InverseOfAGeneralMatrix) {
  // The last column is not 0,0,0,1, so a shortcut for plain scale-and-move matrices would fail
  // here. The determinant is 24.
  const Matrix a(2, 0, 1, 0,
                 1, 3, 0, 0,
                 0, 1, 4, 1,
                 5, -2, 3, 1);
  Matrix inv;
  om::Inverse(inv, a);
  ExpectMatrixNear(a * inv, Matrix(), 1e-5f);
  ExpectMatrixNear(inv * a, Matrix(), 1e-5f);
}

TEST(MatrixTest, InverseInPlaceMapsWindowPixelsBack) {
  // A screen transform: scale 1.5, then shift right by 80 (bars at the sides).
  Matrix screen = Matrix().Scaling(Vector3(1.5f, 1.5f, 1)) * Matrix().Translation(Vector3(80, 0, 0));
  Vector3 window;
  om::TransformCoord(window, Vector3(400, 300, 0), screen);
  EXPECT_EQ(window, Vector3(680, 450, 0));
  // Source and result are the same object, so the inverse must not overwrite elements it still has
  // to read.
  om::Inverse(screen, screen);
  Vector3 logical;
  om::TransformCoord(logical, window, screen);
  // Dividing by 1.5 is not exact in binary floats, hence the tolerance; the forward values 400 *
  // 1.5 + 80 = 680 and 300 * 1.5 = 450 are exact.
  EXPECT_NEAR(logical.x, 400.0f, 1e-3f);
  EXPECT_NEAR(logical.y, 300.0f, 1e-3f);
}

TEST(MatrixTest, NearlySingularInverseIsIdentity) {
  // Determinant 0.00005: below the threshold.
  const Matrix tiny = Matrix().Scaling(Vector3(0.00005f, 1, 1));
  // Starts as something other than the identity, so the check proves that the result is written
  // and not merely left alone.
  Matrix out = Matrix().Translation(Vector3(1, 2, 3));
  om::Inverse(out, tiny);
  EXPECT_EQ(out, Matrix());
  // Determinant 0.001: inverted.
  om::Inverse(out, Matrix().Scaling(Vector3(0.001f, 1, 1)));
  EXPECT_NEAR(out.m[0], 1000.0f, 0.01f);
}

}  // namespace
