// One frame of the pests: Enemy::Update for 300 walking Beetles spread along
// the first level's path (the game's own level file and pest kinds, read from
// the content beside the program). Each frame walks every pest, checks the
// junctions, places its actors and turns it to face along the path. The
// counter "allocations" is the number of heap allocations per frame (0: the
// walk allocates nothing).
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
constexpr float kFrame = 1.0f / 60.0f;

// The game's pieces the pests need, made once for every run of the
// benchmark (the kinds are read once per process) and kept to the end.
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
    game->GetLevel().Commit(file);
    length = game->GetLevel().paths[0].Length();
    root.AddChild(&game->GetObjectLayer());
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
    ready = true;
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

void BM_WalkingPests(benchmark::State& state) {
  static World* world = MakeWorld();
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
