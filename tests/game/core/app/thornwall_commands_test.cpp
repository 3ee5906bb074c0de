// Thornwall's menu and in-game commands in the running game, each reached as
// the click event of its id: the next state, the screen that opens, the
// profile's flags and stored record, and what they leave of a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/app/ThornwallNode.h"
#include "game/screens/Menu.h"
#include "platform/image/PngCodec.h"
#include "scene/core/SceneEvents.h"
#include "scene/resources/ResourceManager.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/MainMenu.h"
#include "shell/input/Event.h"
#include "tests/support/CommandRecorder.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/InputScript.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::CommandRecorder;
using testsupport::GameHarness;

// Runs the whole game through GameHarness and judges each command by what it leaves behind. SetUp
// brings the game to the main menu with a named gardener in profile 0. Click then queues a
// button's event and runs frames, after which a test reads the state, the menu tree, the profile
// or the level. Play goes into a level without the level screen. The menu, HUD and profile belong
// to the running game, so these helpers work only after SetUp has set the app pointer. The table
// at the end needs no running game and asks the removal rule directly.
class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
    app = game.Game();
    // A gardener in slot 0 (the intro dialog made it current).
    app->SetNameEntryActive(false);
    app->GetProfile(0).name = L"Rose";
    // Slot 0 matches the Load(0) with which later tests read the stored record back.
    app->GetProfile(0).slot = 0;
    // The menu is opened again once the profile is filled, so each test starts on a main menu
    // built for this gardener.
    Menu().ShowMainMenu();
    game.RunFrames(1);
  }

  ::Menu& Menu() { return app->GetScript()->GetMenu(); }
  // A reference into the game's own profile: what a test writes here is what the next command
  // sees.
  Profile& Rose() { return app->GetProfile(0); }

  // The command of the click id, as its button would send it, and the
  // state change it asks for.
  void Click(int32_t id, int frames = 2) {
    // The event only waits in the queue until a frame runs. One frame is enough to see what the
    // command itself does; the default of two leaves a further frame for the state change.
    om::EventQueue::Push(om::EventRecord{sceneevent::kClick, id, 1, 0, 0});
    game.RunFrames(frames);
  }
  // A screen is known by an item that stands for it in the menu tree: exitButton for the main
  // menu, startButton for the level screen, tryButton for the challenges, resumeButton for the
  // in-game menu.
  bool Shows(const wchar_t* item) { return Menu().GetTree().FindDescendant(item) != nullptr; }
  // Asks for the level start directly and plays whichever level is current. A failed ASSERT_TRUE
  // leaves only Play, not the test that called it.
  void Play() {
    app->SetNextState(TWScript::kLevelStart);
    ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 4));
  }

  // The test framework builds a new fixture for each test, so each one starts with a game of its
  // own.
  GameHarness game{GameHarness::Quick()};
  Thornwall* app = nullptr;
};

