#pragma once
// A path of the level: a chain of cubic Bezier segments that enemies walk
// forwards and the player's bugs walk backwards. A unit's place on a path is
// its progress, an arc length in pixels from the first point; the arc-length
// table turns that length into the curve parameter, so units move at an even
// speed whatever the spacing of the control points.
//
// Segment k uses points 3k .. 3k+3; consecutive segments share an end point,
// so k segments have 3k + 1 points. The curve parameter is global over the
// path: segment index + t, t in [0, 1].
//
// Size of the tables: each segment is cut into chords of at most 3 pixels, so
// a path that crosses the 688-pixel play field once holds a few hundred
// entries of 8 bytes (a few kilobytes); the level reader refuses coordinates
// beyond +-4096, which bounds every segment's length, and the subdivision
// stops after kMaxDepth halvings whatever the curve does (with coordinates in
// that range a chord is below 3 pixels well before the cap is reached).
#include <cstdint>

#include "game/core/data/GrowArray.h"

struct PathPoint {
  float x = 0.0f;  // screen pixels (the level file's x plus 112)
  float y = 0.0f;
};

struct ArcEntry {
  float parameter = 0.0f;  // segment index + t
  float length = 0.0f;     // cumulative arc length at that parameter
};

struct PathSegment {
  int32_t firstTableIndex = 0;  // the entry at the segment's start
  int32_t lastTableIndex = 0;   // the entry at its end (parameter k + 1)
  int32_t firstPointIndex = 0;  // 3k
  float length = 0.0f;          // its own length
  float cumulativeLength = 0.0f;  // the path's length at its end
};

// The cubic Bezier point of four points given as x, y pairs.
void BezierPoint(float out[2], const float p[8], float t);
// The derivative at t without its factor 3 (callers use its direction only).
void BezierTangent(float out[2], const float p[8], float t);

class Path {
 public:
  enum Flags : uint8_t {
    kCrawlers = 1,  // crawling enemies (and the player's crawling bugs) walk it
    kFliers = 2,    // flying enemies use it
  };
  // Halvings of a segment's parameter interval after which a chord is taken
  // as it is.
  static constexpr int32_t kMaxDepth = 20;
  // A chord of the table is at most this long (pixels).
  static constexpr float kMaxChord = 3.0f;

  GrowArray<PathPoint> points;
  GrowArray<ArcEntry> table;
  GrowArray<PathSegment> segments;
  uint8_t flags = 0;

  // Empties the points and the tables.
  void Clear();
  int32_t SegmentCount() const { return segments.Count(); }
  // The cumulative length of the last segment; 0 without segments.
  float Length() const;

  // The point and the tangent at curve parameter u. u is clamped to
  // [0, segment count] (a non-finite u counts as 0); at the segment count the
  // point is the last point and the tangent that of the last segment at t = 1.
  // A path without points gives (0, 0); one of a single point gives that point
  // and a zero tangent.
  void PointAt(float out[2], float u) const;
  void TangentAt(float out[2], float u) const;

  // Rebuilds the segments and the arc-length table from the points.
  void BuildArcLength();
  // Appends the table entries of segment k over the parameter interval
  // [t - h, t + h]: each half whose chord is at most 3 pixels becomes one
  // entry, a longer one is halved again. Iterative, in increasing parameter
  // order.
  void Subdivide(int32_t k, float t, float h);
  // The curve parameter at arc length s: 0 for s <= 0, the last parameter at
  // or beyond the end, else interpolated in the table.
  float LengthToParam(float s) const;

 private:
  // The four control points of segment k as x, y pairs.
  void SegmentPoints(int32_t k, float p[8]) const;
};
