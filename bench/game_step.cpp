// One frame of play: Thornwall::GameStep with 300 Beetles walking the first
// level's path (the game's own level file and pest kinds, read from the
// content beside the program) and the spawner counting down the gap of the
// wave's next pest. The frame runs the whole step: cooldowns, hover and
// selection, coins, every pest, the lost-level test, the notice and the
// spawner. The counter "allocations" is the number of heap allocations per
// frame (0: the step allocates nothing).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/LevelFile.h"
#include "game/core/units/Enemy.h"
#include "game/core/units/EnemyType.h"
#include "platform/system/Files.h"
#include "platform/system/System.h"
#include "platform/system/Time.h"
#include "platform/window/Window.h"
#include "scene/core/RootItem.h"
#include "scene/core/VarnModifierFactory.h"
#include "scene/resources/ResourceManager.h"
#include "shell/display/DisplayDX.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// The replacement pair below is malloc/free underneath, which GCC cannot see
// through when it inlines the standard containers' calls.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

plat::LResult Proc(plat::WindowHandle w, uint32_t m, plat::WParam wp, plat::LParam lp) {
  return plat::DefWindowProc(w, m, wp, lp);
}

constexpr int kPests = 300;
constexpr int kWaiting = 50;
constexpr float kFrame = 1.0f / 60.0f;

// The game's pieces the step needs, made once for every run of the benchmark
// (the kinds are read once per process) and kept to the end.
struct World {
  World() {
    plat::SetHeadless(true);
    plat::VirtualClock::Install(100000);
    display.Create(800, 600, false, false);
    om::g_display = &display;
    root.SetInactive(false);
    g_pRootItem = &root;
    g_pModifierFactory = &factory;
    g_pResourceManager = &resources;
    game = std::make_unique<Thornwall>();
    g_pThornwall = game.get();
    LoadEnemyTypes();
    LevelFile file;
    if (!file.ReadFile(L"levels/level01.lvl", error)) return;
    Level& level = game->GetLevel();
    level.Commit(file);
    // A bed's worth of flowers, so that the level is not lost.
    level.flowerHealth = 50;
    level.flowerHealthMax = 50;
    level.currentWave = 1;
    level.waveCount = 3;
    length = level.paths[0].Length();
    root.AddChild(&game->GetObjectLayer());
    for (int i = 0; i < kPests + kWaiting; ++i) {
      Enemy e;
      e.SetType(EnemyType::kBeetle);
      e.speed = 30.0f;
      e.maxHp = 20.0f;
      e.Spawn();
      game->AddEnemy(e);
      // The waiting pests' gaps outlast the run: the spawner counts down.
      level.spawnTimes.Add(i < kPests ? 0.0f : 1.0e9f);
    }
    // The first frame puts the 300 on the field at once.
    game->SetBetweenWaves(false);
    game->GameStep(kFrame);
    StableList<Enemy>& enemies = game->GetEnemies();
    for (int32_t i = 0; i < kPests; ++i) enemies[i].progress = length * static_cast<float>(i) / kPests;
    ready = level.nextEnemy == kPests && game->GetEnemiesAlive() == kPests;
  }

  om::DisplayDX display{&Proc};
  RootItem root;
  VarnModifierFactory factory;
  ResourceManager resources;
  std::unique_ptr<Thornwall> game;
  float length = 0.0f;
  std::string error;
  bool ready = false;
};

World* MakeWorld() {
  // The content lies beside the program; the save folder goes to a
  // temporary folder.
  const std::string content = plat::GetModuleDirectory();
  if (::chdir(content.c_str()) != 0) return nullptr;
  static char data[] = "/tmp/thornwall_bench_XXXXXX";
  if (::mkdtemp(data) == nullptr) return nullptr;
  ::setenv("XDG_DATA_HOME", data, 1);
  return new World();  // kept to the end of the process
}

void BM_GameStep300(benchmark::State& state) {
  static World* world = MakeWorld();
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
