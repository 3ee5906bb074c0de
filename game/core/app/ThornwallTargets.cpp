// Targets and hits: the enemy searches of the shooters, the hit rule and the
// shots in flight.
#include <algorithm>
#include <cstdint>

#include "game/core/app/Thornwall.h"
#include "game/core/app/GameSingletons.h"
#include "game/core/data/GameAudio.h"
#include "game/core/units/Defense.h"
#include "game/core/units/EnemyType.h"
#include "game/core/units/ProjectileType.h"
#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"

// Picks targets for shooters, applies damage to pests and carries shots from flight to impact. A
// search begins with FindFirstTarget and goes on with FindNextTarget; both keep their place in
// _targetCursor and _targetLastKey, so two searches must not be interleaved. UpdateShots moves
// each shot and passes a hit or an arrival to ShotImpact, which calls ApplyHit for the struck pest
// and those in splash range, then removes the shot. A kill only marks the pest dead; its own
// update does the rest.
Enemy* Thornwall::GetEnemy(RecordHandle enemy) { return _enemies.Get(enemy); }

RecordHandle Thornwall::EnemyHandle(const Enemy* enemy) { return _enemies.HandleOf(enemy); }

bool Thornwall::IsEnemyTargetable(const Enemy& enemy) const {
  if (!enemy.active || enemy.dead) return false;
  // A segment is a target while the pest it follows is on the field.
  const Enemy* leader = _enemies.Get(enemy.leader);
  // A pest without a leader record, or one that leads itself, depends on nobody else.
  return leader == nullptr || leader == &enemy || leader->active;
}

int32_t Thornwall::EnemyKind(const Enemy& enemy) const { return enemy.typeId; }

// slow is a factor on the speed, so a smaller value means a slower pest: 0.5 at speed 40 gives 20.
float Thornwall::EnemyPathSpeed(const Enemy& enemy) const { return enemy.slow * enemy.speed; }

namespace {

// The sort key of each ordered method, its direction, its first bound and
// the start of the last key (methods 0 to 6).
struct TargetOrder {
  bool ascending;
  // A key must lie strictly between this bound and the last key to be taken.
  float firstBound;
  float lastKeyStart;
};

constexpr float kFar = 1e31f;
// Health shares reach 1.0 at full health, so a bound of 1.1 lets an unhurt pest pass the strict
// comparison.
constexpr float kAboveFull = 1.1f;

// Ascending orders start below their keys and search downwards from a high bound; descending ones
// are the mirror image. Both progress orders have 0 as a limit, so a pest with progress 0 or less,
// such as a segment still waiting behind its head, is passed over.
TargetOrder OrderOf(int32_t method, float rangeSquared) {
  switch (method) {
    case CrossTheLine: return {true, kFar, 0.0f};
    case FirstComeFirstServe: return {false, 0.0f, kFar};
    case WeakestLink: return {true, kAboveFull, 0.0f};
    case StrongSpray: return {false, 0.0f, kAboveFull};
    case CloseOnlyCounts: return {true, rangeSquared, 0.0f};
    case LittleBoy: return {true, kFar, 0.0f};
    default: return {false, 0.0f, kFar};  // FatMan
  }
}

float KeyOf(int32_t method, const Enemy& enemy, float distanceSquared) {
  switch (method) {
    case CrossTheLine:
    case FirstComeFirstServe: return enemy.progress;
    case WeakestLink:
    // A maximum of zero gives key 0, which avoids the division and is picked by neither of these
    // two methods.
    case StrongSpray: return enemy.maxHp != 0.0f ? enemy.hp / enemy.maxHp : 0.0f;
    case CloseOnlyCounts: return distanceSquared;
    default: return enemy.hp;  // LittleBoy, FatMan
  }
}

bool CanHurt(const Enemy& enemy, const UnitLevelStats& stats) {
  return enemy.flying ? (stats.airDamage != 0.0f || stats.splashAirDamage != 0.0f)
                      : (stats.groundDamage != 0.0f || stats.splashGroundDamage != 0.0f);
}

float DistanceSquared(const Enemy& enemy, const float position[2]) {
  // Distances stay squared and are compared with squared ranges, which saves the root: offsets 30
  // and 40 give 2500, the edge of a range of 50.
  const float dx = enemy.x - position[0];
  const float dy = enemy.y - position[1];
  return dx * dx + dy * dy;
}

}  // namespace

bool Thornwall::IsUntargetable(const Enemy& enemy, const UnitLevelStats& stats) const {
  if (!IsEnemyTargetable(enemy)) return true;
  // The forced target is the first search's own answer.
  if (_enemies.Get(_forcedTarget) == &enemy) return true;
  // Under the shop toolbar or off the field.
  if (enemy.x < 112.0f || enemy.y < 0.0f || enemy.x > 800.0f || enemy.y > 600.0f) return true;
  return !CanHurt(enemy, stats);
}