// A usable saved game opens the dialog with the continue button. Any other is dropped, and play
// leads to the level screen instead.
TEST_F(CommandsTest, PlayAndContinueTakeOnlyASavedGameOfACampaignLevel) {
  struct Case {
    uint8_t savedLevel;
    bool playDialog;
  };
  // Saved levels count from 0: 14 is the last one accepted, 15 the first one refused, and 255 the
  // largest value the field can hold.
  for (const Case c : {Case{0, true}, Case{14, true}, Case{15, false}, Case{255, false}}) {
    Rose().SetSavedGame(true);
    Rose().savedGame.level = c.savedLevel;
    Rose().savedGame.wave = 4;
    Click(2);  // play
    EXPECT_EQ(Shows(L"continueButton"), c.playDialog) << int(c.savedLevel);
    EXPECT_EQ(Shows(L"startButton"), !c.playDialog) << int(c.savedLevel);
    EXPECT_EQ(Rose().HasSavedGame(), c.playDialog) << int(c.savedLevel);
    if (!c.playDialog) {
      // Continue with such a game does nothing.
      Rose().SetSavedGame(true);
      Rose().savedGame.level = c.savedLevel;
      Click(162);
      EXPECT_EQ(game.State(), TWScript::kMainMenu);
      EXPECT_FALSE(Rose().HasSavedGame());
      continue;
    }
    // The cast gives null both for a missing item and for one that is no label, so the one
    // assertion below covers both.
    auto* name = dynamic_cast<Label*>(Menu().GetTree().FindDescendant(L"curLvlName"));
    auto* wave = dynamic_cast<Label*>(Menu().GetTree().FindDescendant(L"curWaveNum"));
    ASSERT_TRUE(name && wave);
    const LevelInfo& info = app->GetLevel().levelInfo[c.savedLevel];
    EXPECT_EQ(name->GetText(), info.name);
    EXPECT_EQ(wave->GetText(), L"Wave 4 of " + info.waves);
    EXPECT_FALSE(Menu().GetLinkWidget()->GetVisible());
    Click(38);  // back to the main menu
  }
  EXPECT_TRUE(game.Logged(L"counts as no saved game"));

  Rose().SetSavedGame(true);
  Rose().savedGame.level = 3;
  Click(162, 1);
  EXPECT_EQ(app->GetCurrentLevel(), 3);
  // Levels count from 0 but their files from 1, in two digits: saved level 3 continues in
  // level04.lvl.
  EXPECT_EQ(app->GetLevelPath(), L"levels\\level04.lvl");
}

// The saved game goes as soon as the start button's command runs, so the flag is read after one
// frame and the next state only after another.
TEST_F(CommandsTest, StartingALevelDropsTheSavedGame) {
  Rose().SetSavedGame(true);
  Rose().savedGame.level = 1;
  Click(39, 1);
  EXPECT_FALSE(Rose().HasSavedGame());
  game.RunFrames(1);
  // Level 1's intro movie plays first: a key skips it.
  if (game.State() == TWScript::kMovie) plat::script::Tap(plat::KEY_SPACE, L' ');
  EXPECT_TRUE(game.RunUntilState(TWScript::kPlaying, 5));
}

TEST_F(CommandsTest, GiveUpSavesWithoutTheGameAndOpensTheLevelOrChallengeScreen) {
  // The second round can call Play again because the first one ends in the main menu.
  for (bool challenge : {false, true}) {
    Play();
    app->GetLevel().challenge = challenge;
    app->SetHandholdStep(2);
    Click(74);  // the in-game menu
    EXPECT_EQ(game.State(), TWScript::kPaused);
    Click(97);  // give up?
    // The give-up question itself ends the hand-hold, before any answer. The restart question
    // keeps the step until its yes.
    EXPECT_EQ(app->GetHandholdStep(), 0);
    EXPECT_TRUE(Shows(L"yesButton"));
    Click(101);
    EXPECT_EQ(game.State(), TWScript::kMainMenu);
    // The flag has to last until the next screen is chosen, since it decides between the challenge
    // and the level screen, and is cleared by the time the menu shows.
    EXPECT_FALSE(app->GetLevel().challenge);
    EXPECT_EQ(Shows(L"tryButton"), challenge);
    EXPECT_EQ(Shows(L"startButton"), !challenge);
    // A separate profile is loaded from slot 0, so the check sees the stored record and not the
    // game's copy in memory.
    Profile stored;
    ASSERT_TRUE(stored.Load(0));
    EXPECT_FALSE(stored.HasSavedGame());
    EXPECT_EQ(app->GetScript()->GetHud().GetParent(), nullptr);
  }
}

TEST_F(CommandsTest, QuitKeepsTheGameOfTheLastWaveEndForThePlayDialog) {
  Play();
  app->GetLevel().currentWave = 3;
  ASSERT_TRUE(Rose().Save(true));  // the autosave at the end of wave 2
  // Quitting must not write anything. The wave is now 4, so a save on the way out would replace
  // the stored wave 3; an unchanged count shows that none took place.
  const int32_t saves = Rose().saveCount;
  app->GetLevel().currentWave = 4;
  Click(74);
  Click(98);
  Click(103);
  EXPECT_EQ(game.State(), TWScript::kMainMenu);
  EXPECT_TRUE(Shows(L"exitButton"));
  EXPECT_EQ(Rose().saveCount, saves);
  // Loading over the live profile brings back wave 3 from the record, and the play click below
  // then offers that game.
  ASSERT_TRUE(Rose().Load(0));
  EXPECT_EQ(Rose().savedGame.wave, 3);
  Click(2);
  EXPECT_TRUE(Shows(L"continueButton"));
}

