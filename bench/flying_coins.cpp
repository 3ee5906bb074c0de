// The coins pests throw: one frame of Thornwall::GameStep with 500 coins in
// flight on level 1 (no pest on the field, a wave running), the coins' own
// picture loaded. Coins near the end of their life are thrown again between
// frames, so the field keeps 500 and the walk never removes one. The counter
// "allocations" is the heap allocations per frame (0: none).
#include <benchmark/benchmark.h>

#include "bench/GameBenchWorld.h"
#include "game/screens/FlyingCoin.h"

namespace {

constexpr int kCoins = 500;
constexpr float kFrame = 1.0f / 60.0f;

struct CoinWorld : gamebench::World {
  CoinWorld() {
    if (!ready) return;
    resources.LoadResourceList(L"cfg/Resources.xml:appResources");
    Level& level = game->GetLevel();
    level.flowerHealth = 50;
    level.flowerHealthMax = 50;
    level.currentWave = 1;
    level.waveCount = 3;
    game->SetBetweenWaves(false);
    game->SetHighDetail(true);
    for (int i = 0; i < kCoins; ++i) {
      game->SpawnCoins(1, 150.0f + static_cast<float>((i * 37) % 600), 60.0f + static_cast<float>((i * 53) % 480), 10.0f);
    }
    ready = game->GetCoins().Count() == kCoins;
    if (!ready) error = "the coins were not thrown";
  }
};

// A coin thrown again from where it is, without a new actor.
void Rethrow(FlyingCoin& coin, int i) {
  coin.life = FlyingCoin::kLifeMs;
  coin.lifeRemainder = 0.0f;
  coin.bounced = false;
  coin.z = 10.0f;
  coin.vz = 60.0f + static_cast<float>(i % 40);
}

void BM_CoinStep500(benchmark::State& state) {
  static CoinWorld* world = gamebench::MakeWorld<CoinWorld>();
  if (world == nullptr || !world->ready) {
    state.SkipWithError(world ? ("levels/level01.lvl: " + world->error).c_str() : "no content folder");
    return;
  }
  Thornwall& game = *world->game;
  GrowArray<FlyingCoin>& coins = game.GetCoins();
  for (int32_t i = 0; i < coins.Count(); ++i) coins[i].life = 1000 + (i * 7919) % 4000;
  long allocations = 0;
  for (auto _ : state) {
    const long before = g_allocations.load(std::memory_order_relaxed);
    game.GameStep(kFrame);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    for (int32_t i = 0; i < coins.Count(); ++i) {
      if (coins[i].life < 100) Rethrow(coins[i], i);
    }
  }
  if (coins.Count() != kCoins) state.SkipWithError("a coin ran out during the run");
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * kCoins);
}
BENCHMARK(BM_CoinStep500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
