#pragma once
// One of the player's fighting bugs: a record of the application's bug list
// of 32 records, which is filled once and never grows, so a record never
// moves; a record is in play while `active` is set, and a release reuses an
// inactive one. Bugs walk the level's paths backwards, from a path's end
// toward its start, against the pests; they stop to fight a pest ahead of
// them and leave when they die or walk off the start. The widow (kind 6), the
// super weapon, comes down on a chosen spot and after a second cocoons every
// pest within its reach.
//
// Links to a bug are checked handles (Thornwall::BugHandle): the record's
// index and its `serial`, which every Spawn and Remove moves on. The enemy a
// bug fights or aims at is a handle into the enemy list. The actors and the
// health bar belong to the record while it is active; Remove deletes them.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "game/core/data/StableList.h"

class Actor;
class HealthBar;
struct BugType;
struct Enemy;
struct UnitLevelStats;

struct Bug {
  // Kinds that always walk (they never follow a sign onto a fliers' path).
  static constexpr int32_t kStinkBug = 0;
  static constexpr int32_t kSuperStinkBug = 3;
  static constexpr int32_t kSuperfly = 4;
  static constexpr int32_t kWidow = 6;
  // The kind of a record taken out of play, and of a record never used.
  static constexpr int32_t kRemoved = 7;
  static constexpr int32_t kUnused = 8;
  // Lab upgrades the bugs ask for. The fire-range upgrade scales the fire
  // breather's reach by its factor and, owned, also makes a dying bug leave
  // its level's large cloud; the damage upgrade scales the bugs' hits.
  static constexpr uint32_t kFireRangeBit = 0x200000;
  static constexpr uint32_t kDamageBit = 0x400000;
  // Pests the widow spares: the centipede and millipede with their segments.
  static constexpr int32_t kCentipede = 18;
  static constexpr int32_t kCentipedeBody = 19;
  static constexpr int32_t kMillipede = 20;
  static constexpr int32_t kMillipedeBody = 21;
  static constexpr int32_t kLoopForever = 2147483647;

  enum State : int32_t { kMove = 0, kIdle = 1, kAttack = 2, kTakeOff = 3, kLand = 4, kDie = 5 };

  Bug() = default;
  ~Bug() = default;

  float x = 0.0f;  // screen pixels
  float y = 0.0f;
  const UnitLevelStats* stats = nullptr;
  const BugType* type = nullptr;
  Actor* body = nullptr;
  Actor* shadow = nullptr;  // null when the kind has none
  HealthBar* healthBar = nullptr;  // null for the widow
  RecordHandle target;  // the enemy it fights or aims at
  int32_t kind = kUnused;
  int32_t animation = 0;  // the animation index playing
  int32_t state = kMove;
  std::wstring name;
  float fireRange = 0.0f;  // the fireball's reach (kind 4)
  float fireRangeSquared = 0.0f;
  float facing = 0.0f;  // radians, counter-clockwise from +x on the screen
  float speed = 0.0f;   // pixels per second
  float cooldown = 0.0f;     // seconds to the next fireball (kind 4)
  float attackTimer = 0.0f;  // seconds to the next search and hit; the widow's descent
  int32_t level = 0;
  float progress = 0.0f;  // arc length on its path; it decreases as the bug walks
  int32_t path = 0;       // index of the level path it walks
  float hp = 0.0f;
  float maxHp = 0.0f;
  float spawnDelay = 0.0f;  // while negative the bug waits unseen
  bool active = false;
  bool airborne = false;
  bool hold = false;   // the player told it to stop
  bool fired = false;  // the current fireball has left
  bool breathing = false;  // a fireball's breath is running (kind 4)
  // Moves on at every Spawn and Remove: handles taken before read null.
  uint32_t serial = 0;

  // Puts the record into play as a bug of the kind at its path's end.
  void Spawn(int32_t newKind);
  // One frame with the scaled frame time, seconds.
  void Update(float dt);
  // Enters a state (0 to 5; a larger number is stored and does nothing).
  void SetState(int32_t newState);
  void PlayAnimation(int32_t index);
  void SetFacing(float angle);
  // The running cycle's length for a new game speed, keeping its phase.
  void SetAnimationSpeed(float gameSpeed);
  // Walks on by dt; false when the bug walked off its path's start.
  bool MoveAlongPath(float dt);
  bool IsTargetAhead(const Enemy& enemy) const;
  // The first pest of its search that no bug fights, that lies ahead and is
  // no body segment; null when none.
  Enemy* FindTarget();
  void FireFireball(Enemy& enemy);
  // The widow's frame: the descent, then the blast.
  void FireWmd(float dt);
  // Takes the bug out of play (its actors, its name, its house's count).
  void Remove();
  // The player's orders: a walking bug stands, a standing bug walks; in other
  // states only the hold flag changes.
  void Stop();
  void Go();

  // The enemy the target handle names, or null.
  Enemy* Target() const;
  // The body's cel cycle is over (or it has none).
  bool AnimationEnded() const;

 private:
  void UpdateAttack(float dt);
  void FireballFrame(float dt);
  bool TryFireballSearch();
  void ReleaseTarget();
  float DamageScale() const;
  void Rest();
  int32_t CycleMs(int32_t index, float gameSpeed, bool withLevelMod) const;
};
