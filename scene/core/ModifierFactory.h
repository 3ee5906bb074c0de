#pragma once
// Makes modifiers from XML elements (by their "type" attribute) and time-shift
// curves by name. The program's one factory lives in g_pModifierFactory; the
// kinds it knows are registered by the classes built on this one.
#include <string>

#include "scene/core/Base.h"

class Modifier;
class TimeShift;
class XmlData;

class ModifierFactory : public Base {
 public:
  ModifierFactory() = default;
  ~ModifierFactory() override = default;

  bool IsA(int32_t classId) const override;

  // A new modifier built from the current element, or null for a type this
  // factory does not know. The caller owns it.
  virtual Modifier* CreateModifier(XmlData* element);
  // A new curve of that name, or null (also for the empty name).
  virtual TimeShift* CreateTimeShift(const std::wstring& name);
};

extern ModifierFactory* g_pModifierFactory;
