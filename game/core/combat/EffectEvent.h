#pragma once
// The particle-effect hook of one named event of a unit, a projectile, an
// area effect or a level object. The effect pool starts effect id with the
// high-detail option on and lowId with it off (negative: no effect), at the
// owner actor's position plus the offset, drawn at the owner's draw order
// plus drawOrderOffset.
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
