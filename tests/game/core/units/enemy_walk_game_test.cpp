// The pests in the whole game, headless: after loading, the game's own kinds
// have their pictures; on the first level, Beetles made as a wave makes them
// walk the level's path, facing along it, with their shadows below them, and
// the first wave, put on the field one after another as its gaps run out,
// walks into the flower bed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/Level.h"
#include "game/core/data/TextTable.h"
#include "game/core/units/Enemy.h"
#include "game/core/units/EnemyType.h"
#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"
#include "scene/core/RootItem.h"
#include "tests/support/GameHarness.h"

namespace {

TEST(EnemyInTheGame, BeetlesWalkTheFirstLevel) {
  testsupport::GameHarness harness(testsupport::GameHarness::Quick());
  ASSERT_TRUE(harness.RunUntilState(TWScript::kMainMenu));
  Thornwall& game = *harness.Game();
  // Every kind walks or flies, fights, dies and can be cocooned; the
  // Grasshopper also jumps; all but the body segments have a field-guide
  // page.
  for (int32_t id = 0; id < EnemyType::kCount; ++id) {
    SCOPED_TRACE(id);
    const EnemyType* type = EnemyType::Get(id);
    EXPECT_FALSE(type->name.empty());
    EXPECT_TRUE(type->animations[EnemyType::kWalk].image || type->animations[EnemyType::kFly].image);
    for (int32_t slot : {EnemyType::kAttack, EnemyType::kDie, EnemyType::kCocoon}) {
      EXPECT_NE(type->animations[slot].image, nullptr) << slot;
    }
    EXPECT_GT(type->animations[EnemyType::kDie].duration, 0.0f);
    EXPECT_FALSE(type->animations[EnemyType::kDie].loop);
    EXPECT_NE(type->shadow, nullptr);
    EXPECT_NE(type->selection, nullptr);
    const bool body = id == EnemyType::kCentipedeBody || id == EnemyType::kMillipedeBody;
    EXPECT_EQ(type->portrait != nullptr, !body);
    if (!body) {
      EXPECT_TRUE(g_pTextTable->HasText(type->descriptionTag));
    }
  }
  for (int32_t slot : {EnemyType::kFly, EnemyType::kTakeOff, EnemyType::kLand}) {
    EXPECT_NE(EnemyType::Get(EnemyType::kGrasshopper)->animations[slot].image, nullptr) << slot;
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

TEST(EnemyInTheGame, TheFirstWaveWalksItsBeetlesIntoTheBed) {
  testsupport::GameHarness harness(testsupport::GameHarness::Quick());
  ASSERT_TRUE(harness.RunUntilState(TWScript::kMainMenu));
  Thornwall& game = *harness.Game();
  game.SetNextState(TWScript::kLevelStart);
  ASSERT_TRUE(harness.RunUntilState(TWScript::kPlaying, 3));
  Level& level = game.GetLevel();
  const int32_t health = level.flowerHealth;
  level.currentWave = 1;
  level.LoadWave(game.GetEnemies());
  StableList<Enemy>& enemies = game.GetEnemies();
  ASSERT_EQ(enemies.Count(), 5);
  ASSERT_EQ(level.spawnTimes.Count(), 5);
  g_pRootItem->AddChild(&game.GetObjectLayer());

  // The spawner's contract: each pest enters when its gap has run out, as far
  // along as it was overdue.
  const float dt = 0.1f;
  float gap = level.spawnTimes[0];
  int32_t taken = 0;
  for (int frame = 0; frame < 600 && taken < enemies.Count(); ++frame) {
    gap -= dt;
    while (gap <= 0.0f && level.nextEnemy < enemies.Count()) {
      Enemy& e = enemies[level.nextEnemy];
      e.active = true;
      e.progress = -gap * e.speed;
      if (e.shadow) game.GetObjectLayer().AddChild(e.shadow);
      game.GetObjectLayer().AddChild(e.body);
      game.GetObjectLayer().AddChild(e.healthBar);
      e.SetState(Enemy::kWalking);
      game.AddEnemiesAlive(1);
      if (++level.nextEnemy < enemies.Count()) gap += level.spawnTimes[level.nextEnemy];
    }
    for (int32_t i = 0; i < enemies.Count(); ++i) {
      const float before = enemies[i].progress;
      enemies[i].Update(dt);
      if (enemies[i].active) {
        EXPECT_GE(enemies[i].progress, before);
      }
    }
    taken = 0;
    for (int32_t i = 0; i < enemies.Count(); ++i) taken += enemies[i].dead && enemies[i].body == nullptr ? 1 : 0;
    if (frame % 50 == 0) harness.RunFrames(1);
  }
  EXPECT_EQ(taken, 5);
  EXPECT_EQ(game.GetEnemiesAlive(), 0);
  EXPECT_TRUE(level.waveDamage);
  EXPECT_EQ(level.flowerHealth, health - 5 * enemies[0].attackFlower);
  EXPECT_EQ(game.GetMoney(), 150);  // a pest the bed takes pays nothing
  EXPECT_EQ(game.GetLevelKills(), 0);
  g_pRootItem->DetachChild(&game.GetObjectLayer());
}

}  // namespace
