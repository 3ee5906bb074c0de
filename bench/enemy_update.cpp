// One frame of the pests: Enemy::Update for 300 walking Beetles spread along
// the first level's path (the game's own level file and pest kinds, read from
// the content beside the program). Each frame walks every pest, checks the
// junctions, places its actors and turns it to face along the path. The
// counter "allocations" is the number of heap allocations per frame (0: the
// walk allocates nothing).
#include <benchmark/benchmark.h>

#include "bench/GameBenchWorld.h"
#include "game/core/units/Enemy.h"

namespace {

constexpr int kPests = 300;
constexpr float kFrame = 1.0f / 60.0f;

// 300 Beetles spread along the path, walking.
struct PestWorld : gamebench::World {
  PestWorld() {
    if (!ready) return;
    for (int i = 0; i < kPests; ++i) {
      Enemy e;
      e.SetType(EnemyType::kBeetle);
      e.speed = 30.0f;
      e.maxHp = 20.0f;
      e.Spawn();
      Enemy& added = game->AddEnemy(e);
      added.progress = length * static_cast<float>(i) / kPests;
      added.active = true;
      game->GetObjectLayer().AddChild(added.shadow);
      game->GetObjectLayer().AddChild(added.body);
      added.SetState(Enemy::kWalking);
    }
  }
};

void BM_WalkingPests(benchmark::State& state) {
  static PestWorld* world = gamebench::MakeWorld<PestWorld>();
  if (world == nullptr || !world->ready) {
    state.SkipWithError(world ? ("levels/level01.lvl: " + world->error).c_str() : "no content folder");
    return;
  }
  StableList<Enemy>& enemies = world->game->GetEnemies();
  const float length = world->length;
  long allocations = 0;
  for (auto _ : state) {
    const long before = g_allocations.load(std::memory_order_relaxed);
    for (int32_t i = 0; i < enemies.Count(); ++i) {
      Enemy& e = enemies[i];
      e.Update(kFrame);
      // Round the path again before the end, where the bed would take it.
      if (e.progress > length - 20.0f) e.progress = 0.0f;
    }
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * kPests);
}
BENCHMARK(BM_WalkingPests)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
