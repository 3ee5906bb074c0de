/*
 * Pins the owner to the mouse pointer. Update does all the work: it reads the cursor, clamps each
 * axis with Hold and writes the result straight to the owner, ignoring time and easing. The offset
 * taken in Start is only kept for GetOffset. Neither path calls Finish, so the zero duration given
 * by the first constructor ends nothing here.
 */
#include "scene/modifiers/MoveWithCursor.h"

#include "scene/core/Actor.h"
#include "scene/resources/XmlData.h"
#include "shell/input/MousePosition.h"
#include "shell/util/StringUtil.h"

MoveWithCursor::MoveWithCursor(const om::Rect& confines)
    : Mover(0, std::wstring(), om::Point()), _confines(confines) {
  SetName(L"MoveWithCursor");
}

MoveWithCursor::MoveWithCursor(XmlData* xml) : Mover(xml) {
  if (!xml) return;
  std::wstring text;
  xml->GetString(L"confines", text, L"0,0,800,600");
  _confines = om::StringToRect(text);
  xml->GetString(L"useOffset", text, L"yes");
  _useOffset = om::StringToBool(text);
}

bool MoveWithCursor::IsA(int32_t classId) const {
  return classId == classid::kMoveWithCursor || Mover::IsA(classId);
}

bool MoveWithCursor::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"confines") {
    SetConfines(om::StringToRect(value));
    return true;
  }
  if (name == L"offset") {
    SetOffset(om::StringToPoint(value));
    return true;
  }
  return Mover::ParseAttribute(name, value);
}

void MoveWithCursor::Start() {
  Mover::Start();
  Item* owner = GetOwner();
  if (_useOffset && owner) {
    const om::Point grabbed = owner->AlignPoint(om::GetMousePosition(), 0, 2, 0);
    const om::Point at = owner->GetPosition();
    _offset = om::Point(om::TruncToInt(double(grabbed.x) - at.x), om::TruncToInt(double(grabbed.y) - at.y));
  } else {
    _offset = om::Point();
  }
}

namespace {
// Clamps v to low..low + size, both ends included: low 0 and size 800 let 800 through and turn 801
// into 800. The sum is formed as a double so that large confines cannot overflow an int. With a
// negative size the upper test, coming last, wins.
int32_t Hold(int32_t v, int32_t low, int32_t size) {
  const int32_t high = om::TruncToInt(double(low) + size);
  if (v < low) v = low;
  if (v > high) v = high;
  return v;
}
}  // namespace

void MoveWithCursor::Update(double /*t*/, double /*e*/) {
  Item* owner = GetOwner();
  if (!owner) return;
  om::Point p = om::GetMousePosition();
  p.x = Hold(p.x, _confines.x, _confines.width);
  p.y = Hold(p.y, _confines.y, _confines.height);
  owner->SetPosition(p);
  if (owner->IsA(classid::kActor)) static_cast<Actor*>(owner)->OnMovedByCursor(true);
}
