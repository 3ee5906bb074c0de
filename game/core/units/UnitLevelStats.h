#pragma once
// The combat record of one upgrade level of a unit kind (four per kind) and
// the targeting methods. Plain data.
#include <cstdint>
#include <string>

#include "game/core/combat/EffectEvent.h"

struct ProjectileType;

// How a shooter orders its targets.
enum TargetMethod : int32_t {
  CrossTheLine = 0,
  FirstComeFirstServe = 1,
  WeakestLink = 2,
  StrongSpray = 3,
  CloseOnlyCounts = 4,
  LittleBoy = 5,
  FatMan = 6,
  ConstantStream = 7,
  AreaDispersal = 8,
};
constexpr int32_t kTargetMethodCount = 9;

// The method a name spells, in its four accepted forms ("FirstComeFirstServe",
// "firstcomefirstserve", "First Come First Serve", "first come first serve");
// -1 for any other text.
int32_t ParseTargetMethod(const std::wstring& text);

// What a hit does to an enemy: damage, splash, poison and slowing. The first
// part of every level's stats, and all that a lingering cloud carries, so
// that both reach an enemy through the one hit rule.
struct AreaEffectDamage {
  float groundDamage = 0.0f;
  float airDamage = 0.0f;
  float splashGroundDamage = 0.0f;
  float splashAirDamage = 0.0f;
  float splashRange = 0.0f;
  float splashRangeSquared = 0.0f;
  float poisonDPS = 0.0f;
  float poisonDuration = 0.0f;
  float slowMod = 0.0f;  // speed factor of a slowed enemy (1 none); 1 once read
  float slowDuration = 0.0f;
};

// One upgrade level of a unit kind. A level its file does not give keeps the
// zero-filled record.
struct UnitLevelStats : AreaEffectDamage {
  const ProjectileType* projectile = nullptr;  // null: an instant attack
  int32_t cost = 0;
  int32_t targetMethod = CrossTheLine;
  float attackRange = 0.0f;
  float attackRangeSquared = 0.0f;
  float rateOfFire = 0.0f;  // seconds between two attacks
  float reloadTime = 0.0f;  // extra seconds after a burst
  int32_t shotsPerBurst = 0;
  int32_t multiShot = 0;
  float animSpeedMod = 0.0f;  // divides animation durations
  float hp = 0.0f;
  float speed = 0.0f;
  int32_t damageBars1 = 0;
  int32_t damageBars2 = 0;
  int32_t slowBars = 0;
  int32_t rangeBars1 = 0;
  int32_t rangeBars2 = 0;
  bool targetLock = false;
};
