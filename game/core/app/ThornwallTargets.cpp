// Targets and hits: the enemy searches of the shooters, the hit rule and the
// shots in flight.
#include <cstdint>

#include "game/core/app/Thornwall.h"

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

Enemy* Thornwall::FindFirstTarget(const UnitLevelStats& stats, const float position[2], float rangeSquared) {
  _targetCursor = -1;
  return FindNextTarget(stats, position, rangeSquared);
}

Enemy* Thornwall::FindNextTarget(const UnitLevelStats&, const float position[2], float rangeSquared) {
  for (int32_t i = _targetCursor + 1; i < _enemies.Count(); ++i) {
    if (!_enemies.IsLive(i)) continue;
    Enemy& enemy = _enemies[i];
    if (!IsEnemyTargetable(enemy)) continue;
    const float dx = enemy.x - position[0];
    const float dy = enemy.y - position[1];
    if (dx * dx + dy * dy <= rangeSquared) {
      _targetCursor = i;
      return &enemy;
    }
  }
  _targetCursor = _enemies.Count();
  return nullptr;
}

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