TEST_F(CommandsTest, RestartSavesWithoutTheGameAndStartsTheLevelAgain) {
  Play();
  app->SetHandholdStep(2);
  Click(74);
  Click(96);  // restart?
  EXPECT_EQ(app->GetHandholdStep(), 2);  // kept for the dialog's no
  EXPECT_EQ(app->GetHandholdLayer().GetParent(), nullptr);
  // Only the yes resets the step; it is read after a single frame, before the level starts again.
  Click(99, 1);
  EXPECT_EQ(app->GetHandholdStep(), 0);
  Profile stored;
  ASSERT_TRUE(stored.Load(0));
  EXPECT_FALSE(stored.HasSavedGame());
  ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 4));
}

TEST_F(CommandsTest, ContinueLeavesTheResultsForTheScreenOfTheOutcome) {
  struct Case {
    bool challenge, won;
    const wchar_t* screenItem;
  };
  // A campaign level that was won leads to the level screen and a lost one to the main menu. A
  // challenge returns to the challenge screen either way.
  for (const Case c : {Case{false, true, L"startButton"}, Case{false, false, L"exitButton"},
                       Case{true, true, L"tryButton"}, Case{true, false, L"tryButton"}}) {
    Play();
    app->GetLevel().challenge = c.challenge;
    app->SetLastLevelWon(c.won);
    Click(144);
    EXPECT_EQ(game.State(), TWScript::kMainMenu);
    EXPECT_TRUE(Shows(c.screenItem)) << c.challenge << c.won;
    EXPECT_FALSE(app->GetLevel().challenge);
    EXPECT_FALSE(app->GetLastLevelWon());
  }
}

// The same back ids, 107 for help and 36 for options, are clicked from both menus. The screen they
// return to depends on where the player came from, not on the id.
TEST_F(CommandsTest, ResumeAndTheBackButtonsReturnWhereThePlayerCameFrom) {
  Click(5);  // help from the main menu
  EXPECT_TRUE(Shows(L"nextButton"));
  Click(107);
  EXPECT_TRUE(Shows(L"exitButton"));
  Click(3);
  Click(36);
  EXPECT_TRUE(Shows(L"exitButton"));

  Play();
  Click(74);
  Click(95);  // help from the in-game menu
  Click(107);
  EXPECT_TRUE(Shows(L"resumeButton"));
  Click(94);
  Click(36);
  EXPECT_TRUE(Shows(L"resumeButton"));
  EXPECT_TRUE(Menu::GlobalModal());
  Click(93);  // resume
  EXPECT_EQ(game.State(), TWScript::kPlaying);
  EXPECT_EQ(Menu().GetParent(), nullptr);
  EXPECT_FALSE(Menu::GlobalModal());
}

