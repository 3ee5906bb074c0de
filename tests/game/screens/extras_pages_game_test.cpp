// The extras' paged screens in the running game on the shipped menus: the
// garden catalog's locked and unlocked pages, the field guide over the pests
// met, the help pages from the tutorials, the portrait movie of every unit
// page, and the movie gallery by the movies unlocked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/FormatText.h"
#include "game/core/data/TextTable.h"
#include "game/core/units/EnemyType.h"
#include "game/core/units/FieldGuide.h"
#include "game/screens/GardenCatalogMenu.h"
#include "game/screens/HelpPages.h"
#include "game/screens/Menu.h"
#include "game/screens/MoviePlayer.h"
#include "game/screens/TutorialManager.h"
#include "scene/core/SceneEvents.h"
#include "scene/movie/MovieActor.h"
#include "scene/resources/XmlData.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/TextBlock.h"
#include "shell/input/Event.h"
#include "tests/game/screens/MenuGameFixture.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

class ExtrasTest : public menugame::MenuGameTest {
 protected:
  using MenuGameTest::MenuGameTest;
  // Expected texts come from the game's own table, so the tests hold for whatever wording it
  // contains.
  std::wstring Key(const wchar_t* key) { return g_pTextTable->GetText(key); }
  // With THORNWALL_TEST_FRAMES set, the frame a few movie frames on, to look at.
  void SaveFrame(const std::string& name) {
    // Without the variable nothing is saved and the clock is left alone, so an ordinary run takes
    // no extra frames.
    const char* folder = std::getenv("THORNWALL_TEST_FRAMES");
    if (!folder) return;
    // Ten steps of 100 ms move the clock on by a second, with a frame run after each so that the
    // movies can follow.
    for (int i = 0; i < 10; ++i) {
      game.AdvanceClock(100);
      game.RunFrames(1);
    }
    game.Frame().SavePng(std::string(folder) + "/" + name + ".png");
  }
};

TEST_F(ExtrasTest, TheCatalogShowsLockedPagesByCategoryAndStopsAtItsEnds) {
  Click(149);  // the garden catalog
  EXPECT_EQ(g_pGardenCatalog->GetPage(), 0);
  // Pages count from 0 in the code and from 1 on the label.
  EXPECT_EQ(Text(L"pageLabel"), FormatWide16(Key(L"page_number"), {1}));
  EXPECT_FALSE(Visible(L"prevButton"));
  EXPECT_TRUE(Visible(L"nextButton"));
  // A click is sent by command id and not through the button, so it arrives even though the button
  // is hidden. That way the screen's own limit is tested, and the page has to stay at 0.
  Click(166);  // previous on page 0
  EXPECT_EQ(g_pGardenCatalog->GetPage(), 0);
  // From page 0, eighteen steps lead to page 18, the last one.
  for (int i = 0; i < 18; ++i) Click(165);
  EXPECT_EQ(g_pGardenCatalog->GetPage(), 18);
  // The WMD not bought: its category with the locked page.
  EXPECT_EQ(Text(L"categoryLabel"), Key(L"category_wmd"));
  EXPECT_EQ(Text(L"name"), Key(L"catalog_locked"));
  EXPECT_EQ(Text(L"description"), Key(L"desc_locked"));
  // The cast gives null when the item is missing or is no movie, and the assertion then stops the
  // test before the pointer is used.
  auto* portrait = dynamic_cast<MovieActor*>(Find(L"portrait"));
  ASSERT_NE(portrait, nullptr);
  EXPECT_GT(portrait->GetTotalFrames(), 0) << "the question mark plays";
  SaveFrame("catalog_locked");
  EXPECT_FALSE(Visible(L"nextButton"));
  Click(165);  // next on page 18
  EXPECT_EQ(g_pGardenCatalog->GetPage(), 18);
  // Bought: the page opens.
  Rose().flags |= 0x80000;
  // Changing the profile does not redraw the open page, so it is shown again before the name is
  // checked.
  g_pGardenCatalog->ShowPage();
  EXPECT_EQ(Text(L"name"), Key(L"catalog_wmd"));
  // A met plant opens its page: the sunflower (page 6, kind 4).
  Rose().shopItems = 0;
  // Page number and plant kind are different numberings. The check compares the two answers with
  // each other, so it holds whether or not this profile has met the plant.
  EXPECT_EQ(GardenCatalogMenu::IsUnlocked(6, &Rose()), Rose().IsGardenEntryUnlocked(4));
}

