// The movie screen in the running game: the script's movies played on a
// scripted movie actor (frames set by the test), the subtitles frame by frame,
// the keys, the end at the last frame and the way back by origin, movies that
// cannot be opened; and the content's intro before level 1 on the real movie
// library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/TextTable.h"
#include "game/screens/MoviePlayer.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/InputScript.h"
#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "shell/input/Event.h"
#include "scene/resources/XmlData.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

// A movie actor whose frames the test sets.
class ScriptedMovie : public MovieActor {
 public:
  // One switch for the whole actor: while it is false, Load and Play return false and both frame
  // queries answer -1.
  bool opens = true;
  bool playing = false;
  int32_t frame = 0;
  int32_t total = 100;
  std::vector<std::wstring> loads;

  // The path is noted even when opening fails, so a test can tell a failed open from one never
  // tried. Loading also rewinds to frame 0 and leaves the movie stopped until Play.
  bool Load(const std::wstring& path, int32_t) override {
    loads.push_back(path);
    frame = 0;
    playing = false;
    return opens;
  }
  // The assignment is meant: Play sets the state and returns it in one step.
  bool Play() override { return playing = opens; }
  bool IsPlaying() override { return playing; }
  int32_t GetCurrentFrame() override { return opens ? frame : -1; }
  int32_t GetTotalFrames() override { return opens ? total : -1; }
  void Close() override { playing = false; }
};

// Movie 0 belongs before a level and movie 1 after one. The tests below look them up by index and
// by the full level path, so "level01" is found as "levels\level01.lvl".
constexpr const char* kScript =
    "<movies>"
    "<m name='one' startLvl='level01' numLvl='0'/>"
    "<m name='two' endLvl='level15' numLvl='0'/>"
    "</movies>";

class MovieScreen : public ::testing::Test {
 protected:
  // The order matters: the player is taken from the running game, gets the scripted actor, and
  // then has the list it holds replaced by kScript. The keys a and b get texts, so a subtitle
  // named 'a' shows as "text a".
  void SetUp() override {
    ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
    player = game.Game()->GetMoviePlayer();
    ASSERT_NE(player, nullptr);
    player->UseMovieActor(&movie);
    Script(kScript);
    for (const wchar_t* key : {L"a", L"b"}) g_pTextTable->SetText(key, std::wstring(L"text ") + key);
  }
  // Members are destroyed in reverse order, so the movie dies before the game that owns the
  // player. The player has to drop its pointer first. It is still null when SetUp stopped at the
  // main menu check.
  void TearDown() override {
    if (player) player->UseMovieActor(nullptr);
  }

  // A failed ASSERT here leaves only this helper, not the calling test, and the player then keeps
  // its former list.
  void Script(const std::string& text) {
    XmlData xml;
    ASSERT_TRUE(xml.Parse(text.c_str(), L""));
    player->ReadFrom(xml);
  }
  // The subtitle line's text while shown, else "".
  std::wstring Shown() {
    // Visibility decides first, so a hidden line counts as empty whatever text it still holds.
    TextBlock& line = player->GetSubtitle();
    return line.GetVisible() ? line.GetText() : std::wstring();
  }

  GameHarness game{GameHarness::Quick()};
  MoviePlayer* player = nullptr;
  ScriptedMovie movie;
};