TEST_F(CommandsTest, SpeedButtonsAndTheNeedle) {
  // A needle of 7 cels and one of 1 cel.
  for (int cels : {7, 1}) {
    plat::Image picture;
    // One row of square cels, 10 pixels each: 7 cels make a picture 70 wide and 10 high.
    picture.width = 10 * cels;
    picture.height = 10;
    picture.pixels.assign(static_cast<size_t>(picture.width * picture.height), 0xFF336633u);
    std::vector<uint8_t> png;
    ASSERT_TRUE(plat::EncodePng(picture, png));
    const std::string file = "needle" + std::to_string(cels) + ".png";
    game.Folder().Write(file, std::string(png.begin(), png.end()));
    const std::wstring id = L"needle" + std::to_wstring(cels);
    g_pResourceManager->RegisterImage(std::wstring(file.begin(), file.end()), L"", cels, 1, id);
  }
  Play();
  Item tree(L"HUD Tree");
  Item speeds[3] = {Item(L"speed01"), Item(L"speed02"), Item(L"speed03")};
  for (Item& s : speeds) tree.AddChild(&s);
  Actor needle;
  needle.SetName(L"speedNeedle");
  tree.AddChild(&needle);
  // A stand-in tree in place of the HUD's own.
  HUD& hud = app->GetScript()->GetHud();
  hud.DetachChild(&hud.GetTree());
  hud.AddChild(&tree);
  struct Case {
    const wchar_t* anim;
    int32_t id;
    float speed;
    int32_t cel;
  };
  // The needle's cel follows from the number of cels: with 7, slow speed shows the first (0),
  // normal the middle (3) and fast the last (6). With a single cel each speed must stay at 0.
  for (const Case c : {Case{L"needle7", 89, 1.0f, 3}, Case{L"needle7", 90, 4.0f, 6}, Case{L"needle7", 88, 0.25f, 0},
                       Case{L"needle1", 89, 1.0f, 0}, Case{L"needle1", 90, 4.0f, 0}}) {
    needle.SetAnim(c.anim, 0, 0);
    Click(c.id, 1);
    EXPECT_EQ(app->GetGameSpeed(), c.speed);
    EXPECT_EQ(needle.GetCel(), c.cel) << c.anim << " " << c.id;
    // Ids 88 to 90 belong to speeds 0 to 2, and the button of the current speed is disabled: after
    // id 89 only speed02 is off.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(speeds[i].GetEnabled(), 88 + i != c.id);
  }
  // The displays' buttons show their flags.
  Item status(L"statusButton"), radius(L"defenseButton");
  tree.AddChild(&status);
  tree.AddChild(&radius);
  const bool statusBefore = app->GetStatusDisplay();
  Click(87, 1);
  Click(185, 1);
  EXPECT_EQ(app->GetStatusDisplay(), !statusBefore);
  EXPECT_EQ(status.GetSelected(), !statusBefore);
  EXPECT_TRUE(app->GetRadiusDisplay());
  EXPECT_TRUE(radius.GetSelected());
  app->GetScript()->GetHud().DetachChild(&tree);
  // These items are locals declared after the tree and so destroyed before it. They are detached
  // first, or the tree would be left with pointers to dead items. The cast gives the list a single
  // element type.
  for (Item* i : {&speeds[0], &speeds[1], &speeds[2], static_cast<Item*>(&needle), &status, &radius}) tree.DetachChild(i);
}

// A step that stays at 3 is the sign that the command was refused, first outside play and then
// during a wave. Between waves it falls to 0.
TEST_F(CommandsTest, ReadyStartsOnlyBetweenWavesInPlayAndEndsTheHandhold) {
  app->SetHandholdStep(3);
  Click(91, 1);  // outside play
  EXPECT_EQ(app->GetHandholdStep(), 3);
  Play();
  // Wave 1 runs: its first pest is due only after the click's frame.
  app->SetBetweenWaves(true);
  app->StartWave();
  app->SetHandholdStep(3);
  Click(91, 1);
  EXPECT_EQ(app->GetHandholdStep(), 3);
  app->SetBetweenWaves(true);
  // The layer is attached by hand, so that the missing parent below proves the command took it
  // off.
  g_pRootItem->AddChild(&app->GetHandholdLayer());
  Click(91, 1);
  EXPECT_EQ(app->GetHandholdStep(), 0);
  EXPECT_EQ(app->GetHandholdLayer().GetParent(), nullptr);
}

TEST_F(CommandsTest, TheFirstShopButtonMovesTheHandholdOnOnlyWithNoModeOpen) {
  Play();
  app->SetHandholdStep(1);
  // An open move mode holds the first shop button back, so the hand-hold stays at step 1. With the
  // mode closed the same click moves it to step 2.
  app->SetMoveMode(1);
  Click(65, 1);
  EXPECT_EQ(app->GetHandholdStep(), 1);
  app->SetMoveMode(0);
  Click(65, 1);
  EXPECT_EQ(app->GetHandholdStep(), 2);
}

