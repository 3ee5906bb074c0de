// Buttons: state cels and loops, clicks, toggles and double clicks posted
// through the scene root, the click sound, key equivalents and the one
// highlighted button.
#include "scene/widgets/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/core/EvtHandler.h"
#include "scene/core/SceneEvents.h"
#include "scene/resources/XmlData.h"
#include "scene/sound/SoundPlayer.h"
#include "shell/input/Event.h"
#include "tests/support/EventRecords.h"
#include "tests/support/WidgetFixture.h"

namespace {

using testsupport::MouseEvent;

// Records the click events (24, 25, 41) that reach the root's handlers.
class ClickListener : public EvtHandler {
 public:
  struct Seen {
    int32_t type;
    intptr_t code, data1;
    bool operator==(const Seen&) const = default;
  };
  bool HandleEvent(om::Event& e) override {
    const int32_t t = e.GetType();
    // The filter keeps the expected lists short, since moves, presses and releases pass through
    // the same handler. Returning false for the kept events as well means the listener never
    // claims one.
    if (t == 24 || t == 25 || t == 41) seen.push_back({t, e.Code(), e.Data1()});
    return false;
  }
  std::vector<Seen> seen;
};

// Records the plays asked of it instead of playing.
class PlayRecorder : public SoundPlayer {
 public:
  void PlayId(std::wstring id, const std::wstring& cue, int32_t loops) override {
    // A play becomes one string, id, cue and loops joined by bars, so sfxClick with an empty cue
    // and one loop reads "sfxClick||1".
    plays.push_back(id + L"|" + cue + L"|" + std::to_wstring(loops));
  }
  std::vector<std::wstring> plays;
};

class ButtonTest : public testsupport::WidgetFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because the sheet and the root used below belong to it.
    WidgetFixture::SetUp();
    Sheet("btn", 40, 20, 4, 3);
    listener = new ClickListener();
    root->AddHandler(listener);
    _savedPlayer = g_pSoundPlayer;
    // The player is a member of the fixture and dies with it, so the global pointer must be put
    // back in TearDown or it would dangle into the next test.
    g_pSoundPlayer = &player;
  }
  void TearDown() override {
    g_pSoundPlayer = _savedPlayer;
    // The event queue is static and outlives the fixture; an event left here would be dispatched,
    // or counted by Size(), in a later test.
    om::EventQueue::Clear();
    WidgetFixture::TearDown();
  }
  // A button of the sheet at (x, 100), click id 5, in the scene.
  Button* Make(const char* extra = "", int32_t x = 100) {
    auto* button = new Button();
    root->AddCreatedItem(button);
    root->AddChild(button);
    // The extra attributes come last in the element: Make("toggle='1'", 300) parses <b anim='btn'
    // clickID='5' position='300,100' toggle='1'/>. They are applied when the button is already a
    // child of the root.
    const std::string xml = "<b anim='btn' clickID='5' position='" + std::to_string(x) + ",100' " + extra + "/>";
    XmlData element;
    EXPECT_TRUE(element.Parse(xml.c_str(), L""));
    button->ApplyProperties(&element, button);
    return button;
  }
  // Clicks are posted, not delivered on the spot, so the second dispatch is what brings 24, 25 and
  // 41 to the listener. Without it the press and release would change the button but the
  // listener's list would stay empty.
  void Send(int32_t type, int32_t x, int32_t y, int32_t mouseButton = 1) {
    om::Event e = MouseEvent(type, x, y, mouseButton);
    root->DispatchEvent(e);
    root->DispatchPostedEvents();
  }
  void ClickAt(int32_t x, int32_t y) {
    Send(5, x, y);
    Send(6, x, y);
  }
  using Seen = ClickListener::Seen;

  ClickListener* listener = nullptr;
  PlayRecorder player;

 private:
  SoundPlayer* _savedPlayer = nullptr;
};

TEST_F(ButtonTest, AClickPlaysItsSoundAndPostsItsClickId) {
  Button* button = Make("clickSound='sfxClick'");
  ClickAt(110, 110);
  EXPECT_EQ(listener->seen, (std::vector<Seen>{{24, 5, 1}}));
  EXPECT_EQ(player.plays, (std::vector<std::wstring>{L"sfxClick||1"}));
  EXPECT_FALSE(button->GetPressed());
  // Pressed on the button and released elsewhere: no click.
  listener->seen.clear();
  // Only the pair of press and release on the button makes a click. The release at (400, 400) must
  // post nothing and still clear the pressed flag.
  Send(5, 110, 110);
  EXPECT_EQ(button->GetCel(), Button::kCelPressed);
  Send(6, 400, 400);
  EXPECT_TRUE(listener->seen.empty());
  EXPECT_FALSE(button->GetPressed());
  // Without a click sound nothing is played.
  Button* quiet = Make("", 300);
  ClickAt(310, 110);
  // The one play is the first button's; the second button's click must not add to it.
  EXPECT_EQ(player.plays.size(), 1u);
  EXPECT_EQ(quiet->GetClickSound(), L"");
}