Enemy* Thornwall::FindFirstTarget(const UnitLevelStats& stats, const float position[2], float rangeSquared) {
  // -1 marks a fresh search. It stays -1 when the forced target is returned, so the following
  // FindNextTarget starts the ordinary order from its beginning, and IsUntargetable keeps the
  // forced pest from being returned twice.
  _targetCursor = -1;
  if (Enemy* forced = _enemies.Get(_forcedTarget)) {
    if (DistanceSquared(*forced, position) <= rangeSquared && CanHurt(*forced, stats)) return forced;
  }
  return FindNextTarget(stats, position, rangeSquared);
}

Enemy* Thornwall::FindNextTarget(const UnitLevelStats& stats, const float position[2], float rangeSquared) {
  const int32_t method = stats.targetMethod;
  const int32_t count = _enemies.Count();
  // These two methods take pests in list order, and the cursor is the index of the last one
  // returned. At the end it is set to count, so further calls find nothing.
  if (method == ConstantStream || method == AreaDispersal) {
    for (int32_t i = _targetCursor + 1; i < count; ++i) {
      if (!_enemies.IsLive(i)) continue;
      Enemy& enemy = _enemies[i];
      if (IsUntargetable(enemy, stats) || DistanceSquared(enemy, position) > rangeSquared) continue;
      _targetCursor = i;
      return &enemy;
    }
    _targetCursor = count;
    return nullptr;
  }
  if (method < CrossTheLine || method > FatMan) return nullptr;

  const TargetOrder order = OrderOf(method, rangeSquared);
  // Only the first call of a search loads the starting key. The cursor then moves to count, so
  // later calls continue from the key of the last answer.
  if (_targetCursor == -1) _targetLastKey = order.lastKeyStart;
  _targetCursor = count;
  float best = order.firstBound;
  Enemy* result = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    if (!_enemies.IsLive(i)) continue;
    Enemy& enemy = _enemies[i];
    if (IsUntargetable(enemy, stats)) continue;
    const float d2 = DistanceSquared(enemy, position);
    const float key = KeyOf(method, enemy, d2);
    // Each call returns the next key in order. For ascending keys 5, 8, 8, 12 the calls give 5, 8
    // and 12: both comparisons are strict, so of equal keys the first in the list is returned and
    // the other is passed over.
    const bool better = order.ascending ? (key < best && key > _targetLastKey) : (key > best && key < _targetLastKey);
    if (!better || d2 > rangeSquared) continue;
    best = key;
    result = &enemy;
  }
  // Also when nothing was found: the next call of this search finds nothing.
  _targetLastKey = best;
  return result;
}

void Thornwall::SetForcedTarget(Enemy* enemy) {
  ClearSelection();
  _forcedTarget = _enemies.HandleOf(enemy);
  // With no pest to mark, the call ends here, the earlier selection already cleared.
  if (enemy == nullptr || _forcedTarget.IsNull()) return;
  if (enemy->healthBar != nullptr) enemy->healthBar->SetVisible(!enemy->IsBody());
  ShowPestPanel();
  Actor& marker = GetTargetMarker();
  marker.SetPosition(om::Point(static_cast<int32_t>(enemy->x), static_cast<int32_t>(enemy->y)));
  marker.SetVisible(true);
  marker.SetScale(2.0);
  // The picture is set before the origin, because the width and height used for centring come from
  // it.
  marker.SetAnim(L"targetReticle", 0, 0);
  marker.SetOrigin(om::Point(marker.GetWidth() / 2, marker.GetHeight() / 2));
}

void Thornwall::ClearForcedTarget() {
  _forcedTarget.Reset();
  GetTargetMarker().SetVisible(false);
}


// Returns true when the hit kills. Health, poison and slowing all act on the leader when a segment
// is struck; if that leader is gone or not on the field, the hit has no effect.
bool Thornwall::ApplyHit(const AreaEffectDamage& stats, Enemy& struck, bool direct, float scale) {
  // A segment is hit through the pest it follows, while that one is on the
  // field.
  Enemy* target = &struck;
  if (!struck.leader.IsNull() && struck.leader != struck.self) {
    target = _enemies.Get(struck.leader);
    if (target == nullptr || !target->active) return false;
  }
  Enemy& enemy = *target;
  const float damage = direct ? (enemy.flying ? stats.airDamage : stats.groundDamage)
                              : (enemy.flying ? stats.splashAirDamage : stats.splashGroundDamage);
  enemy.hp -= damage * scale;
  // A kill: the pest's next update runs its death; no poison, no slowing.
  if (enemy.hp <= 0.0f) {
    enemy.dead = true;
    return true;
  }
  // Strength and time are kept as separate maxima: poison of 3 for 5 seconds followed by 5 for 2
  // seconds becomes 5 for 5. The scale raises the damage, not the duration.
  enemy.poisonDamage = std::max(enemy.poisonDamage, scale * stats.poisonDPS);
  enemy.poisonTime = std::max(enemy.poisonTime, stats.poisonDuration);
  // An equal or stronger slowing takes over and renews the time; a weaker
  // one changes nothing.
  if (enemy.slow >= stats.slowMod) {
    enemy.slow = stats.slowMod;
    enemy.slowTime = stats.slowDuration;
    enemy.RetimeAnimation(_gameSpeed);
  }
  if (enemy.typeId == EnemyType::kGrasshopper && enemy.grasshopperCooldown <= 0.0f) {
    // The cooldown starts even if the pest is not walking; the change between flying and ground
    // happens only from the walking state.
    enemy.grasshopperCooldown = enemy.type != nullptr ? enemy.type->grasshopperCooldown : 0.0f;
    if (enemy.state == Enemy::kWalking) enemy.SetState(enemy.flying ? Enemy::kLanding : Enemy::kTakingOff);
  }
  return false;
}

