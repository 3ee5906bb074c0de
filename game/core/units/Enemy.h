#pragma once
// A pest on the field: a plain record in the application's enemy list
// (Thornwall::GetEnemies, a StableList, so a record never moves while it
// lives). The wave reader fills the records of a wave and spawns them
// (inactive); the game step puts each on the field in its turn (active,
// state 0) and calls Update every frame, which walks it along its path,
// applies poison and the end of slows and runs its small state machine.
// Hits damage, slow and poison it; its death pays the reward, marks the kind
// in the field guide and throws coins.
//
// Links to other records are checked handles: the head of a segmented pest
// (leader), the bug fighting it, and the record itself (self, set when the
// record joins the list). The actors and the health bar belong to the record:
// Remove (or Discard) deletes them.
//
// Main thread only.
#include <cstdint>

#include "game/core/data/StableList.h"

class Actor;
class EnemyType;
class HealthBar;

struct Enemy {
  // Branch cursor values besides an index into the level's branch string.
  static constexpr int32_t kBranchRandom = -1;
  static constexpr int32_t kBranchFromTable = -14;

  // States.
  enum State : int32_t {
    kWalking = 0,
    kFighting = 1,
    kDying = 2,
    kTakingOff = 3,
    kLanding = 4,
    kCocooned = 5,
  };
  // The owned upgrade that raises every reward by its lab factor.
  static constexpr uint32_t kMoneyUpgrade = 0x4000000;
  // A frozen cycle (a walk at speed 0): milliseconds.
  static constexpr int32_t kFrozenMs = 0xFFFFFF;
  // Health-bar layout: an ordinary pest's and a boss's size, the colours.
  static constexpr int32_t kBarWidth = 28;
  static constexpr int32_t kBarHeight = 5;
  static constexpr int32_t kBossBarWidth = 66;
  static constexpr int32_t kBossBarHeight = 10;

  float x = 0.0f;  // screen pixels
  float y = 0.0f;
  const EnemyType* type = nullptr;
  Actor* body = nullptr;
  Actor* shadow = nullptr;  // none when the kind has no shadow picture
  HealthBar* healthBar = nullptr;
  RecordHandle engagedBug;  // the bug fighting it (set by the bug runtime)
  int32_t typeId = 0;
  int32_t state = kWalking;
  int32_t animation = 0;  // the animation slot playing
  float facing = 0.0f;    // radians, counter-clockwise from +x with y up
  // Origin x x origin y of the walk picture: the squared hit radius shots add.
  float size = 0.0f;
  float speed = 0.0f;     // pixels per second
  float progress = 0.0f;  // arc length on its path
  int32_t path = 0;       // index of the level path it walks
  float hp = 0.0f;
  float maxHp = 0.0f;
  float poisonDamage = 0.0f;  // per second
  float poisonTime = 0.0f;    // seconds left
  float slow = 1.0f;          // speed factor: 1 normal, 0 stopped
  float slowTime = 0.0f;      // seconds left
  float previousSlow = 1.0f;  // the slow factor of the previous frame
  float grasshopperCooldown = 0.0f;
  int32_t reward = 0;  // manna
  int32_t attackBug = 0;
  int32_t attackFlower = 0;
  bool active = false;  // on the field
  bool dead = false;
  bool flying = false;
  bool boss = false;
  // -1 random, -14 a start index from the branch start table, 0 or more an
  // index into the level's branch string.
  int32_t branchCursor = kBranchRandom;
  // The head of a segmented pest; a record's own handle otherwise.
  RecordHandle leader;
  // The record's own handle in the enemy list (null until it joins it).
  RecordHandle self;

  // Type id and kind (an id outside 0 to 21 leaves no kind).
  void SetType(int32_t id);
  // Prepares a record that the wave reader filled: full health, at the
  // path's start, not on the field; a new body actor walking, a shadow when
  // the kind has one, a hidden health bar above the body.
  void Spawn();
  // One frame of an active pest (game time, seconds); nothing for another.
  void Update(float dt);
  void SetState(int32_t newState);
  // Plays animation slot s on the body (the slot itself; a missing picture
  // leaves the body without a cycle, which counts as ended).
  void PlayAnimation(int32_t slot);
  // The running cycle's length for a new game speed, keeping its phase.
  void RetimeAnimation(float gameSpeed);
  // The facing: the body shows the row of that direction (and, with high
  // detail, turns to point exactly along it).
  void SetFacing(float angle);
  // Takes the pest off the field: releases every hover, selection and forced
  // target on it or its segments, deletes its actors and health bar, and
  // lowers the on-field count. A second call does nothing.
  void Remove();
  // Deletes the actors and the health bar of a record the game drops without
  // its leaving the field (a wave's records emptied); no count changes.
  void Discard();

  // The length of slot s's pass in milliseconds at the game speed, 1 to
  // kFrozenMs: the walk also follows the ground speed (frozen when the pest
  // stands still).
  int32_t AnimationMs(int32_t slot, float gameSpeed) const;
  // The animation slot the state plays, after the kind's fallbacks; -1 when
  // the kind has no picture for it.
  int32_t SlotForState(int32_t forState) const;
  bool IsBody() const;
  bool IsHead() const;

  // Appends a copy of a spawned record to an enemy list: its own handle set,
  // its leader itself unless it has one, its health bar bound to the new
  // record's health. Answers the record in the list.
  static Enemy& AddTo(StableList<Enemy>& enemies, const Enemy& record);
  // Deletes every record's actors (Discard) and empties the list.
  static void DiscardAll(StableList<Enemy>& enemies);
};

// An enemy list that deletes its records' actors when it goes.
class EnemyList : public StableList<Enemy> {
 public:
  EnemyList() = default;
  ~EnemyList() { Enemy::DiscardAll(*this); }
};

// ceil(v).
float RoundUp(float v);
