/*
 * Drives an Actor's scale between a remembered start and an end value, once per pass. Start
 * captures the first value, Update blends or picks a scale according to the cycle type, and
 * NextPass decides whether to go on or let Finish delete the modifier.
 */
#include "scene/modifiers/Scaler.h"

#include <cmath>
#include <cstdlib>

#include "scene/core/Actor.h"
#include "scene/resources/XmlData.h"
#include "shell/util/Random.h"
#include "shell/util/StringUtil.h"

Scaler::Scaler(XmlData* xml) : Deformer(xml) {
  if (!xml) return;
  xml->GetDouble(L"endScaleX", _endScaleX, 1.0);
  xml->GetDouble(L"endScaleY", _endScaleY, 1.0);
}

bool Scaler::IsA(int32_t classId) const { return classId == classid::kScaler || Deformer::IsA(classId); }

bool Scaler::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"endScaleX") {
    SetEndScaleX(om::StringToFloat(value));
    return true;
  }
  if (name == L"endScaleY") {
    SetEndScaleY(om::StringToFloat(value));
    return true;
  }
  return Deformer::ParseAttribute(name, value);
}

void Scaler::Start() {
  Deformer::Start();
  Actor* actor = OwnerActor();
  // Zero in the start x scale means not taken yet. Later starts therefore keep the original scale
  // instead of one left by an earlier pass.
  if (actor && _startScaleX == 0.0) {
    _startScaleX = actor->GetScaleX();
    _startScaleY = actor->GetScaleY();
  }
}

double Scaler::RandomScale(double s, double end) {
  const int32_t span = om::TruncToInt((end - s) * 100.0);
  if (span == 0) return s;  // no range to choose from
  const int64_t size = std::llabs(int64_t(span));
  // Works in hundredths: from 1.0 to 1.5 the span is 50, r is 0..49 and the result 1.00 to 1.49,
  // so the end itself is not drawn. A falling span negates r.
  int64_t r = om::RandomInt(0, 32767) % size;
  if (span < 0) r = -r;
  return s + double(r) / 100.0;
}

void Scaler::Update(double t, double e) {
  if (_cycleType < 1 || _cycleType > 4) return;
  Actor* actor = OwnerActor();
  if (!actor) return;
  const double sx = _startScaleX, sy = _startScaleY;
  const double ex = _endScaleX, ey = _endScaleY;
  const bool passOver = t >= 1.0 || !std::isfinite(e);

  if (_cycleType == 4) {
    if (!passOver) return;
    actor->SetScaleXY(RandomScale(sx, ex), RandomScale(sy, ey));
    if (!NextPass()) Finish();
    return;
  }
  if (std::isfinite(e)) {
    double f = e;
    if (_cycleType == 2) f = 1.0 - e;
    // The fraction climbs to 1 and falls back: e = 0.25 on the way out and e = 0.75 on the way
    // back both give 0.5.
    if (_cycleType == 3) f = _direction == 1 ? 2.0 * e : 2.0 * (1.0 - e);
    actor->SetScaleXY(sx + (ex - sx) * f, sy + (ey - sy) * f);
  }
  if (!passOver) {
    if (_cycleType == 3 && t >= 0.5) _direction = -1;
    return;
  }
  if (NextPass()) return;
  if (_cycleType == 1) {
    actor->SetScaleXY(ex, ey);
  } else {
    actor->SetScaleXY(sx, sy);
  }
  Finish();
}
