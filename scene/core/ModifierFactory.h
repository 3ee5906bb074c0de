#pragma once
// Makes modifiers from XML elements (by their "type" attribute) and time-shift
// curves by name. The program's one factory lives in g_pModifierFactory (a
// VarnModifierFactory, which knows every kind). This base layer knows the
// types "MoveTo" and "Cycler" (compared exactly, with case) and the curves
// "accelerate" and "decelerate" (in any case). A new curve has kind 1.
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

  // A new modifier built from the current element; the caller owns it. Null
  // without a message for a missing or empty "type"; null with "Could not
  // create an modifier of type <type>" for a type this factory does not know.
  virtual Modifier* CreateModifier(XmlData* element);
  // A new curve of that name; the caller owns it. Null without a message for
  // the empty name; null with "Could not create TimeShift <name>" otherwise.
  virtual TimeShift* CreateTimeShift(const std::wstring& name);

 protected:
  // The name with A to Z lowered (every other character stays).
  static std::wstring LowerAscii(const std::wstring& name);
};

extern ModifierFactory* g_pModifierFactory;
