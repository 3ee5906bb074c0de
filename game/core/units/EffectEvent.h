#pragma once
// The particle-effect hook of one named event of a unit, a projectile or an
// area effect: which effect starts (id with high detail on, lowId with it
// off; a negative id means none), where it stands relative to its owner's
// actor and how it is drawn and kept. A record is built without an effect;
// an event element of the unit XML fills it (ReadEffectEvent).
#include <cstdint>

class XmlData;

struct EffectEvent {
  int32_t id = -1;
  int32_t lowId = -1;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  int32_t drawOrderOffset = 1;
  int32_t priority = 1;
  bool loop = false;
};

// Reads the current element as an event element: "id" (0), "lowId" (-1),
// "offset" (0,0), "drawOrderOffset" (0), "loop" (false); the priority stays.
void ReadEffectEvent(XmlData& element, EffectEvent& event);
