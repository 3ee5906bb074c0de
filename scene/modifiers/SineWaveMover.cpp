/*
 * Adds a sideways sine displacement to a straight move. Both classes feed Wave, differing only in
 * the angle reached at e = 1 and in which axis value displaces y. Wave relies on src and the delta
 * from Mover's Start.
 */
#include "scene/modifiers/SineWaveMover.h"

#include <cmath>

#include "scene/resources/XmlData.h"
#include "shell/util/StringUtil.h"

SineWaveMover::SineWaveMover(XmlData* xml) : Mover(xml) {
  if (!xml) return;
  xml->GetDouble(L"amplitude", _amplitude, 100.0);
  xml->GetInt(L"axis", _axis, 1);
  xml->GetDouble(L"polarity", _polarity, -1.0);
}

bool SineWaveMover::IsA(int32_t classId) const {
  return classId == classid::kSineWaveMover || Mover::IsA(classId);
}

bool SineWaveMover::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"polarity") {
    SetPolarity(om::StringToInt(value));
    return true;
  }
  if (name == L"amplitude") {
    SetAmplitude(om::StringToInt(value));
    return true;
  }
  if (name == L"axis") {
    SetAxis(value == L"x" ? 1 : 0);
    return true;
  }
  return Mover::ParseAttribute(name, value);
}

void SineWaveMover::Wave(double t, double e, double angleFactor, bool displaceY) {
  if (t >= 1.0 || !std::isfinite(e)) {
    if (Item* owner = GetOwner()) owner->SetPosition(_dst);
    Finish();
    return;
  }
  double x = om::TruncToInt(_dx * e);
  double y = om::TruncToInt(_dy * e);
  // The sine is near 0 at both ends, so the path leaves src and nears dst without a jump. With
  // amplitude 100 and polarity -1, a HopTo at e = 0.5 has an angle of 1.57075 and is displaced by
  // about -100, which is up on the screen; a SineWaveMover gets there at e = 0.25.
  const double w = std::sin(angleFactor * e) * _amplitude * _polarity;
  if (displaceY) {
    y = om::TruncToInt(y + w);
  } else {
    x = om::TruncToInt(x + w);
  }
  PlaceOwner(_src.x + x, _src.y + y);
}

void SineWaveMover::Update(double t, double e) { Wave(t, e, 6.283, _axis == 0); }

HopTo::HopTo(XmlData* xml) : SineWaveMover(xml) {}

bool HopTo::IsA(int32_t classId) const { return classId == classid::kHopTo || SineWaveMover::IsA(classId); }

void HopTo::Update(double t, double e) { Wave(t, e, 3.1415, _axis == 1); }
