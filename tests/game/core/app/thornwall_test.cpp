// The game's application and its singletons: the factory's order, start-up
// to the main menu on both loading paths, the frame step, event routing, the
// save folder and the loader's stop at shutdown, with the whole game run
// headless through GameHarness.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "platform/system/Latin1.h"
#include "platform/system/Random.h"
#include "scene/core/ClassIds.h"
#include "scene/core/ItemFactory.h"
#include "scene/core/RootItem.h"
#include "scene/particles/ParticleLibrary.h"
#include "scene/core/VarnModifierFactory.h"
#include "scene/resources/ResourceManager.h"
#include "scene/sound/SoundPlayer.h"
#include "shell/files/EncryptedFile.h"
#include "shell/input/Event.h"
#include "shell/input/MousePosition.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;
using testsupport::GameRecorder;
using Calls = std::vector<std::wstring>;

// The harness is given only a pointer, so a recorder has to be declared before its harness and
// thus destroyed after it.
GameHarness::Settings Quick(GameRecorder* recorder = nullptr) { return GameHarness::Quick(recorder); }

// This only queues the record; the game sees it when a frame runs, so a RunFrames follows before
// an effect is checked. The helper sets f1, f2 and f4. For a key press f4 carries the character,
// for an activity change f1 is 0 for lost and 1 for gained, and f2 names the kind of focus.
void Push(int32_t type, intptr_t f1 = 0, intptr_t f2 = 0, intptr_t f4 = 0) {
  om::EventRecord r;
  r.type = type;
  r.f1 = f1;
  r.f2 = f2;
  r.f4 = f4;
  om::EventQueue::Push(r);
}

TEST(ThornwallFactory, MakesTheSingletonsInOrderAfterSwitchingScramblingOn) {
  GameHarness game(Quick());
  // The whole list is compared, so a singleton that is added, dropped or moved fails here. The
  // first entry is no object: it marks the moment scrambling is switched on, which has to come
  // before the first singleton is made.
  EXPECT_EQ(SingletonCreationOrder(), (Calls{L"scrambling", L"RootItem", L"ResourceManager", L"VarnItemFactory",
                                             L"VarnModifierFactory", L"SoundPlayer", L"Thornwall", L"GameAudio",
                                             L"TextTable", L"GardenCatalogMenu", L"FieldGuide", L"ChallengeList", L"LevelSelect"}));
  EXPECT_TRUE(om::EncryptedFile::IsEnabled());
  EXPECT_NE(g_pRootItem, nullptr);
  EXPECT_NE(g_pResourceManager, nullptr);
  ASSERT_NE(g_pItemFactory, nullptr);
  EXPECT_TRUE(g_pItemFactory->IsA(classid::kVarnItemFactory));
  ASSERT_NE(g_pModifierFactory, nullptr);
  EXPECT_TRUE(g_pModifierFactory->IsA(85) && g_pModifierFactory->IsA(35) && g_pModifierFactory->IsA(0));
  EXPECT_NE(g_pSoundPlayer, nullptr);
  EXPECT_EQ(game.Game(), GetThornwall());
  // The listener joins the root while the application is made.
  EXPECT_EQ(g_pRootItem->FindChild(L"Game event listener"), &game.Game()->GetListener());
  EXPECT_EQ(game.Game()->GetCurrentProfile(), -1);
  EXPECT_EQ(game.Game()->GetGameSpeed(), 1.0f);
}

