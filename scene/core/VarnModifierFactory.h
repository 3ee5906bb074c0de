#pragma once
// The modifier factory the application keeps in g_pModifierFactory: it builds
// the types "Arranger", "Fader", "HopTo", "MoveWithCursor", "OffsetTo",
// "Orbit", "PathTo", "Scaler" and "SineWaveMover" (exactly, with case) and the
// curves "crest", "pendulum" (frequency 1.5), "overshoot" and "trough" (in any
// case), and hands every other name to the base factory. Modifier, Mover and
// Deformer cannot be made from XML.
#include <string>

#include "scene/core/ModifierFactory.h"

class VarnModifierFactory : public ModifierFactory {
 public:
  VarnModifierFactory() = default;
  ~VarnModifierFactory() override = default;

  // 85 and 35 (and 0).
  bool IsA(int32_t classId) const override;
  Modifier* CreateModifier(XmlData* element) override;
  TimeShift* CreateTimeShift(const std::wstring& name) override;
};