void Thornwall::UpdateShots(float dt) {
  // A removed shot's place is taken by the next one, visited at the same
  // index.
  for (int32_t i = 0; i < _shots.Count();) {
    Shot& shot = _shots[i];
    const bool arrived = shot.Move(dt);
    shot.UpdateTrail(_gameSpeed);
    const float reach = shot.projectile ? shot.projectile->radiusSquared : 0.0f;
    int32_t struck = -1;
    for (int32_t e = 0; e < _enemies.Count(); ++e) {
      if (!_enemies.IsLive(e)) continue;
      const Enemy& enemy = _enemies[e];
      if (!enemy.active || enemy.dead) continue;
      const float dx = enemy.x - shot.x;
      const float dy = enemy.y - shot.y;
      // Reach and size are added to compare with a squared distance, so size counts in squared
      // units: 100 + 44 hits within 12. The first match in list order is struck, not the nearest.
      if (dx * dx + dy * dy <= reach + enemy.size) {
        struck = e;
        break;
      }
    }
    if (struck >= 0 || arrived) {
      // ShotImpact removes the shot at i, so the index stays and the shot reference must not be
      // used afterwards. An arrival without a struck pest passes -1 and can still do splash
      // damage.
      ShotImpact(i, struck);
    } else {
      ++i;
    }
  }
}

void Thornwall::ShotImpact(int32_t index, int32_t enemyIndex) {
  if (index < 0 || index >= _shots.Count()) return;
  Shot& shot = _shots[index];
  if (shot.stats != nullptr) {
    const UnitLevelStats& stats = *shot.stats;
    if (enemyIndex >= 0 && enemyIndex < _enemies.Count() && _enemies.IsLive(enemyIndex))
      ApplyHit(stats, _enemies[enemyIndex], true, shot.damageScale);
    if (stats.splashGroundDamage != 0.0f || stats.splashAirDamage != 0.0f) {
      for (int32_t e = 0; e < _enemies.Count(); ++e) {
        if (!_enemies.IsLive(e)) continue;
        Enemy& enemy = _enemies[e];
        // The direct hit comes first, so a pest it killed is skipped here, while one that survived
        // takes the splash as well. Segments in range each pass their hit to the leader, which can
        // lose health several times from one splash.
        if (!enemy.active || enemy.dead) continue;
        const float dx = enemy.x - shot.x;
        const float dy = enemy.y - shot.y;
        if (dx * dx + dy * dy <= stats.splashRangeSquared + enemy.size) ApplyHit(stats, enemy, false, shot.damageScale);
      }
    }
  }
  // The shooter's kind as it was when it fired: the defense may be gone.
  if (!shot.defense.IsNull() && g_pGameAudio != nullptr) {
    switch (shot.defenseKind) {
      case kCupid: g_pGameAudio->PlayAudio(L"sf_arrowNuke"); break;
      case kSuperGnome: g_pGameAudio->PlayAudio(L"sf_gnomeNuke"); break;
      case kSuperSunflower: g_pGameAudio->PlayAudio(L"sf_sunNuke"); break;
      default: break;
    }
  }
  if (shot.projectile != nullptr) {
    // The slot may have been given to another effect meanwhile, so it is ended only if it still
    // holds this shot's flying effect.
    if (shot.flyingSlot >= 0 && EffectSlotHolds(shot.flyingSlot, shot.projectile->flying.priority))
      KillEffectSlot(shot.flyingSlot);
    // The hit effect is placed by the shot's last actor, so it must be spawned before RemoveShot
    // deletes the images.
    if (shot.actorCount > 0) SpawnEffect(shot.projectile->hit, shot.actors[shot.actorCount - 1]);
  }
  RemoveShot(index);
}

void Thornwall::RemoveShot(int32_t index) {
  if (index < 0 || index >= _shots.Count()) return;
  // The images are deleted while the record still exists; once it is removed, another shot may
  // stand at this index.
  _shots[index].DeleteImages();
  _shots.RemoveAt(index);
}

void Thornwall::ClearShots() {
  for (Shot& shot : _shots) shot.DeleteImages();
  _shots.Clear();
}
