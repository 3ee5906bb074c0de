// The HUD's costs while a level is played: the shop's refresh (every change
// of the money runs it) and one HUD cycle with the gadget panel open, on the
// shipped HUD section, headless.
#include <benchmark/benchmark.h>

#include "game/core/app/TWScript.h"
#include "game/core/units/Defense.h"
#include "game/screens/HUD.h"
#include "scene/core/RootItem.h"
#include "tests/support/GameHarness.h"

namespace {

void BM_ShopRefreshAndCycle(benchmark::State& state) {
  testsupport::GameHarness game(testsupport::GameHarness::Quick());
  if (!game.RunUntilState(TWScript::kMainMenu)) {
    state.SkipWithError("the game did not reach its main menu (is the content built?)");
    return;
  }
  Thornwall* app = game.Game();
  HUD& hud = app->GetScript()->GetHud();
  app->BuildHud();
  g_pRootItem->AddChild(&hud);
  app->GetLevel().allowMask = 0x3F;
  Defense* gnome = app->AddDefense(1, om::Point(400, 300));
  if (gnome) app->SelectDefense(gnome->self);
  hud.ShowGadgetPanel();
  int32_t money = 100;
  for (auto _ : state) {
    app->SetMoney(money);
    money = money == 100 ? 40 : 100;
    hud.UpdateShopButtons();
    hud.Cycle();
  }
  hud.RemoveFromScene(true);
}
BENCHMARK(BM_ShopRefreshAndCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
