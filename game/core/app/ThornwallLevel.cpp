// Starting and leaving a level, and what the level asks of the application.
#include <algorithm>
#include <iterator>

#include "game/core/app/Thornwall.h"
#include "game/core/board/BugHouse.h"
#include "game/core/data/GameAudio.h"
#include "game/core/units/EnemyType.h"

bool Thornwall::LoadLevel(const std::wstring& path) {
  _levelEnemies = 0;
  _levelKills = 0;
  _levelLabPoints = 0;
  std::fill(std::begin(_levelActionFlags), std::end(_levelActionFlags), uint8_t{0});
  // The board picture's draw order is the tuning value "drawOrderBackground"
  // (0 until the tuning values are read).
  if (!_level.Start(path, &_playFieldActors[0], _misc.drawOrderBackground)) return false;
  _money = _level.startingManna;
  _enemiesAlive = 0;
  _betweenWaves = true;
  _placementValid = false;
  for (int32_t i = 0; i < 3; ++i) {
    LevelObj* object = _level.GetObject(i);
    if (object != nullptr && object->kind == LevelObj::kBugHouse) static_cast<BugHouse*>(object)->bugsOnField = 0;
  }
  // The money display's refresh (AddMoney(0)) comes with the economy.
  return true;
}

void Thornwall::ClearLevel() {
  // Enemy::Remove, Defense::DestroyActors, the shots' and coins' destruction
  // and the area effects' removal join with those records; the lists are
  // emptied here.
  ClearForcedTarget();
  // The pests' and defenses' pictures go with their records.
  Enemy::DiscardAll(_enemies);
  ClearDefenses();
  // The bug records stay, emptied.
  ClearBugs();
  ClearCoins();
  _objectLayer.RemoveFromScene(true);
  _radiusLayer.Clear();
  _enemiesAlive = 0;
  _level.ClearObjects();
  ClearShots();
  ClearAreaEffects();
  ClearEffectSlots();
  _level.currentWave = 0;
  _level.waveCount = 0;
  ClearSelection();
  // The HUD goes back to the flower bed and leaves the scene with its items:
  // the next level builds a fresh one.
  if (HUD* hud = GetHud()) {
    hud->HidePanelButtons();
    hud->RemoveFromScene(true);
  }
  _levelEnemies = 0;
  _levelKills = 0;
  _levelLabPoints = 0;
  std::fill(std::begin(_levelActionFlags), std::end(_levelActionFlags), uint8_t{0});
  _betweenWaves = true;
}

// --- the level's host ---------------------------------------------------------

Thornwall::LevelServices::LevelServices(Thornwall& game) : _game(game) { _game._level.SetHost(this); }

Thornwall::LevelServices::~LevelServices() { _game._level.SetHost(nullptr); }

Item* Thornwall::LevelServices::ObjectLayer() { return &_game._objectLayer; }

int32_t Thornwall::LevelServices::DrawOrderObjectsOffset() { return _game._misc.drawOrderObjectsOffset; }

int32_t Thornwall::LevelServices::DrawOrderOverlays() { return _game._misc.drawOrderOverlays; }

void Thornwall::LevelServices::PlayAudio(const std::wstring& id) {
  if (g_pGameAudio) g_pGameAudio->PlayAudio(id);
}

bool Thornwall::LevelServices::UpgradeFactor(uint32_t bit, float& factor) {
  factor = _game.LabUpgradeData(bit);
  return _game.HasUpgrade(bit);
}

float Thornwall::LevelServices::HealthScalar() {
  return _game._misc.Scalars(_game.CurrentDifficulty()).health;
}

float Thornwall::LevelServices::ScaleBySpeedScalar(float value) { return _game.ScaleBySpeedScalar(value); }

void Thornwall::LevelServices::CountLevelEnemy() { ++_game._levelEnemies; }

bool Thornwall::LevelServices::RadiusDisplayOn() { return _game._radiusDisplay; }

void Thornwall::LevelServices::StepLoadProgress() { _game.StepLoadProgress(); }

void Thornwall::LevelServices::StartEffect(const EffectEvent& event, Actor& owner) { _game.SpawnEffect(event, &owner); }

void Thornwall::LevelServices::EnemyReachedBed(Enemy& enemy) {
  if (enemy.type != nullptr) _game.SpawnEffect(enemy.type->events[EnemyType::kFlowerEvent], enemy.body);
  // A head's segments lose the hover highlight they shared with it.
  if (enemy.IsHead() && !enemy.self.IsNull()) {
    for (int32_t i = 0; i < _game._enemies.Count(); ++i) {
      Enemy& segment = _game._enemies[i];
      if (_game._enemies.IsLive(i) && &segment != &enemy && segment.leader == enemy.self && segment.body != nullptr)
        segment.body->SetAddColor(om::Color(0, 0, 0, 255));
    }
  }
  enemy.Remove();
}
