/*
 * Chooses a concrete class from a name and builds it, for modifiers from an element's "type" and
 * for curves from a plain name. Names that match nothing here go on to the base factory, while a
 * null element or an empty name ends in null at once. What is built here is answered as a raw
 * pointer from new.
 */
#include "scene/core/VarnModifierFactory.h"

#include "scene/modifiers/Arranger.h"
#include "scene/modifiers/Fader.h"
#include "scene/modifiers/MoveWithCursor.h"
#include "scene/modifiers/OffsetTo.h"
#include "scene/modifiers/Orbit.h"
#include "scene/modifiers/PathTo.h"
#include "scene/modifiers/Scaler.h"
#include "scene/modifiers/SineWaveMover.h"
#include "scene/modifiers/TimeShiftCurves.h"
#include "scene/resources/XmlData.h"

bool VarnModifierFactory::IsA(int32_t classId) const {
  return classId == classid::kVarnModifierFactory || ModifierFactory::IsA(classId);
}

Modifier* VarnModifierFactory::CreateModifier(XmlData* element) {
  if (!element) return nullptr;
  std::wstring type;
  element->GetString(L"type", type, std::wstring());
  if (type.empty()) return nullptr;
  // The comparison is exact: "fader" would miss every test here and reach the base factory.
  if (type == L"Arranger") return new Arranger(element);
  if (type == L"Fader") return new Fader(element);
  if (type == L"HopTo") return new HopTo(element);
  if (type == L"MoveWithCursor") return new MoveWithCursor(element);
  if (type == L"OffsetTo") return new OffsetTo(element);
  if (type == L"Orbit") return new Orbit(element);
  if (type == L"PathTo") return new PathTo(element);
  if (type == L"Scaler") return new Scaler(element);
  if (type == L"SineWaveMover") return new SineWaveMover(element);
  return ModifierFactory::CreateModifier(element);
}

TimeShift* VarnModifierFactory::CreateTimeShift(const std::wstring& name) {
  // The literals below are in lower case, so a new curve name must be added in lower case or it
  // can never match.
  const std::wstring lowered = LowerAscii(name);
  if (lowered.empty()) return nullptr;
  if (lowered == L"crest") return new Crest();
  if (lowered == L"pendulum") return new Pendulum();
  if (lowered == L"overshoot") return new OverShoot();
  if (lowered == L"trough") return new Trough();
  // The base factory gets the name as it was given, not the lowered copy.
  return ModifierFactory::CreateTimeShift(name);
}
