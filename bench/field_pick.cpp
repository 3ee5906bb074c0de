// The play field's per-frame and per-change costs, headless on the game's
// content: the hover pick under the pointer with 60 defenses and 300 pests
// on the field (box test first, pixels only inside a box), and the range
// layer's erase among 60 overlapping rings (with the ring drawn again, and
// alone) and its preload of every ring.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/GameBenchWorld.h"
#include "game/core/units/Defense.h"
#include "game/core/units/DefenseType.h"
#include "game/screens/RadiusLayer.h"

namespace {

struct PickWorld : gamebench::World {
  PickWorld() {
    if (!ready) return;
    LoadDefenseTypes();
    for (int i = 0; i < 60; ++i) {
      const int kind = i % 3 == 0 ? kGnome : i % 3 == 1 ? kFlamingo : kSunflower;
      game->AddDefense(kind, om::Point(150 + (i % 10) * 62, 60 + (i / 10) * 85));
    }
    // Pests wearing a gnome's picture, spread over the field.
    Defense& model = game->GetDefenses()[0];
    for (int i = 0; i < 300; ++i) {
      Enemy e;
      e.x = 120.0f + static_cast<float>((i * 37) % 670);
      e.y = 10.0f + static_cast<float>((i * 53) % 520);
      e.active = true;
      e.hp = e.maxHp = 10.0f;
      Enemy& added = game->AddEnemy(e);
      added.self = game->GetEnemies().HandleOf(game->GetEnemies().LastAdded());
      added.body = new Actor();
      if (model.body) {
        added.body->SetSurface(model.body->GetSurface());
        added.body->SetOrigin(model.body->GetOrigin());
      }
      added.body->SetPosition(om::Point(static_cast<int32_t>(e.x), static_cast<int32_t>(e.y)));
    }
    game->PreloadRadiusLayer();
  }
};

PickWorld* World() {
  static PickWorld* world = gamebench::MakeWorld<PickWorld>();
  return world;
}

void BM_HoverPick(benchmark::State& state) {
  PickWorld* world = World();
  if (!world || !world->ready) {
    state.SkipWithError("no level 1 beside the program (is the content built?)");
    return;
  }
  Thornwall& game = *world->game;
  std::vector<om::Point> points;
  for (int i = 0; i < 64; ++i) points.emplace_back(113 + (i * 97) % 680, (i * 61) % 530);
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(game.PickObjectAt(points[next]));
    next = (next + 1) % points.size();
  }
}

// The erase among the 60 rings: the ring's box cleared and every overlapping
// neighbour (the erased defense's own ring among them: it is still on the
// field) composed again; alone, or with the ring drawn again after it.
void BM_EraseAmongOverlappingRings(benchmark::State& state) {
  PickWorld* world = World();
  if (!world || !world->ready) {
    state.SkipWithError("no level 1 beside the program (is the content built?)");
    return;
  }
  Thornwall& game = *world->game;
  RadiusLayer& layer = game.GetRadiusLayer();
  layer.Redraw();
  const Defense& d = game.GetDefenses()[25];
  const float at[2] = {d.x, d.y};
  const bool drawAgain = state.range(0) != 0;
  const long before = g_allocations.load();
  for (auto _ : state) {
    layer.EraseAt(at, d.range);
    if (drawAgain) layer.DrawAt(at, d.range);
  }
  state.counters["allocs"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_PreloadRings(benchmark::State& state) {
  PickWorld* world = World();
  if (!world || !world->ready) {
    state.SkipWithError("no level 1 beside the program (is the content built?)");
    return;
  }
  for (auto _ : state) {
    RadiusLayer fresh;
    fresh.SetTuning(world->game->GetRadiusLayer().GetTuning());
    std::vector<float> ranges;
    for (int32_t kind = 1; kind < DefenseType::kKinds; ++kind) {
      for (const UnitLevelStats& s : GetDefenseType(kind).stats) {
        ranges.push_back(s.attackRange);
        ranges.push_back(s.attackRange * 1.25f);
      }
    }
    fresh.Preload(ranges.data(), static_cast<int32_t>(ranges.size()));
    benchmark::DoNotOptimize(fresh.GetCount());
  }
}

BENCHMARK(BM_HoverPick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EraseAmongOverlappingRings)->ArgName("drawAgain")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreloadRings)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
