#include "game/core/board/Path.h"

#include <cmath>

void BezierPoint(float out[2], const float p[8], float t) {
  const float s = 1.0f - t;
  const float a = s * s * s;
  const float b = 3.0f * t * s * s;
  const float c = 3.0f * t * t * s;
  const float d = t * t * t;
  out[0] = a * p[0] + b * p[2] + c * p[4] + d * p[6];
  out[1] = a * p[1] + b * p[3] + c * p[5] + d * p[7];
}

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

  // The halves still to be measured, the leftmost on top. Each entry holds an
  // interval's ends and its depth below the first split.
  struct Interval {
    float from, to;
    int32_t depth;
  };
  Interval stack[kMaxDepth + 2];
  int32_t top = 0;
  stack[top++] = Interval{t, t + h, 1};
  stack[top++] = Interval{t - h, t, 1};
  while (top > 0) {
    const Interval interval = stack[--top];
    float a[2], b[2];
    BezierPoint(a, p, interval.from);
    BezierPoint(b, p, interval.to);
    const float dx = b[0] - a[0];
    const float dy = b[1] - a[1];
    const float squared = dx * dx + dy * dy;
    if (squared <= kMaxChord * kMaxChord || interval.depth >= kMaxDepth || !std::isfinite(squared)) {
      const float chord = std::isfinite(squared) ? std::sqrt(squared) : 0.0f;
      segment.length += chord;
      segment.cumulativeLength += chord;
      table.Add(ArcEntry{static_cast<float>(k) + interval.to, segment.cumulativeLength});
      continue;
    }
    const float middle = (interval.from + interval.to) * 0.5f;
    stack[top++] = Interval{middle, interval.to, interval.depth + 1};
    stack[top++] = Interval{interval.from, middle, interval.depth + 1};
  }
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