TEST_F(CommandsTest, ClearLevelEmptiesTheListsAndFlags) {
  Play();
  app->GetEnemies().Add(Enemy());
  app->GetDefenses().Add(Defense());
  // The bug records are a table of fixed size: clearing marks them unused and keeps their count,
  // while the enemy and defense lists become empty.
  app->GetBugs()[3].kind = 1;
  app->SetBetweenWaves(false);
  g_pRootItem->AddChild(&app->GetObjectLayer());
  Click(77, 1);  // nothing selected: no flag
  EXPECT_EQ(app->GetLevelActionFlag(2), 0);
  app->ClearLevel();
  EXPECT_EQ(app->GetEnemies().Count(), 0);
  EXPECT_EQ(app->GetDefenses().Count(), 0);
  EXPECT_EQ(app->GetBugs().Count(), Thornwall::kBugRecords);
  EXPECT_EQ(app->GetBugs()[3].kind, Bug::kUnused);
  EXPECT_EQ(app->GetEnemiesAlive(), 0);
  EXPECT_EQ(app->GetLevelKills(), 0);
  EXPECT_TRUE(app->GetBetweenWaves());
  EXPECT_EQ(app->GetObjectLayer().GetParent(), nullptr);
  EXPECT_EQ(app->GetSelection(), GameCommands::kSelectedNothing);
}

// The money is read once before the first click and compared twice, so a change made by one of the
// later commands shows as well.
TEST_F(CommandsTest, RemoveWithNothingSelectedChangesNoMoney) {
  Play();
  const int32_t money = app->GetMoney();
  Click(85, 1);
  EXPECT_EQ(app->GetMoney(), money);
  // No selection (the summon buttons 71 to 73 build the level's bug houses).
  for (int32_t id : {76, 79, 80, 82, 83, 84, 145, 147}) Click(id, 1);
  EXPECT_EQ(app->GetMoney(), money);
  EXPECT_EQ(app->GetLevelActionFlag(4), 0);
}

// The value is the id less 186: 188 gives 2 and 190 gives 4. It is stored in the profile, where
// CurrentDifficulty finds it.
TEST_F(CommandsTest, DifficultyIsTheCurrentGardeners) {
  Click(188, 1);
  EXPECT_EQ(Rose().difficulty, 2);
  Click(190, 1);
  EXPECT_EQ(Rose().difficulty, 4);
  EXPECT_EQ(app->CurrentDifficulty(), 4);
}

TEST_F(CommandsTest, ExitYesQuitsWithCodeOne) {
  Click(6);
  EXPECT_TRUE(Shows(L"yesButton"));
  Click(37);
  EXPECT_EQ(app->GetQuitCode(), 1);
}

// The removal's yes and the Delete key share one rule.
TEST(RemoveSelection, FollowsTheHandholdAndTheChallengeRules) {
  struct Case {
    // The forbidden field is the number of the one rule the challenge forbids, or -1 for none.
    int32_t selection, handhold, forbidden;
    bool allowed;
  };
  // Gadgets answer to rule 24 and plants to rule 20, so forbidding the other's rule changes
  // nothing. Both are also blocked during the hand-hold. Bug houses ignore both conditions, and a
  // bug or an empty selection can't be removed at all.
  const Case cases[] = {
      {GameCommands::kSelectedGadget, 0, -1, true},  {GameCommands::kSelectedGadget, 0, 24, false},
      {GameCommands::kSelectedGadget, 0, 20, true},  {GameCommands::kSelectedGadget, 2, -1, false},
      {GameCommands::kSelectedPlant, 0, 20, false},  {GameCommands::kSelectedPlant, 0, 24, true},
      {GameCommands::kSelectedPlant, 1, -1, false},  {GameCommands::kSelectedBugHouse, 2, 24, true},
      {GameCommands::kSelectedNothing, 0, -1, false}, {GameCommands::kSelectedBug, 0, -1, false},
  };
  for (const Case& c : cases) {
    CommandRecorder rec;
    rec.selection = c.selection;
    rec.handholdStep = c.handhold;
    rec.forbiddenRule = c.forbidden;
    EXPECT_EQ(ThornwallNode::MayRemoveSelection(rec), c.allowed) << c.selection << " " << c.handhold << " " << c.forbidden;
  }
}

}  // namespace
