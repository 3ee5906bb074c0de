#include "game/core/combat/Shot.h"

#include <cmath>

#include "game/core/units/ProjectileType.h"

void Shot::InitFromDefense(const ProjectileType* kind, const float from[2], const float to[2],
                           const UnitLevelStats* levelStats, RecordHandle shooter, int32_t shooterKind,
                           float scale) {
  x = from[0];
  y = from[1];
  targetX = to[0];
  targetY = to[1];
  projectile = kind;
  stats = levelStats;
  defense = shooter;
  defenseKind = shooterKind;
  bug.Reset();
  damageScale = scale;
  flyingSlot = -1;
  actorCount = 0;
  const float dx = targetX - x;
  const float dy = targetY - y;
  const float d = std::sqrt(dx * dx + dy * dy);
  const float speed = kind ? kind->speed : 0.0f;
  if (d > 0.0f) {
    vx = dx / d * speed;
    vy = dy / d * speed;
  } else {
    vx = vy = 0.0f;
  }
}
