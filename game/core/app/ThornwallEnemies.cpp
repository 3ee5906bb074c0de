// The application's side of the enemies: the enemy list, the links to its
// records (forced target, hover, selection) and the calls a pest makes into
// the economy and the effects.
#include <cstdint>

#include "game/core/app/Thornwall.h"
#include "game/core/combat/EffectEvent.h"
#include "scene/modifiers/Cycler.h"

Enemy& Thornwall::AddEnemy(const Enemy& record) { return Enemy::AddTo(_enemies, record); }

void Thornwall::ClearEnemies() {
  Enemy::DiscardAll(_enemies);
  _forcedTarget.Reset();
  _hoverEnemy.Reset();
  _selectedEnemy.Reset();
}

void Thornwall::ReleaseEnemy(const Enemy& enemy) {
  const RecordHandle self = enemy.self;
  const RecordHandle leader = enemy.leader.IsNull() ? self : enemy.leader;
  if (!leader.IsNull() && _forcedTarget == leader) {
    _forcedTarget.Reset();
    _selectedEnemy.Reset();
    GetTargetMarker().SetVisible(false);
  }
  if (self.IsNull()) return;
  // A link on the pest itself or on a segment it leads.
  const auto refersToIt = [this, self](RecordHandle h) {
    if (h.IsNull()) return false;
    if (h == self) return true;
    const Enemy* other = _enemies.Get(h);
    return other != nullptr && other->leader == self;
  };
  if (refersToIt(_forcedTarget)) {
    _forcedTarget.Reset();
    GetTargetMarker().SetVisible(false);
  }
  if (refersToIt(_hoverEnemy)) _hoverEnemy.Reset();
  if (refersToIt(_selectedEnemy)) _selectedEnemy.Reset();
}

float Thornwall::LabUpgradeData(uint32_t mask) const {
  for (int32_t bit = 0; bit < 32; ++bit) {
    if ((mask >> bit) & 1u) return _labData[bit];
  }
  return 1.0f;
}

void Thornwall::SetLabUpgradeData(uint32_t mask, float data) {
  for (int32_t bit = 0; bit < 32; ++bit) {
    if ((mask >> bit) & 1u) {
      _labData[bit] = data;
      return;
    }
  }
}

void Thornwall::RetimeAnimation(Cycler* cycler, int32_t durationMs) {
  if (cycler == nullptr) return;
  const int64_t d = cycler->GetDuration();
  if (d <= 0) return;
  const int64_t now = cycler->OwnerTime();
  int64_t e = now - cycler->GetStartTime();
  if (e < 0) e = 0;
  if (e >= d && cycler->GetLoops() < 2) return;
  cycler->SetDuration(durationMs);
  cycler->SetStartTime(static_cast<int32_t>(now - (e % d) * durationMs / d));
}
