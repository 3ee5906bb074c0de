#pragma once
// A colour of four bytes in the order r, g, b, a.
#include <cstdint>

namespace om {

class Color {
 public:
  // All four bytes 0.
  Color() = default;
  Color(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
      : r(red), g(green), b(blue), a(alpha) {}

  uint8_t R() const { return r; }
  uint8_t G() const { return g; }
  uint8_t B() const { return b; }
  uint8_t A() const { return a; }
  void SetA(uint8_t alpha) { a = alpha; }

  // The colour as the display's 32-bit value 0xAARRGGBB.
  uint32_t ToArgb() const {
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
  }
  static Color FromArgb(uint32_t argb) {
    return Color(uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24));
  }

  bool operator==(const Color& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }
  bool operator!=(const Color& o) const { return !(*this == o); }

  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;
};

}  // namespace om
