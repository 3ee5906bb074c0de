#pragma once
// A rectangle in logical pixels: it covers x .. x + width - 1 and y .. y + height - 1.
#include <cstdint>

#include "shell/util/Point.h"

namespace om {

class Rect {
 public:
  // The zero rectangle.
  Rect() = default;
  Rect(const Rect& other) = default;
  Rect& operator=(const Rect& other) = default;
  Rect(int32_t px, int32_t py, int32_t w, int32_t h) : x(px), y(py), width(w), height(h) {}
  Rect(const Point& position, const Point& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  int32_t X() const { return x; }
  int32_t Y() const { return y; }
  int32_t Width() const { return width; }
  int32_t Height() const { return height; }
  int32_t Right() const { return x + width - 1; }
  int32_t Bottom() const { return y + height - 1; }
  Point Position() const { return Point(x, y); }
  Point Size() const { return Point(width, height); }

  virtual ~Rect();
  // Keeps the common part. No emptiness test: for disjoint rectangles width or
  // height ends up 0 or negative.
  virtual void Intersect(const Rect& other);
  virtual void Assign(const Rect& other);
  // Rectangles that only touch (one starts exactly where the other ends) count.
  virtual bool Intersects(const Rect& other) const;
  // An empty other changes nothing; no overlap leaves width = height = 0 with x
  // and y kept; otherwise Intersect.
  virtual void ClipTo(const Rect& other);
  virtual bool IsEmpty() const;  // width < 1 or height < 1
  virtual void Offset(const Point& delta);
  virtual void SetPosition(const Point& position);
  // Half-open: x <= p.x < x + width and y <= p.y < y + height.
  virtual bool Contains(const Point& p) const;
  virtual void Grow(const Point& delta);  // width += delta.x, height += delta.y
  virtual void SetSize(const Point& size);
  virtual void Set(int32_t px, int32_t py, int32_t w, int32_t h);
  // Smallest rectangle around both. No emptiness test: an empty operand widens too.
  virtual void Union(const Rect& other);

  bool operator==(const Rect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
  bool operator!=(const Rect& o) const { return !(*this == o); }

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

}  // namespace om
