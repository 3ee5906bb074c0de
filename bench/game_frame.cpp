// One pass of the game's main loop in the main-menu state (Thornwall::Update
// with the state step and the scene's cycle, the event pump, the scene drawn
// and presented at 800 x 600), headless, with the game's content; and the
// same full screen on the 1920 x 1080 desktop (the frame drawn at 800 x 600,
// then letterboxed into the back buffer; nobody reads the frames).
#include <benchmark/benchmark.h>

#include "game/core/app/TWScript.h"
#include "tests/support/GameHarness.h"

namespace {

void BM_MainMenuFrame(benchmark::State& state) {
  testsupport::GameHarness::Settings settings;
  if (state.range(0)) {
    settings.app.optionsFile =
        "[main]\nmusicVolume=64\nsoundsVolume=64\nvoiceVolume=64\nfullScreen=true\nhighDetail=true\n"
        "appHeight=600\nappWidth=800\nwideScreenSupport=true\n";
  }
  testsupport::GameHarness game(settings);
  if (!game.RunUntilState(TWScript::kMainMenu)) {
    state.SkipWithError("the game did not reach its main menu (is the content built?)");
    return;
  }
  for (auto _ : state) game.RunFrames(1);
}
BENCHMARK(BM_MainMenuFrame)->ArgName("fullScreen")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