// Update is called directly and the game loop stays out of it, so each call sees exactly the frame
// set just before.
TEST_F(MovieScreen, SubtitlesFollowTheFrames) {
  struct Case {
    const char* name;
    const char* lines;
    bool subtitlesOn;
    std::vector<std::wstring> expected;  // per frame from 0
  };
  // A subtitle shows from its start up to, but not including, its end: 2 to 5 covers frames 2, 3
  // and 4. When one ends as the next starts, frame 5 only hides the first and frame 6 brings the
  // second. When they overlap, the second replaces the first at frame 5, and the first does not
  // return.
  const Case cases[] = {
      {"one line", "<s start='2' end='5' name='a'/>", true, {L"", L"", L"text a", L"text a", L"text a", L"", L""}},
      {"the second starts as the first ends: one frame later",
       "<s start='2' end='5' name='a'/><s start='5' end='8' name='b'/>",
       true,
       {L"", L"", L"text a", L"text a", L"text a", L"", L"text b", L"text b", L""}},
      {"the second starts while the first is on: the first is dropped",
       "<s start='2' end='8' name='a'/><s start='5' end='9' name='b'/>",
       true,
       {L"", L"", L"text a", L"text a", L"text a", L"text b", L"text b", L"text b", L"text b", L""}},
      {"no subtitles", "", true, {L"", L"", L""}},
      {"subtitles off", "<s start='0' end='5' name='a'/>", false, {L"", L"", L""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script(std::string("<movies><m name='one'>") + c.lines + "</m></movies>");
    game.Game()->SetSubtitles(c.subtitlesOn);
    player->SetCurrentIndex(0);
    player->PlayCurrent(MoviePlayer::kGallery);
    ASSERT_TRUE(movie.playing);
    EXPECT_TRUE(player->GetBackdrop().GetVisible());
    EXPECT_TRUE(player->GetPressKey().GetVisible());
    EXPECT_TRUE(player->GetPressQ().GetVisible());
    for (size_t f = 0; f < c.expected.size(); ++f) {
      movie.frame = static_cast<int32_t>(f);
      player->Update();
      EXPECT_EQ(Shown(), c.expected[f]) << "frame " << f;
    }
    // Ending the movie here lets the next case begin with a stopped movie and a fresh list.
    player->EndMovie();
  }
}

TEST_F(MovieScreen, TheMovieEndsAtItsLastFrameAndTheGalleryComesBack) {
  player->SetCurrentIndex(1);
  player->PlayCurrent(MoviePlayer::kGallery);
  EXPECT_EQ(movie.loads.back(), L"movies\\two.swf");
  game.RunFrames(1);
  EXPECT_EQ(game.State(), TWScript::kMovie);
  // Frames count from 0, so a total of 10 makes 9 the last one; frame 8 must still keep the movie
  // screen up.
  movie.total = 10;
  movie.frame = 8;
  game.RunFrames(1);
  EXPECT_EQ(game.State(), TWScript::kMovie);
  movie.frame = 9;  // T - 1
  game.RunFrames(2);
  EXPECT_EQ(game.State(), TWScript::kMainMenu);
  EXPECT_FALSE(player->GetBackdrop().GetVisible());
  EXPECT_FALSE(player->GetMovieActor().GetVisible());
  // The gallery again, on the page of that movie.
  EXPECT_NE(game.Game()->MenuItems()->FindChild(L"playButton"), nullptr);
  // Ending the movie keeps the index, which is how the gallery opens on the same page.
  EXPECT_EQ(player->GetCurrentIndex(), 1);
}

TEST_F(MovieScreen, AMovieThatStopsByItselfWaitsForAKey) {
  player->PlayCurrent(MoviePlayer::kBeforeLevel);
  game.RunFrames(1);
  movie.frame = 5;
  // The total is still 100, so frame 5 is far from the end. Stopping alone must not leave the
  // screen.
  movie.playing = false;  // stopped before its last frame
  game.RunFrames(3);
  EXPECT_EQ(game.State(), TWScript::kMovie);
  EXPECT_TRUE(player->GetBackdrop().GetVisible());
  plat::script::Tap(plat::KEY_SPACE, L' ');
  game.RunFrames(3);
  EXPECT_FALSE(player->GetBackdrop().GetVisible());
  // Compared with "at least" because the game may move past the level start within these three
  // frames; this relies on the order of the state values.
  EXPECT_GE(game.State(), TWScript::kLevelStart);
}

TEST_F(MovieScreen, QChangesTheSizeAndOtherKeysOrAClickEndTheMovie) {
  player->PlayCurrent(MoviePlayer::kBeforeLevel);
  game.RunFrames(1);
  MovieActor& actor = player->GetMovieActor();
  EXPECT_EQ(actor.GetSize(), om::Point(640, 480));
  // Both sizes share the centre (400, 300): 80 + 640 / 2 and 60 + 480 / 2 here, 280 + 240 / 2 and
  // 210 + 180 / 2 for the small one.
  EXPECT_EQ(actor.GetPosition(), om::Point(80, 60));
  plat::script::Tap(plat::KEY_Q, L'q');
  game.RunFrames(2);
  EXPECT_EQ(actor.GetSize(), om::Point(240, 180));
  EXPECT_EQ(actor.GetPosition(), om::Point(280, 210));
  // Q belongs to the movie while it plays and must leave the game's detail setting on.
  EXPECT_TRUE(game.Game()->GetHighDetail());
  // The same key with a capital letter has to switch back, so the case of the character does not
  // matter.
  plat::script::Tap(plat::KEY_Q, L'Q');
  game.RunFrames(2);
  EXPECT_EQ(actor.GetSize(), om::Point(640, 480));
  EXPECT_EQ(game.State(), TWScript::kMovie);
  game.Click(400, 300);
  game.RunFrames(3);
  EXPECT_NE(game.State(), TWScript::kMovie);
  EXPECT_FALSE(actor.GetVisible());
}

TEST_F(MovieScreen, AMovieThatCannotBeOpenedCountsAsPlayed) {
  movie.opens = false;
  struct Case {
    int32_t origin;
    int32_t state;
  };
  for (const Case& c : {Case{MoviePlayer::kBeforeLevel, TWScript::kLevelStart},
                        Case{MoviePlayer::kAfterLevel, TWScript::kMainMenu},
                        Case{MoviePlayer::kGallery, TWScript::kMainMenu}}) {
    SCOPED_TRACE(c.origin);
    // The first case leaves the game at the level start, so every case sets out from the main menu
    // again.
    game.Game()->SetNextState(TWScript::kMainMenu);
    game.RunFrames(1);
    player->PlayCurrent(c.origin);
    // Checked before any frame runs: PlayCurrent itself must leave nothing visible when opening
    // fails.
    EXPECT_FALSE(player->GetBackdrop().GetVisible());
    EXPECT_FALSE(player->GetMovieActor().GetVisible());
    game.RunFrames(1);
    EXPECT_EQ(game.State(), c.state);
  }
  // A name that leaves the game's folder is not opened at all.
  movie.opens = true;
  // With opens true again and the list cleared, an empty list proves that Load was not even
  // called.
  movie.loads.clear();
  Script("<movies><m name='../../secret'/></movies>");
  player->SetCurrentIndex(0);
  player->PlayCurrent(MoviePlayer::kBeforeLevel);
  EXPECT_TRUE(movie.loads.empty());
  EXPECT_FALSE(player->GetBackdrop().GetVisible());
}

TEST_F(MovieScreen, LevelsFindTheirMoviesByExactPath) {
  EXPECT_TRUE(player->FindMovieForLevel(L"levels\\level01.lvl", true));
  EXPECT_EQ(player->GetCurrentIndex(), 0);
  EXPECT_TRUE(player->FindMovieForLevel(L"levels\\level15.lvl", false));
  EXPECT_EQ(player->GetCurrentIndex(), 1);
  // The failing lookups cover a different letter case, a level without a movie, and an end movie
  // asked for as a start movie. None of them may move the index from 1.
  EXPECT_FALSE(player->FindMovieForLevel(L"levels\\Level01.lvl", true));
  EXPECT_FALSE(player->FindMovieForLevel(L"levels\\level02.lvl", true));
  EXPECT_FALSE(player->FindMovieForLevel(L"levels\\level15.lvl", true));
  EXPECT_EQ(player->GetCurrentIndex(), 1);
}

// Posts the click for a widget id straight into the event queue, so no screen position is needed,
// unlike GameHarness::Click.
void Click(GameHarness& game, int32_t id) {
  om::EventQueue::Push(om::EventRecord{sceneevent::kClick, id, 1, 0, 0});
  game.RunFrames(2);
}

// The content: the intro movie plays with its subtitles before level 1, and
// the level starts after it; without the movie file the level starts at once.
TEST(MovieContent, TheIntroPlaysWithSubtitlesBeforeLevelOne) {
  for (bool withFile : {true, false}) {
    SCOPED_TRACE(withFile ? "with the movie" : "without the movie file");
    GameHarness game(GameHarness::Quick());
    ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
    if (!withFile) std::filesystem::remove(std::filesystem::path("movies") / "Garden Wakes.swf");
    Thornwall& app = *game.Game();
    MoviePlayer& player = *app.GetMoviePlayer();
    ASSERT_GE(player.GetMovies().Count(), 2);
    // A named profile is put in slot 0 by hand and the menu rebuilt for it, so the buttons can be
    // used without typing a name.
    app.SetNameEntryActive(false);
    app.GetProfile(0).name = L"Rose";
    app.GetProfile(0).slot = 0;
    app.SetCurrentProfile(0);
    app.GetScript()->GetMenu().ShowMainMenu();
    game.RunFrames(1);
    Click(game, 2);   // play: the level menu on level 1
    Click(game, 39);  // start
    std::vector<std::wstring> subtitles;
    bool sawMovie = false;
    // The limit of 400 steps turns a movie that never ends into a failed state check instead of a
    // hang.
    for (int i = 0; i < 400 && game.State() != TWScript::kPlaying; ++i) {
      sawMovie = sawMovie || game.State() == TWScript::kMovie;
      const std::wstring text = player.GetSubtitle().GetVisible() ? player.GetSubtitle().GetText() : L"";
      // A line stays up over many frames, so it is noted only when it differs from the last one.
      if (!text.empty() && (subtitles.empty() || subtitles.back() != text)) {
        subtitles.push_back(text);
        // A picture is saved only when the variable names a folder, at the moment the third
        // subtitle is first seen.
        if (const char* folder = std::getenv("THORNWALL_TEST_FRAMES"); folder && subtitles.size() == 3) {
          game.Frame().SavePng(std::string(folder) + "/intro.png");
        }
      }
      game.AdvanceClock(100);
      game.RunFrames(1);
    }
    const std::wstring log = game.App().Log();
    EXPECT_EQ(game.State(), TWScript::kPlaying) << std::string(log.begin(), log.end());
    EXPECT_EQ(sawMovie, withFile);
    if (withFile) {
      // Must be an ASSERT, since the lines below index the list.
      ASSERT_EQ(subtitles.size(), 3u);
      EXPECT_EQ(subtitles[0], g_pTextTable->GetText(L"sub_intro_1"));
      EXPECT_EQ(subtitles[2], g_pTextTable->GetText(L"sub_intro_3"));
    } else {
      EXPECT_TRUE(subtitles.empty());
    }
  }
}

}  // namespace