// Without a loading thread the loader has finished when Start() returns, so the frames have only
// the states left to walk through, one for each frame.
TEST(ThornwallStart, SynchronousLoadingReachesTheMainMenuInThreeFrames) {
  GameRecorder rec;
  GameHarness game(Quick(&rec));
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.Game()->GetScript()->GetName(), L"TWScript");
  EXPECT_EQ(game.State(), -1);  // 100 is asked for, entered in the first cycle
  EXPECT_EQ(game.Notices(), (Calls{Thornwall::kSyncLoadText, Thornwall::kSyncLoadDoneText}));
  // Startup ran the whole loader between the notices.
  Calls expected{L"InitAudioPlayers", L"LoadTuning"};
  // The steps are numbered from 1, so the last one is kLoaderSteps itself.
  for (int step = 1; step <= GameCollaborators::kLoaderSteps; ++step)
    expected.push_back(L"LoadGameDataStep " + std::to_wstring(step));
  // TakeCalls also empties the recorder. The comparison after the three frames relies on this: it
  // expects ShowMainMenu alone, which also proves that the loading state doesn't run the loader a
  // second time.
  EXPECT_EQ(rec.TakeCalls(), expected);

  game.RunFrames(1);
  EXPECT_EQ(game.State(), TWScript::kSplash);
  game.RunFrames(1);
  EXPECT_EQ(game.State(), TWScript::kLoading);
  game.RunFrames(1);
  EXPECT_EQ(game.State(), TWScript::kMainMenu);
  EXPECT_EQ(rec.TakeCalls(), (Calls{L"ShowMainMenu"}));

  Thornwall& app = *game.Game();
  TWScript& script = *app.GetScript();
  EXPECT_EQ(script.GetMenu().GetParent(), g_pRootItem);
  EXPECT_FALSE(script.GetMenu().IsModal());
  EXPECT_EQ(script.GetMenuBackground().GetParent(), &script.GetMenu());
  // A null parent means the loading screen has left the scene tree, which is more than being
  // hidden. The same holds for the load bar below.
  EXPECT_EQ(script.GetLoadingScreen().GetParent(), nullptr);
  EXPECT_EQ(app.GetLoadBar().GetParent(), nullptr);
  // The menu fades in from black: "MenuFader" under the menu, 750 ms to alpha 0.
  FullScreenFader& fader = script.GetMenuFader();
  EXPECT_EQ(fader.GetParent(), &script.GetMenu());
  EXPECT_EQ(fader.GetName(), L"MenuFader");
  EXPECT_EQ(fader.GetPriority(), TWScript::kFaderPriority);
  EXPECT_EQ(fader.GetDuration(), 750);
  EXPECT_EQ(fader.GetEndAlpha(), 0);
  // The fade has just begun, so the test asks for a nearly opaque fader and not for an exact alpha
  // that would depend on the frame time.
  EXPECT_GT(fader.GetAlpha(), 200);
  // 750 ms over 50 frames is 15 ms a frame, so the harness clock has to advance by about that much
  // or more for the fade to be over here.
  game.RunFrames(50);
  EXPECT_EQ(fader.GetAlpha(), 0);
  EXPECT_TRUE(app.GetVersionLabel().GetVisible());
  EXPECT_EQ(app.GetVersionLabel().GetText(), L"Version: 1.0");
  EXPECT_EQ(app.GetVersionLabel().GetPosition(), om::Point(715, 580));
  EXPECT_EQ(app.GetVersionLabel().GetPriority(), Thornwall::kVersionPriority);
  EXPECT_EQ(game.Find(L"MouseCursor"), &app.GetMouseCursor());
  EXPECT_EQ(app.GetMouseCursor().GetPriority(), Thornwall::kCursorPriority);
  EXPECT_FALSE(g_pRootItem->IsInactive());
  // LoadSettings forced wide-screen support on.
  EXPECT_EQ(app.GetOptions()->GetValue(om::OptionList::kWideScreenSupport), L"yes");
  // The windowed options: not full screen.
  EXPECT_FALSE(app.GetFullScreen());
  EXPECT_TRUE(app.GetHighDetail());
}

