// The path geometry: Bezier points, the arc-length tables against golden
// numbers, the parameter at the ends of a path and hostile control points.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "game/core/board/Path.h"

namespace {

Path MakePath(std::initializer_list<PathPoint> points) {
  Path path;
  for (const PathPoint& point : points) path.points.Add(point);
  path.BuildArcLength();
  return path;
}

// A quarter circle of radius 100 about the origin, as one cubic segment.
constexpr float kHandle = 55.22847498f;
Path QuarterCircle() { return MakePath({{0, 100}, {kHandle, 100}, {100, kHandle}, {100, 0}}); }

TEST(PathTest, BezierPointAndTangentOfOneSegment) {
  const float p[8] = {0, 0, 10, 20, 30, 20, 40, 0};
  float out[2];
  BezierPoint(out, p, 0.0f);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  BezierPoint(out, p, 1.0f);
  EXPECT_FLOAT_EQ(out[0], 40.0f);
  BezierPoint(out, p, 0.5f);
  EXPECT_FLOAT_EQ(out[0], 20.0f);
  EXPECT_FLOAT_EQ(out[1], 15.0f);
  BezierTangent(out, p, 0.0f);  // P1 - P0, without the factor 3
  EXPECT_FLOAT_EQ(out[0], 10.0f);
  EXPECT_FLOAT_EQ(out[1], 20.0f);
  BezierTangent(out, p, 1.0f);  // P3 - P2
  EXPECT_FLOAT_EQ(out[0], 10.0f);
  EXPECT_FLOAT_EQ(out[1], -20.0f);
}

TEST(PathTest, StraightSegmentMeasuresItsChord) {
  const Path path = MakePath({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
  ASSERT_EQ(path.SegmentCount(), 1);
  EXPECT_FLOAT_EQ(path.table[0].parameter, 0.0f);
  EXPECT_FLOAT_EQ(path.table[0].length, 0.0f);
  EXPECT_FLOAT_EQ(path.table.Back().parameter, 1.0f);
  EXPECT_FLOAT_EQ(path.Length(), 30.0f);
  EXPECT_FLOAT_EQ(path.segments[0].length, 30.0f);
  EXPECT_EQ(path.segments[0].firstTableIndex, 0);
  EXPECT_EQ(path.segments[0].lastTableIndex, path.table.Count() - 1);
  // 30 pixels halved until the chords are at most 3: 16 chords of 1.875.
  EXPECT_EQ(path.table.Count(), 17);
  for (int32_t i = 1; i < path.table.Count(); ++i) {
    EXPECT_GT(path.table[i].parameter, path.table[i - 1].parameter);
    EXPECT_LE(path.table[i].length - path.table[i - 1].length, 3.0f);
  }
  EXPECT_FLOAT_EQ(path.LengthToParam(15.0f), 0.5f);
  EXPECT_NEAR(path.LengthToParam(10.0f), 1.0f / 3.0f, 1e-6);
}

TEST(PathTest, QuarterCircleLength) {
  const Path path = QuarterCircle();
  // The cubic's own length is 157.1017 (the circle's is 157.0796); chords
  // of at most 3 pixels fall short of it by less than 0.01.
  EXPECT_NEAR(path.Length(), 157.10f, 0.02f);
  EXPECT_LE(path.Length(), 157.1017f);
  // By symmetry half the length is reached at t = 0.5.
  EXPECT_NEAR(path.LengthToParam(path.Length() / 2), 0.5f, 1e-3);
}

TEST(PathTest, LengthToParamAtTheEnds) {
  const Path path = MakePath({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}, {30, 20}, {30, 30}});
  ASSERT_EQ(path.SegmentCount(), 2);
  EXPECT_FLOAT_EQ(path.LengthToParam(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(path.LengthToParam(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(path.LengthToParam(NAN), 0.0f);
  EXPECT_FLOAT_EQ(path.LengthToParam(path.Length()), 2.0f);
  EXPECT_FLOAT_EQ(path.LengthToParam(1e9f), 2.0f);
  EXPECT_NEAR(path.LengthToParam(45.0f), 1.5f, 1e-5);
  // Each segment's run ends with the parameter k + 1.
  EXPECT_FLOAT_EQ(path.table[path.segments[0].lastTableIndex].parameter, 1.0f);
  EXPECT_EQ(path.segments[1].firstTableIndex, path.segments[0].lastTableIndex);
  EXPECT_FLOAT_EQ(path.segments[1].cumulativeLength, 60.0f);
}

TEST(PathTest, LastParameterGivesTheLastPointAndTheLastTangent) {
  const Path path = MakePath({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}, {30, 20}, {30, 30}});
  float out[2];
  path.PointAt(out, 2.0f);
  EXPECT_FLOAT_EQ(out[0], 30.0f);
  EXPECT_FLOAT_EQ(out[1], 30.0f);
  path.TangentAt(out, 2.0f);  // the last segment at t = 1: P3 - P2
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[1], 10.0f);
  path.PointAt(out, 1.0f);  // the shared point, from the second segment
  EXPECT_FLOAT_EQ(out[0], 30.0f);
  EXPECT_FLOAT_EQ(out[1], 0.0f);
  // Outside [0, segment count] the parameter is clamped.
  path.PointAt(out, 7.0f);
  EXPECT_FLOAT_EQ(out[1], 30.0f);
  path.PointAt(out, -3.0f);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  path.PointAt(out, NAN);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST(PathTest, DegeneratePathsReadNothingBeyondTheirPoints) {
  Path empty;
  empty.BuildArcLength();
  float out[2] = {9, 9};
  empty.PointAt(out, 0.0f);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(empty.LengthToParam(5.0f), 0.0f);

  const Path single = MakePath({{5, 6}});
  EXPECT_EQ(single.SegmentCount(), 0);
  single.PointAt(out, 0.0f);
  EXPECT_FLOAT_EQ(out[0], 5.0f);
  EXPECT_FLOAT_EQ(out[1], 6.0f);

  // Six points make one whole segment; the spare points are not used.
  const Path six = MakePath({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  EXPECT_EQ(six.SegmentCount(), 1);
  six.PointAt(out, 1.0f);
  EXPECT_FLOAT_EQ(out[0], 3.0f);
}

TEST(PathTest, RebuildStartsFromEmptyTables) {
  Path path = MakePath({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
  const int32_t entries = path.table.Count();
  path.BuildArcLength();
  EXPECT_EQ(path.table.Count(), entries);
  EXPECT_EQ(path.SegmentCount(), 1);
  EXPECT_FLOAT_EQ(path.Length(), 30.0f);
}

TEST(PathTest, SubdivisionStopsOnHostilePoints) {
  // A NaN point never gives a short chord, and huge ones give long chords at
  // every depth: the depth cap ends the subdivision all the same.
  for (float bad : {NAN, INFINITY, 1e30f}) {
    SCOPED_TRACE(bad);
    const Path path = MakePath({{0, 0}, {bad, 0}, {0, bad}, {30, 0}});
    EXPECT_LE(path.table.Count(), (1 << Path::kMaxDepth) + 1);
  }
  // The largest coordinates the level file allows stay well below the cap.
  const Path far = MakePath({{-4096, -4096}, {4096, 4096}, {-4096, 4096}, {4096, -4096}});
  EXPECT_LT(far.table.Count(), 40000);
  EXPECT_TRUE(std::isfinite(far.Length()));
}

}  // namespace
