/*
 * Sorts events by type number for the tree dispatch and decides which of them a modal item holds
 * back.
 */
#include "scene/core/EventManager.h"

#include "shell/input/Event.h"

bool EventManager::IsA(int32_t classId) const {
  return classId == classid::kEventManager || Base::IsA(classId);
}

bool EventManager::IsKeyEvent(om::Event& event) {
  const int32_t type = event.GetType();
  return type == 2 || type == 3;
}

bool EventManager::IsBlockedByModal(om::Event& event) {
  const int32_t type = event.GetType();
  // Type 32, the root's double click, lies between the two exempt ranges below, so a modal item
  // holds it back too.
  if (type == 7 || type == 24 || type == 41) return false;
  if (type >= 26 && type <= 31) return false;
  if (type >= 33 && type <= 37) return false;
  return true;
}

bool EventManager::IsMouseEvent(om::Event& event) {
  const int32_t type = event.GetType();
  return type == 4 || type == 5 || type == 6 || type == 32;
}
