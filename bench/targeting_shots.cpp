// One game step's combat on a crowded field, headless: 60 defenses of the
// game's content (20 gnomes, 20 flamingos, 20 sunflowers) at 300 pests
// walking past them. Timed: Thornwall::UpdateDefenses (every target search,
// the instant attacks, the shots fired) and Thornwall::UpdateShots (every
// shot's move, hit test and impact with its splash). The pests' walk and the
// scene's frame run between the timed parts. The counters: heap allocations
// per step ("allocs_per_step"; a new shot's images and effects are counted
// too), shots in flight at the end, and the shot list's growth in the run
// ("shot_list_growths", 0 when its reserve holds).
#include <benchmark/benchmark.h>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/units/Defense.h"
#include "game/core/units/DefenseType.h"
#include "scene/core/RootItem.h"
#include "tests/support/GameHarness.h"
// The count of heap allocations (g_allocations).
#include "bench/GameBenchWorld.h"

namespace {

constexpr int kDefenses = 60;
constexpr int kPests = 300;
constexpr float kStep = 0.016f;

// The pests walk left to right in 15 rows across the field, wrapping round.
void Walk(Thornwall& tw, float dt) {
  StableList<Enemy>& pests = tw.GetEnemies();
  for (int32_t i = 0; i < pests.Count(); ++i) {
    if (!pests.IsLive(i)) continue;
    Enemy& e = pests[i];
    e.x += 40.0f * dt;
    e.progress += 40.0f * dt;
    if (e.x > 790.0f) e.x -= 670.0f;
  }
}

void Run(benchmark::State& state, bool quiet) {
  testsupport::GameHarness game;
  if (!game.RunUntilState(TWScript::kMainMenu)) {
    state.SkipWithError("the game did not reach its main menu (is the content built?)");
    return;
  }
  Thornwall* tw = game.Game();
  g_pRootItem->AddChild(&tw->GetObjectLayer());
  tw->SetBetweenWaves(true);
  if (quiet) {
    // Without the effects and sounds the attacks and impacts start.
    for (int kind : {kGnome, kFlamingo, kSunflower}) {
      DefenseType& type = DefenseTypes()[kind];
      for (EffectEvent& event : type.events) event.id = event.lowId = -1;
      type.fireSFX = L"-";
    }
  }
  for (int i = 0; i < kDefenses; ++i) {
    const int kind = i % 3 == 0 ? kGnome : i % 3 == 1 ? kFlamingo : kSunflower;
    tw->AddDefense(kind, om::Point(150 + (i % 10) * 62, 60 + (i / 10) * 85));
  }
  for (int i = 0; i < kPests; ++i) {
    Enemy e;
    e.x = 120.0f + static_cast<float>((i * 37) % 670);
    e.y = 40.0f + static_cast<float>((i % 15) * 36);
    e.hp = e.maxHp = 1e30f;
    e.active = true;
    e.progress = static_cast<float>(i);
    tw->AddEnemy(e);
  }
  // Settle: the first attacks, ramp-ups, effects and shots in flight.
  for (int i = 0; i < 120; ++i) {
    game.RunFrames(1);
    Walk(*tw, kStep);
    tw->UpdateDefenses(kStep);
    tw->UpdateShots(kStep);
    tw->UpdateEffectSlots(kStep);
  }
  const int32_t capacity = tw->GetShots().Capacity();
  long allocations = 0;
  long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.RunFrames(1);
    Walk(*tw, kStep);
    tw->UpdateEffectSlots(kStep);
    state.ResumeTiming();
    const long before = g_allocations.load(std::memory_order_relaxed);
    tw->UpdateDefenses(kStep);
    tw->UpdateShots(kStep);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    ++steps;
  }
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(steps ? steps : 1));
  state.counters["shots"] = benchmark::Counter(static_cast<double>(tw->GetShots().Count()));
  state.counters["shot_list_growths"] = benchmark::Counter(tw->GetShots().Capacity() != capacity ? 1.0 : 0.0);
  tw->ClearShots();
  tw->ClearDefenses();
  tw->ClearEnemies();
  tw->ClearEffectSlots();
  g_pRootItem->DetachChild(&tw->GetObjectLayer());
}

void BM_SixtyDefensesAtThreeHundredPests(benchmark::State& state) { Run(state, false); }
void BM_SixtyDefensesAtThreeHundredPestsWithoutEffectsOrSounds(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_SixtyDefensesAtThreeHundredPests)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixtyDefensesAtThreeHundredPestsWithoutEffectsOrSounds)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
