/*
 * Filters each event by the owner's state and the handled mark, then routes it by type to a
 * virtual callback that derived handlers override.
 */
#include "scene/core/EvtHandler.h"

#include "scene/core/SceneEvents.h"
#include "shell/input/Event.h"

EvtHandler::EvtHandler() : Item(L"EventHandler") {}

EvtHandler::~EvtHandler() = default;

bool EvtHandler::IsA(int32_t classId) const {
  return classId == classid::kEvtHandler || Item::IsA(classId);
}

bool EvtHandler::HandleEvent(om::Event& event) {
  Item* owner = GetOwner();
  if (!owner || !owner->GetVisible() || !owner->GetEnabled()) return false;
  if (event.IsHandled()) return false;
  switch (event.GetType()) {
    case om::kEventKeyDown: OnKey(event); break;
    case om::kEventMouseMotion: OnMouseMove(event); break;
    case om::kEventButtonDown: OnMouseDown(event); break;
    case om::kEventButtonUp:
    case sceneevent::kRootDoubleClick: OnMouseUp(event); break;
    default: break;
  }
  // Reached even when the callback has just marked the event handled, since the mark is tested
  // only before the switch.
  return Item::HandleEvent(event);
}

void EvtHandler::OnKey(om::Event& /*event*/) {}
void EvtHandler::OnMouseDown(om::Event& /*event*/) {}
void EvtHandler::OnMouseUp(om::Event& /*event*/) {}
// The switch above never calls OnEnter or OnLeave; a derived handler has to raise them itself.
void EvtHandler::OnEnter(om::Event& /*event*/) {}
void EvtHandler::OnLeave(om::Event& /*event*/) {}
void EvtHandler::OnMouseMove(om::Event& /*event*/) {}
