/*
 * Provides the straight-line arithmetic that the motion modifiers share, and the plain move
 * itself. Start freezes src and the delta, so it must run before MoveAlong; a destination set
 * later changes only where MoveTo ends, not the path it takes there.
 */
#include "scene/modifiers/Mover.h"

#include <cmath>

#include "scene/resources/XmlData.h"

Mover::Mover(int32_t duration, const std::wstring& cueName, const om::Point& destination)
    : Modifier(duration, cueName), _dst(destination) {
  SetName(L"Mover");
}

Mover::Mover(XmlData* xml) : Modifier(xml) {
  if (xml) xml->GetPoint(L"dest", _dst, om::Point());
}

bool Mover::IsA(int32_t classId) const { return classId == classid::kMover || Modifier::IsA(classId); }

std::wstring Mover::Describe(bool withModifiers) const {
  return Modifier::Describe(withModifiers) + L"+(Mover  src=" + std::to_wstring(_src.x) + L"," +
         std::to_wstring(_src.y) + L" dst=" + std::to_wstring(_dst.x) + L"," + std::to_wstring(_dst.y) + L")";
}

void Mover::Finish() { FinishAndDelete(); }

void Mover::Start() {
  Modifier::Start();
  Item* owner = GetOwner();
  _src = owner ? owner->GetPosition() : om::Point();
  _dx = om::TruncToInt(double(_dst.x) - double(_src.x));
  _dy = om::TruncToInt(double(_dst.y) - double(_src.y));
}

void Mover::PlaceOwner(double x, double y) {
  if (Item* owner = GetOwner()) owner->SetPosition(om::Point(om::TruncToInt(x), om::TruncToInt(y)));
}

void Mover::MoveAlong(double e) {
  // The travelled part is cut, not the sum, so a step rounds toward src wherever src lies: from 10
  // with a delta of 5, e = 0.5 gives 12, and from -10 it gives -8.
  PlaceOwner(double(_src.x) + om::TruncToInt(_dx * e), double(_src.y) + om::TruncToInt(_dy * e));
}

MoveTo::MoveTo(int32_t duration, const std::wstring& cueName, const om::Point& destination)
    : Mover(duration, cueName, destination) {
  SetName(L"MoveTo");
}

MoveTo::MoveTo(XmlData* xml) : Mover(xml) {}

bool MoveTo::IsA(int32_t classId) const { return classId == classid::kMoveTo || Mover::IsA(classId); }

void MoveTo::Update(double t, double e) {
  if (t >= 1.0 || !std::isfinite(e)) {
    if (Item* owner = GetOwner()) owner->SetPosition(_dst);
    // Finish deletes this object, so no member may be touched after it. The owner is placed first
    // so that the cue finds it on dst.
    Finish();
    return;
  }
  MoveAlong(e);
}
