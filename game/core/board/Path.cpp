#include "game/core/board/Path.h"

#include <cmath>

namespace {

// The point of BezierPoint, inlined where the arc-length tables are built.
inline void CurvePoint(float out[2], const float p[8], float t) {
  const float s = 1.0f - t;
  const float a = s * s * s;
  const float b = 3.0f * t * s * s;
  const float c = 3.0f * t * t * s;
  const float d = t * t * t;
  out[0] = a * p[0] + b * p[2] + c * p[4] + d * p[6];
  out[1] = a * p[1] + b * p[3] + c * p[5] + d * p[7];
}

}  // namespace

void BezierPoint(float out[2], const float p[8], float t) { CurvePoint(out, p, t); }

void BezierTangent(float out[2], const float p[8], float t) {
  const float s = 1.0f - t;
  const float a = s * s;
  const float b = 2.0f * t * s;
  const float c = t * t;
  out[0] = (p[2] - p[0]) * a + (p[4] - p[2]) * b + (p[6] - p[4]) * c;
  out[1] = (p[3] - p[1]) * a + (p[5] - p[3]) * b + (p[7] - p[5]) * c;
}

void Path::Clear() {
  points.Clear();
  table.Clear();
  segments.Clear();
}

float Path::Length() const { return segments.Empty() ? 0.0f : segments.Back().cumulativeLength; }

void Path::SegmentPoints(int32_t k, float p[8]) const {
  for (int32_t i = 0; i < 4; ++i) {
    const PathPoint& point = points[3 * k + i];
    p[2 * i] = point.x;
    p[2 * i + 1] = point.y;
  }
}

namespace {

// Splits a clamped parameter into a segment index and t; at the segment count
// the index is the segment count and t is 0.
void SplitParameter(float u, int32_t segmentCount, int32_t& segment, float& t) {
  if (!(u > 0.0f)) u = 0.0f;  // also a NaN
  if (u >= static_cast<float>(segmentCount)) {
    segment = segmentCount;
    t = 0.0f;
    return;
  }
  segment = static_cast<int32_t>(u);
  t = u - std::floor(u);
}

}  // namespace

void Path::PointAt(float out[2], float u) const {
  out[0] = out[1] = 0.0f;
  if (points.Empty()) return;
  int32_t segment = 0;
  float t = 0.0f;
  SplitParameter(u, SegmentCount(), segment, t);
  if (segment >= SegmentCount()) {
    // Only the segment's end point has weight here; it is the path's last
    // point (point 3 x segment count).
    const PathPoint& last = points[3 * SegmentCount()];
    out[0] = last.x;
    out[1] = last.y;
    return;
  }
  float p[8];
  SegmentPoints(segment, p);
  BezierPoint(out, p, t);
}

void Path::TangentAt(float out[2], float u) const {
  out[0] = out[1] = 0.0f;
  if (segments.Empty()) return;
  int32_t segment = 0;
  float t = 0.0f;
  SplitParameter(u, SegmentCount(), segment, t);
  if (segment >= SegmentCount()) {
    segment = SegmentCount() - 1;
    t = 1.0f;
  }
  float p[8];
  SegmentPoints(segment, p);
  BezierTangent(out, p, t);
}

void Path::BuildArcLength() {
  segments.Clear();
  table.Clear();
  table.Add(ArcEntry{0.0f, 0.0f});
  // Only whole segments: a point count that is not 3k + 1 leaves its spare
  // points unused instead of reading past the last one.
  const int32_t count = points.Count() > 0 ? (points.Count() - 1) / 3 : 0;
  for (int32_t k = 0; k < count; ++k) {
    PathSegment segment;
    segment.firstTableIndex = table.Count() - 1;
    segment.firstPointIndex = 3 * k;
    segment.cumulativeLength = k == 0 ? 0.0f : segments.Back().cumulativeLength;
    segments.Add(segment);
    Subdivide(k, 0.5f, 0.5f);
    segments.Back().lastTableIndex = table.Count() - 1;
  }
}

void Path::Subdivide(int32_t k, float t, float h) {
  if (k < 0 || k >= segments.Count()) return;
  float p[8];
  SegmentPoints(k, p);
  PathSegment& segment = segments[k];

  // Depth first, leftmost first: the interval at hand runs from the curve's
  // point a (the end of the chord taken last) to its point b; the right
  // halves still to be measured wait on the stack with their end points (the
  // leftmost on top). A split evaluates the curve once, at the middle.
  struct Pending {
    float to;
    float b[2];
    int32_t depth;
  };
  Pending stack[kMaxDepth + 2];
  int32_t top = 0;
  float a[2], b[2], right[2];
  CurvePoint(a, p, t - h);
  CurvePoint(b, p, t);
  CurvePoint(right, p, t + h);
  stack[top++] = Pending{t + h, {right[0], right[1]}, 1};
  float from = t - h, to = t;
  int32_t depth = 1;
  // The sums in locals (the table's growth cannot alias them), stored once.
  float length = segment.length, cumulative = segment.cumulativeLength;
  for (;;) {
    const float dx = b[0] - a[0];
    const float dy = b[1] - a[1];
    const float squared = dx * dx + dy * dy;
    if (squared <= kMaxChord * kMaxChord || depth >= kMaxDepth || !std::isfinite(squared)) {
      const float chord = std::isfinite(squared) ? std::sqrt(squared) : 0.0f;
      length += chord;
      cumulative += chord;
      table.Add(ArcEntry{static_cast<float>(k) + to, cumulative});
      if (top == 0) break;
      const Pending& next = stack[--top];
      a[0] = b[0];
      a[1] = b[1];
      from = to;
      to = next.to;
      b[0] = next.b[0];
      b[1] = next.b[1];
      depth = next.depth;
      continue;
    }
    const float middle = (from + to) * 0.5f;
    float m[2];
    CurvePoint(m, p, middle);
    ++depth;
    stack[top++] = Pending{to, {b[0], b[1]}, depth};
    to = middle;
    b[0] = m[0];
    b[1] = m[1];
  }
  segment.length = length;
  segment.cumulativeLength = cumulative;
}

float Path::LengthToParam(float s) const {
  const int32_t count = table.Count();
  if (count == 0 || !(s > 0.0f)) return 0.0f;
  if (s >= table[count - 1].length) return table[count - 1].parameter;
  int32_t lo = 0;
  int32_t hi = count - 1;
  int32_t mid = hi / 2;
  while (mid != lo) {
    if (table[mid].length >= s) hi = mid;
    else lo = mid;
    mid = (lo + hi) / 2;
  }
  if (mid >= count - 1) return table[count - 1].parameter;
  const ArcEntry& a = table[mid];
  const ArcEntry& b = table[mid + 1];
  const float span = b.length - a.length;
  if (!(span > 0.0f)) return a.parameter;
  return a.parameter + (s - a.length) / span * (b.parameter - a.parameter);
}
