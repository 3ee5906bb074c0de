#pragma once
// The common base of the modifiers that change how their owner looks rather
// than where it is (Scaler, Fader). It is a Cycler with a class id of its own
// and does not answer the Cycler's id, so a search for a running cel cycle
// never finds a deformer.
#include <cstdint>
#include <string>

#include "scene/modifiers/Cycler.h"

class Actor;

class Deformer : public Cycler {
 public:
  Deformer(int32_t duration, const std::wstring& cueName, int32_t cycleType, int32_t loops);
  explicit Deformer(XmlData* xml);

  // 8, 3, 1, 0.
  bool IsA(int32_t classId) const override;

 protected:
  // The owner as an Actor, or null when it is none.
  Actor* OwnerActor() const;
};
