// The tutorial pages: reading the records, the trigger moments, the chain's
// buttons, closing (also after the level was won), the check mark, and the
// help pages. The box is the shipped "tutorialBox" section, run on a tree of
// its own; the game's side is a recording host.
#include "game/screens/TutorialManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/app/TWScript.h"
#include "scene/core/Actor.h"
#include "scene/core/Item.h"
#include "scene/movie/MovieActor.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "scene/widgets/TextBlock.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

// Stands in for the game and writes each request into one list, so a test can compare both which
// calls were made and their order. The box is built into a tree of the host's own.
class RecordingHost : public TutorialHost {
 public:
  int32_t TutorialsSwitch() override { return tutorials; }
  void SetTutorialsSwitch(uint8_t on) override { tutorials = on; }
  Item* TutorialTree() override { return &tree; }
  void AttachMenu() override { calls.push_back(L"attach"); }
  void DetachMenu() override { calls.push_back(L"detach"); }
  void RequestState(int32_t state) override { calls.push_back(L"state " + std::to_wstring(state)); }
  int32_t CurrentLevelIndex() override { return levelIndex; }
  bool LevelWon() override { return won; }
  void ShowResultsAgain() override { calls.push_back(L"results"); }
  void RebuildHud() override { calls.push_back(L"hud"); }

  // Three values matter here: 1 is tips on, 0 is tips off and -1 is no profile.
  int32_t tutorials = 1;
  int32_t levelIndex = 0;
  bool won = false;
  Item tree{L"Menu Tree"};
  std::vector<std::wstring> calls;
};

// Wraps the page elements in a root and reads them. The parsed XML is gone on return, so the
// records must hold their own strings. The host is only pointed to and must outlive the manager.
TutorialManager Read(TutorialHost* host, const std::wstring& body) {
  TutorialManager manager(host);
  XmlMutableData xml;
  EXPECT_TRUE(xml.ParseWide(L"<tutorials>" + body + L"</tutorials>", L""));
  manager.ReadFrom(xml);
  return manager;
}

TEST(TutorialRecords, AreReadWithTheirDefaultsAndTheTriggersArg) {
  RecordingHost host;
  // For a wave trigger the arg takes the place of the wave attribute and is not kept as text: the
  // first page has wave 7 and arg 3 and ends with wave 3 and an empty arg. Without an arg the wave
  // becomes 0 even if the attribute says 5. Other triggers keep the arg as text, and the last
  // page, with no trigger, keeps its wave of 4.
  const TutorialManager m = Read(&host,
      L"<a level='2' wave='7' name='w' trigger='wave' arg='3' narrator='gardener' image='i' swf='m.swf'"
      L"   callout='c' calloutPos='10,20' exittrigger='x' exitarg='y'><text>Hello</text></a>"
      L"<b level='2' wave='5' trigger='wave'/>"                     // no arg: the wave moment is 0
      L"<c trigger='completed' arg='w' exitarg='ignored' name=''/>"  // exitarg needs exittrigger
      L"<d trigger='' arg='7' ishelp='1' swf='../../secret.swf'/>"   // unsafe movie refused
      L"<e wave='4'/>");
  ASSERT_EQ(m.Count(), 5);
  const TutorialRec& a = m.At(0);
  EXPECT_EQ(a.level, 2);
  EXPECT_EQ(a.wave, 3);
  EXPECT_EQ(a.name, L"w");
  EXPECT_EQ(a.arg, L"");
  EXPECT_EQ(a.narrator, L"gardener");
  EXPECT_EQ(a.text, L"Hello");
  EXPECT_EQ(a.image, L"i");
  EXPECT_EQ(a.swf, L"m.swf");
  EXPECT_EQ(a.callout, L"c");
  EXPECT_EQ(a.calloutPos, om::Point(10, 20));
  EXPECT_EQ(a.exittrigger, L"x");
  EXPECT_EQ(a.exitarg, L"y");
  EXPECT_EQ(m.At(1).wave, 0);
  EXPECT_EQ(m.At(2).arg, L"w");
  EXPECT_EQ(m.At(2).exitarg, L"");
  EXPECT_EQ(m.At(2).name, L"");
  EXPECT_EQ(m.At(3).arg, L"") << "an empty trigger reads no arg";
  EXPECT_TRUE(m.At(3).ishelp);
  EXPECT_EQ(m.At(3).swf, L"");
  EXPECT_EQ(m.At(4).wave, 4);
  EXPECT_EQ(m.At(4).level, 0);

  TutorialRec copy;
  // Assigns over a record that already exists, so the copy has to carry the point as well as the
  // strings.
  copy = a;
  EXPECT_EQ(copy.calloutPos, a.calloutPos);
  EXPECT_EQ(copy.text, a.text);
}

