// Building the current wave's enemies and spawn gaps from the level's waves.
#include <cmath>

#include "game/core/board/Level.h"
#include "game/core/units/Enemy.h"
#include "game/core/units/EnemyNames.h"
#include "scene/core/Actor.h"
#include "shell/util/DebugStream.h"

namespace {

constexpr float kMillisecond = 1.0f / 1000.0f;

}  // namespace

// Empties the old wave before looking up the new one, so an unknown wave number leaves no enemies
// and no spawn times behind. After that each enemy added gets exactly one entry in spawnTimes, in
// the same order.
void Level::LoadWave(StableList<Enemy>& enemies) {
  waveDamage = false;
  Enemy::DiscardAll(enemies);
  spawnTimes.Clear();
  nextEnemy = 0;
  waveRecovery = 0;
  waveAllow = 0;
  const WaveSpec* wave = nullptr;
  for (const WaveSpec& w : waves) {
    if (w.number == currentWave) {
      wave = &w;
      break;
    }
  }
  if (wave == nullptr) {
    om::DebugStream() << "Level::LoadWave() - the level has no wave " << currentWave << " (" << waveCount
                      << " waves): the wave is empty";
    waveWarning.HideAll();
    return;
  }
  waveRecovery = wave->recovery;
  waveAllow = wave->allow;
  enemies.Reserve(wave->enemies);
  spawnTimes.Reserve(wave->enemies);

  const float healthScalar = _host->HealthScalar();
  // Lives outside the loop because a delay waits for the next enemy actually made: an entry of
  // quantity 0 passes it on.
  float pending = 0.0f;
  // Also outlives its entry, so body segments listed in a later entry still follow the latest
  // head.
  RecordHandle lastHead;
  for (const WaveEntry& entry : wave->entries) {
    if (entry.delay) {
      pending = entry.length * kMillisecond;  // a later delay replaces one not yet applied
      continue;
    }
    Enemy e;
    e.SetType(entry.type);
    e.path = entry.path;
    e.maxHp = WaveScaled(entry.hp, healthScalar);
    e.reward = entry.reward;
    e.attackBug = entry.attackBug;
    e.attackFlower = entry.attackFlower;
    e.flying = entry.flying;
    e.branchCursor = entry.branch;
    e.boss = entry.boss;
    e.speed = _host->ScaleBySpeedScalar(entry.speed);
    // With a spacing of 40 pixels and a scaled speed of 80, the interval becomes 500 ms and the
    // gap 0.5 s.
    float interval = entry.interval;
    // Spacing in pixels at the enemy's own speed; a speed the difficulty
    // brought to 0 keeps the interval.
    if (entry.spacing > 0 && e.speed > 0.0f) interval = static_cast<float>(entry.spacing) * 1000.0f / e.speed;
    float gap = interval * kMillisecond;
    if (!std::isfinite(gap)) gap = entry.interval * kMillisecond;
    for (int32_t k = 0; k < entry.quantity; ++k) {
      e.leader.Reset();
      e.Spawn();
      // The type changes on the second pass and stays changed in e, so a centipede of quantity 5
      // is one head and four body segments.
      if (k == 1 && e.typeId == enemykind::kCentipede) e.SetType(enemykind::kCentipedeBody);
      if (k == 1 && e.typeId == enemykind::kMillipede) e.SetType(enemykind::kMillipedeBody);
      if (e.body != nullptr) e.body->SetName(entry.name);
      const bool body = e.typeId == enemykind::kCentipedeBody || e.typeId == enemykind::kMillipedeBody;
      if (body) e.leader = lastHead;
      Enemy& added = Enemy::AddTo(enemies, e);
      // Segments do no flower damage of their own and are not counted, so a whole centipede counts
      // as one enemy.
      if (body) {
        added.attackFlower = 0;
      } else {
        _host->CountLevelEnemy();
      }
      if (added.typeId == enemykind::kCentipede || added.typeId == enemykind::kMillipede) lastHead = added.self;
      // A 2000 ms delay before three enemies at 500 ms gives 2.5, 0.5 and 0.5 seconds.
      spawnTimes.Add(gap + pending);
      pending = 0.0f;
    }
  }
  waveWarning.HideAll();
}
