/*
 * Times how long the pointer stays on the owner: OnEnter notes the tick count and starts the wait,
 * Cycle checks it each frame, and OnLeave ends it. The posts go through the root and are skipped
 * without a root or an owner.
 */
#include "scene/core/HoverHandler.h"

#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "shell/util/Time.h"

HoverHandler::HoverHandler(int32_t delayMs) : RollOverHandler(2, 0), _delay(delayMs) {}

HoverHandler::~HoverHandler() = default;

bool HoverHandler::IsA(int32_t classId) const {
  return classId == classid::kHoverHandler || RollOverHandler::IsA(classId);
}

void HoverHandler::OnEnter(om::Event& event) {
  RollOverHandler::OnEnter(event);
  _hoverStart = om::GetTickCount();
  _waiting = true;
}

void HoverHandler::Cycle() {
  Item::Cycle();
  if (_waiting && om::TickDiff(om::GetTickCount(), _hoverStart) >= _delay) {
    // Cleared before the post, so one enter gives at most one hover-on however long the pointer
    // stays.
    _waiting = false;
    OnHover();
  }
}

void HoverHandler::OnHover() {
  Item* owner = GetOwner();
  if (g_pRootItem && owner)
    g_pRootItem->PostEvent(sceneevent::kHoverOn, owner->GetClickID(), 0, 0, L"", L"", L"");
}

void HoverHandler::OnLeave(om::Event& event) {
  RollOverHandler::OnLeave(event);
  Item* owner = GetOwner();
  if (g_pRootItem && owner)
    g_pRootItem->PostEvent(sceneevent::kHoverOff, owner->GetClickID(), 0, 0, L"", L"", L"");
  _waiting = false;
}
