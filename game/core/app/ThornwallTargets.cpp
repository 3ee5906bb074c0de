// Targets and hits: the enemy searches of the shooters, the hit rule and the
// shots in flight.
#include <cstdint>

#include "game/core/app/Thornwall.h"
#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"

Enemy* Thornwall::GetEnemy(RecordHandle enemy) { return _enemies.Get(enemy); }

RecordHandle Thornwall::EnemyHandle(const Enemy* enemy) { return _enemies.HandleOf(enemy); }

bool Thornwall::IsEnemyTargetable(const Enemy& enemy) const {
  if (!enemy.active || enemy.dead) return false;
  // A segment is a target while the pest it follows is on the field.
  const Enemy* leader = _enemies.Get(enemy.leader);
  return leader == nullptr || leader == &enemy || leader->active;
}

int32_t Thornwall::EnemyKind(const Enemy& enemy) const { return enemy.typeId; }

float Thornwall::EnemyPathSpeed(const Enemy& enemy) const { return enemy.slow * enemy.speed; }

namespace {

// The sort key of each ordered method, its direction, its first bound and
// the start of the last key (methods 0 to 6).
struct TargetOrder {
  bool ascending;
  float firstBound;
  float lastKeyStart;
};

constexpr float kFar = 1e31f;
constexpr float kAboveFull = 1.1f;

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
  _targetCursor = -1;
  if (Enemy* forced = _enemies.Get(_forcedTarget)) {
    if (DistanceSquared(*forced, position) <= rangeSquared && CanHurt(*forced, stats)) return forced;
  }
  return FindNextTarget(stats, position, rangeSquared);
}

Enemy* Thornwall::FindNextTarget(const UnitLevelStats& stats, const float position[2], float rangeSquared) {
  const int32_t method = stats.targetMethod;
  const int32_t count = _enemies.Count();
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
  if (enemy == nullptr || _forcedTarget.IsNull()) return;
  if (enemy->healthBar != nullptr) enemy->healthBar->SetVisible(!enemy->IsBody());
  ShowPestPanel();
  Actor& marker = GetTargetMarker();
  marker.SetPosition(om::Point(static_cast<int32_t>(enemy->x), static_cast<int32_t>(enemy->y)));
  marker.SetVisible(true);
  marker.SetScale(2.0);
  marker.SetAnim(L"targetReticle", 0, 0);
  marker.SetOrigin(om::Point(marker.GetWidth() / 2, marker.GetHeight() / 2));
}

void Thornwall::ClearForcedTarget() {
  _forcedTarget.Reset();
  GetTargetMarker().SetVisible(false);
}

void Thornwall::ShowPestPanel() {}

bool Thornwall::ApplyHit(const AreaEffectDamage& stats, Enemy& enemy, bool direct, float scale) {
  if (!IsEnemyTargetable(enemy)) return false;
  const float damage = direct ? (enemy.flying ? stats.airDamage : stats.groundDamage)
                              : (enemy.flying ? stats.splashAirDamage : stats.splashGroundDamage);
  enemy.hp -= damage * scale;
  // The pest's next update runs its death.
  if (enemy.hp <= 0.0f) enemy.dead = true;
  return enemy.dead;
}

void Thornwall::UpdateShots(float) {
  for (const Shot& shot : _shots) {
    Enemy* enemy = GetEnemy(shot.aimed);
    if (enemy && shot.stats) ApplyHit(*shot.stats, *enemy, true, shot.damageScale);
  }
  _shots.Clear();
}
