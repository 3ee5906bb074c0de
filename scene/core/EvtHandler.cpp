#include "scene/core/EvtHandler.h"

EvtHandler::EvtHandler() : Item(L"EventHandler") {}

EvtHandler::~EvtHandler() = default;

bool EvtHandler::IsA(int32_t classId) const {
  return classId == classid::kEvtHandler || Item::IsA(classId);
}
