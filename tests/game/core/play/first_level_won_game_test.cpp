// A new gardener's whole first level, headless, played only with the mouse
// and the keyboard: the name typed on the first start, level 1 picked on
// very easy, the intro movie skipped with a key, the guide's pages clicked
// through, gnomes bought from the shop and put beside the path with clicks,
// every wave sent with Space. The gnomes hold the lawn, and the level ends on
// its results page as a win that is recorded in the profile. With
// THORNWALL_TEST_FRAMES set to a folder, the defended lawn and the results
// page are saved there as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/Level.h"
#include "game/core/play/Profile.h"
#include "game/core/units/Defense.h"
#include "game/core/units/DefenseType.h"
#include "game/screens/Menu.h"
#include "game/screens/TutorialManager.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/InputScript.h"
#include "scene/core/Actor.h"
#include "scene/resources/ResourceManager.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

constexpr int kVeryEasy = 0;

class FirstLevel : public ::testing::Test {
 protected:
  static GameHarness::Settings PlayersContent() {
    GameHarness::Settings settings = GameHarness::Quick();
    settings.tutorials = true;  // a player has the guide's pages
    return settings;
  }

  void ClickAndRun(const wchar_t* name, int frames = 3) {
    ASSERT_TRUE(game.ClickItem(name)) << "no item " << std::string(name, name + std::wcslen(name));
    game.RunFrames(frames);
  }
  void SaveFrame(const std::string& name) {
    if (const char* folder = std::getenv("THORNWALL_TEST_FRAMES"))
      game.Frame().SavePng(std::string(folder) + "/" + name + ".png");
  }

  // A spot for a gnome on the lawn beside the path, as near to the path as
  // the lawn allows, around the given share of its length; (0, 0) when none.
  om::Point SpotBeside(Thornwall& app, float share) {
    const Path& path = app.GetLevel().paths[0];
    float at[2];
    path.PointAt(at, path.LengthToParam(path.Length() * share));
    for (int32_t distance = 30; distance < 90; distance += 6) {
      for (const om::Point& side : {om::Point(0, 1), om::Point(0, -1), om::Point(1, 0), om::Point(-1, 0)}) {
        const int32_t x = static_cast<int32_t>(at[0]) + side.x * distance;
        const int32_t y = static_cast<int32_t>(at[1]) + side.y * distance;
        if (app.IsSpotValid(kGnome, x, y)) return om::Point(x, y);
      }
    }
    return om::Point(0, 0);
  }

  // Buys a gnome with the shop's button and puts it down with a click.
  bool BuyAndPlaceGnome(Thornwall& app) {
    const int32_t defenses = app.GetDefenses().LiveCount();
    const om::Point spot = SpotBeside(app, kShares[static_cast<size_t>(defenses) % kShares.size()]);
    if (spot == om::Point(0, 0)) return false;
    if (!game.ClickItem(L"gadget01")) return false;
    game.RunFrames(2);
    if (app.GetPlacementMode() != kGnome) return false;
    game.MoveMouse(spot.x, spot.y);
    game.RunFrames(1);
    game.Click(spot.x, spot.y);
    game.RunFrames(2);
    return app.GetDefenses().LiveCount() == defenses + 1;
  }

  // The guide's open page is left as a player leaves it: Next while the
  // chain goes on, then Done.
  void ClosePage(Thornwall& app) {
    TutorialManager& tutorials = app.GetTutorials();
    for (int page = 0; page < 8 && tutorials.CurrentIndex() >= 0; ++page) {
      Item* next = app.GetScript()->GetMenu().GetTree().FindChild(L"continueButton");
      ClickAndRun(next && next->GetVisible() ? L"continueButton" : L"doneButton");
    }
  }

  const std::vector<float> kShares{0.35f, 0.5f, 0.65f, 0.2f, 0.8f, 0.42f, 0.58f, 0.72f, 0.28f, 0.9f};
  GameHarness game{PlayersContent()};
};

