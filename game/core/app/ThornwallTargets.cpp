// Targets and hits: the enemy searches of the shooters, the hit rule and the
// shots in flight.
#include <cstdint>

#include "game/core/app/Thornwall.h"

Enemy* Thornwall::GetEnemy(RecordHandle enemy) {
  if (enemy.index < 0 || enemy.index >= _enemies.Count() || enemy.generation != 0) return nullptr;
  return &_enemies[enemy.index];
}

RecordHandle Thornwall::EnemyHandle(const Enemy* enemy) {
  if (!enemy || _enemies.Empty()) return RecordHandle{};
  const ptrdiff_t index = enemy - _enemies.Data();
  if (index < 0 || index >= _enemies.Count()) return RecordHandle{};
  return RecordHandle{static_cast<int32_t>(index), 0};
}

bool Thornwall::IsEnemyTargetable(const Enemy&) const { return true; }

int32_t Thornwall::EnemyKind(const Enemy&) const { return -1; }

float Thornwall::EnemyPathSpeed(const Enemy&) const { return 0.0f; }

Enemy* Thornwall::FindFirstTarget(const UnitLevelStats& stats, const float position[2], float rangeSquared) {
  _targetCursor = -1;
  return FindNextTarget(stats, position, rangeSquared);
}

Enemy* Thornwall::FindNextTarget(const UnitLevelStats&, const float position[2], float rangeSquared) {
  for (int32_t i = _targetCursor + 1; i < _enemies.Count(); ++i) {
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

bool Thornwall::ApplyHit(const AreaEffectDamage&, Enemy&, bool, float) { return false; }

void Thornwall::UpdateShots(float) {
  for (const Shot& shot : _shots) {
    if (Enemy* enemy = GetEnemy(shot.aimed)) {
      if (shot.stats && IsEnemyTargetable(*enemy)) ApplyHit(*shot.stats, *enemy, true, shot.damageScale);
    }
  }
  _shots.Clear();
}