TEST_F(ButtonTest, AToggleButtonFlipsAndPostsItsStateFirst) {
  Button* button = Make("toggle='yes'");
  // A toggle click posts two events: 41 carries the new state in data1, then 24 follows. So the
  // first click gives 41 with 1 and the second 41 with 0, while 24 carries 1 both times.
  ClickAt(110, 110);
  EXPECT_TRUE(button->GetSelected());
  EXPECT_FALSE(button->GetRolledOver());  // a selected toggle shows no roll-over
  EXPECT_EQ(button->GetLoop(), 1);
  Advance(1000);  // not a double click
  ClickAt(110, 110);
  EXPECT_FALSE(button->GetSelected());
  // Deselecting brings the roll-over back although no mouse move was sent, because the pointer is
  // still over the button.
  EXPECT_TRUE(button->GetRolledOver());
  EXPECT_EQ(button->GetLoop(), 0);
  EXPECT_EQ(listener->seen, (std::vector<Seen>{{41, 5, 1}, {24, 5, 1}, {41, 5, 0}, {24, 5, 1}}));
}

TEST_F(ButtonTest, DoubleClicksPostTwentyFiveUnlessOnlyClicksAreWanted) {
  struct Case {
    const char* extra;
    std::vector<Seen> expected;
    bool selectedAfter;
  };
  // The second click of a pair normally arrives as 25 in place of 24. With
  // send_only_buttonclick='no' it arrives as another 24. A toggle flips on both clicks, 41 with 1
  // and then 41 with 0, and so ends unselected.
  const Case cases[] = {
      {"", {{24, 5, 1}, {25, 5, 1}}, false},
      {"send_only_buttonclick='no'", {{24, 5, 1}, {24, 5, 1}}, false},
      {"toggle='1'", {{41, 5, 1}, {24, 5, 1}, {41, 5, 0}, {25, 5, 1}}, false},
  };
  int32_t x = 100;
  for (const Case& c : cases) {
    listener->seen.clear();
    Button* button = Make(c.extra, x);
    ClickAt(x + 10, 110);
    Advance(100);
    // The second click is one pixel off in each direction and 100 later on the test clock, and
    // must still count as a double click.
    ClickAt(x + 11, 111);
    EXPECT_EQ(listener->seen, c.expected) << c.extra;
    EXPECT_EQ(button->GetSelected(), c.selectedAfter) << c.extra;
    // The buttons of earlier cases stay in the scene, so the next one is made 100 further right,
    // and the long pause keeps its first click from pairing with this one.
    Advance(1000);
    x += 100;
  }
}

TEST_F(ButtonTest, KeyEquivalentsClickWithoutSoundOrToggle) {
  Button* button = Make("toggle='yes' clickSound='sfxClick' keyEquivalents='13,27'");
  EXPECT_EQ(button->GetKeyEquivalent(0), 13);
  EXPECT_EQ(button->GetKeyEquivalent(1), 27);
  EXPECT_EQ(button->GetKeyEquivalent(2), 0);
  EXPECT_EQ(button->GetKeyEquivalent(3), 0);
  EXPECT_TRUE(button->GetAcceptsKeys());
  // Only 27 is a key equivalent here. The 0 matters because the third slot is empty and reads as
  // 0; an event with symbol 0 must not match it. The matching key is also left unhandled.
  for (int32_t symbol : {27, 0, 99}) {
    om::Event key = testsupport::KeyDownEvent(symbol);
    root->DispatchEvent(key);
    EXPECT_FALSE(key.IsHandled());
  }
  root->DispatchPostedEvents();
  // One 24 in all, and its data1 is 0 where a mouse click sends 1, so a receiver can tell the two
  // apart. No 41 comes, as the toggle is not flipped.
  EXPECT_EQ(listener->seen, (std::vector<Seen>{{24, 5, 0}}));
  EXPECT_TRUE(player.plays.empty());
  EXPECT_FALSE(button->GetSelected());
  // Three zeros leave key acceptance as it was.
  Button* other = Make("", 300);
  // Key acceptance is turned off first so that the check below would notice if the zeros turned it
  // on.
  other->SetAcceptsKeys(false);
  XmlData zeros;
  ASSERT_TRUE(zeros.Parse("<b keyEquivalents='0,0,0'/>", L""));
  other->ApplyProperties(&zeros, other);
  EXPECT_FALSE(other->GetAcceptsKeys());
}

