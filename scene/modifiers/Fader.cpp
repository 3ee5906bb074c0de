/*
 * Moves the owner's alpha from its value at the start of a pass to an end value. Start captures
 * the starting alpha and the difference, Update interpolates with the eased progress, and EndPass
 * counts loops and either starts again or finishes. Finish deletes the fader, so nothing may touch
 * its members afterwards.
 */
#include "scene/modifiers/Fader.h"

#include <cmath>

#include "scene/core/Actor.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

Fader::Fader(int32_t duration, const std::wstring& cueName, int32_t endAlpha, int32_t cycleType, int32_t loops)
    : Deformer(duration, cueName, cycleType, loops), _endAlpha(endAlpha) {
  SetName(L"Fader");
}

Fader::Fader(XmlData* xml) : Deformer(xml) {
  if (xml) xml->GetInt(L"endAlpha", _endAlpha, 128);
}

bool Fader::IsA(int32_t classId) const { return classId == classid::kFader || Deformer::IsA(classId); }

std::wstring Fader::Describe(bool /*withModifiers*/) const {
  return L"(Fader:  endAlpha=" + std::to_wstring(_endAlpha);
}

bool Fader::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"endAlpha") {
    _endAlpha = om::StringToInt(value);
    return true;
  }
  return Deformer::ParseAttribute(name, value);
}

void Fader::Start() {
  Deformer::Start();
  Actor* actor = OwnerActor();
  if (!actor) return;
  _startAlpha = actor->GetAlpha();
  _alphaDelta = double(_endAlpha) - double(_startAlpha);
  // Types 1 and 2 differ only in the comparison that ends a pass, so the type must match the
  // direction. A fade from 255 to 0 left at type 1 would end on its first update, since 255 is not
  // below 0. Equal alphas become type 2 and end at once.
  if (_alphaDelta <= 0.0 && _cycleType == 1) _cycleType = 2;
  if (_alphaDelta > 0.0 && _cycleType == 2) _cycleType = 1;
}

// Counts loops itself instead of calling NextPass, because the alpha has to be set before Start
// reads it again.
void Fader::EndPass(Actor* actor) {
  if (_cycleType == 3) {
    actor->SetAlpha(_endAlpha);
    if (_loops != INT32_MIN) --_loops;
    if (_loops > 0) {
      // Must precede Start, which overwrites the starting alpha. From 255 to 0 with loops 2, the
      // first pass ends at 0 and the second runs from there back to 255.
      _endAlpha = _startAlpha;  // the next pass runs back
      Start();
    } else {
      Finish();
    }
    return;
  }
  if (_loops != INT32_MIN) --_loops;
  if (_loops > 0) {
    // Puts the alpha back first, so the repeated pass covers the same range.
    actor->SetAlpha(_startAlpha);
    Start();
  } else {
    actor->SetAlpha(_endAlpha);
    Finish();
  }
}

void Fader::Update(double /*t*/, double e) {
  Actor* actor = OwnerActor();
  if (!actor) return;
  if (_cycleType < 1 || _cycleType > 3) {
    om::DebugStream() << L"Invalid deformer type";
    return;
  }
  if (!std::isfinite(e)) {
    EndPass(actor);
    return;
  }
  // Held in the int range, then added in 64 bits: no overflow for any e.
  const int64_t a = int64_t(_startAlpha) + om::TruncToInt(e * _alphaDelta);
  // From 255 to 0 at e 0.5 the change of -127.5 is truncated to -127, which shows 128.
  const int32_t shown = om::TruncToInt(double(a));
  switch (_cycleType) {
    case 1:
      if (a < _endAlpha) {
        actor->SetAlpha(shown);
      } else {
        EndPass(actor);
      }
      return;
    case 2:
      if (a > _endAlpha) {
        actor->SetAlpha(shown);
      } else {
        EndPass(actor);
      }
      return;
    default:  // 3
      // The direction decides which side of the end value counts as past it, since type 3 may run
      // either way.
      if ((_alphaDelta > 0.0 && a >= _endAlpha) || (_alphaDelta < 0.0 && a <= _endAlpha)) {
        EndPass(actor);
      } else {
        actor->SetAlpha(shown);
      }
      return;
  }
}