TEST(TutorialRecords, HelpPagesCountInFileOrderAndTheListGrowsBySixtyFour) {
  RecordingHost host;
  std::wstring body;
  // Every third page is a help page: 0, 3, up to 69, which makes 24. Help index 1 is therefore p3
  // and index 23 is p69, while 24 and -1 have no page.
  for (int i = 0; i < 70; ++i) body += L"<p name='p" + std::to_wstring(i) + L"' ishelp='" + (i % 3 == 0 ? L"1" : L"0") + L"'/>";
  TutorialManager m = Read(&host, body);
  ASSERT_EQ(m.Count(), 70);
  EXPECT_EQ(m.Capacity(), 128);
  EXPECT_EQ(m.CountHelp(), 24);
  ASSERT_NE(m.GetHelp(1), nullptr);
  EXPECT_EQ(m.GetHelp(1)->name, L"p3");
  EXPECT_EQ(m.GetHelp(23)->name, L"p69");
  EXPECT_EQ(m.GetHelp(24), nullptr);
  EXPECT_EQ(m.GetHelp(-1), nullptr);
  // 70 records plus 60 more make 130, which needs three steps of 64, so the capacity becomes 192.
  m.Grow(60);
  EXPECT_EQ(m.Capacity(), 192);
  m.Free();
  EXPECT_EQ(m.Count(), 0);
  EXPECT_EQ(m.CountHelp(), 0);
  EXPECT_EQ(m.CurrentIndex(), -1);
}

// Runs the game up to the main menu so that the resources for building the box are loaded. The
// host's tree leaves the scene in TearDown, while the game still exists; the members are destroyed
// only afterwards.
class TutorialBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu)); }
  void TearDown() override { host.tree.RemoveFromScene(false); }

  Item* Box(const wchar_t* name) { return host.tree.FindChild(name); }
  // A part that does not exist counts as not visible, so this also works when the box is closed.
  bool Visible(const wchar_t* name) {
    Item* item = Box(name);
    return item && item->GetVisible();
  }
  std::wstring Text(const wchar_t* name) {
    auto* block = dynamic_cast<TextBlock*>(Box(name));
    return block ? block->GetText() : L"<none>";
  }
  // Which of back / continue / done the page shows.
  std::wstring Buttons() {
    return std::wstring(Visible(L"backButton") ? L"B" : L"-") + (Visible(L"continueButton") ? L"C" : L"-") +
           (Visible(L"doneButton") ? L"D" : L"-");
  }

  static GameHarness::Settings WithTutorials() {
    GameHarness::Settings settings = GameHarness::Quick();
    settings.tutorials = true;
    return settings;
  }
  GameHarness game{WithTutorials()};
  RecordingHost host;
};

// Tests refer to these pages by index, 0 for P1 up to 6 for the self-named page, so new pages
// belong at the end. A page follows another when its trigger is "completed" and its arg is the
// other's name: P1, P2, P3 form the chain.
const wchar_t* const kChain =
    L"<p level='1' name='P1' trigger='wave' narrator='gardener'><text>one</text></p>"
    L"<p level='1' name='P2' trigger='completed' arg='P1' image='tutShop'><text>two</text></p>"
    L"<p level='1' name='P3' trigger='completed' arg='P2' swf='movies/a.swf'><text>three</text></p>"
    L"<p level='1' name='late' trigger='wave' arg='2'><text>late</text></p>"
    L"<p level='1' name='second' trigger='wave' arg='2'><text>second</text></p>"
    L"<p level='5' name='bud' trigger='first_bud' callout='tutArrow' calloutPos='116,40'><text>bud</text></p>"
    L"<p level='2' name='self' trigger='completed' arg='self'><text>self</text></p>";

