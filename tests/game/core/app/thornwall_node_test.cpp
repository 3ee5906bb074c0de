// The game's event listener on its own, with a recording stand-in for the
// game: every click id to its command, the sliders, hover, the hot keys by
// state, mode, selection and HUD button, the movie keys and the mouse.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/core/app/CommandTable.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/ThornwallNode.h"
#include "platform/system/Debug.h"
#include "scene/core/SceneEvents.h"
#include "shell/input/Event.h"
#include "shell/input/MousePosition.h"
#include "tests/support/CommandRecorder.h"
#include "tests/support/EventRecords.h"

namespace {

using testsupport::CommandRecorder;
using Calls = std::vector<std::string>;

// Feeds single events to a ThornwallNode and compares the commands it calls with the expected
// ones. The node's target is a CommandRecorder, which writes each call down as text and whose
// fields stand for the game's state, open modes and selection. A test sets those fields and the
// items of the small HUD tree, then passes an event to Send, which returns the calls in their
// order. The expected commands are kept in a table here, apart from the game's own. The last test
// needs no listener and compares the tool-tip keys with a written list.
constexpr int32_t kMenu = TWScript::kMainMenu;
constexpr int32_t kMovie = TWScript::kMovie;
constexpr int32_t kPlay = TWScript::kPlaying;
constexpr int32_t kPaused = TWScript::kPaused;

// The meaning of the fields depends on the type. Clicks, hovers and sliders have their id in f1,
// and a slider its value in f2. A key has its symbol in f4. Mouse motion has its position in f3
// and f4, a mouse button its number in f2, its pressed flag in f3 and its position in f4 and f5.
om::Event MakeEvent(int32_t type, intptr_t f1 = 0, intptr_t f2 = 0, intptr_t f3 = 0, intptr_t f4 = 0, intptr_t f5 = 0) {
  om::EventRecord r;
  r.type = type;
  r.f1 = f1;
  r.f2 = f2;
  r.f3 = f3;
  r.f4 = f4;
  r.f5 = f5;
  om::Event e;
  e.SetRecord(r);
  return e;
}
// The symbol is the character's code for letters and digits, so 'g' can be passed as it is. Esc is
// 27, space 32 and Delete 127.
om::Event Key(int32_t symbol) { return MakeEvent(om::kEventKeyDown, 0, 1, 0, symbol); }
// The type can be replaced to send a double click with the same fields.
om::Event Click(int32_t id, int32_t type = sceneevent::kClick) { return MakeEvent(type, id, 1); }

// The debug lines written while one lives.
class DebugLines {
 public:
  DebugLines() {
    // The sink holds a pointer to this object, so it must not stay installed after the object is
    // gone. The sink it replaces is kept for the destructor.
    _previous = plat::SetDebugSink([this](const std::wstring& text) { lines.push_back(text); });
  }
  // Puts the earlier sink back. Nested objects must end in reverse order for this to work, which
  // block scope ensures.
  ~DebugLines() { plat::SetDebugSink(_previous); }
  std::vector<std::wstring> lines;

 private:
  plat::DebugSink _previous;
};

// The HUD tree with the hot keys' buttons, each visible and enabled.
struct Hud {
  Hud() {
    tree.SetName(L"HUD Tree");
    for (size_t i = 0; i < std::size(items); ++i) {
      items[i].SetName(kNames[i]);
      // The tree is given the addresses of the member items; it does not own them.
      tree.AddChild(&items[i]);
    }
  }
  ~Hud() {
    // The items are declared after the tree and so are destroyed first. Detaching them here keeps
    // the tree from ending with pointers to dead children.
    for (Item& item : items) tree.DetachChild(&item);
  }
  // Searches the fixture's own array and not the tree, so an item can still be reached while a
  // test has it detached. An unknown name marks the test as failed and returns the first item,
  // because a reference has to refer to something.
  Item& operator[](const std::wstring& name) {
    for (size_t i = 0; i < std::size(items); ++i) {
      if (name == kNames[i]) return items[i];
    }
    ADD_FAILURE() << "no HUD item in the fixture";
    return items[0];
  }
  // Names and items are paired by index, and the length of this list sets the number of items. A
  // new button needs only its name here.
  static constexpr const wchar_t* kNames[] = {
      L"delOBJno", L"gadget01", L"gadget02", L"gadget03",    L"plant01",        L"plant02",       L"plant03",
      L"bug01",    L"bug02",    L"bug03",    L"widowButton", L"plantFertilize", L"gadgetUpgrade", L"bughouseUpgrade"};
  Item tree;
  Item items[std::size(kNames)];
};

class ListenerTest : public ::testing::Test {
 protected:
  // Connects the three members: the node calls the recorder, and the recorder hands out the tree
  // in which the node looks for its buttons.
  ListenerTest() {
    node.SetTarget(&game);
    game.hudTree = &hud.tree;
    hud[L"delOBJno"].SetVisible(false);  // the destroy prompt is closed
    // The mouse position is kept outside the fixture, so it is reset here and no test starts with
    // the position of an earlier one.
    om::SetMousePosition(om::Point(0, 0));
  }
  // Sets all four values at once, so that nothing from the case before is left in them.
  void SetModes(int32_t state, int32_t placement, int32_t move, bool wmd) {
    game.state = state;
    game.placementMode = placement;
    game.moveMode = move;
    game.wmdPlacement = wmd;
  }
  // The calls the event makes (and whether it was taken).
  Calls Send(om::Event event, bool* taken = nullptr) {
    // Calls left from an earlier event are dropped first, so the result holds those of this event
    // only.
    game.calls.clear();
    const bool result = node.HandleEvent(event);
    if (taken) *taken = result;
    return game.Take();
  }

