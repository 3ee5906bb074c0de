#pragma once
// One projectile in flight: a record of the application's shot list. The
// shooter is a checked handle into its list (the defense or bug may be gone
// by the time the shot lands) and the shooter's kind is kept beside it.
#include <cstdint>

#include "game/core/data/StableList.h"

class Actor;
struct ProjectileType;
struct UnitLevelStats;

struct Shot {
  static constexpr int32_t kMaxActors = 8;

  float x = 0.0f;  // current position
  float y = 0.0f;
  float targetX = 0.0f;  // the aimed point
  float targetY = 0.0f;
  float vx = 0.0f;  // pixels per second
  float vy = 0.0f;
  const ProjectileType* projectile = nullptr;
  Actor* actors[kMaxActors] = {};
  int32_t actorCount = 0;
  RecordHandle defense;        // the shooting defense, null for a bug's shot
  int32_t defenseKind = 0;     // the shooting defense's kind when it fired
  RecordHandle bug;            // the shooting bug, null for a defense's shot
  const UnitLevelStats* stats = nullptr;  // what the hit applies
  float damageScale = 1.0f;
  int32_t flyingSlot = -1;  // effect slot of a looping Flying effect
  RecordHandle aimed;       // the enemy the shooter aimed at

  // Fills the record for a defense's shot from `from` toward `to`.
  void InitFromDefense(const ProjectileType* kind, const float from[2], const float to[2],
                       const UnitLevelStats* levelStats, RecordHandle shooter, int32_t shooterKind, float scale);
};
