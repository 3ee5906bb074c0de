// The game's event listener in the running game: the application is its
// target, the scene's dispatch brings it the shell's events, the positions
// are the shell's, and in level 1 the hot keys read the game's own state and
// HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/InputScript.h"
#include "scene/core/SceneEvents.h"
#include "shell/input/Event.h"
#include "tests/support/CommandRecorder.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::CommandRecorder;
using testsupport::GameHarness;
using Calls = std::vector<std::string>;

void Push(int32_t type, intptr_t f1 = 0, intptr_t f2 = 0, intptr_t f3 = 0, intptr_t f4 = 0) {
  om::EventQueue::Push(om::EventRecord{type, f1, f2, f3, f4});
}

// The calls of the recorder that are not mouse motion.
Calls WithoutMotion(CommandRecorder& rec) {
  Calls calls = rec.Take();
  calls.erase(
      std::remove_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("OnMouseMove", 0) == 0; }),
      calls.end());
  return calls;
}

TEST(ThornwallListener, TheGameIsTheTargetAndGetsTheShellsEventsAtTheShellsPosition) {
  testsupport::GameRecorder collaborators;
  GameHarness game(GameHarness::Quick(&collaborators));
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall& app = *game.Game();
  EXPECT_EQ(app.GetListener().GetTarget(), &app);

  CommandRecorder rec;
  rec.reads = &app;
  app.SetCommandTarget(&rec);
  game.MoveMouse(300, 200);
  game.RunFrames(1);
  EXPECT_EQ(rec.Take(), Calls{"OnMouseMove 300 200 0 0 0 0 0 0"});
  // A motion record of its own position: the shell's last one counts.
  Push(om::kEventMouseMotion, 0, 0, 5, 6);
  game.RunFrames(1);
  EXPECT_EQ(rec.Take(), Calls{"OnMouseMove 300 200 0 0 0 0 0 0"});

  // A button's click id, posted in the scene, runs its command.
  Push(sceneevent::kClick, 2, 1);
  game.RunFrames(1);
  EXPECT_EQ(WithoutMotion(rec), (Calls{"HideToolTip", "CmdPlay"}));
  plat::script::Tap(plat::KEY_ESCAPE);
  game.RunFrames(2);
  EXPECT_EQ(WithoutMotion(rec), Calls{"HideToolTip"});  // nothing else outside play

  app.SetCommandTarget(nullptr);
  EXPECT_EQ(app.GetListener().GetTarget(), &app);
}

TEST(ThornwallListener, InLevelOneSpaceAsksForTheWaveAndTheShopKeysReadTheHud) {
  GameHarness game(GameHarness::Quick());
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall& app = *game.Game();
  app.SetNextState(TWScript::kLevelStart);
  ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 3));
  ASSERT_TRUE(app.GetBetweenWaves());
  // The new player of the intro dialog starts with the hand-hold, which
  // waits for a gadget first.
  app.SetHandholdStep(0);

  CommandRecorder rec;
  rec.reads = &app;
  app.SetCommandTarget(&rec);
  plat::script::Tap(plat::KEY_SPACE, L' ');
  game.RunFrames(2);
  EXPECT_EQ(WithoutMotion(rec), Calls{"CmdReady"});
  app.SetHandholdStep(1);  // the hand-hold asks for a gadget first
  plat::script::Tap(plat::KEY_SPACE, L' ');
  game.RunFrames(2);
  EXPECT_EQ(WithoutMotion(rec), Calls{});
  app.SetHandholdStep(0);

  // The shop key acts while the HUD shows its button, enabled.
  Item* button = app.GetHudTree() ? app.GetHudTree()->FindChild(L"gadget01") : nullptr;
  ASSERT_NE(button, nullptr);
  button->SetVisible(false);
  plat::script::Tap(plat::KEY_G, L'g');
  game.RunFrames(2);
  EXPECT_EQ(WithoutMotion(rec), Calls{});
  button->SetVisible(true);
  button->SetEnabled(true);
  plat::script::Tap(plat::KEY_G, L'g');
  game.RunFrames(2);
  EXPECT_EQ(WithoutMotion(rec), Calls{"CmdGadget01"});
  // While a placement is open the shop's buttons wait.
  app.SetPlacementMode(1);
  Push(sceneevent::kClick, 66, 1);
  game.RunFrames(1);
  EXPECT_EQ(WithoutMotion(rec), Calls{});
  app.SetPlacementMode(0);
  app.SetCommandTarget(nullptr);
}

}  // namespace
