/*
 * Turns a modifier's progress into a cel number of the owner's current loop and counts passes.
 * Update scales the eased progress by the number of cels; once the value runs past the range,
 * NextPass either restarts the modifier or tells Update to set the last cel and finish. Finish
 * deletes the object, so each path returns straight after it.
 */
#include "scene/modifiers/Cycler.h"

#include <climits>
#include <cmath>

#include "scene/core/Actor.h"
#include "scene/resources/ResAnim.h"
#include "scene/resources/XmlData.h"
#include "shell/util/Random.h"
#include "shell/util/StringUtil.h"

Cycler::Cycler(int32_t duration, const std::wstring& cueName, int32_t cycleType, int32_t loops)
    : Modifier(duration, cueName), _cycleType(cycleType), _loops(loops) {
  SetName(L"Cycler");
}

Cycler::Cycler(XmlData* xml) : Modifier(xml) {
  if (xml) {
    xml->GetInt(L"loops", _loops, 1);
    xml->GetInt(L"cycleType", _cycleType, 1);
  }
  SetName(L"Cycler");
}

bool Cycler::IsA(int32_t classId) const { return classId == classid::kCycler || Modifier::IsA(classId); }

bool Cycler::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"loops") {
    SetLoops(om::StringToInt(value));
    return true;
  }
  if (name == L"type") {
    SetCycleType(om::StringToInt(value));
    return true;
  }
  return Modifier::ParseAttribute(name, value);
}

void Cycler::Finish() { FinishAndDelete(); }

void Cycler::Start() {
  Modifier::Start();
  _direction = 1;
}

bool Cycler::NextPass() {
  // The guard keeps the decrement from overflowing at the smallest int. With loops 3 the count
  // goes to 2 and 1, each starting a pass, then to 0, which ends it: three passes.
  if (_loops != INT32_MIN) --_loops;
  if (_loops <= 0) return false;
  // Virtual, so a subclass's own Start runs for each further pass.
  Start();
  return true;
}

void Cycler::Update(double t, double e) {
  if (_cycleType < 1 || _cycleType > 4) return;
  Item* owner = GetOwner();
  if (!owner || !owner->IsA(classid::kActor)) return;
  Actor* actor = static_cast<Actor*>(owner);
  ResAnim* anim = actor->GetAnimRes();
  if (!anim) return;
  const int32_t loop = actor->GetLoop();
  const FastVector<int>& perLoop = anim->GetCelsPerLoop();
  // A loop number outside the animation's table counts as having no cels, which also keeps the
  // modulo below from dividing by zero.
  const int32_t cels = (loop >= 0 && loop < perLoop.count) ? perLoop.data[loop] : 0;
  if (cels <= 0) return;

  if (_cycleType == 4) {
    // Uses the raw progress, so a curve has no effect on when the random cel changes.
    if (t < 1.0) return;
    actor->SetCel(om::RandomInt(0, 32767) % cels);
    if (!NextPass()) Finish();
    return;
  }
  // A progress that is not finite is past every cel: the pass is over.
  const int64_t v = std::isfinite(e) ? om::TruncToInt(cels * e) : INT64_MAX;
  switch (_cycleType) {
    case 1:
      if (v < cels) {
        actor->SetCel(static_cast<int32_t>(v));
      } else if (!NextPass()) {
        actor->SetCel(cels - 1);
        Finish();
      }
      return;
    case 2:
      if (v < cels) {
        actor->SetCel(static_cast<int32_t>(cels - 1 - v));
      } else if (!NextPass()) {
        actor->SetCel(0);
        Finish();
      }
      return;
    default:  // 3
      if (v < cels) {
        actor->SetCel(static_cast<int32_t>(v));
      } else if (v < 2 * int64_t(cels)) {
        // With 4 cels, v 0 to 3 shows cels 0 to 3 and v 4 to 7 shows 3 down to 0, so the turning
        // cel is held for two steps.
        actor->SetCel(static_cast<int32_t>(2 * int64_t(cels) - 1 - v));
      } else if (!NextPass()) {
        actor->SetCel(0);
        Finish();
      }
      return;
  }
}
