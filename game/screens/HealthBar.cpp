/*
 * Draws a small bar as a black rectangle with a coloured child inside it, leaving a one-pixel
 * border. It reads its value and maximum through pointers, either two floats or two integers,
 * which the owner must keep alive while the bar uses them. Each Cycle turns the pair into a
 * fraction from 0 to 1, moves the bar to the followed item, and sizes and colours the fill to
 * match. SetSources switches to another pair and clears the other type, so one pair is in use at a
 * time.
 */
#include "game/screens/HealthBar.h"

#include <cmath>

namespace {

void ToFloats(const om::Color& color, float out[3]) {
  out[0] = color.r;
  out[1] = color.g;
  out[2] = color.b;
}

// Mixes one colour channel and clamps it to a byte: from 200 when empty to 100 when full, a
// quarter gives 175. The negated test also turns a result that is not a number into 0.
uint8_t Blend(float empty, float full, float f) {
  const float v = empty * (1.0f - f) + full * f;
  if (!(v > 0.0f)) return 0;
  return v >= 255.0f ? 255 : static_cast<uint8_t>(v);
}

}  // namespace

HealthBar::HealthBar(float* value, float* maximum, const om::Color& empty, const om::Color& full,
                     const om::Point& size, Item* followed, const om::Point& offset, int32_t orientation)
    : HealthBar(value, maximum, nullptr, nullptr, empty, full, size, followed, offset, orientation) {}

HealthBar::HealthBar(int32_t* value, int32_t* maximum, const om::Color& empty, const om::Color& full,
                     const om::Point& size, Item* followed, const om::Point& offset, int32_t orientation)
    : HealthBar(nullptr, nullptr, value, maximum, empty, full, size, followed, offset, orientation) {}

HealthBar::HealthBar(float* value, float* maximum, int32_t* intValue, int32_t* intMaximum, const om::Color& empty,
                     const om::Color& full, const om::Point& size, Item* followed, const om::Point& offset,
                     int32_t orientation)
    : _offset(offset),
      _followed(followed),
      _value(value),
      _maximum(maximum),
      _intValue(intValue),
      _intMaximum(intMaximum),
      _orientation(orientation) {
  ToFloats(empty, _empty);
  ToFloats(full, _full);
  SetDimension(size);
  Init();
}

// The fill is a member and is destroyed before the base class, so it must leave the child list
// first, or the base would still hold a pointer to a dead object.
HealthBar::~HealthBar() { DetachChild(&_fill); }

void HealthBar::Init() {
  SetName(L"HealthBar");
  _fill.SetName(L"HealthBar Bar");
  AddChild(&_fill);
  ColorRect::SetColor(om::Color(0, 0, 0, 255));
  _fill.SetDimension(om::Point(1, 1));
  // With nothing to follow, the offset passed to the constructor is replaced by a fixed place,
  // which Cycle then uses as the position itself.
  if (_followed == nullptr) _offset = om::Point(kUnfollowedAt, kUnfollowedAt);
}

void HealthBar::SetSources(float* value, float* maximum) {
  _value = value;
  _maximum = maximum;
  _intValue = nullptr;
  _intMaximum = nullptr;
}

// Clearing the float pointers is essential here: Fraction tests them first, and a leftover pair
// would hide the new integers.
void HealthBar::SetSources(int32_t* value, int32_t* maximum) {
  _intValue = value;
  _intMaximum = maximum;
  _value = nullptr;
  _maximum = nullptr;
}

// The share to show, limited to 0 to 1. A maximum of zero or less gives 0, and 150 over 100 gives
// 1.
float HealthBar::Fraction() const {
  float f = 0.0f;
  if (_value != nullptr && _maximum != nullptr) {
    if (*_maximum > 0.0f) f = *_value / *_maximum;
  } else if (_intValue != nullptr && _intMaximum != nullptr) {
    if (*_intMaximum > 0) f = static_cast<float>(*_intValue) / static_cast<float>(*_intMaximum);
  }
  // Not a number (an infinite value over an infinite maximum) counts as empty.
  if (!(f > 0.0f)) return 0.0f;
  return f > 1.0f ? 1.0f : f;
}

void HealthBar::Cycle() {
  const bool floats = _value != nullptr && _maximum != nullptr;
  const bool ints = _intValue != nullptr && _intMaximum != nullptr;
  // Without a complete pair the bar keeps its last place, size and colour, and the base class is
  // not cycled either.
  if (!floats && !ints) return;
  const float f = Fraction();
  SetPosition(_followed != nullptr ? _followed->GetPosition() + _offset : _offset);

  const om::Point size = GetDimension();
  const int32_t w = size.x;
  const int32_t h = size.y;
  // Pixels to fill along the inner length, cut to a whole number but at least 1: half of 48 is 24,
  // and an empty bar still shows one pixel.
  const auto length = [f](int32_t inner) {
    const int32_t n = static_cast<int32_t>(f * static_cast<float>(inner));
    return n == 0 ? 1 : n;
  };
  switch (_orientation) {
    case kUp: {
      const int32_t n = length(h - 2);
      // Grows from the bottom edge: with h 10 and n 4 the fill starts at row 5 and ends at row 8,
      // leaving row 9 as border.
      _fill.SetPosition(om::Point(1, h - 1 - n));
      _fill.SetDimension(om::Point(w - 2, n));
      break;
    }
    case kDown: {
      const int32_t n = length(h - 2);
      _fill.SetPosition(om::Point(1, 1));
      _fill.SetDimension(om::Point(w - 2, n));
      break;
    }
    case kLeft: {
      const int32_t n = length(w - 2);
      // Anchored to the right border, so the start moves left as the fill gets longer.
      _fill.SetPosition(om::Point(w - 1 - n, 1));
      _fill.SetDimension(om::Point(n, h - 2));
      break;
    }
    case kRight: {
      const int32_t n = length(w - 2);
      _fill.SetPosition(om::Point(1, 1));
      _fill.SetDimension(om::Point(n, h - 2));
      break;
    }
    default:
      break;
  }
  _fill.SetColor(om::Color(Blend(_empty[0], _full[0], f), Blend(_empty[1], _full[1], f),
                           Blend(_empty[2], _full[2], f), 255));
  ColorRect::Cycle();
}