  CommandRecorder game;
  Hud hud;
  // Declared last and so destroyed first, while the recorder it points to still exists.
  ThornwallNode node;
};

// The command table as the game's button ids use it, written out on its own:
// each id range with the call it makes (an index counts from `base`).
struct Expected {
  // Both ends belong to the range; a single id has the same number twice.
  int first, last;
  const char* call;
  int base;  // 0: no index; -1: a step of -10; -2: a step of +10
};
// Ids in no row, such as 108 to 110, 172 and 177 to 184, have no command, and a click on one is
// expected to do no more than hide the tool tip.
const Expected kExpected[] = {
    {1, 1, "CmdPlayerMenu", 0},
    {2, 2, "CmdPlay", 0},
    {3, 3, "CmdOptions", 0},
    {4, 4, "CmdSpecial", 0},
    {5, 5, "CmdHelp", 0},
    {6, 6, "CmdExit", 0},
    {7, 12, "CmdProfileSlot", 7},
    {13, 18, "CmdProfileNew", 13},
    {19, 24, "CmdProfileDelete", 19},
    {25, 25, "CmdProfileBack", 0},
    {26, 26, "CmdCancel", 0},
    {27, 27, "CmdAccept", 0},
    {28, 28, "CmdDeleteGameYes", 0},
    {29, 29, "CmdPlayerMenu", 0},
    {30, 30, "CmdMusicVolume", 0},
    {31, 31, "CmdSoundVolume", 0},
    {32, 32, "CmdLabBuy", 0},
    {33, 33, "CmdFullscreen", 0},
    {34, 34, "CmdSubtitles", 0},
    {35, 35, "CmdAdvancedGfx", 0},
    {36, 36, "CmdOptionsBack", 0},
    {37, 37, "CmdExitYes", 0},
    {38, 38, "CmdMainMenu", 0},
    {39, 39, "CmdLevelSelectStart", 0},
    {40, 63, "ShowLevelInfo", 40},
    {64, 64, "CmdMainMenu", 0},
    {65, 65, "CmdGadget01", 0},
    {66, 66, "CmdGadget02", 0},
    {67, 67, "CmdGadget03", 0},
    {68, 68, "CmdPlant01", 0},
    {69, 69, "CmdPlant02", 0},
    {70, 70, "CmdPlant03", 0},
    {71, 71, "CmdBug01", 0},
    {72, 72, "CmdBug02", 0},
    {73, 73, "CmdBug03", 0},
    {74, 74, "CmdMenu", 0},
    {75, 75, "CmdLab", 0},
    {76, 76, "CmdObjectMove", 0},
    {77, 77, "CmdObjectUpgrade", 0},
    {78, 78, "CmdDestroyDialog", 0},
    {79, 79, "CmdObjectTransplant", 0},
    {80, 80, "CmdObjectFertilize", 0},
    {81, 81, "CmdDestroyDialog", 0},
    {82, 82, "CmdObjectGo", 0},
    {83, 83, "CmdObjectStop", 0},
    {84, 84, "CmdObjectExplode", 0},
    {85, 85, "CmdRemoveYes", 0},
    {86, 86, "CmdRemoveNo", 0},
    {87, 87, "CmdStatus", 0},
    {88, 88, "CmdSpeed01", 0},
    {89, 89, "CmdSpeed02", 0},
    {90, 90, "CmdSpeed03", 0},
    {91, 91, "CmdReady", 0},
    {92, 92, "CmdWmd", 0},
    {93, 93, "CmdIngameResume", 0},
    {94, 94, "CmdOptions", 0},
    {95, 95, "CmdHelp", 0},
    {96, 96, "CmdIngameRestart", 0},
    {97, 97, "CmdIngameGiveUp", 0},
    {98, 98, "CmdIngameQuitGame", 0},
    {99, 99, "CmdRestartYes", 0},
    {100, 100, "CmdBackToInGameMenu", 0},
    {101, 101, "CmdGiveUpYes", 0},
    {102, 102, "CmdBackToInGameMenu", 0},
    {103, 103, "CmdQuitGameYes", 0},
    {104, 104, "CmdBackToInGameMenu", 0},
    {105, 105, "CmdHelpPrev", 0},
    {106, 106, "CmdHelpNext", 0},
    {107, 107, "CmdHelpBack", 0},
    {111, 111, "CmdMoviesPrevious", 0},
    {112, 112, "CmdMoviesNext", 0},
    {113, 113, "CmdMoviesPlay", 0},
    {114, 114, "CmdSpecial", 0},
    {115, 141, "CmdLabUpgrade", 115},
    {142, 142, "CmdLabBack", 0},
    {143, 143, "CmdToggleTut", 0},
    {144, 144, "CmdContinue", 0},
    {145, 145, "CmdObjectUse", 0},
    {146, 146, "CmdDestroyDialog", 0},
    {147, 147, "CmdObjectUpgradeBug", 0},
    {148, 148, "CmdToMovies", 0},
    {149, 149, "CmdToGardenCatalog", 0},
    {150, 150, "CmdToFieldGuide", 0},
    {151, 151, "TutorialContinue", 0},
    {152, 152, "StepMusicVolume", -1},
    {153, 153, "StepMusicVolume", -2},
    {154, 154, "StepSoundVolume", -1},
    {155, 155, "StepSoundVolume", -2},
    {156, 156, "StepVoiceVolume", -1},
    {157, 157, "StepVoiceVolume", -2},
    {158, 158, "TutorialToggleEnabled", 0},
    {159, 159, "TutorialGoBack", 0},
    {160, 160, "TutorialContinue", 0},
    {161, 161, "CmdIntroAccept", 0},
    {162, 162, "CmdLevelContinue", 0},
    {163, 163, "CmdSelectNewLevel", 0},
    {164, 164, "CmdMainMenu", 0},
    {165, 165, "CmdCatalogNext", 0},
    {166, 166, "CmdCatalogPrev", 0},
    {167, 167, "CmdSpecial", 0},
    {168, 168, "CmdFieldGuideNext", 0},
    {169, 169, "CmdFieldGuidePrev", 0},
    {170, 170, "CmdSpecial", 0},
    {171, 171, "CmdToChallenges", 0},
    {173, 173, "CmdChallengesNext", 0},
    {174, 174, "CmdChallengesPrev", 0},
    {175, 175, "CmdChallengesTry", 0},
    {176, 176, "CmdMainMenu", 0},
    {185, 185, "CmdRadius", 0},
    {186, 190, "CmdDifficulty", 186},
};

// Gives the text the recorder should hold for an id, or an empty text if it has no command. Ranges
// don't overlap, so the first match is the right one. For example, id 45 lies in 40 to 63 with
// base 40 and gives "ShowLevelInfo 5"; id 152 gives "StepMusicVolume -10" and 153 "StepMusicVolume
// 10".
std::string ExpectedCall(int id) {
  for (const Expected& e : kExpected) {
    if (id < e.first || id > e.last) continue;
    if (e.base > 0) return std::string(e.call) + " " + std::to_string(id - e.base);
    if (e.base == -1) return std::string(e.call) + " -10";
    if (e.base == -2) return std::string(e.call) + " 10";
    return e.call;
  }
  return "";
}

TEST_F(ListenerTest, EveryClickIdRunsItsCommandAfterHidingTheToolTip) {
  for (int32_t type : {sceneevent::kClick, sceneevent::kDoubleClick}) {
    // Runs from one below the first tool-tip id to one above the last, so both ends of the lookup
    // are crossed.
    for (int id = -1; id <= 200; ++id) {
      SCOPED_TRACE("type " + std::to_string(type) + ", id " + std::to_string(id));
      // Made anew for each id, so the count below belongs to this one click.
      DebugLines debug;
      bool taken = false;
      Calls expected{"HideToolTip"};
      // The tool tip is hidden first, and also when no command follows.
      if (!ExpectedCall(id).empty()) expected.push_back(ExpectedCall(id));
      EXPECT_EQ(Send(Click(id, type), &taken), expected);
      // A click counts as taken even if its id has no command.
      EXPECT_TRUE(taken);
      // Only ids outside the tool-tip ids leave a word in the debug output.
      const bool outside = id < 0 || id > 199;
      EXPECT_EQ(debug.lines.size(), outside ? 1u : 0u);
    }
  }
}

TEST_F(ListenerTest, ClicksWaitWhileAPlayFieldModeIsOpenInPlay) {
  struct Case {
    const char* name;
    int32_t state;
    int32_t placement, move;
    bool wmd;
    bool taken;
  };
  // Any one of the three modes is enough to hold a click back, but only in play. In the last row
  // all three are still set while the game is paused, and the click goes through.
  const Case cases[] = {
      {"placing", kPlay, 65, 0, false, false},
      {"carrying a gadget", kPlay, 0, 2, false, false},
      {"aiming the super weapon", kPlay, 0, 0, true, false},
      {"no mode open", kPlay, 0, 0, false, true},
      {"a mode left over outside play", kPaused, 65, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetModes(c.state, c.placement, c.move, c.wmd);
    // Starts as the opposite of the expected answer, so a result that was not written would fail
    // the check.
    bool taken = !c.taken;
    const Calls calls = Send(Click(66), &taken);  // a shop button
    EXPECT_EQ(taken, c.taken);
    // A click held back must not even hide the tool tip.
    EXPECT_EQ(calls, c.taken ? (Calls{"HideToolTip", "CmdGadget02"}) : Calls{});
  }
}

TEST_F(ListenerTest, SlidersSetTheirVolumeAndOtherSettingIdsOnlyLog) {
  struct Case {
    int32_t id;
    Calls calls;
  };
  // 199 and 203 lie just outside the three slider ids. They are taken as well, but make no call
  // and leave one debug line. The value 750 must reach the command unchanged.
  const Case cases[] = {{199, {}},
                        {200, {"SetMusicVolumeFromSlider 750"}},
                        {201, {"SetSoundVolumeFromSlider 750"}},
                        {202, {"SetVoiceVolumeFromSlider 750"}},
                        {203, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    DebugLines debug;
    bool taken = false;
    EXPECT_EQ(Send(MakeEvent(sceneevent::kValueChanged, c.id, 750), &taken), c.calls);
    EXPECT_TRUE(taken);
    EXPECT_EQ(debug.lines.size(), c.calls.empty() ? 1u : 0u);
  }
}

TEST_F(ListenerTest, HoverPreviewsTheUpgradeAndFertilizeStatsBeforeTheToolTip) {
  // The order counts: the preview changes the stats before the tool tip appears. Id 193 has no
  // preview and shows its tool tip alone, and leaving a button brings the defense's own stats
  // back.
  EXPECT_EQ(Send(MakeEvent(sceneevent::kHoverOn, 77)), (Calls{"PreviewUpgradeStats", "ShowToolTip 77"}));
  EXPECT_EQ(Send(MakeEvent(sceneevent::kHoverOn, 80)), (Calls{"PreviewFertilizeStats", "ShowToolTip 80"}));
  EXPECT_EQ(Send(MakeEvent(sceneevent::kHoverOn, 193)), (Calls{"ShowToolTip 193"}));
  EXPECT_EQ(Send(MakeEvent(sceneevent::kHoverOff, 77)), (Calls{"ShowDefenseStats", "HideToolTip"}));
}

TEST_F(ListenerTest, TheMouseActsAtTheShellsPositionNotTheEvents) {
  // The events below carry the position 5, 6 while the shell's is 300, 200. A call with 5 or 6 in
  // it would mean that the event's own fields were read.
  om::SetMousePosition(om::Point(300, 200));
  bool taken = false;
  EXPECT_EQ(Send(MakeEvent(om::kEventMouseMotion, 0, 0, 5, 6, 1), &taken), (Calls{"OnMouseMove 300 200 0 0 0 0 0 0"}));
  EXPECT_TRUE(taken);
  EXPECT_EQ(Send(MakeEvent(om::kEventButtonDown, 0, om::kButtonLeft, 1, 5, 6)), (Calls{"OnFieldClick 300 200"}));
  EXPECT_EQ(Send(MakeEvent(om::kEventButtonUp, 0, om::kButtonLeft, 0, 5, 6)), (Calls{"OnFieldRelease 300 200"}));
  EXPECT_EQ(Send(MakeEvent(om::kEventButtonDown, 0, om::kButtonRight, 1, 5, 6)), (Calls{"OnFieldRightClick 300 200"}));
  // Releasing the right button has no command but is still taken.
  EXPECT_EQ(Send(MakeEvent(om::kEventButtonUp, 0, om::kButtonRight, 0, 5, 6), &taken), Calls{});
  EXPECT_TRUE(taken);
  // In the movie a press ends the movie first.
  game.state = kMovie;
  EXPECT_EQ(Send(MakeEvent(om::kEventButtonDown, 0, om::kButtonLeft, 1, 5, 6)),
            (Calls{"EndMovie", "OnFieldClick 300 200"}));
}

// Each event has 65 in its first field, which is the id of a shop button. If one of these types
// were mistaken for a click, a command would show up in the calls.
TEST_F(ListenerTest, OtherEventTypesAreNotTaken) {
  for (int32_t type : {int32_t{om::kEventKeyUp}, int32_t{om::kEventActive}, int32_t{om::kEventPaused},
                       sceneevent::kRootDoubleClick, sceneevent::kToggleChanged, 99}) {
    SCOPED_TRACE(type);
    bool taken = true;
    EXPECT_EQ(Send(MakeEvent(type, 65, 1), &taken), Calls{});
    EXPECT_FALSE(taken);
  }
  // Without a target only the close box is taken (and no application runs here).
  node.SetTarget(nullptr);
  om::Event click = Click(2);
  // With a target this click would run CmdPlay; without one it is left untaken.
  EXPECT_FALSE(node.HandleEvent(click));
  om::Event quit = MakeEvent(om::kEventQuit);
  EXPECT_TRUE(node.HandleEvent(quit));
}

// One key press undoes one thing. The order is placement, carried gadget, super weapon, destroy
// prompt, selection, and with nothing left it opens the in-game menu.
TEST_F(ListenerTest, EscUndoesTheInnermostModeInPlayAndOnlyHidesTheToolTipElsewhere) {
  struct Case {
    const char* name;
    int32_t state;
    int32_t placement, move;
    bool wmd, prompt;
    int32_t selection;
    Calls calls;
  };
  const int32_t gadget = CommandRecorder::kSelectedGadget;
  const int32_t none = CommandRecorder::kSelectedNothing;
  // Each of the first rows switches off the mode of the row above and leaves the later ones on,
  // which proves the order. In "carrying" the placement is 0 while move, weapon and prompt are
  // still set, and only CancelMove may follow. In a movie the key ends the movie before the tool
  // tip is hidden.
  const Case cases[] = {
      {"placing (and everything else)", kPlay, 65, 2, true, true, gadget, {"HideToolTip", "CancelPlacement"}},
      {"carrying", kPlay, 0, 2, true, true, gadget, {"HideToolTip", "CancelMove"}},
      {"aiming", kPlay, 0, 0, true, true, gadget, {"HideToolTip", "CancelWmdPlacement"}},
      {"the destroy prompt", kPlay, 0, 0, false, true, gadget, {"HideToolTip", "CmdRemoveNo"}},
      {"a selection", kPlay, 0, 0, false, false, gadget, {"HideToolTip", "ClearSelection"}},
      {"an enemy targeted",
       kPlay,
       0,
       0,
       false,
       false,
       CommandRecorder::kSelectedEnemy,
       {"HideToolTip", "ClearSelection"}},
      {"nothing to undo", kPlay, 0, 0, false, false, none, {"HideToolTip", "CmdMenu"}},
      {"the main menu", kMenu, 65, 2, true, true, gadget, {"HideToolTip"}},
      {"the in-game menu", kPaused, 0, 0, false, false, none, {"HideToolTip"}},
      {"a movie", kMovie, 0, 0, false, false, none, {"EndMovie", "HideToolTip"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetModes(c.state, c.placement, c.move, c.wmd);
    game.selection = c.selection;
    hud[L"delOBJno"].SetVisible(c.prompt);
    EXPECT_EQ(Send(Key(27)), c.calls);
  }
  // A missing prompt button counts as hidden.
  SetModes(kPlay, 0, 0, false);
  game.selection = gadget;
  // The prompt was visible or hidden by its flag until now; here the tree has no such item at all.
  // With a gadget selected, Esc must then go on to clear the selection and not answer a prompt.
  hud.tree.DetachChild(&hud[L"delOBJno"]);
  EXPECT_EQ(Send(Key(27)), (Calls{"HideToolTip", "ClearSelection"}));
}

TEST_F(ListenerTest, SpaceStartsTheWaveOnlyBetweenWavesOutsideHandholdStepsOneAndTwo) {
  struct Case {
    int32_t state;
    bool between;
    int32_t step;
    bool ready;
  };
  // Of the hand-hold steps tried here, 1 and 2 hold the wave back, while 0 and 3 let it start. The
  // last two rows meet every other condition but are not in play.
  const Case cases[] = {{kPlay, true, 0, true},  {kPlay, true, 3, true},  {kPlay, false, 0, false},
                        {kPlay, true, 1, false}, {kPlay, true, 2, false}, {kPaused, true, 0, false},
                        {kMenu, true, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << ", between " << c.between << ", step " << c.step);
    game.state = c.state;
    game.betweenWaves = c.between;
    game.handholdStep = c.step;
    bool taken = false;
    EXPECT_EQ(Send(Key(32), &taken), c.ready ? Calls{"CmdReady"} : Calls{});
    // Space is taken even when it starts no wave.
    EXPECT_TRUE(taken);
  }
}

TEST_F(ListenerTest, ShopKeysNeedTheirButtonVisibleAndEnabledInPlay) {
  struct ShopKey {
    int32_t upper, lower;
    const wchar_t* item;
    const char* call;
  };
  const ShopKey keys[] = {{'G', 'g', L"gadget01", "CmdGadget01"}, {'C', 'c', L"gadget02", "CmdGadget02"},
                          {'F', 'f', L"gadget03", "CmdGadget03"}, {'S', 's', L"plant01", "CmdPlant01"},
                          {'N', 'n', L"plant02", "CmdPlant02"},   {'T', 't', L"plant03", "CmdPlant03"},
                          {'B', 'b', L"bug01", "CmdBug01"},       {'D', 'd', L"bug02", "CmdBug02"},
                          {'L', 'l', L"bug03", "CmdBug03"},       {'W', 'w', L"widowButton", "CmdWmd"}};
  // The four ways a button can be found; only the first lets its key act.
  enum Button { kShown, kHidden, kDisabled, kMissing };
  for (const ShopKey& k : keys) {
    // Tries each key with each button condition, in three states and in both letter cases. A key
    // may act only in play with its button shown.
    for (Button button : {kShown, kHidden, kDisabled, kMissing}) {
      for (int32_t state : {kPlay, kMenu, kPaused}) {
        for (int32_t symbol : {k.upper, k.lower}) {
          SCOPED_TRACE(testing::Message() << static_cast<char>(symbol) << ", button " << button << ", state " << state);
          Item& item = hud[k.item];
          item.SetVisible(button != kHidden);
          item.SetEnabled(button != kDisabled);
          // The item leaves the tree just for this one event and is put back right after it,
          // because the next round looks for it there.
          if (button == kMissing) hud.tree.DetachChild(&item);
          game.state = state;
          const bool acts = state == kPlay && button == kShown;
          EXPECT_EQ(Send(MakeEvent(om::kEventKeyDown, 0, 1, 0, symbol)), acts ? Calls{k.call} : Calls{});
          if (button == kMissing) hud.tree.AddChild(&item);
          // Back to visible and enabled, so that no condition is carried into the next round.
          item.SetVisible(true);
          item.SetEnabled(true);
        }
      }
    }
  }
  // The speeds, in play only; keys outside 27 to 127 are taken and do nothing.
  game.state = kPlay;
  // The fixture's tree has no speed buttons, so these keys are shown to work without looking for
  // one.
  EXPECT_EQ(Send(Key('1')), Calls{"CmdSpeed01"});
  EXPECT_EQ(Send(Key('2')), Calls{"CmdSpeed02"});
  EXPECT_EQ(Send(Key('3')), Calls{"CmdSpeed03"});
  // 26 and 128 lie directly beside the accepted range, and the others further out on both sides.
  for (int32_t symbol : {0, 26, 128, 273, -1}) {
    bool taken = false;
    EXPECT_EQ(Send(Key(symbol), &taken), Calls{}) << symbol;
    EXPECT_TRUE(taken);
  }
  game.state = kPaused;
  EXPECT_EQ(Send(Key('2')), Calls{});
}

// R and U depend on the kind of selection and on the enabled flag of their button. Delete depends
// on the selection, the hand-hold and the challenge's rules. An open placement blocks all three.
TEST_F(ListenerTest, SelectionKeysFollowTheSelectionTheirButtonsAndTheOpenModes) {
  const int32_t gadget = CommandRecorder::kSelectedGadget;
  const int32_t plant = CommandRecorder::kSelectedPlant;
  const int32_t house = CommandRecorder::kSelectedBugHouse;
  const int32_t sign = CommandRecorder::kSelectedOtherObject;
  const int32_t none = CommandRecorder::kSelectedNothing;
  struct Case {
    const char* name;
    int32_t key;
    int32_t selection;
    const wchar_t* off;  // a button made disabled, or null
    // Unlike the shop keys, which need a visible button, R and U must still work while theirs is
    // hidden. The rows with this flag set would fail if visibility were checked.
    bool hidden;         // the key's buttons hidden (their enabled flag alone decides)
    int32_t placement;
    int32_t step;
    int32_t forbidden;  // a rule the challenge forbids, or -1
    Calls calls;
  };
  // The recorded rule questions show the order of the checks. Delete on a gadget asks for rule 24
  // and on a plant for rule 20, and a refusal ends it there without a dialog. In the hand-hold a
  // gadget is turned down before any rule is asked. A bug house needs neither check and goes
  // straight to the dialog. Upgrading a bug house also calls for its panel afterwards, which
  // upgrading a defense does not.
  const Case cases[] = {
      {"R on a plant", 'r', plant, nullptr, true, 0, 0, -1, {"FertilizeSelectedDefense"}},
      {"R on a gadget", 'R', gadget, nullptr, false, 0, 0, -1, {"FertilizeSelectedDefense"}},
      {"R with fertilize disabled", 'r', plant, L"plantFertilize", false, 0, 0, -1, {}},
      {"R on a bug house", 'r', house, nullptr, false, 0, 0, -1, {}},
      {"R while placing", 'r', plant, nullptr, false, 65, 0, -1, {}},
      {"U on a gadget", 'u', gadget, nullptr, true, 0, 0, -1, {"UpgradeSelectedDefense"}},
      {"U with upgrade disabled", 'U', gadget, L"gadgetUpgrade", false, 0, 0, -1, {}},
      {"U on a bug house", 'u', house, nullptr, true, 0, 0, -1, {"UpgradeSelectedBugHouse", "ShowBugHousePanel"}},
      {"U on a bug house, its button disabled", 'u', house, L"bughouseUpgrade", false, 0, 0, -1, {}},
      {"U on a sign", 'u', sign, nullptr, false, 0, 0, -1, {}},
      {"U with nothing selected", 'u', none, nullptr, false, 0, 0, -1, {}},
      {"U while placing", 'u', gadget, nullptr, false, 65, 0, -1, {}},
      {"Delete on a gadget", 127, gadget, nullptr, false, 0, 0, -1, {"IsRuleAllowed 24", "ShowDestroyDialog"}},
      {"Delete on a plant", 127, plant, nullptr, false, 0, 0, -1, {"IsRuleAllowed 20", "ShowDestroyDialog"}},
      {"Delete on a gadget, no scrapping", 127, gadget, nullptr, false, 0, 0, 24, {"IsRuleAllowed 24"}},
      {"Delete on a plant, no mulching", 127, plant, nullptr, false, 0, 0, 20, {"IsRuleAllowed 20"}},
      {"Delete on a gadget in the hand-hold", 127, gadget, nullptr, false, 0, 3, -1, {}},
      {"Delete on a bug house in the hand-hold", 127, house, nullptr, false, 0, 3, -1, {"ShowDestroyDialog"}},
      {"Delete on a sign", 127, sign, nullptr, false, 0, 0, -1, {}},
      {"Delete while placing", 127, house, nullptr, false, 65, 0, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.selection = c.selection;
    game.placementMode = c.placement;
    game.handholdStep = c.step;
    game.forbiddenRule = c.forbidden;
    // All three buttons are set again for each case, so no row depends on the one before it.
    for (const wchar_t* name : {L"plantFertilize", L"gadgetUpgrade", L"bughouseUpgrade"}) {
      // Turning one side into a string compares the characters; two plain pointers would compare
      // addresses. With no button named, all three are enabled.
      hud[name].SetEnabled(c.off == nullptr || std::wstring(c.off) != name);
      hud[name].SetVisible(!c.hidden);
    }
    EXPECT_EQ(Send(Key(c.key)), c.calls);
  }
}

// The movie comes before the normal meaning of a key: space ends it and asks for no wave, and even
// symbols outside the range of the hot keys end it. Q in either case keeps the movie running.
TEST_F(ListenerTest, InTheMovieEveryKeyEndsItButQWhichSwitchesItsSize) {
  game.state = kMovie;
  EXPECT_EQ(Send(Key('q')), Calls{"ToggleMovieSize"});
  EXPECT_EQ(Send(Key('Q')), Calls{"ToggleMovieSize"});
  EXPECT_EQ(Send(Key('x')), Calls{"EndMovie"});
  EXPECT_EQ(Send(Key(32)), Calls{"EndMovie"});   // no wave outside play
  EXPECT_EQ(Send(Key(273)), Calls{"EndMovie"});  // beyond the looked-up keys
}

// The tool tips' id table, as the tool tips have it: "id key" or
// "first-last key", separated by "; ".
const char* const kToolTipIds =
    "0 \"tt_none\"; 1 \"tt_welcome\"; 2 \"tt_play\"; 3 \"tt_options\"; 4 \"tt_special\"; 5 \"tt_help\"; "
    "6 \"tt_exit\"; 7-12 \"tt_profile_empty\"; 13-18 \"tt_profile_new\"; 19-24 \"tt_profile_delete\"; "
    "25 \"tt_profile_back\"; 26 \"tt_cancel\"; 27 \"tt_accept\"; 28 \"tt_delete_game_yes\"; "
    "29 \"tt_delete_game_no\"; 30 \"tt_music_volume\"; 31 \"tt_sound_volume\"; 32 \"tt_lab_buy\"; "
    "33 \"tt_fullscreen\"; 34 \"tt_subtitles\"; 35 \"tt_advanced_gfx\"; 36 \"tt_options_back\"; "
    "37 \"tt_exit_yes\"; 38 \"tt_exit_no\"; 39 \"tt_level_select_start\"; 40-63 \"tt_level_select\"; "
    "64 \"tt_level_select_back\"; 65 \"tt_gadget01\"; 66 \"tt_gadget02\"; 67 \"tt_gadget03\"; "
    "68 \"tt_plant01\"; 69 \"tt_plant02\"; 70 \"tt_plant03\"; 71 \"tt_bug01\"; 72 \"tt_bug02\"; "
    "73 \"tt_bug03\"; 74 \"tt_menu\"; 75 \"tt_lab\"; 76 \"tt_object_move\"; 77 \"tt_object_upgrade\"; "
    "78 \"tt_object_salvage\"; 79 \"tt_object_transplant\"; 80 \"tt_object_fertilize\"; "
    "81 \"tt_object_mulch\"; 82 \"tt_object_go\"; 83 \"tt_object_stop\"; 84 \"tt_object_explode\"; "
    "85 \"tt_remove_yes\"; 86 \"tt_remove_no\"; 87 \"tt_status\"; 88 \"tt_speed01\"; 89 \"tt_speed02\"; "
    "90 \"tt_speed03\"; 91 \"tt_ready\"; 92 \"tt_wmd\"; 93 \"tt_ingame_resume\"; 94 \"tt_ingame_options\"; "
    "95 \"tt_ingame_help\"; 96 \"tt_ingame_restart\"; 97 \"tt_ingame_give_up\"; 98 \"tt_ingame_quit_game\"; "
    "99 \"tt_restart_yes\"; 100 \"tt_restart_no\"; 101 \"tt_give_up_yes\"; 102 \"tt_give_up_no\"; "
    "103 \"tt_quit_game_yes\"; 104 \"tt_quit_game_no\"; 105 \"tt_help_prev\"; 106 \"tt_help_next\"; "
    "107-110 \"tt_help_back\"; 111 \"tt_movies_previous\"; 112 \"tt_movies_next\"; 113 \"tt_movies_play\"; "
    "114 \"tt_movies_back\"; 115-141 \"tt_lab_upgrade\"; 142 \"tt_lab_back\"; 143 \"tt_toggle_tut\"; "
    "144 \"tt_continue\"; 145 \"tt_object_use\"; 146 \"tt_object_salvage_bug\"; "
    "147 \"tt_object_upgrade_bug\"; 148 \"tt_to_movies\"; 149 \"tt_to_gardencatalog\"; "
    "150 \"tt_to_fieldguide\"; 151 \"tt_tutorialDone\"; 152 \"tt_volumeDown\"; 153 \"tt_volumeUp\"; "
    "154 \"tt_volumeDown\"; 155 \"tt_volumeUp\"; 156 \"tt_volumeDown\"; 157 \"tt_volumeUp\"; "
    "158 \"tt_tutorialExit\"; 159 \"tt_tutorialPrev\"; 160 \"tt_tutorialNext\"; 161 \"tt_introAccept\"; "
    "162 \"tt_levelContinue\"; 163 \"tt_selectNewLevel\"; 164 \"tt_extras_back\"; 165 \"tt_catalog_next\"; "
    "166 \"tt_catalog_prev\"; 167 \"tt_catalog_back\"; 168 \"tt_fieldguide_next\"; "
    "169 \"tt_fieldguide_prev\"; 170 \"tt_fieldguide_back\"; 171-172 \"tt_to_challenges\"; "
    "173 \"tt_challenges_next\"; 174 \"tt_challenges_prev\"; 175 \"tt_challenges_try\"; "
    "176 \"tt_challenges_back\"; 177-184 \"tt_wave_warning\"; 185 \"tt_radius\"; 186 \"tt_veryEasy\"; "
    "187 \"tt_easy\"; 188 \"tt_normal\"; 189 \"tt_hard\"; 190 \"tt_veryHard\"; 191 \"tt_trophyVeryEasy\"; "
    "192 \"tt_trophyEasy\"; 193 \"tt_trophyNormal\"; 194 \"tt_trophyHard\"; 195 \"tt_trophyVeryHard\"; "
    "196 \"tt_bgDamage\"; 197 \"tt_bgSpeed\"; 198 \"tt_bgRadius\"; 199 \"tt_superTrophy\"";

TEST(CommandTable, EveryToolTipIdHasTheKeyOfTheToolTipTable) {
  // One place for each id from 0 to 199. An id the list leaves out would stay empty and fail the
  // comparison with its real key.
  std::vector<std::string> keys(200);
  std::string list = kToolTipIds;
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find("; ", at);
    // The last entry has no separator behind it, so it reaches to the end of the text. The next
    // start then lies past the end and the loop stops.
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(at, end - at);
    at = end + 2;
    int first = 0, last = 0;
    char key[64] = {};
    // The form with a range is tried first. An entry such as 7-12 fills all three values and sets
    // ids 7 to 12. One with a single id stops at the missing dash after one value and is read
    // again in the short form, with the last id set equal to the first. The width of 63 leaves
    // room for the ending null in the buffer of 64.
    if (std::sscanf(entry.c_str(), "%d-%d \"%63[^\"]\"", &first, &last, key) != 3) {
      ASSERT_EQ(std::sscanf(entry.c_str(), "%d \"%63[^\"]\"", &first, key), 2) << entry;
      last = first;
    }
    // An id outside the table makes at() throw, so a mistake in the list can't write past the end.
    for (int id = first; id <= last; ++id) keys.at(id) = key;
  }
  for (int id = 0; id < 200; ++id) {
    // Null is ruled out first, because comparing a string with a null pointer is not allowed.
    ASSERT_NE(commandtable::ToolTipKey(id), nullptr) << id;
    EXPECT_EQ(commandtable::ToolTipKey(id), keys[id]) << id;
  }
  // Ids without a key of their own repeat the key of the id before them.
  EXPECT_EQ(commandtable::FindRow(109)->key, nullptr);
  // The row itself has no key, yet the loop above has already found "tt_to_challenges" for 172,
  // the key of 171. In the same way 109 reaches back over 108 to the "tt_help_back" of 107.
  EXPECT_EQ(commandtable::FindRow(172)->key, nullptr);
  // One step beyond either end there is no key, and the answer is null instead of the nearest one.
  EXPECT_EQ(commandtable::ToolTipKey(-1), nullptr);
  EXPECT_EQ(commandtable::ToolTipKey(200), nullptr);
}

}  // namespace
