#pragma once
// Runs its owner round a circle about dst, one turn per duration, loops turns
// in all. Each turn starts with the owner on the point below the centre; the
// angle a = 6.283 e + startAngle puts it at (dst.x + sin(a) r, dst.y + cos(a) r)
// (cut toward zero), which on the screen turns right, up, left. When the last
// turn is over it finishes without setting a last position.
//
// "direction" is stored but nothing in the motion uses it, and the property
// "radius" changes nothing (SetRadius is empty); the start angle comes only
// from SetStartHour.
#include <cstdint>

#include "scene/modifiers/Mover.h"

class Orbit : public Mover {
 public:
  // The Mover attributes, then "direction" (1), "radius" (100), "loops" (1).
  explicit Orbit(XmlData* xml);

  bool IsA(int32_t classId) const override;
  // "direction", "loops" and "radius" as whole numbers; others go to Item.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void Update(double t, double e) override;
  // The owner to the point below the centre, then the Modifier start (src and
  // delta are not set).
  void Start() override;

  virtual void SetDirection(int32_t direction) { _direction = direction; }
  virtual void SetLoops(int32_t loops) { _loops = loops; }
  // Hours on a clock face: 12 (or 0) is the top; values above 12 wrap.
  virtual void SetStartHour(double hours);
  virtual void SetRadius(int32_t radius);
  double GetRadius() const { return _radius; }
  double GetStartAngle() const { return _startAngle; }
  int32_t GetLoops() const { return _loops; }

 private:
  double _direction = 1.0;
  int32_t _loops = 1;
  double _startAngle = 0.0;
  double _radius = 100.0;
};
