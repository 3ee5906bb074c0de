/*
 * Turns a stream of pointer positions into single enter and leave steps: OnMouseMove compares the
 * fresh hit test with the remembered state and acts only when the two differ. Without an owner
 * nothing happens.
 */
#include "scene/core/RollOverHandler.h"

#include "scene/core/SceneEvents.h"
#include "shell/input/Event.h"

RollOverHandler::RollOverHandler(int32_t paramA, int32_t paramB) : _paramA(paramA), _paramB(paramB) {}

RollOverHandler::~RollOverHandler() = default;

bool RollOverHandler::IsA(int32_t classId) const {
  return classId == classid::kRollOverHandler || EvtHandler::IsA(classId);
}

void RollOverHandler::SetParamA(int32_t value) { _paramA = value; }
void RollOverHandler::SetParamB(int32_t value) { _paramB = value; }

void RollOverHandler::OnEnter(om::Event& /*event*/) {
  if (Item* owner = GetOwner()) owner->SetRolledOver(true);
}

void RollOverHandler::OnLeave(om::Event& /*event*/) {
  if (Item* owner = GetOwner()) owner->SetRolledOver(false);
}

void RollOverHandler::OnMouseMove(om::Event& event) {
  Item* owner = GetOwner();
  if (!owner) return;
  const bool hit = owner->HitTest(sceneevent::PointerPosition(event));
  if (hit && !_rolledOver) {
    // Set here as well as in OnEnter, so the owner's state is right even if an override of OnEnter
    // does not set it.
    owner->SetRolledOver(true);
    _rolledOver = true;
    OnEnter(event);
  } else if (!hit && _rolledOver) {
    owner->SetRolledOver(false);
    // Updated before the callback, so IsRolledOver already gives the new state inside OnLeave.
    _rolledOver = false;
    OnLeave(event);
  }
}
