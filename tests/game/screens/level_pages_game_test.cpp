// The guide's pages of levels 2 to 15 in the whole game, headless: each level
// opens its first page at its start and the others at their wave moments
// (a chained page right after the page it follows), every page of the level
// is reached once, its Next and Done buttons close it and play goes on, and
// none opens over the results of the won level. With THORNWALL_TEST_FRAMES
// set to a folder, each page is saved there as a picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/Level.h"
#include "game/core/play/Profile.h"
#include "game/screens/Menu.h"
#include "game/screens/TutorialManager.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/InputScript.h"
#include "scene/core/RootItem.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

// Copies each wide character into a single char, so text survives only if it is plain ASCII; the
// results serve as trace text and picture file names.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The parameter is the level's number counted from 1. The fixture holds no state, so each level's
// test builds its own harness.
class LevelPages : public ::testing::TestWithParam<int> {};

TEST_P(LevelPages, OpenAtTheirWaveMomentsAndClose) {
  const int number = GetParam();
  GameHarness::Settings settings = GameHarness::Quick();
  settings.tutorials = true;
  settings.app.frameMs = 33;
  GameHarness harness(settings);
  ASSERT_TRUE(harness.RunUntilState(TWScript::kMainMenu));
  Thornwall& game = *harness.Game();
  game.SetNameEntryActive(false);
  Profile& rose = game.GetProfile(0);
  rose.name = L"Rose";
  rose.slot = 0;
  rose.highestLevel = static_cast<uint8_t>(number - 1);  // the levels before are won
  game.SetCurrentProfile(0);
  game.GetScript()->GetMenu().ShowMainMenu();
  harness.RunFrames(1);

  // The expected pages come from the tutorial table itself. They are kept as a set of names, to be
  // compared at the end with the pages that really opened.
  TutorialManager& tutorials = game.GetTutorials();
  std::set<std::wstring> pages;
  bool startPage = false;
  for (int32_t i = 0; i < tutorials.Count(); ++i) {
    const TutorialRec& r = tutorials.At(i);
    if (r.level != number) continue;
    pages.insert(r.name);
    startPage = startPage || (r.trigger == L"wave" && r.wave == 0);
  }
  ASSERT_TRUE(startPage) << "level " << number << " has no page at its start";

  wchar_t path[64];
  // The path counts levels from 1 and the current level from 0: for number 2 the file is
  // level02.lvl and the index is 1.
  std::swprintf(path, 64, L"levels\\level%02d.lvl", number);
  game.SetCurrentLevel(number - 1);
  game.SetLevelPath(path);
  game.SetNextState(TWScript::kLevelStart);
  // Paused also ends the wait, because the start page can stop play before a playing state is seen
  // here.
  for (int i = 0; i < 5 && harness.State() != TWScript::kPaused && harness.State() != TWScript::kPlaying; ++i)
    harness.RunFrames(1);
  // Attached only when it has no parent yet; the end of the test detaches it again if the root
  // still holds it.
  if (game.GetObjectLayer().GetParent() == nullptr) g_pRootItem->AddChild(&game.GetObjectLayer());
  game.SetGameSpeedValue(4.0f);
  Level& level = game.GetLevel();

  std::vector<std::wstring> opened;
  // Set after a tap so that one break between waves gets one space key, not another on each frame
  // until the wave starts.
  bool spacePending = false;
  // The frame limit turns a level that gets stuck into failed checks below instead of an endless
  // loop.
  for (int frame = 0; frame < 30000; ++frame) {
    if (harness.State() == TWScript::kPaused) {
      const TutorialRec* page = tutorials.CurrentRecord();
      if (tutorials.CurrentIndex() < 0 || page == nullptr) break;  // the results page
      SCOPED_TRACE(Narrow(page->name));
      EXPECT_EQ(page->level, number);
      // With currentWave 1 this is 0, the wave value of a start page. After the last wave it
      // equals waveCount, which the check below rejects.
      const int32_t moment = level.currentWave - 1;  // waves finished
      if (page->trigger == L"wave") {
        EXPECT_EQ(page->wave, moment);
        EXPECT_TRUE(game.GetBetweenWaves());
      } else {
        ASSERT_EQ(page->trigger, L"completed");
        // Must stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(page->arg, opened.back()) << "a chained page follows its page";
      }
      EXPECT_LT(moment, level.waveCount) << "no page over the won level's results";
      // Added only after the checks above, so that back() there still names the previous page.
      opened.push_back(page->name);
      if (const char* folder = std::getenv("THORNWALL_TEST_FRAMES")) {
        harness.RunFrames(30);  // the box's fade
        harness.Frame().SavePng(std::string(folder) + "/page_" + Narrow(page->name) + ".png");
      }
      Item* next = game.GetScript()->GetMenu().GetTree().FindChild(L"continueButton");
      // A visible continue button means another page follows; only without it is Done clicked and
      // play expected to resume.
      const bool more = next && next->GetVisible();
      ASSERT_TRUE(harness.ClickItem(more ? L"continueButton" : L"doneButton"));
      harness.RunFrames(3);
      if (!more) {
        EXPECT_EQ(tutorials.CurrentIndex(), -1);
        EXPECT_EQ(harness.State(), TWScript::kPlaying) << "Done leaves the page for play";
      }
      // Skips the play steps below, so no wave is started and no enemy removed in this pass; a
      // chained page is picked up by the next one.
      continue;
    }
    if (game.GetBetweenWaves() && !spacePending) {
      plat::script::Tap(plat::KEY_SPACE, L' ');
      spacePending = true;
    }
    // Read before the frame runs, so the change from break to wave shows up and allows a tap in
    // the next break.
    const bool between = game.GetBetweenWaves();
    harness.RunFrames(1);
    if (between && !game.GetBetweenWaves()) spacePending = false;
    // No defences are built here, so clearing the enemies after each frame is what lets the waves
    // finish.
    harness.KillActiveEnemies();
  }

  EXPECT_EQ(level.currentWave, level.waveCount + 1) << "the level was played to its end";
  EXPECT_EQ(harness.State(), TWScript::kPaused);
  EXPECT_EQ(std::set<std::wstring>(opened.begin(), opened.end()), pages) << "every page of the level opens";
  // The set comparison hides repeats: opening a, b, a matches the set {a, b}, but 3 against 2
  // fails here.
  EXPECT_EQ(opened.size(), pages.size()) << "and each one once";
  if (game.GetObjectLayer().GetParent() == g_pRootItem) g_pRootItem->DetachChild(&game.GetObjectLayer());
}

// Range leaves out its end value, so 16 makes level 15 the last.
INSTANTIATE_TEST_SUITE_P(LevelsTwoToFifteen, LevelPages, ::testing::Range(2, 16),
                         [](const testing::TestParamInfo<int>& info) {
                           // Test names must be unique and free of punctuation; parameter 2
                           // becomes Level02.
                           char name[16];
                           std::snprintf(name, sizeof name, "Level%02d", info.param);
                           return std::string(name);
                         });

}  // namespace
