#pragma once
// One place of the application's fixed pool of running particle effects. An
// owner keeps a slot index (-1 none) and, before it acts on it, checks that
// the slot still holds an effect of its event's priority: the slot may have
// been given to a newer effect meanwhile.
#include <cstdint>

class ParticleRect;

struct EffectSlot {
  ParticleRect* effect = nullptr;  // owned; null when the slot is free
  int32_t priority = 0;
  float age = 0.0f;  // seconds since the effect started
};
