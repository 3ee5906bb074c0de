#pragma once
// A framed bar that follows a unit on the field and shows the fraction of a
// value to its maximum: the bar itself is the black frame, a child ColorRect
// ("HealthBar Bar") inside it is the fill, blended from the empty colour at 0
// to the full colour at the maximum. Enemies and the player's bugs carry one.
//
// The bar reads its value and maximum each frame through pointers (float or
// int32, not owned); the owner keeps them pointing at live numbers
// (SetSources). A maximum of 0 or less, or a fraction that is not a number,
// shows an empty bar.
#include <cstdint>

#include "scene/widgets/ColorRect.h"
#include "shell/util/Color.h"
#include "shell/util/Geometry.h"

class HealthBar : public ColorRect {
 public:
  // Orientations: which way the fill grows.
  enum Orientation : int32_t { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
  // Where a bar that follows no item stands (off the screen).
  static constexpr int32_t kUnfollowedAt = -666;

  HealthBar(float* value, float* maximum, const om::Color& empty, const om::Color& full, const om::Point& size,
            Item* followed, const om::Point& offset, int32_t orientation);
  HealthBar(int32_t* value, int32_t* maximum, const om::Color& empty, const om::Color& full,
            const om::Point& size, Item* followed, const om::Point& offset, int32_t orientation);
  ~HealthBar() override;

  // Names the bar "HealthBar" and the fill "HealthBar Bar", adds the fill, a
  // black frame, a 1 x 1 fill; without a followed item the offset becomes
  // (-666, -666).
  void Init();
  // Follows these two floats from now on (the integer source is dropped).
  void SetSources(float* value, float* maximum);
  void SetSources(int32_t* value, int32_t* maximum);
  // The fraction, position, fill and colour of this frame, then the ordinary
  // cycle. Nothing at all without a source.
  void Cycle() override;

  // The fraction the sources give, clamped to [0, 1]; 0 without a source or
  // with a maximum of 0 or less.
  float Fraction() const;

  ColorRect& GetFill() { return _fill; }
  om::Point GetOffset() const { return _offset; }
  void SetOffset(const om::Point& offset) { _offset = offset; }
  Item* GetFollowed() const { return _followed; }
  void SetFollowed(Item* item) { _followed = item; }
  int32_t GetOrientation() const { return _orientation; }
  const float* GetValueSource() const { return _value; }
  const float* GetMaximumSource() const { return _maximum; }

 private:
  HealthBar(float* value, float* maximum, int32_t* intValue, int32_t* intMaximum, const om::Color& empty,
            const om::Color& full, const om::Point& size, Item* followed, const om::Point& offset,
            int32_t orientation);

  ColorRect _fill;
  om::Point _offset;
  Item* _followed = nullptr;
  float* _value = nullptr;
  float* _maximum = nullptr;
  int32_t* _intValue = nullptr;
  int32_t* _intMaximum = nullptr;
  float _empty[3] = {0.0f, 0.0f, 0.0f};
  float _full[3] = {0.0f, 0.0f, 0.0f};
  int32_t _orientation = kRight;
};
