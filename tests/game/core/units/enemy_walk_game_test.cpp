// The pests in the whole game, headless: after loading, the game's own kinds
// have their pictures; on the first level, Beetles made as a wave makes them
// walk the level's path, facing along it, with their shadows below them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/units/Enemy.h"
#include "game/core/units/EnemyType.h"
#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"
#include "scene/core/RootItem.h"
#include "tests/support/GameHarness.h"

namespace {

testsupport::GameHarness::Settings Quick() {
  testsupport::GameHarness::Settings s;
  s.threaded = false;
  s.splash = false;
  return s;
}

TEST(EnemyInTheGame, BeetlesWalkTheFirstLevel) {
  testsupport::GameHarness harness(Quick());
  ASSERT_TRUE(harness.RunUntilState(TWScript::kMainMenu));
  Thornwall& game = *harness.Game();
  for (int32_t id : {EnemyType::kBeetle, EnemyType::kAnt, EnemyType::kSlug}) {
    const EnemyType* type = EnemyType::Get(id);
    EXPECT_NE(type->animations[EnemyType::kWalk].image, nullptr) << id;
    EXPECT_NE(type->animations[EnemyType::kDie].image, nullptr) << id;
    EXPECT_NE(type->shadow, nullptr) << id;
    EXPECT_NE(type->portrait, nullptr) << id;
    EXPECT_NE(type->selection, nullptr) << id;
  }
  game.SetNextState(TWScript::kLevelStart);
  ASSERT_TRUE(harness.RunUntilState(TWScript::kPlaying, 3));
  g_pRootItem->AddChild(&game.GetObjectLayer());
  const int32_t kinds[] = {EnemyType::kBeetle, EnemyType::kAnt, EnemyType::kSlug, EnemyType::kBeetle};
  for (int i = 0; i < 4; ++i) {
    Enemy e;
    e.SetType(kinds[i]);
    e.speed = 40.0f;
    e.maxHp = 20.0f;
    e.Spawn();
    Enemy& added = game.AddEnemy(e);
    added.progress = 60.0f + 130.0f * static_cast<float>(i);
    added.active = true;
    game.GetObjectLayer().AddChild(added.shadow);
    game.GetObjectLayer().AddChild(added.body);
    game.GetObjectLayer().AddChild(added.healthBar);
    added.healthBar->SetVisible(true);
    added.SetState(Enemy::kWalking);
    game.AddEnemiesAlive(1);
  }
  for (int frame = 0; frame < 20; ++frame) {
    harness.RunFrames(1);
    StableList<Enemy>& enemies = game.GetEnemies();
    for (int32_t i = 0; i < enemies.Count(); ++i) enemies[i].Update(1.0f / 60.0f);
  }
  harness.RunFrames(1);
  if (const char* path = std::getenv("THORNWALL_PEST_FRAME")) harness.Frame().SavePng(path);
  const Enemy& first = game.GetEnemies()[0];
  EXPECT_TRUE(first.active);
  EXPECT_GT(first.progress, 60.0f);
  g_pRootItem->DetachChild(&game.GetObjectLayer());
}

}  // namespace