TEST_F(ExtrasTest, TheFieldGuideHasAPagePerPestMet) {
  // The guide is a global object, so it is reset to the Beetle alone, whatever was met before.
  g_pFieldGuide->Reset();
  Click(150);  // the field guide
  ASSERT_EQ(g_pFieldGuide->Count(), 1);
  EXPECT_FALSE(Visible(L"nextButton"));
  EXPECT_FALSE(Visible(L"prevButton"));
  EXPECT_EQ(Text(L"name"), L"Garden Beetle");
  EXPECT_EQ(Text(L"description"), Key(L"fg_beetle"));
  g_pFieldGuide->MarkSeen(1);
  // The screen is opened again after the new pest is marked, so that its buttons are worked out
  // for two pages.
  Click(150);
  EXPECT_TRUE(Visible(L"nextButton"));
  Click(168);
  EXPECT_EQ(g_pFieldGuide->GetPage(), 1);
  EXPECT_EQ(Text(L"name"), L"Marching Ant");
  EXPECT_FALSE(Visible(L"nextButton"));
  EXPECT_TRUE(Visible(L"prevButton"));
  // The Next button is hidden by now, but the command still arrives and must not lead past the
  // last page.
  Click(168);  // past the last
  EXPECT_EQ(g_pFieldGuide->GetPage(), 1);
  Click(169);
  EXPECT_EQ(g_pFieldGuide->GetPage(), 0);
}

// A fixed source of two pages that differ in every field: the first has a text and a movie, the
// second only a picture. For any other index GetHelp returns false and leaves the page untouched.
class TwoHelpPages : public HelpSource {
 public:
  int32_t CountHelp() override { return 2; }
  bool GetHelp(int32_t index, HelpPage& page) override {
    if (index == 0) page = HelpPage{L"Plant early.", L"movies/extras/Sunflower.swf", L""};
    if (index == 1) page = HelpPage{L"", L"", L"menuCheck"};
    return index == 0 || index == 1;
  }
};

TEST_F(ExtrasTest, HelpPagesShowAMovieOrAPictureAndNothingWithoutPages) {
  TwoHelpPages pages;
  // The source is handed over by address and is a local object, so it has to stay alive until the
  // screen is given another one further down.
  app->GetHelpPages().SetSource(&pages);
  Click(5);  // help
  EXPECT_EQ(Text(L"page"), FormatWide16(Key(L"page_number"), {1}));
  EXPECT_TRUE(Visible(L"swf"));
  EXPECT_FALSE(Visible(L"image"));
  EXPECT_EQ(Text(L"description"), L"Plant early.");
  EXPECT_TRUE(Visible(L"nextButton"));
  Click(106);  // next: a picture after a movie
  EXPECT_FALSE(Visible(L"swf"));
  EXPECT_TRUE(Visible(L"image"));
  // The second page has no text, so the description is hidden and does not keep the text of the
  // page before.
  EXPECT_FALSE(Visible(L"description"));
  EXPECT_FALSE(Visible(L"nextButton"));
  EXPECT_TRUE(Visible(L"prevButton"));
  Click(106);
  EXPECT_EQ(app->GetHelpPages().GetIndex(), 1);

  // With no source the screen has no pages. This also lets go of the local object before the test
  // ends.
  app->GetHelpPages().SetSource(nullptr);
  Click(5);
  for (const wchar_t* name : {L"description", L"swf", L"image", L"nextButton", L"prevButton"}) {
    EXPECT_FALSE(Visible(name)) << name;
  }
  // Next and Previous still arrive without any pages, and the index must stay at 0 rather than go
  // to 1 or -1.
  Click(106);
  Click(105);
  EXPECT_EQ(app->GetHelpPages().GetIndex(), 0);
}

// The game with the shipped tutorials in place.
class HelpTest : public ExtrasTest {
 protected:
  // The settings go through the constructor because the game is built as a member of the base
  // fixture, before SetUp runs. The function is static, since it is called before this object is
  // complete.
  HelpTest() : ExtrasTest(WithTutorials()) {}
  static GameHarness::Settings WithTutorials() {
    GameHarness::Settings settings = GameHarness::Quick();
    settings.tutorials = true;
    return settings;
  }
};

TEST_F(HelpTest, TheHelpScreenPagesThroughTheTutorialsHelpPages) {
  const TutorialManager& tutorials = app->GetTutorials();
  const int32_t count = tutorials.CountHelp();
  // At least two pages are needed, or the checks of the buttons between first and last page would
  // prove nothing.
  ASSERT_GT(count, 1) << "the shipped tutorials have help pages";
  Click(5);  // help, from the main menu
  ASSERT_EQ(app->GetHelpPages().GetCount(), count);
  for (int32_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    // What to expect is taken from the tutorial record itself, so the test follows the shipped
    // data when its pages change.
    const TutorialRec& page = *tutorials.GetHelp(i);
    ASSERT_EQ(app->GetHelpPages().GetIndex(), i);
    EXPECT_EQ(Text(L"page"), FormatWide16(Key(L"page_number"), {i + 1}));
    EXPECT_EQ(Visible(L"description"), !page.text.empty());
    if (!page.text.empty()) {
      EXPECT_EQ(Text(L"description"), page.text);
    }
    EXPECT_EQ(Visible(L"swf"), !page.swf.empty());
    // A page with both a movie and a picture shows the movie only.
    EXPECT_EQ(Visible(L"image"), page.swf.empty() && !page.image.empty());
    EXPECT_EQ(Visible(L"prevButton"), i > 0);
    EXPECT_EQ(Visible(L"nextButton"), i < count - 1);
    // On the last round this is a click past the end, which is why the index checked after the
    // loop is count - 1.
    Click(106);
  }
  EXPECT_EQ(app->GetHelpPages().GetIndex(), count - 1);
}

