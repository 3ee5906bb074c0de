// A player's road through the menus, headless, clicking the real buttons of
// the shipped screens: from the main menu into level 1, through the in-game
// menu and the options, giving up, and out of the game. With
// THORNWALL_TEST_FRAMES set to a folder, each screen's frame is saved there
// as a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/screens/Menu.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/InputScript.h"
#include "scene/widgets/Label.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

// Clicks the named item and lets the click, its command and the state change
// run.
void ClickAndRun(GameHarness& game, const wchar_t* name) {
  ASSERT_TRUE(game.ClickItem(name)) << "no item " << std::string(name, name + std::wcslen(name));
  game.RunFrames(3);
}

void SaveFrame(GameHarness& game, const std::string& name) {
  const char* folder = std::getenv("THORNWALL_TEST_FRAMES");
  if (folder) game.Frame().SavePng(std::string(folder) + "/" + name + ".png");
}

TEST(MenuRoad, FromTheMainMenuIntoLevelOneThroughTheMenusAndOut) {
  GameHarness game(GameHarness::Quick());
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall& app = *game.Game();
  game.RunFrames(60);  // the fade from black
  // The first start asks for a name; the name entry stands in for the
  // player's typing.
  ASSERT_NE(game.Find(L"enterNameEdit"), nullptr);
  EXPECT_EQ(app.GetCurrentProfile(), 0);
  SaveFrame(game, "01_intro");
  app.GetProfile(0).name = L"Rose";
  app.SetNameEntryActive(false);
  app.GetScript()->GetMenu().ShowMainMenu();
  game.RunFrames(2);
  auto* welcome = dynamic_cast<Label*>(game.Find(L"welcomeLabel"));
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(welcome->GetText(), L"Rose");
  EXPECT_EQ(game.Find(L"enterNameEdit"), nullptr);
  SaveFrame(game, "02_main_menu");

  // Play: no saved game, so the level menu.
  ClickAndRun(game, L"playButton");
  ASSERT_NE(game.Find(L"startButton"), nullptr);
  EXPECT_EQ(app.GetCurrentLevel(), 0);
  SaveFrame(game, "03_level_menu");
  ClickAndRun(game, L"startButton");
  // Level 1's intro movie plays first; a key skips it.
  ASSERT_TRUE(game.RunUntilState(TWScript::kMovie, 5));
  plat::script::Tap(plat::KEY_SPACE, L' ');
  ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 5));
  EXPECT_EQ(app.GetLevelPath(), L"levels\\level01.lvl");

  // Esc opens the in-game menu, which pauses the level.
  plat::script::Tap(plat::KEY_ESCAPE);
  game.RunFrames(3);
  EXPECT_EQ(game.State(), TWScript::kPaused);
  ASSERT_NE(game.Find(L"resumeButton"), nullptr);
  EXPECT_TRUE(Menu::GlobalModal());
  SaveFrame(game, "04_in_game_menu");

  // Options and back to the in-game menu.
  ClickAndRun(game, L"optionsButton");
  ASSERT_NE(game.Find(L"musicSlider"), nullptr);
  SaveFrame(game, "05_options");
  ClickAndRun(game, L"backButton");
  ASSERT_NE(game.Find(L"giveUpButton"), nullptr);
  EXPECT_EQ(game.State(), TWScript::kPaused);

  // Give up: the profile is saved without a game, the level menu opens.
  ClickAndRun(game, L"giveUpButton");
  SaveFrame(game, "06_give_up");
  ClickAndRun(game, L"yesButton");
  EXPECT_EQ(game.State(), TWScript::kMainMenu);
  ASSERT_NE(game.Find(L"startButton"), nullptr);
  Profile stored;
  ASSERT_TRUE(stored.Load(0));
  EXPECT_FALSE(stored.HasSavedGame());
  EXPECT_FALSE(Menu::GlobalModal());

  // Back to the main menu and out.
  ClickAndRun(game, L"backButton");
  ASSERT_NE(game.Find(L"exitButton"), nullptr);
  ClickAndRun(game, L"exitButton");
  SaveFrame(game, "07_exit");
  ClickAndRun(game, L"yesButton");
  EXPECT_EQ(app.GetQuitCode(), 1);
}

}  // namespace
