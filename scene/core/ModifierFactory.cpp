/*
 * Chooses a class by comparing text with fixed names and hands back a new object. The two paths
 * treat case differently: a modifier type is compared as written, while a curve name first goes
 * through LowerAscii, so "Accelerate" and "ACCELERATE" both give the same curve.
 */
#include "scene/core/ModifierFactory.h"

#include "scene/modifiers/Cycler.h"
#include "scene/modifiers/Mover.h"
#include "scene/modifiers/TimeShiftCurves.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"

ModifierFactory* g_pModifierFactory = nullptr;

bool ModifierFactory::IsA(int32_t classId) const {
  return classId == classid::kModifierFactory || Base::IsA(classId);
}

std::wstring ModifierFactory::LowerAscii(const std::wstring& name) {
  std::wstring lowered = name;
  // Plain character arithmetic, so the result does not depend on the locale.
  for (wchar_t& c : lowered)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return lowered;
}

Modifier* ModifierFactory::CreateModifier(XmlData* element) {
  if (!element) return nullptr;
  std::wstring type;
  // The return value can be ignored because type starts empty and the next check covers that case.
  element->GetString(L"type", type, std::wstring());
  if (type.empty()) return nullptr;
  if (type == L"MoveTo") return new MoveTo(element);
  if (type == L"Cycler") return new Cycler(element);
  om::DebugStream() << L"Could not create an modifier of type " << type;
  return nullptr;
}

TimeShift* ModifierFactory::CreateTimeShift(const std::wstring& name) {
  const std::wstring lowered = LowerAscii(name);
  if (lowered.empty()) return nullptr;
  if (lowered == L"accelerate") return new Accelerate();
  if (lowered == L"decelerate") return new Decelerate();
  om::DebugStream() << L"Could not create TimeShift " << name;
  return nullptr;
}
