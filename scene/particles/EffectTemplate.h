#pragma once
// The definition of one particle effect, as the particle library reads it from
// the effect file: how its emitter emits (pool size, burst timing and size,
// start speed, shape, forces, emitting time, time scale) and up to five
// particle kinds. Only kind 0 is ever emitted; the others are kept as read.
// Every field starts from the default its XML attribute has, so that an effect
// that leaves an element out (or an id the file never defines) still holds
// usable values.
#include <cstdint>

#include "scene/particles/ParticleCurve.h"

class ResAnim;

// One force of an effect. Linear: a = x, b = y (pixels per second squared for
// a mass of 1); angular: a = t; non-linear (random kicks): a = force,
// b = kicks per second.
struct ForceSlot {
  enum Type : int32_t { kNone = 0, kLinear = 1, kAngular = 2, kNonLinear = 3 };

  int32_t type = kNone;
  float a = 0.0f;
  float b = 0.0f;
};

// One kind of particle: its life, mass, picture and the curves it follows.
struct ParticleTemplate {
  ParticleTemplate();

  int32_t sprite = 0;  // 1: drawn (a "sprite"); anything else moves unseen
  int32_t massBase = 1;
  int32_t massDeviation = 0;
  int32_t lifespanBase = 100;  // ms
  int32_t lifespanDeviation = 0;
  int32_t frameRate = 8;       // cels per second; 0 or less: no animation
  int32_t animationLoop = 0;   // row of the effect's sheet
  ParticleCurve scale;         // uniform scale
  ParticleCurve angle;         // degrees
  ParticleCurve alpha;         // factor on the inherited opacity
  ParticleCurve red, green, blue;  // 0..255, used only with the colour flag
  bool coloured = false;
  ParticleCurve shearX, shearY;
};

struct EffectTemplate {
  static constexpr int32_t kParticleSlots = 5;
  static constexpr int32_t kForceSlots = 10;
  enum EmitterKind : int32_t { kRadial = 0, kRegular = 1 };

  ParticleTemplate particles[kParticleSlots];
  int32_t particleCount = 0;       // "Particle" elements read = the next free slot
  ResAnim* animation = nullptr;    // sheet of every sprite particle; not owned
  int32_t poolSize = 125;          // most particles one emitter may own
  int32_t lifespan = 0;            // ms of emitting; 0 or less: without end
  float timeScale = 1.0f;
  int32_t emitterKind = kRadial;
  float radius = 0.0f;             // pixels from the emitter point
  int32_t emitPoints = 0;          // regular emitter: evenly spaced directions
  float initialOffset = 0.0f;      // regular emitter: degrees of the first
  ForceSlot forces[kForceSlots];
  int32_t emitRateBase = 100;      // ms between bursts
  int32_t emitRateDeviation = 0;
  int32_t emitSizeBase = 5;        // particles per burst
  int32_t emitSizeDeviation = 0;
  float emitSpeedBase = 0.0f;      // pixels per second
  float emitSpeedDeviation = 0.0f;
  float velocityBaseX = 1.0f, velocityBaseY = 1.0f;
  float velocityDeviationX = 0.0f, velocityDeviationY = 0.0f;
};
