#pragma once
// A position or a size in logical screen pixels (origin top left, y downward).
#include <cstdint>

namespace om {

// A double converted to an int32 by truncation toward zero, held at the
// range's ends; NaN gives 0.
int32_t TruncToInt(double value);

// A 64-bit sum or product held at the int32 range's ends.
inline int32_t SaturateToInt(int64_t value) {
  return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

class Point {
 public:
  Point() = default;
  Point(int32_t px, int32_t py) : x(px), y(py) {}
  Point(const Point& other) = default;
  Point& operator=(const Point& other) = default;
  virtual ~Point();

  void Set(int32_t px, int32_t py) { x = px; y = py; }
  int32_t X() const { return x; }
  int32_t Y() const { return y; }

  // The arithmetic holds at the int32 range's ends instead of overflowing
  // (coordinates can come from hostile files).
  Point& operator+=(const Point& o) { return *this = *this + o; }
  Point& operator-=(const Point& o) { return *this = *this - o; }
  Point operator+(const Point& o) const {
    return Point(SaturateToInt(int64_t(x) + o.x), SaturateToInt(int64_t(y) + o.y));
  }
  Point operator-(const Point& o) const {
    return Point(SaturateToInt(int64_t(x) - o.x), SaturateToInt(int64_t(y) - o.y));
  }
  // (-x, -y).
  Point Negate() const { return Point(SaturateToInt(-int64_t(x)), SaturateToInt(-int64_t(y))); }
  Point operator-() const { return Negate(); }
  Point operator*(int32_t f) const { return Point(SaturateToInt(int64_t(x) * f), SaturateToInt(int64_t(y) * f)); }
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Point& o) const { return x != o.x || y != o.y; }

  // Each coordinate truncated toward zero (held at the int32 range; NaN gives 0).
  static Point FromFloat(float px, float py) { return Point(TruncToInt(px), TruncToInt(py)); }

  // True exactly when |other.x - x| < d and |other.y - y| < d (both strict).
  bool IsNear(const Point& other, int32_t d) const;

  int32_t x = 0;
  int32_t y = 0;
};

}  // namespace om
