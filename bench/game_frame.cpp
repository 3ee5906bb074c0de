// One pass of the game's main loop in the main-menu state (Thornwall::Update
// with the state step and the scene's cycle, the event pump, the scene drawn
// and presented at 800 x 600), headless, with the game's content.
#include <benchmark/benchmark.h>

#include "game/core/app/TWScript.h"
#include "tests/support/GameHarness.h"

namespace {

void BM_MainMenuFrame(benchmark::State& state) {
  testsupport::GameHarness game;
  if (!game.RunUntilState(TWScript::kMainMenu)) {
    state.SkipWithError("the game did not reach its main menu (is the content built?)");
    return;
  }
  for (auto _ : state) game.RunFrames(1);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