TEST_F(FirstLevel, ANewGardenersGnomesWinItOnVeryEasyThroughTheShopAndTheField) {
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall& app = *game.Game();
  game.RunFrames(60);  // the fade from black

  // The first start asks for a name: typed, then accepted.
  ASSERT_NE(game.Find(L"enterNameEdit"), nullptr);
  for (const auto& [key, letter] : {std::pair{plat::KEY_R, L'R'}, std::pair{plat::KEY_O, L'o'},
                                    std::pair{plat::KEY_S, L's'}, std::pair{plat::KEY_E, L'e'}}) {
    plat::script::Tap(key, letter);
    game.RunFrames(6);  // a typist's pace: the edit lets a key through once per its key time
  }
  ClickAndRun(L"acceptButton");
  ASSERT_NE(app.CurrentProfile(), nullptr);
  EXPECT_EQ(app.CurrentProfile()->name, L"Rose");
  EXPECT_EQ(app.CurrentProfile()->highestLevel, 0);

  // Play: the level menu on level 1, very easy, start.
  ClickAndRun(L"playButton");
  ClickAndRun(L"difficulty1");
  EXPECT_EQ(app.CurrentProfile()->difficulty, kVeryEasy);
  ClickAndRun(L"startButton");
  ASSERT_TRUE(game.RunUntilState(TWScript::kMovie, 5));
  plat::script::Tap(plat::KEY_SPACE, L' ');
  game.RunFrames(3);
  ASSERT_EQ(app.GetLevelPath(), L"levels\\level01.lvl");

  // The level opens on the guide's first pages.
  ASSERT_TRUE(game.RunUntilState(TWScript::kPaused, 5));
  ASSERT_GE(app.GetTutorials().CurrentIndex(), 0);
  ClosePage(app);
  ASSERT_EQ(game.State(), TWScript::kPlaying);

  // The hand-hold's way: the shop's gnome, put on the lawn, then more.
  EXPECT_EQ(app.GetHandholdStep(), 1);
  ASSERT_TRUE(BuyAndPlaceGnome(app));
  EXPECT_EQ(app.GetHandholdStep(), 3);
  while (app.GetMoney() >= DefenseType::BuyCost(kGnome) && BuyAndPlaceGnome(app)) {
  }
  EXPECT_GE(app.GetDefenses().LiveCount(), 2);
  game.MoveMouse(400, 590);

  const int32_t waves = app.GetLevel().waveCount;
  int sent = 0;
  int32_t bedLowest = app.GetLevel().flowerHealth;
  for (int frame = 0; frame < 40000; ++frame) {
    if (game.State() == TWScript::kPaused) {
      if (app.GetTutorials().CurrentIndex() < 0) break;  // the results page
      ClosePage(app);
      continue;
    }
    ASSERT_EQ(game.State(), TWScript::kPlaying);
    if (app.GetBetweenWaves()) {
      // More gnomes with the wave's pay, then the next wave.
      while (app.GetMoney() >= DefenseType::BuyCost(kGnome) && BuyAndPlaceGnome(app)) {
      }
      game.MoveMouse(400, 590);
      plat::script::Tap(plat::KEY_SPACE, L' ');
      game.RunFrames(2);
      ASSERT_FALSE(app.GetBetweenWaves()) << "Space starts wave " << sent + 1;
      ++sent;
      if (sent == 1) {
        game.RunFrames(400);
        SaveFrame("first_level_defended");
      }
      continue;
    }
    game.RunFrames(1);
    bedLowest = std::min(bedLowest, app.GetLevel().flowerHealth);
  }

  // Every wave sent, the flowers held, the level won and recorded.
  EXPECT_EQ(sent, waves);
  EXPECT_EQ(app.GetLevel().currentWave, waves + 1);
  EXPECT_GT(bedLowest, 0);
  EXPECT_EQ(app.GetLevelKills(), app.GetLevelEnemies()) << "every pest fell to the gnomes";
  ASSERT_EQ(game.State(), TWScript::kPaused);
  EXPECT_TRUE(app.GetScript()->GetMenu().IsModal());
  auto* icon = dynamic_cast<Actor*>(game.Find(L"ResultsIcon"));
  ASSERT_NE(icon, nullptr) << "the results page";
  EXPECT_EQ(icon->GetAnimRes(), g_pResourceManager->LoadAnim(L"resultWinner"));
  SaveFrame("first_level_results");
  const Profile& rose = *app.CurrentProfile();
  EXPECT_EQ(rose.highestLevel, 1);
  EXPECT_GT(rose.levels[0].best[kVeryEasy].value, 0);
  EXPECT_EQ(rose.levels[0].lastDifficulty, kVeryEasy);
  Profile stored;
  ASSERT_TRUE(stored.Load(app.GetCurrentProfile()));
  EXPECT_EQ(stored.highestLevel, 1);
}

}  // namespace
