#include "scene/core/ModifierFactory.h"

ModifierFactory* g_pModifierFactory = nullptr;

bool ModifierFactory::IsA(int32_t classId) const {
  return classId == classid::kModifierFactory || Base::IsA(classId);
}

Modifier* ModifierFactory::CreateModifier(XmlData* /*element*/) { return nullptr; }

TimeShift* ModifierFactory::CreateTimeShift(const std::wstring& /*name*/) { return nullptr; }