// The loader is held inside its last step, so that the waiting state can be examined for as long
// as needed, and is then let go to see the main menu follow.
TEST(ThornwallStart, TheLoadingThreadHandsOverOnceItHasEnded) {
  GameRecorder rec;
  // Atomic because the test's thread writes it while the loading thread polls it. It is declared
  // before the harness, so it outlives the thread that reads it.
  std::atomic<bool> release{false};
  rec.onLoaderStep = [&release](int32_t step) {
    if (step == 11)
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  GameHarness::Settings s = Quick(&rec);
  s.threaded = true;
  GameHarness game(s);
  ASSERT_TRUE(game.Start());
  // The two loading notices belong to the synchronous path, so a threaded start gives none.
  EXPECT_TRUE(game.Notices().empty());
  // Ten frames are many more than the walk to the main menu takes when nothing holds it up, so
  // still being in the loading state proves that the script waits for the thread.
  game.RunFrames(10);
  EXPECT_EQ(game.State(), TWScript::kLoading);  // waits while the loader runs
  EXPECT_EQ(rec.Count(L"ShowMainMenu"), 0);
  EXPECT_TRUE(game.Game()->GetScript()->GetLoadingScreen().GetVisible());
  // The bar shows the steps done (10 of 11) from the main thread.
  ProgressBar& bar = game.Game()->GetLoadBar();
  EXPECT_EQ(bar.GetParent(), g_pRootItem);
  EXPECT_TRUE(bar.GetVisible());
  EXPECT_EQ(bar.GetName(), L"LoadBar");
  EXPECT_EQ(bar.GetPosition(), om::Point(208, 314));
  // Whole-number division: 1000 / 11 gives 90. The step being held doesn't count until it has
  // returned.
  EXPECT_EQ(bar.GetPercentage(), 10 * 100 / 11);
  release = true;
  // The thread has to be over before frames are counted, otherwise the limit of three frames below
  // could run out while the last step is still returning.
  while (game.Game()->GetScript()->GetLoadThread().IsRunning())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu, 3));
  EXPECT_EQ(rec.Count(L"ShowMainMenu"), 1);
  EXPECT_EQ(game.Game()->GetLoadItemsDone(), GameCollaborators::kLoaderSteps);
}

