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

  // Fills the record for a defense's shot from `from` toward `to`, with its
  // images in the object layer and its Fire and Flying effects.
  void InitFromDefense(const ProjectileType* kind, const float from[2], const float to[2],
                       const UnitLevelStats* levelStats, RecordHandle shooter, int32_t shooterKind, float scale);
  // The same for a bug's shot (the dragonfly's fireball).
  void InitFromBug(const ProjectileType* kind, const float from[2], const float to[2],
                   const UnitLevelStats* levelStats, RecordHandle shootingBug, float scale);
  // The same for either shooter (the other null). A shot without a
  // direction (start on its aim, or no speed) stands still and lands on its
  // first move. One image, or at the fast speed with high detail a streak of
  // one per 18 pixels of flight (1 to 8), fading toward the start.
  void Init(const ProjectileType* kind, const float from[2], const float to[2], const UnitLevelStats* levelStats,
            RecordHandle shooter, int32_t shooterKind, RecordHandle shootingBug, float scale);
  // Moves by dt; true when it reached its aim (then it stands on it): the
  // remaining distance changed sign against the velocity on either axis.
  bool Move(float dt);
  // After a move: a single image follows the shot; a streak drawn at the
  // fast speed stays until impact, and collapses to one opaque image when
  // the game speed changed.
  void UpdateTrail(float gameSpeed);
  // Takes every image out of the scene and deletes it.
  void DeleteImages();
};