TEST_F(ButtonTest, CelsFollowTheFlags) {
  Button* button = Make();
  struct Case {
    bool enabled, pressed, rolledOver, selected, toggle;
    int32_t cel, loop;
  };
  // Disabled wins with cel 3, then pressed with 1, then rolled over with 2. A selected button that
  // is no toggle shows 0 even when rolled over (fourth case), while a selected toggle can show 2
  // (sixth case). The loop is 1 only for a selected toggle.
  const Case cases[] = {
      {true, false, false, false, false, 0, 0},  {true, true, false, false, false, 1, 0},
      {true, false, true, false, false, 2, 0},   {true, false, true, true, false, 0, 0},
      {false, true, true, true, false, 3, 0},    {true, false, true, true, true, 2, 1},
      {true, false, false, true, true, 0, 1},    {false, false, false, false, true, 3, 0},
  };
  // One button goes through all the cases without a reset, so each setter also has to undo what
  // the case before it left.
  for (const Case& c : cases) {
    button->SetToggle(c.toggle);
    button->SetEnabled(c.enabled);
    button->SetPressed(c.pressed);
    button->SetSelected(c.selected);
    button->SetRolledOver(c.rolledOver);
    EXPECT_EQ(button->GetCel(), c.cel) << c.enabled << c.pressed << c.rolledOver << c.selected << c.toggle;
    EXPECT_EQ(button->GetLoop(), c.loop) << c.enabled << c.pressed << c.rolledOver << c.selected << c.toggle;
  }
  // A loop of 2 or more is the button's own: the toggle leaves it.
  button->SetLoop(2);
  // The toggle flag is still on from the last case, so a loop of 0 or 1 would have been the
  // toggle's to set here.
  button->SetSelected(false);
  EXPECT_EQ(button->GetLoop(), 2);
}

TEST_F(ButtonTest, OneButtonHoldsTheHighlight) {
  Button* a = Make("", 100);
  Button* b = Make("", 200);
  om::EventQueue::Clear();
  Send(4, 110, 110);
  EXPECT_EQ(g_pHighlightedButton, a);
  EXPECT_EQ(a->GetCel(), 2);
  // B takes the highlight as soon as it is rolled over, before A's leave; its
  // cel change asks for the pointer position again.
  om::EventQueue::Clear();
  b->SetRolledOver(true);
  EXPECT_EQ(om::EventQueue::Size(), 1u);
  EXPECT_EQ(g_pHighlightedButton, b);
  EXPECT_EQ(b->GetCel(), 2);
  // No mouse event was sent to A; taking the highlight is what cleared its roll-over cel.
  EXPECT_EQ(a->GetCel(), 0);
  Send(4, 210, 110);
  EXPECT_EQ(g_pHighlightedButton, b);
  EXPECT_FALSE(a->GetRolledOver());
  Send(4, 500, 500);
  EXPECT_EQ(g_pHighlightedButton, nullptr);
  EXPECT_EQ(b->GetCel(), 0);
  // A deleted button gives the highlight up.
  Send(4, 210, 110);
  ASSERT_EQ(g_pHighlightedButton, b);
  // The button is deleted while it is highlighted and still a child of the root, so its destructor
  // has to clear the global pointer.
  delete b;
  EXPECT_EQ(g_pHighlightedButton, nullptr);
}

TEST_F(ButtonTest, ActorAttributesComeFirstAndClassIds) {
  Button* button = Make("cel='2' alpha='100' name='ok'");
  EXPECT_EQ(button->GetName(), L"ok");
  EXPECT_EQ(button->GetAlpha(), 100);
  // The cel from the XML stays although the button is not rolled over; applying attributes does
  // not work the cel out again from the flags.
  EXPECT_EQ(button->GetCel(), 2);
  EXPECT_FALSE(button->ParseAttribute(L"unknown", L"1"));
  EXPECT_TRUE(button->IsA(classid::kButton));
  EXPECT_TRUE(button->IsA(classid::kActor));
  EXPECT_FALSE(button->IsA(classid::kLabel));
  EXPECT_NE(button->FindHandlerByClass(classid::kButtonHandler), nullptr);
  EXPECT_EQ(Button().GetName(), L"Button");
}

}  // namespace