// Every page that can show a unit plays a movie of it: the catalog's pages
// all unlocked, and the field guide with every pest met.
TEST_F(ExtrasTest, EveryCatalogPageAndEveryPestMetHasAPortraitMovie) {
  // Setting every bit unlocks whatever the shop items and flags can unlock.
  Rose().shopItems = ~0u;
  Rose().flags = ~0u;
  Click(149);
  // The last page number is itself a page, so the loop includes it. The guide's loop below runs
  // over a count and stops before it.
  for (int32_t page = 0; page <= GardenCatalogMenu::kLastPage; ++page) {
    SCOPED_TRACE(page);
    ASSERT_EQ(g_pGardenCatalog->GetPage(), page);
    EXPECT_NE(Text(L"name"), Key(L"catalog_locked"));
    auto* portrait = dynamic_cast<MovieActor*>(Find(L"portrait"));
    ASSERT_NE(portrait, nullptr);
    // One frame would be a still picture, so more than one is asked for, unlike the locked page's
    // question mark.
    EXPECT_GT(portrait->GetTotalFrames(), 1) << "an animated portrait";
    SaveFrame("catalog" + std::to_string(page));
    Click(165);
  }
  g_pFieldGuide->Reset();
  for (int32_t id = 0; id < EnemyType::kCount; ++id) {
    // Kinds that IsBody picks out are not marked, so the guide opened below is not asked for a
    // portrait of them.
    if (!EnemyType::IsBody(id)) g_pFieldGuide->MarkSeen(id);
  }
  ASSERT_GT(g_pFieldGuide->Count(), 1);
  Click(150);
  for (int32_t page = 0; page < g_pFieldGuide->Count(); ++page) {
    // The trace carries the name shown, so a failure tells which pest lacks its movie.
    SCOPED_TRACE(Text(L"name"));
    auto* portrait = dynamic_cast<MovieActor*>(Find(L"portrait"));
    ASSERT_NE(portrait, nullptr);
    EXPECT_GT(portrait->GetTotalFrames(), 1);
    SaveFrame("guide" + std::to_string(page));
    Click(168);
  }
}

TEST_F(ExtrasTest, TheGalleryLocksThePagesPastTheUnlockedMovies) {
  std::string script = "<movies>";
  // Eight movies: the first three need level 0, the other five level 5.
  for (int i = 0; i < 8; ++i) script += std::string("<m name='m' numLvl='") + (i < 3 ? "0" : "5") + "'/>";
  XmlData xml;
  ASSERT_TRUE(xml.Parse((script + "</movies>").c_str(), L""));
  MoviePlayer& player = *app->GetMoviePlayer();
  player.ReadFrom(xml);
  // All profiles are set back, not just the current one, so that no other gardener's progress can
  // unlock more than the first three.
  for (int32_t p = 0; p < Thornwall::kProfiles; ++p) app->GetProfile(p).highestLevel = 0;
  ASSERT_EQ(player.CountUnlockedMovies(), 3);
  Click(148);  // the movies
  EXPECT_EQ(player.GetCurrentIndex(), 0);
  EXPECT_EQ(Text(L"name"), Key(L"movie_title_01"));
  EXPECT_TRUE(Find(L"playButton")->GetEnabled());
  EXPECT_FALSE(Visible(L"prevButton"));
  // Index 5 needs level 5, so its title is replaced and Play is disabled. Locked pages can still
  // be leafed through, which is why Next stays visible.
  app->ShowMoviesPage(5);
  EXPECT_EQ(Text(L"name"), Key(L"movie_title_locked"));
  EXPECT_FALSE(Find(L"playButton")->GetEnabled());
  EXPECT_TRUE(Visible(L"nextButton"));
  // Two steps lead from 5 to 7, the last of the eight movies; a third one below must change
  // nothing.
  Click(112);
  Click(112);
  EXPECT_EQ(player.GetCurrentIndex(), 7);
  EXPECT_FALSE(Visible(L"nextButton"));
  Click(112);
  EXPECT_EQ(player.GetCurrentIndex(), 7);
  Click(111);
  EXPECT_EQ(player.GetCurrentIndex(), 6);
  // From the extras the gallery starts at page 0 again.
  Click(148);
  EXPECT_EQ(player.GetCurrentIndex(), 0);
  // One profile at level 5 is enough for the rest, and the count follows the profile at once,
  // without the screen being opened again.
  Rose().highestLevel = 5;
  EXPECT_EQ(player.CountUnlockedMovies(), 8);
}

TEST(FormatWide16, KeepsAtMostFifteenCharacters) {
  EXPECT_EQ(FormatWide16(L"Page %d", {3}), L"Page 3");
  // The cut comes after 15 characters, here in the middle of "page", so the number is lost
  // altogether.
  EXPECT_EQ(FormatWide16(L"A very long page number %d", {12}), L"A very long pag");
  // The "%s" stays as it is and uses up no argument, so 7 goes to "%d", and the doubled percent
  // sign becomes one.
  EXPECT_EQ(FormatWide16(L"%s %d%%", {7}), L"%s 7%");
}

}  // namespace