// Stopping is cooperative: the step under way has to notice the request and return, and the loader
// then checks for the request before it begins the next step.
TEST(ThornwallShutdown, StopsARunningLoaderBetweenItsSteps) {
  GameRecorder rec;
  rec.onLoaderStep = [](int32_t step) {
    // Step 2 reads "files" until asked to stop.
    if (step == 2)
      while (!om::Thread::StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  GameHarness::Settings s = Quick(&rec);
  s.threaded = true;
  GameHarness game(s);
  // No Start() call comes before this, as RunUntilState starts the game itself when needed.
  ASSERT_TRUE(game.RunUntilState(TWScript::kLoading));
  while (rec.Count(L"LoadGameDataStep 2") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Guards the test's meaning: if the loader had already ended, the shutdown below would have
  // nothing to stop.
  ASSERT_TRUE(game.Game()->GetScript()->GetLoadThread().IsRunning());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(game.Finish(), 0);
  const auto took = std::chrono::steady_clock::now() - start;
  // Staying under the limit shows that the loader answered the request and that the shutdown
  // didn't just wait until its time was up.
  EXPECT_LT(took, std::chrono::milliseconds(Thornwall::kLoaderStopLimitMs));
  EXPECT_TRUE(game.Logged(L"Thornwall::RunLoader() - stopped before step 3"));
  EXPECT_EQ(rec.Count(L"LoadGameDataStep 3"), 0);
}

// Here the step polls only its own flag and ignores the stop request, so the shutdown has to run
// into its limit, log a line and call the function that leaves the process.
TEST(ThornwallShutdown, ALoaderThatDoesNotStopIsLeftBehindWithALine) {
  GameRecorder rec;
  std::atomic<bool> release{false};
  rec.onLoaderStep = [&release](int32_t step) {
    if (step == 1)
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  GameHarness::Settings s = Quick(&rec);
  s.threaded = true;
  GameHarness game(s);
  ASSERT_TRUE(game.RunUntilState(TWScript::kLoading));
  Thornwall& app = *game.Game();
  bool left = false;
  // A short limit keeps the test quick. The number returns in the log line expected below, so the
  // two have to be changed together.
  app.SetLoaderStopLimit(30);
  app.SetLeaveProcess([&] {
    left = true;
    // The process would end here; the test lets the thread finish instead.
    release = true;
    while (app.GetScript()->GetLoadThread().IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  // The thread is inside its first step when the game ends.
  while (rec.Count(L"LoadGameDataStep 1") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(game.Finish(), 0);
  EXPECT_TRUE(left);
  EXPECT_TRUE(game.Logged(L"Thornwall::Shutdown() - the loading thread did not stop within 30 ms"));
}

TEST(ThornwallFrame, FrameTimesStartAtZeroAndTheGameStepIsClampedAndScaled) {
  GameRecorder rec;
  GameHarness::Settings s = Quick(&rec);
  // 100 ms is longer than the longest game step of 1/30 s, so the clamp takes effect in the last
  // check.
  s.app.frameMs = 100;
  GameHarness game(s);
  ASSERT_TRUE(game.Start());
  game.RunFrames(1);
  // The first frame has no earlier one to measure from, so both times are zero and not the 100 ms
  // of the frame setting.
  EXPECT_EQ(game.Game()->LastSceneFrameTime(), 0.0);
  EXPECT_EQ(game.Game()->LastWallFrameTime(), 0.0);
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  EXPECT_NEAR(game.Game()->LastSceneFrameTime(), 0.1, 1e-9);
  EXPECT_NEAR(game.Game()->LastWallFrameTime(), 0.1, 1e-6);
  game.AdvanceClock(250);  // a slow frame
  game.RunFrames(1);
  // 100 ms for the frame plus the 250 ms added give 0.35 s: the scene's time isn't clamped, only
  // the game step is.
  EXPECT_NEAR(game.Game()->LastSceneFrameTime(), 0.35, 1e-9);

  game.Game()->SetGameSpeedValue(4.0f);
  game.Game()->SetNextState(TWScript::kLevelStart);
  ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 3));
  // Drops the steps recorded on the way into play, so that the next frame's step stands alone.
  rec.steps.clear();
  game.RunFrames(1);
  ASSERT_EQ(rec.steps.size(), 1u);
  // The clamp comes before the scaling: 0.1 s is cut to 0.0333 and times 4 gives 0.1333. In the
  // other order 0.4 would be cut to 0.0333 and the game speed would be lost.
  EXPECT_NEAR(rec.steps[0], 4.0 / 30.0, 1e-6);  // min(0.1, 1/30) x 4
}

TEST(ThornwallEvents, PauseInPlayOpensTheMenuAndCursorFollowsTheMouseFocus) {
  GameRecorder rec;
  GameHarness game(Quick(&rec));
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall& app = *game.Game();
  // Drops the calls made during start-up, so the counts below begin at zero.
  rec.TakeCalls();

  Push(om::kEventPaused);
  game.RunFrames(1);
  EXPECT_EQ(rec.Count(L"CmdMenu"), 0);  // not while in the menus
  // Called directly, since a reset of the display takes its own road to the pause and has to
  // respect the menu state just as the event does.
  app.OnBeforeReset();
  EXPECT_EQ(rec.Count(L"CmdMenu"), 0);
  EXPECT_FALSE(app.IsPaused());

  // The mouse leaves and comes back; an input-focus record leaves the cursor.
  Push(om::kEventActive, 0, om::kActiveMouse);
  game.RunFrames(1);
  EXPECT_FALSE(app.GetMouseCursor().GetVisible());
  EXPECT_FALSE(app.IsCursorShown());
  Push(om::kEventActive, 1, om::kActiveMouse);
  game.RunFrames(1);
  EXPECT_TRUE(app.GetMouseCursor().GetVisible());
  EXPECT_TRUE(app.IsCursorShown());

  // Typing reaches the name entry only while its dialog is open.
  Push(om::kEventKeyDown, 0, 1, 'a');
  game.RunFrames(1);
  // 97 is the character code of 'a', passed on from the record's f4.
  EXPECT_EQ(rec.Count(L"OnEnterNameEdit 97"), 0);
  app.SetNameEntryActive(true);
  Push(om::kEventKeyDown, 0, 1, 'a');
  game.RunFrames(1);
  EXPECT_EQ(rec.Count(L"OnEnterNameEdit 97"), 1);
  app.SetNameEntryActive(false);

  app.SetNextState(TWScript::kLevelStart);
  ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 3));
  // ... and only in the main menu.
  app.SetNameEntryActive(true);
  Push(om::kEventKeyDown, 0, 1, 'a');
  game.RunFrames(1);
  // Counts add up over the test, so a count that is still 1 means this key press wasn't passed on:
  // the open dialog alone isn't enough during play.
  EXPECT_EQ(rec.Count(L"OnEnterNameEdit 97"), 1);
  app.SetNameEntryActive(false);
  Push(om::kEventPaused);
  game.RunFrames(1);
  EXPECT_EQ(rec.Count(L"CmdMenu"), 1);
  app.OnBeforeReset();
  // One call came from the pause event and the second from the reset, so each of the two roads
  // opens the menu in play.
  EXPECT_EQ(rec.Count(L"CmdMenu"), 2);
  EXPECT_TRUE(app.IsPaused());
}

TEST(ThornwallEvents, TheCloseBoxQuitsWithCodeOne) {
  GameHarness game(Quick());
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  plat::script::Close();
  game.RunFrames(2);
  // A quit through the close box is told apart by its code; the shutdown tests, which end the game
  // through Finish, get 0.
  EXPECT_EQ(game.Game()->GetQuitCode(), 1);
}

TEST(ThornwallMembers, TheGamesOwnSceneItemsGoOnlyWithTheGame) {
  GameHarness game(Quick());
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall& app = *game.Game();
  TWScript& script = *app.GetScript();
  // These items are parts of the application and script objects and weren't allocated one by one,
  // so a deferred delete must leave them alone.
  Item* const members[] = {&app.GetMouseCursor(),    &app.GetVersionLabel(),   &app.GetObjectLayer(),
                           &app.GetHandholdLayer(),  &app.GetLoadBar(),        &app.GetListener(),
                           &app.GetPlayFieldActor(), &script.GetMenu(),        &script.GetMenuBackground(),
                           &script.GetMenuFader(),   &script.GetHud(),         &script.GetSplashActor(),
                           &script.GetLoadingScreen()};
  for (Item* member : members) member->DeleteLater();
  // Checked before a frame runs, because a frame could work off the queue and hide that something
  // had been put in it.
  EXPECT_EQ(g_pRootItem->GetPendingDeletes().count, 0);
  game.RunFrames(2);
  EXPECT_EQ(app.GetListener().GetParent(), g_pRootItem);
}

TEST(ThornwallSaveFolder, IsMadeUnderTheUserDataFolderForTheOwnerOnly) {
  GameHarness game(Quick());
  const std::string folder = game.DataHome() + "/Thornwall/";
  EXPECT_EQ(game.Game()->SaveFolder(), plat::Latin1ToWide(folder));
  EXPECT_EQ(game.Game()->ProfileFolder(), plat::Latin1ToWide(folder + "profiles/"));
  struct stat info {};
  ASSERT_EQ(::stat((folder + "profiles").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // The mask leaves out the file type bits. 0700 gives the owner full access and nobody else any.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The parent folder is checked on its own, as restricting only the innermost folder would leave
  // it open to others.
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(ThornwallSaveFolder, AFolderThatCannotBeMadeIsLogged) {
  testsupport::TempDir blocked;
  // A plain file where the data folder's "Thornwall" should go.
  blocked.Write("Thornwall", "not a folder");
  GameHarness::Settings s = Quick();
  // The harness has to exist before the variable is changed: its own application then keeps a
  // usable folder, and only the second one below meets the blocked path.
  GameHarness game(s);
  ::setenv("XDG_DATA_HOME", blocked.Path().c_str(), 1);
  // The constructor itself works out and creates the folder, so making a second application is all
  // that is needed to meet the failure.
  Thornwall other;
  ::setenv("XDG_DATA_HOME", game.DataHome().c_str(), 1);
  EXPECT_TRUE(game.Logged(L"Thornwall::Thornwall() - could not create the folder"));
  // The path is set even though the folder couldn't be made.
  EXPECT_EQ(other.SaveFolder(), plat::Latin1ToWide(blocked.Path() + "/Thornwall/"));
}

TEST(ThornwallHarness, RandomNumbersAreSeededOrInjected) {
  GameHarness game(Quick());
  plat::SRand(1);
  const int first = plat::Rand();
  // Injected values are handed out in order and the last one repeats when the list runs out: 7, 9,
  // 9.
  game.SetRandomValues({7, 9});
  EXPECT_EQ(plat::Rand(), 7);
  EXPECT_EQ(plat::Rand(), 9);
  EXPECT_EQ(plat::Rand(), 9);
  // An empty list goes back to the seeded generator, where the same seed has to give the same
  // first number again.
  game.SetRandomValues({});
  plat::SRand(1);
  EXPECT_EQ(plat::Rand(), first);
}

}  // namespace

namespace {

TEST(ThornwallRoad, TheGameStartsToItsMainMenuOverTheGardenAndTakesClicks) {
  // The real content and the loading thread: start, reach the main menu,
  // click, look at the frame.
  testsupport::GameHarness game;
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  EXPECT_FALSE(game.Game()->GetScript()->GetLoadThread().IsRunning());
  game.RunFrames(50);  // the menu's fade from black
  game.Click(420, 330);
  game.RunFrames(2);
  EXPECT_EQ(om::GetMousePosition(), om::Point(420, 330));
  EXPECT_EQ(game.Game()->GetMouseCursor().GetPosition(), om::Point(420, 330));  // the pointer follows
  const testsupport::AppFrame frame = game.App().Frame();
  ASSERT_EQ(frame.width, 800);
  // The background covers the screen: the sky above, the lawn below.
  const uint32_t sky = frame.At(400, 20), lawn = frame.At(20, 580);
  // A pixel holds red in bits 16 to 23, green in bits 8 to 15 and blue in the lowest eight. For
  // 0x3060C0 blue is 192 and red 48, so the check would pass.
  EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF) << std::hex << sky;           // blue over red
  EXPECT_GT((lawn >> 8) & 0xFF, (lawn >> 16) & 0xFF) << std::hex << lawn;  // green over red
  EXPECT_TRUE(g_pResourceManager->IsResourceLoaded(L"pointer"));
  EXPECT_NE(game.Game()->GetVersionLabel().GetFont(), nullptr);
  EXPECT_TRUE(ParticleLibrary::Instance().IsLoaded());  // the loader's step 10
  EXPECT_TRUE(game.Log().find(L"Unable to load") == std::wstring::npos) << "a resource is missing";
}

}  // namespace

namespace {

TEST(ThornwallLevel, TheLevelStartLoadsTheFirstLevelAndPlays) {
  testsupport::GameHarness game(Quick());
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall& app = *game.Game();
  EXPECT_EQ(app.GetLevelPath(), L"levels\\level01.lvl");
  EXPECT_EQ(app.GetEnemies().Capacity(), 256);  // 256 reserved, in blocks that never move
  EXPECT_EQ(app.GetBugs().Count(), Thornwall::kBugRecords);
  app.SetNextState(TWScript::kLevelStart);
  ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 3));
  EXPECT_GT(app.GetLevel().pathCount, 0);
  EXPECT_EQ(app.CurrentWave(), 1);
  EXPECT_TRUE(app.GetBetweenWaves());
  Actor& field = app.GetPlayFieldActor();
  EXPECT_EQ(field.GetName(), L"PlayField");
  EXPECT_NE(field.GetAnimRes(), nullptr);
  EXPECT_EQ(field.GetPosition(), om::Point(112, 0));
  // A failed level load would have added a third notice.
  EXPECT_TRUE(game.Notices().size() == 2);  // only the two loading notices
}

TEST(ThornwallLevel, LevelOneStartsWithItsObjectsAndBuildsItsWaves) {
  testsupport::GameHarness game(Quick());
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall& app = *game.Game();
  Level& level = app.GetLevel();
  // The loader read the templates and the level texts.
  EXPECT_EQ(level.templates.Count(), 7);
  // The texts are indexed from 0, so level 1 is entry 0.
  EXPECT_EQ(level.levelInfo[0].name, L"Front Lawn");
  app.SetNextState(TWScript::kLevelStart);
  ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 3));
  EXPECT_EQ(app.GetMoney(), 150);
  EXPECT_EQ(level.allowMask, 1u);  // the gnome
  EXPECT_EQ(level.waveCount, 3);
  EXPECT_EQ(level.musicId, L"mainTheme");
  // An ASSERT, because the loop and the checks below index up to object 5 and must not run on a
  // shorter list.
  ASSERT_EQ(level.objects.Count(), 6);
  const int32_t kinds[] = {LevelObj::kBugHouse, LevelObj::kBugHouse, LevelObj::kBugHouse, LevelObj::kFlowerBed,
                           LevelObj::kFlowerConnector, LevelObj::kPlain};
  for (int32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(level.objects[i]->kind, kinds[i]);
    EXPECT_NE(level.objects[i]->actor.GetAnimRes(), nullptr);
    EXPECT_EQ(level.objects[i]->actor.GetParent(), &app.GetObjectLayer());
  }
  // The pinwheel turns without end; the pictures of one cel per loop stand.
  EXPECT_NE(level.objects[5]->actor.FindModifierByClass(classid::kCycler), nullptr);
  EXPECT_EQ(level.objects[3]->actor.FindModifierByClass(classid::kCycler), nullptr);
  // The bed at the path's end takes the pests there.
  ASSERT_EQ(level.junctionCount, 1);
  EXPECT_EQ(level.junctions[0].linkCount, 1);
  // Object 3 is the flower bed in the list of kinds above, so the path's end and the bed agree.
  EXPECT_EQ(level.junctions[0].linkedObject, 3);
  EXPECT_EQ(level.flowerHealth, 50);
  // Three short waves of beetles.
  const int32_t counts[] = {5, 8, 5};
  for (int32_t wave = 1; wave <= 3; ++wave) {
    level.currentWave = wave;
    // Each load replaces the enemies of the wave before. The counts are 5, 8 and 5; if waves were
    // added up they would be 5, 13 and 18.
    level.LoadWave(app.GetEnemies());
    EXPECT_EQ(app.GetEnemies().Count(), counts[wave - 1]);
    EXPECT_EQ(app.GetEnemies()[0].typeId, 0);
  }
  const std::wstring log = game.Log();
  const size_t missing = log.find(L"Unable to load");
  // The streamed text is evaluated only when the check fails. That matters here, as substr throws
  // when it is given npos, the value found when nothing is missing.
  EXPECT_TRUE(missing == std::wstring::npos) << "a resource is missing: " << log.substr(missing, 60);
  EXPECT_TRUE(log.find(L"refused") == std::wstring::npos);
}

TEST(ThornwallLevel, AMissingLevelFileIsNotPlayed) {
  testsupport::GameHarness game(Quick());
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall& app = *game.Game();
  app.SetLevelPath(L"levels\\level99.lvl");
  app.SetNextState(TWScript::kLevelStart);
  // One frame enters the level start, where the load fails, and the next one returns to the main
  // menu.
  game.RunFrames(2);
  EXPECT_EQ(game.State(), TWScript::kMainMenu);
  EXPECT_EQ(game.Notices().back(), TWScript::kLevelLoadFailedText);
  EXPECT_EQ(app.GetScript()->GetHud().GetParent(), nullptr);
}

}  // namespace

namespace {

// Names handed out in a level all come back when the next level starts.
TEST(ThornwallNames, TheLevelStartGivesEveryNameBack) {
  GameHarness game(Quick());
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  NameList& names = game.Game()->GetNames();
  int32_t gnomes = 0;
  for (int32_t i = 0; i < names.Count(); ++i) gnomes += names[i].category == L"gnomes" ? 1 : 0;
  // Without a single gnome name the test would pass without having handed anything out.
  ASSERT_GT(gnomes, 0);
  for (int32_t i = 0; i < gnomes; ++i) names.PickName(L"gnomes");
  game.Game()->SetLevelPath(L"levels\\level01.lvl");
  game.Game()->SetNextState(TWScript::kLevelStart);
  ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 5));
  // Goes over the names of all categories, not just the gnomes picked above.
  for (int32_t i = 0; i < names.Count(); ++i) EXPECT_FALSE(names[i].used) << i;
}

}  // namespace
