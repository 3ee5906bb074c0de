/*
 * Drives the owner round dst by turning eased progress into an angle and placing the owner from
 * its sine and cosine. Start is run again for each further turn, and Finish ends the last one.
 */
#include "scene/modifiers/Orbit.h"

#include <climits>
#include <cmath>

#include "scene/resources/XmlData.h"
#include "shell/util/StringUtil.h"

Orbit::Orbit(XmlData* xml) : Mover(xml) {
  if (!xml) return;
  xml->GetDouble(L"direction", _direction, 1.0);
  xml->GetDouble(L"radius", _radius, 100.0);
  xml->GetInt(L"loops", _loops, 1);
}

bool Orbit::IsA(int32_t classId) const { return classId == classid::kOrbit || Mover::IsA(classId); }

bool Orbit::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"direction") {
    SetDirection(om::StringToInt(value));
    return true;
  }
  if (name == L"loops") {
    SetLoops(om::StringToInt(value));
    return true;
  }
  if (name == L"radius") {
    SetRadius(om::StringToInt(value));
    return true;
  }
  return Mover::ParseAttribute(name, value);
}

void Orbit::SetStartHour(double hours) {
  if (!std::isfinite(hours)) return;
  // Subtracting 12 while above 12, done in one step for large values.
  if (hours > 12.0) {
    hours = std::fmod(hours, 12.0);
    // A remainder of 0 becomes 12, as repeated subtraction would leave it: 27 gives 3, while 24
    // gives 12 and so an angle of 0.
    if (hours <= 0.0) hours += 12.0;
  }
  _startAngle = (12.0 - hours) * 0.5235833333333334;
}

void Orbit::SetRadius(int32_t /*radius*/) {}

void Orbit::Start() {
  if (Item* owner = GetOwner())
    owner->SetPosition(om::Point(_dst.x, om::TruncToInt(_dst.y + _radius)));
  Modifier::Start();
}

void Orbit::Update(double t, double e) {
  if (t >= 1.0 || !std::isfinite(e)) {
    // Counts the turn just ended: loops 3 goes to 2, 1, 0 and makes three turns, while 0 or less
    // still makes one. The test keeps the smallest int from overflowing.
    if (_loops != INT32_MIN) --_loops;
    if (_loops > 0) {
      Start();
    } else {
      Finish();
    }
    return;
  }
  const double a = 6.283 * e + _startAngle;
  PlaceOwner(_dst.x + double(om::TruncToInt(std::sin(a) * _radius)),
             _dst.y + double(om::TruncToInt(std::cos(a) * _radius)));
}