TEST_F(TutorialBoxTest, TheWaveMomentPicksTheFirstPageOfTheLevel) {
  struct Case {
    int32_t switchOn, level, wave;
    int32_t opened;  // record index, -1 none
  } cases[] = {
      {0, 1, 0, -1},   // tips off
      {-1, 1, 0, -1},  // no profile
      {1, 1, 0, 0},    // no arg: the level start
      {1, 1, 2, 3},    // arg 2: the end of wave 2, the first of two
      {1, 1, 1, -1},
      {1, 2, 0, -1},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh host, so its call list starts empty and holds only what this trigger
    // caused.
    RecordingHost h;
    h.tutorials = c.switchOn;
    TutorialManager m = Read(&h, kChain);
    m.CheckWaveTrigger(c.level, c.wave);
    EXPECT_EQ(m.CurrentIndex(), c.opened) << c.level << "/" << c.wave << " switch " << c.switchOn;
    if (c.opened >= 0) {
      // Opening attaches the menu before it asks for state 106. The call that follows would match
      // P1, so an unchanged index shows that the open page blocks it.
      EXPECT_EQ(h.calls, (std::vector<std::wstring>{L"attach", L"state 106"}));
      // A second trigger while a page is open opens nothing.
      m.CheckWaveTrigger(1, 0);
      EXPECT_EQ(m.CurrentIndex(), c.opened);
    } else {
      EXPECT_TRUE(h.calls.empty());
    }
    // This host is local to the loop and TearDown does not know it, so its tree has to leave the
    // scene before the host is destroyed.
    h.tree.RemoveFromScene(false);
  }
}

TEST_F(TutorialBoxTest, AChainShowsItsButtonsWalksBackAndClosesIntoPlay) {
  TutorialManager m = Read(&host, kChain);
  m.CheckWaveTrigger(1, 0);
  // The first page has nothing to go back to, and P2 names it as completed, so only continue is
  // shown.
  EXPECT_EQ(Buttons(), L"-C-");
  EXPECT_TRUE(Visible(L"portrait"));
  // Checked first because two null resources would also compare equal on the next line.
  ASSERT_NE(g_pResourceManager->LoadAnim(L"tut_gardener"), nullptr);
  EXPECT_EQ(dynamic_cast<Actor*>(Box(L"portrait"))->GetAnimRes(), g_pResourceManager->LoadAnim(L"tut_gardener"));
  // A page with neither picture nor movie uses the high text block; with one of them the text
  // moves to the low block and the high one is hidden.
  EXPECT_EQ(Text(L"textHigh"), L"one");
  EXPECT_FALSE(Visible(L"textLow"));
  EXPECT_FALSE(Visible(L"illustration"));
  EXPECT_FALSE(Visible(L"swf"));
  EXPECT_FALSE(Visible(L"callout"));
  EXPECT_FALSE(Visible(L"cancelCheckmark"));

  m.Continue();  // P2: picture, text below it
  EXPECT_EQ(m.CurrentIndex(), 1);
  EXPECT_EQ(Buttons(), L"BC-");
  EXPECT_FALSE(Visible(L"portrait"));
  EXPECT_TRUE(Visible(L"illustration"));
  EXPECT_EQ(Text(L"textLow"), L"two");
  EXPECT_FALSE(Visible(L"textHigh"));

  m.Continue();  // P3: the movie, the last page
  EXPECT_EQ(Buttons(), L"B-D");
  EXPECT_TRUE(Visible(L"swf"));
  EXPECT_FALSE(Visible(L"illustration"));
  EXPECT_EQ(Text(L"textLow"), L"three");

  m.GoBack();
  EXPECT_EQ(m.CurrentIndex(), 1);
  EXPECT_EQ(Text(L"textLow"), L"two");
  m.Continue();
  // Dropping the calls made on opening leaves only those of the close in the list.
  host.calls.clear();
  m.Continue();  // done
  EXPECT_EQ(m.CurrentIndex(), -1);
  // With no following page, Continue closes the box: the menu is detached, the HUD rebuilt and
  // state 105 requested, in this order.
  EXPECT_EQ(host.calls, (std::vector<std::wstring>{L"detach", L"hud", L"state 105"}));
  EXPECT_EQ(host.tree.GetChildren().count, 0);
  ASSERT_NE(m.CurrentRecord(), nullptr);
  EXPECT_EQ(m.CurrentRecord()->name, L"P3") << "the page shown last is kept";
}

