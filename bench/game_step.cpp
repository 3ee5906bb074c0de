// One frame of play: Thornwall::GameStep with 300 Beetles walking the first
// level's path (the game's own level file and pest kinds, read from the
// content beside the program) and the spawner counting down the gap of the
// wave's next pest. The frame runs the whole step: cooldowns, hover and
// selection, coins, every pest, the lost-level test, the notice and the
// spawner. The counter "allocations" is the number of heap allocations per
// frame (0: the step allocates nothing).
#include <benchmark/benchmark.h>

#include "bench/GameBenchWorld.h"
#include "game/core/units/Enemy.h"

namespace {

constexpr int kPests = 300;
constexpr int kWaiting = 50;
constexpr float kFrame = 1.0f / 60.0f;

// A running wave on level 1: 300 Beetles on the field, spread along the path,
// and 50 more waiting, whose gaps outlast the run (the spawner counts down).
struct StepWorld : gamebench::World {
  StepWorld() {
    if (!ready) return;
    Level& level = game->GetLevel();
    // A bed's worth of flowers, so that the level is not lost.
    level.flowerHealth = 50;
    level.flowerHealthMax = 50;
    level.currentWave = 1;
    level.waveCount = 3;
    for (int i = 0; i < kPests + kWaiting; ++i) {
      Enemy e;
      e.SetType(EnemyType::kBeetle);
      e.speed = 30.0f;
      e.maxHp = 20.0f;
      e.Spawn();
      game->AddEnemy(e);
      level.spawnTimes.Add(i < kPests ? 0.0f : 1.0e9f);
    }
    // The first frame puts the 300 on the field at once.
    game->SetBetweenWaves(false);
    game->GameStep(kFrame);
    StableList<Enemy>& enemies = game->GetEnemies();
    for (int32_t i = 0; i < kPests; ++i) enemies[i].progress = length * static_cast<float>(i) / kPests;
    ready = level.nextEnemy == kPests && game->GetEnemiesAlive() == kPests;
    if (!ready) error = "the spawner did not put the pests on the field";
  }
};

void BM_GameStep300(benchmark::State& state) {
  static StepWorld* world = gamebench::MakeWorld<StepWorld>();
  if (world == nullptr || !world->ready) {
    state.SkipWithError(world ? ("levels/level01.lvl: " + world->error).c_str() : "no content folder");
    return;
  }
  Thornwall& game = *world->game;
  StableList<Enemy>& enemies = game.GetEnemies();
  const float length = world->length;
  long allocations = 0;
  for (auto _ : state) {
    const long before = g_allocations.load(std::memory_order_relaxed);
    game.GameStep(kFrame);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    // Round the path again before the end, where a bed would take them.
    for (int32_t i = 0; i < kPests; ++i) {
      if (enemies[i].progress > length - 20.0f) enemies[i].progress = 0.0f;
    }
  }
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * kPests);
}
BENCHMARK(BM_GameStep300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
