#include "scene/widgets/CursorActor.h"

#include "scene/modifiers/MoveWithCursor.h"
#include "shell/display/Display.h"

CursorActor::CursorActor() {
  AddModifier(new MoveWithCursor(om::Rect(-100, -100, 1000, 1000)), static_cast<TimeShift*>(nullptr));
}

CursorActor::~CursorActor() {
  // The Item destructor detaches too, but by then OnRemoved is no longer this
  // class's.
  if (Item* parent = GetParent()) parent->DetachChild(this);
}

bool CursorActor::IsA(int32_t classId) const { return classId == classid::kCursorActor || Actor::IsA(classId); }

void CursorActor::OnAdded() { om::ShowHardwareCursor(false); }

void CursorActor::OnRemoved() { om::ShowHardwareCursor(true); }
