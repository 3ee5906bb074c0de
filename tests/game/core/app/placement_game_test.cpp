// The play field in level 1 with the mouse: a gnome placed through its
// preview (an invalid spot first), selected, and dragged to a new spot where
// it is built again; the wheel does not call a placement off, the right
// button does.
#include <gtest/gtest.h>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/Level.h"
#include "platform/window/InputScript.h"
#include "scene/core/RootItem.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

// A field point (screen) where a gnome may stand, searched from (x0, y0)
// rightwards and down; (0, 0) when there is none.
om::Point FindSpot(Thornwall& game, int32_t x0, int32_t y0, bool valid) {
  for (int32_t y = y0; y < 520; y += 7) {
    for (int32_t x = x0; x < 780; x += 7) {
      if (game.IsSpotValid(kGnome, x, y) == valid) return om::Point(x, y);
    }
  }
  return om::Point(0, 0);
}

// An opaque pixel of the actor near its position.
om::Point OpaquePixel(Actor& actor) {
  const om::Point at = actor.GetPosition();
  for (int32_t dy = 0; dy < 40; ++dy) {
    for (int32_t dx = -10; dx <= 10; ++dx) {
      if (Thornwall::HitTestActor(actor, at.x + dx, at.y - dy)) return om::Point(at.x + dx, at.y - dy);
    }
  }
  return at;
}

TEST(PlayFieldInLevelOne, AGnomeIsPlacedSelectedAndDraggedToANewSpot) {
  GameHarness game(GameHarness::Quick());
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall& app = *game.Game();
  app.SetNextState(TWScript::kLevelStart);
  for (int i = 0; i < 5; ++i) { game.RunFrames(1); fprintf(stderr, "STATE %d\n", app.GetState()); }
  for (auto& n : game.Notices()) fprintf(stderr, "NOTICE %ls\n", n.c_str());
  fprintf(stderr, "LOG %ls\n", game.Log().c_str());
  ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 3));
  app.SetHandholdStep(0);
  app.SetMoney(1000);

  // The level start put the object layer over the board picture.
  ASSERT_EQ(app.GetObjectLayer().GetParent(), g_pRootItem);
  EXPECT_EQ(app.GetPlayFieldActor().GetParent(), &app.GetObjectLayer());
  EXPECT_EQ(app.GetRingActor().GetName(), L"Radius");
  EXPECT_EQ(app.GetPlacementMarker().GetPriority(), Thornwall::kPlacementMarkerPriority);

  const om::Point bad = FindSpot(app, 130, 40, false);
  const om::Point good = FindSpot(app, 200, 100, true);
  ASSERT_NE(good, om::Point(0, 0));
  ASSERT_NE(bad, om::Point(0, 0));

  app.BeginPlacement(kGnome);
  game.MoveMouse(bad.x, bad.y);
  game.RunFrames(1);
  EXPECT_FALSE(app.GetSpotValid());
  EXPECT_EQ(app.GetPlacementMarker().GetCel(), 1);
  EXPECT_EQ(app.GetMouseCursor().GetColor(), app.GetMiscSettings().noPlaceColorMask);
  game.Click(bad.x, bad.y);
  game.RunFrames(2);
  EXPECT_EQ(app.GetPlacementMode(), kGnome);
  EXPECT_EQ(app.GetDefenses().LiveCount(), 0);
  EXPECT_EQ(app.GetMoney(), 1000);

  // The wheel leaves the placement open.
  plat::script::Wheel(1);
  game.RunFrames(2);
  EXPECT_EQ(app.GetPlacementMode(), kGnome);

  game.MoveMouse(good.x, good.y);
  game.RunFrames(1);
  EXPECT_TRUE(app.GetSpotValid());
  EXPECT_EQ(app.GetPlacementMarker().GetCel(), 0);
  game.Click(good.x, good.y);
  game.RunFrames(2);
  ASSERT_EQ(app.GetDefenses().LiveCount(), 1);
  EXPECT_EQ(app.GetPlacementMode(), 0);
  EXPECT_LT(app.GetMoney(), 1000);
  const RecordHandle gnome = app.GetDefenses().HandleOf(app.GetDefenses().LastAdded());
  EXPECT_EQ(app.GetSelectedDefense(), gnome);

  // A click on empty ground lets go of it; one on the gnome selects it.
  const om::Point empty = FindSpot(app, good.x + 120, good.y, true);
  game.Click(empty.x, empty.y);
  game.RunFrames(2);
  EXPECT_TRUE(app.GetSelectedDefense().IsNull());
  Defense& placed = *app.GetDefenses().Get(gnome);
  const om::Point body = OpaquePixel(*placed.body);
  game.Click(body.x, body.y);
  game.RunFrames(2);
  ASSERT_EQ(app.GetSelectedDefense(), gnome);

  // Dragged (pressed on it, moved by the threshold, let go elsewhere):
  // built again while a wave runs. The threshold is 8 pixels: a squared
  // distance of 61 does not start the move, 64 does.
  app.StartWave();
  plat::script::Press(plat::script::Button::Left, body.x, body.y);
  game.RunFrames(1);
  game.MoveMouse(body.x + 6, body.y + 5);
  game.RunFrames(2);
  EXPECT_EQ(app.GetMoveMode(), 0);
  game.MoveMouse(body.x, body.y + 8);
  game.RunFrames(2);
  EXPECT_EQ(app.GetMoveMode(), kGnome);
  game.MoveMouse(empty.x, empty.y);
  game.RunFrames(1);
  EXPECT_TRUE(app.GetSpotValid());
  plat::script::Release(plat::script::Button::Left, empty.x, empty.y);
  game.RunFrames(2);
  EXPECT_EQ(app.GetMoveMode(), 0);
  EXPECT_EQ(placed.x, static_cast<float>(empty.x));
  EXPECT_EQ(placed.state, DefenseState::Building);
  EXPECT_EQ(app.GetLevelActionFlag(1), 1);

  // The right button calls a placement off.
  app.BeginPlacement(kGnome);
  plat::script::Click(plat::script::Button::Right, 400, 300);
  game.RunFrames(2);
  EXPECT_EQ(app.GetPlacementMode(), 0);
  if (const char* path = std::getenv("THORNWALL_SAVE_FRAME")) game.Frame().SavePng(path);
}

}  // namespace
