/*
 * Turns press, motion and release into a drag of the owner. The press stores the grab point and
 * sets the owner's pressed flag; motion measures the distance from that point and, at the
 * threshold, attaches a MoveWithCursor that does the moving; the release snaps the position, takes
 * the modifier off and clears the flag. _mover doubles as the dragging state: it is set in
 * BeginDrag and cleared in Drop.
 */
#include "scene/core/DragHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "scene/modifiers/MoveWithCursor.h"
#include "shell/input/Event.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

DragHandler::DragHandler() = default;

// A mover still attached belongs to the owner's modifier list.
DragHandler::~DragHandler() = default;

bool DragHandler::IsA(int32_t classId) const {
  return classId == classid::kDragHandler || ButtonHandler::IsA(classId);
}

bool DragHandler::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"confines") {
    SetConfines(om::StringToRect(value));
  } else if (name == L"confineToScreen") {
    SetConfineToScreen(om::StringToBool(value));
  } else if (name == L"snapTo") {
    SetSnapTo(om::StringToInt(value));
  } else {
    return Item::ParseAttribute(name, value);
  }
  return true;
}

void DragHandler::SetOwner(Item* owner) {
  ButtonHandler::SetOwner(owner);
  if (owner && !owner->IsA(classid::kActor))
    om::DebugStream() << L"DragHandler: " << owner->GetName() << L" is no actor and cannot be dragged";
}

Item* DragHandler::DraggableOwner() {
  Item* owner = GetOwner();
  if (!owner || !owner->IsA(classid::kActor) || !owner->GetEnabled()) return nullptr;
  return owner;
}

void DragHandler::OnMouseDown(om::Event& event) {
  Item* owner = DraggableOwner();
  if (!owner || event.IsHandled()) return;
  const om::Point at = sceneevent::PointerPosition(event);
  if (owner->HitTest(at)) {
    // An owner that is already pressed keeps its first grab point, and the event passes on
    // unhandled.
    if (owner->GetPressed()) return;
    owner->SetPressed(true);
    _grabPoint = at;
    event.SetHandled(true);
  } else {
    owner->SetPressed(false);
  }
}

void DragHandler::OnMouseMove(om::Event& event) {
  if (_mover) {
    // The modifier moves the owner; the handlers after this one keep out.
    event.SetHandled(true);
    return;
  }
  Item* owner = DraggableOwner();
  if (!owner || event.IsHandled()) return;
  // The grab point is tested, not the pointer: a fast first move may already have left the owner
  // and must still start the drag.
  if (!owner->GetPressed() || !owner->HitTest(_grabPoint)) return;
  const om::Point at = sceneevent::PointerPosition(event);
  const double dx = double(at.x) - _grabPoint.x;
  const double dy = double(at.y) - _grabPoint.y;
  // From a grab at (100, 100) to (103, 104) the distance is 5, which just meets the default
  // threshold.
  const double distance = std::sqrt(dx * dx + dy * dy);
  if (distance >= _dragThreshold) BeginDrag(event);
  // Handled below the threshold too, so that later handlers ignore the small moves of a held
  // owner.
  event.SetHandled(true);
}

void DragHandler::OnMouseUp(om::Event& event) {
  Item* owner = DraggableOwner();
  if (!owner) return;
  if (owner->GetPressed()) Drop(event);
  owner->SetPressed(false);
}

void DragHandler::BeginDrag(om::Event& /*event*/) {
  Item* owner = DraggableOwner();
  if (!owner || _mover) return;
  // An owner of 100 x 50 gets the confines (0, 0, 700, 550), the room left for its position.
  if (_confineToScreen) _confines = om::Rect(0, 0, 800 - owner->GetWidth(), 600 - owner->GetHeight());
  _mover = new MoveWithCursor(_confines);
  owner->AddModifier(_mover, static_cast<TimeShift*>(nullptr));
  if (g_pRootItem)
    g_pRootItem->PostEvent(sceneevent::kDragBegin, sceneevent::kDragBegin, reinterpret_cast<intptr_t>(owner),
                           owner->GetClickID());
}

int32_t DragHandler::SnapCoordinate(int32_t p, int32_t c, int32_t s) {
  if (s <= 1) return p;
  const int64_t step = s;
  // With c 0 and s 10, p 43 gives 49 / 10 = 4 and snaps to 40, while 44 gives 50 / 10 = 5 and
  // snaps to 50. The 64-bit steps keep p - c from overflowing.
  const int64_t q = (int64_t(p) - c + step / 2 + 1) / step;
  const int64_t snapped = c + step * q;
  return static_cast<int32_t>(std::clamp<int64_t>(snapped, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void DragHandler::Drop(om::Event& /*event*/) {
  Item* owner = GetOwner();
  if (!owner) return;
  if (_mover) {
    if (_snapStep > 1) {
      const om::Point p = owner->GetPosition();
      owner->SetPosition(om::Point(SnapCoordinate(p.x, _confines.x, _snapStep),
                                   SnapCoordinate(p.y, _confines.y, _snapStep)));
    }
    // A RemoveFromScene or DeleteAllModifiers of the owner during the drag
    // deleted the mover already: then only the pointer is forgotten.
    if (owner->GetModifiers().Contains(_mover)) {
      // RemoveModifier only unlists the mover and clears its owner, so the delete stays with this
      // handler; it has to come second, as RemoveModifier still writes to the mover.
      owner->RemoveModifier(_mover);
      delete _mover;
    }
    _mover = nullptr;
  }
  if (g_pRootItem)
    g_pRootItem->PostEvent(sceneevent::kDrop, sceneevent::kDrop, reinterpret_cast<intptr_t>(owner),
                           owner->GetClickID());
}
