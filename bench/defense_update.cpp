// One frame of 60 defenses (20 gnomes, 20 flamingos, 20 sunflowers of the
// game's content) at their targets, headless: Thornwall::UpdateDefenses with
// the scene's frame between. The counters report the heap allocations the
// defenses' updates made per frame: "allocs_idle" with no enemy in reach
// (targeting, timers, animation checks), "allocs_fighting" while they
// attack (cel cycles restart in place; effects, sounds and shots are counted
// too).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/units/Defense.h"
#include "game/core/units/DefenseType.h"
#include "scene/core/RootItem.h"
#include "tests/support/GameHarness.h"

// The replaced global allocation functions pair malloc and free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

thread_local bool g_counting = false;
thread_local long g_allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

enum class Scene { Idle, Fighting, FightingQuietly };

void Run(benchmark::State& state, Scene scene) {
  const bool fighting = scene != Scene::Idle;
  testsupport::GameHarness game;
  if (!game.RunUntilState(TWScript::kMainMenu)) {
    state.SkipWithError("the game did not reach its main menu (is the content built?)");
    return;
  }
  Thornwall* tw = game.Game();
  g_pRootItem->AddChild(&tw->GetObjectLayer());
  tw->SetBetweenWaves(true);
  if (scene == Scene::FightingQuietly) {
    // Without the effects and sounds they start: the defenses' own work.
    for (int kind : {kGnome, kFlamingo, kSunflower}) {
      DefenseType& type = DefenseTypes()[kind];
      for (EffectEvent& event : type.events) event.id = event.lowId = -1;
      type.fireSFX = L"-";
    }
  }
  for (int i = 0; i < 60; ++i) {
    const int kind = i % 3 == 0 ? kGnome : i % 3 == 1 ? kFlamingo : kSunflower;
    tw->AddDefense(kind, om::Point(150 + (i % 10) * 62, 60 + (i / 10) * 85));
  }
  if (fighting) {
    for (int i = 0; i < 60; ++i) {
      Enemy e;
      e.x = 170.0f + static_cast<float>((i % 10) * 62);
      e.y = 70.0f + static_cast<float>((i / 10) * 85);
      e.hp = e.maxHp = 1e30f;
      e.active = true;
      tw->AddEnemy(e);
    }
  }
  // Settle: the first attacks, ramp-ups and effects.
  for (int i = 0; i < 120; ++i) {
    game.RunFrames(1);
    tw->UpdateDefenses(0.016f);
    tw->UpdateEffectSlots(0.016f);
    tw->GetShots().Clear();
  }
  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.RunFrames(1);
    tw->GetShots().Clear();
    tw->UpdateEffectSlots(0.016f);
    state.ResumeTiming();
    g_allocations = 0;
    g_counting = true;
    tw->UpdateDefenses(0.016f);
    g_counting = false;
    allocations += g_allocations;
    ++frames;
  }
  const char* counter = scene == Scene::Idle ? "allocs_idle" : scene == Scene::Fighting ? "allocs_fighting" : "allocs_fighting_quietly";
  state.counters[counter] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1));
  tw->ClearDefenses();
  tw->ClearEffectSlots();
  g_pRootItem->DetachChild(&tw->GetObjectLayer());
}

void BM_SixtyDefensesIdle(benchmark::State& state) { Run(state, Scene::Idle); }
void BM_SixtyDefensesFighting(benchmark::State& state) { Run(state, Scene::Fighting); }
void BM_SixtyDefensesFightingWithoutEffectsOrSounds(benchmark::State& state) { Run(state, Scene::FightingQuietly); }
BENCHMARK(BM_SixtyDefensesIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixtyDefensesFighting)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixtyDefensesFightingWithoutEffectsOrSounds)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
