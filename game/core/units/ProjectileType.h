#pragma once
// A kind of shot, declared by a "projectile" element of a unit file. The
// application keeps every kind read in one list whose entries never move, so
// the stats that name a kind keep pointing at it for the program's life.
#include <string>

#include "game/core/units/UnitLevelStats.h"
#include "shell/util/Geometry.h"

class ResAnim;

struct ProjectileType {
  std::wstring name;
  EffectEvent fire;
  EffectEvent flying;
  EffectEvent hit;
  om::Point centre;             // the animation's origin
  ResAnim* animation = nullptr;  // owned by the resource manager
  float speed = 0.0f;            // pixels per second
  float radiusSquared = 0.0f;    // the hit radius squared
  float animationDuration = 0.0f;  // seconds for one row of cels

  ProjectileType& operator=(const ProjectileType&) = default;
};
