#include "scene/core/Modifier.h"

#include "scene/core/TimeShift.h"

Modifier::Modifier(int32_t duration, const std::wstring& cueName)
    : Item(L"Modifier"), _duration(duration) {
  SetCueName(cueName);
}

Modifier::~Modifier() {
  delete _pTimeShift;
  _pTimeShift = nullptr;
}

bool Modifier::IsA(int32_t classId) const {
  return classId == classid::kModifier || Item::IsA(classId);
}

void Modifier::SetTimeShift(TimeShift* curve) { _pTimeShift = curve; }

void Modifier::Update(double /*t*/, double /*e*/) {}

void Modifier::Start() {
  Item* owner = GetOwner();
  _startTime = owner ? owner->GetTime() : GetTime();
}