TEST_F(TutorialBoxTest, PicturesCalloutsTheFirstBudAndASelfNamedPage) {
  TutorialManager m = Read(&host,
      std::wstring(kChain) + L"<p level='1' name='both' trigger='wave' arg='9' image='tutLab' swf='m.swf'><text>b</text></p>");
  // The added page sits at index 7, so the indices of the shared pages still hold. Nothing follows
  // it, and the next Continue closes it, which is needed before another trigger can open a page.
  m.CheckWaveTrigger(1, 9);  // image and movie: the image wins
  EXPECT_TRUE(Visible(L"illustration"));
  EXPECT_FALSE(Visible(L"swf"));
  EXPECT_EQ(Text(L"textLow"), L"b");
  m.Continue();

  // The host's index counts from 0 while the pages count levels from 1.
  host.levelIndex = 1;  // level 2
  m.CheckFirstBudTrigger(2);
  ASSERT_EQ(m.CurrentIndex(), 5) << "a level-5 first-bud page opens in level 2";
  EXPECT_TRUE(Visible(L"callout"));
  EXPECT_EQ(Box(L"callout")->GetPosition(), om::Point(116, 40));
  m.Continue();

  // A page that names itself is not its own next page.
  host.calls.clear();
  m.ShowTutorial(m.At(6));
  // Done is shown instead of continue: if the page counted as its own successor, Continue would
  // open it again without end.
  EXPECT_EQ(Buttons(), L"B-D");
  m.Continue();
  EXPECT_EQ(m.CurrentIndex(), -1);
}

TEST_F(TutorialBoxTest, TheCheckMarkFlipsTheSwitchAndTheWonLevelReturnsToItsResults) {
  TutorialManager m = Read(&host, kChain);
  // Arg 2 opens the page at index 3, which must still be the current one after both toggles.
  m.CheckWaveTrigger(1, 2);
  m.ToggleEnabled();
  EXPECT_EQ(host.tutorials, 0);
  EXPECT_TRUE(Visible(L"cancelCheckmark"));
  m.ToggleEnabled();
  EXPECT_EQ(host.tutorials, 1);
  EXPECT_FALSE(Visible(L"cancelCheckmark"));
  EXPECT_EQ(m.CurrentIndex(), 3) << "the page stays open";

  // Closed after the level's end: the results come back, play does not.
  host.won = true;
  host.calls.clear();
  m.Continue();
  // Neither detach, HUD nor state 105 may appear here, as they would lead back into play on a
  // level that is over.
  EXPECT_EQ(host.calls, (std::vector<std::wstring>{L"results"}));
  EXPECT_EQ(m.CurrentIndex(), -1);

  // No profile: the mark changes nothing.
  host.tutorials = -1;
  m.ToggleEnabled();
  EXPECT_EQ(host.tutorials, -1);
}

TEST_F(TutorialBoxTest, TheShippedPagesShowDeclaredPicturesAndEveryChainEnds) {
  TutorialManager m(&host);
  m.Load();
  ASSERT_GT(m.Count(), 0);
  EXPECT_GE(m.CountHelp(), 5);
  for (int32_t i = 0; i < m.Count(); ++i) {
    const TutorialRec& r = m.At(i);
    const std::string page(r.name.begin(), r.name.end());
    EXPECT_FALSE(r.text.empty()) << page;
    // A narrator is stored without the "tut_" prefix of its animation, while image and callout are
    // full ids. An empty id means that the page has no such picture and is skipped.
    for (const std::wstring& id : {r.narrator.empty() ? std::wstring() : L"tut_" + r.narrator, r.image, r.callout}) {
      if (!id.empty()) {
        EXPECT_NE(g_pResourceManager->LoadAnim(id), nullptr) << page << ": " << std::string(id.begin(), id.end());
      }
    }
    // No page may open at a won level's end (level 1 has three waves).
    if (r.level == 1 && r.trigger == L"wave") {
      EXPECT_LT(r.wave, 3) << page;
    }
    if (r.trigger == L"completed") {
      bool follows = false;
      // Looks for the named page anywhere in the list, before or after this one, but skips the
      // page itself, so a page that names itself fails the check.
      for (int32_t k = 0; k < m.Count(); ++k) follows = follows || (k != i && m.At(k).name == r.arg);
      EXPECT_TRUE(follows) << page << " follows no page";
    }
  }
}

}  // namespace
