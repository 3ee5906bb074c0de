/*
 * Moves, resizes, combines and tests rectangles in place. Intersect and Union compute with
 * inclusive far edges and turn them back into sizes, while ClipTo puts emptiness and overlap tests
 * before Intersect.
 */
#include "shell/util/Rect.h"

#include <algorithm>

namespace om {

Rect::~Rect() = default;

void Rect::Intersect(const Rect& other) {
  // Far edges are taken before x and y change, because Right() and Bottom() read them. With x 0
  // and 5, both of width 10: right = min(9, 14) = 9, x = 5, width = 5.
  const int32_t right = std::min(Right(), other.Right());
  const int32_t bottom = std::min(Bottom(), other.Bottom());
  x = std::max(x, other.x);
  y = std::max(y, other.y);
  width = right - x + 1;
  height = bottom - y + 1;
}

void Rect::Assign(const Rect& other) {
  x = other.x;
  y = other.y;
  width = other.width;
  height = other.height;
}

bool Rect::Intersects(const Rect& other) const {
  return x <= other.x + other.width && y <= other.y + other.height &&
         x + width >= other.x && y + height >= other.y;
}

void Rect::ClipTo(const Rect& other) {
  if (other.IsEmpty()) return;
  if (!Intersects(other)) {
    width = 0;
    height = 0;
    return;
  }
  // Touching rectangles get here too: x 0, width 10 against x 10 ends with x 10, width 0.
  Intersect(other);
}

bool Rect::IsEmpty() const { return width < 1 || height < 1; }

void Rect::Offset(const Point& delta) {
  x += delta.x;
  y += delta.y;
}

void Rect::SetPosition(const Point& position) {
  x = position.x;
  y = position.y;
}

bool Rect::Contains(const Point& p) const {
  return x <= p.x && p.x < x + width && y <= p.y && p.y < y + height;
}

void Rect::Grow(const Point& delta) {
  width += delta.x;
  height += delta.y;
}

void Rect::SetSize(const Point& size) {
  width = size.x;
  height = size.y;
}

void Rect::Set(int32_t px, int32_t py, int32_t w, int32_t h) {
  x = px;
  y = py;
  width = w;
  height = h;
}

void Rect::Union(const Rect& other) {
  const int32_t right = std::max(Right(), other.Right());
  const int32_t bottom = std::max(Bottom(), other.Bottom());
  x = std::min(x, other.x);
  y = std::min(y, other.y);
  width = right - x + 1;
  height = bottom - y + 1;
}

}  // namespace om
