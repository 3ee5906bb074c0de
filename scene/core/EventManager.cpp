#include "scene/core/EventManager.h"

bool EventManager::IsA(int32_t classId) const {
  return classId == classid::kEventManager || Base::IsA(classId);
}
