// Clickable labels: toggling clicks posted through the root, state colours,
// and the state-colour attributes (only the indexes 0 to 4).
#include "scene/widgets/ClickableLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/core/EvtHandler.h"
#include "scene/resources/XmlData.h"
#include "shell/input/Event.h"
#include "tests/support/EventRecords.h"
#include "tests/support/WidgetFixture.h"

namespace {

using testsupport::MouseEvent;

// Keeps the events 24, 25 and 41 as "type:code:data1", so a click of id 9 reads "24:9:1" and a
// mismatch is readable in the failure text. It takes no event, as it returns false each time.
class Posted : public EvtHandler {
 public:
  bool HandleEvent(om::Event& e) override {
    const int32_t t = e.GetType();
    if (t == 24 || t == 25 || t == 41)
      seen.push_back(std::to_string(t) + ":" + std::to_string(e.Code()) + ":" + std::to_string(e.Data1()));
    return false;
  }
  std::vector<std::string> seen;
};

// Each state has its own red value, so one colour check tells which state the label shows: 0
// plain, 1 disabled, 2 rolled over, 3 pressed, 4 selected.
const om::Color kColors[5] = {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}, {50, 0, 0}};

class ClickableLabelTest : public testsupport::WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    posted = new Posted();
    root->AddHandler(posted);
    label = new ClickableLabel();
    root->AddCreatedItem(label);
    root->AddChild(label);
    label->SetFont(font);
    label->SetText(L"Click me");
    label->SetPosition(om::Point(100, 100));
    // The label spans 100 to 200 across and 100 to 120 down, so (150, 110) is its middle and (500,
    // 500) is well outside.
    label->SetSize(om::Point(100, 20));
    label->SetClickID(9);
    for (int i = 0; i < 5; ++i) label->SetStateColor(i, kColors[i]);
  }
  void TearDown() override {
    // Events still queued would otherwise survive into the next test, as the queue is static.
    om::EventQueue::Clear();
    WidgetFixture::TearDown();
  }
  // The mouse event goes through the root first; the click events it causes are posted and reach
  // the handler only with the second dispatch.
  void Send(int32_t type, int32_t x, int32_t y) {
    om::Event e = MouseEvent(type, x, y);
    root->DispatchEvent(e);
    root->DispatchPostedEvents();
  }
  Posted* posted = nullptr;
  ClickableLabel* label = nullptr;
};

TEST_F(ClickableLabelTest, EveryClickFlipsAndPostsTheStateFirst) {
  Send(5, 150, 110);
  EXPECT_EQ(label->GetColor(), kColors[3]);  // pressed
  Send(6, 150, 110);
  EXPECT_TRUE(label->GetSelected());
  EXPECT_FALSE(label->GetRolledOver());
  EXPECT_EQ(label->GetColor(), kColors[4]);  // selected, not shown rolled over
  // The pause keeps the second click from being joined to the first, so it arrives as 24. The
  // third comes only 100 after the second and arrives as 25, yet it flips the label like the
  // others.
  Advance(1000);
  Send(5, 150, 110);
  Send(6, 150, 110);
  EXPECT_FALSE(label->GetSelected());
  EXPECT_EQ(label->GetColor(), kColors[2]);  // rolled over again
  Advance(100);
  Send(5, 150, 110);
  Send(6, 150, 110);  // the root makes it a double click
  EXPECT_EQ(posted->seen, (std::vector<std::string>{"41:9:1", "24:9:1", "41:9:0", "24:9:1", "41:9:1", "25:9:1"}));
}

TEST_F(ClickableLabelTest, ReleasedOutsideStaysPressedUntilAPressMisses) {
  Send(5, 150, 110);
  Send(6, 500, 500);
  EXPECT_TRUE(posted->seen.empty());
  // A release outside posts no click but leaves the label pressed, unlike a button, which drops
  // the flag at once. Here the next press that misses the label clears it.
  EXPECT_TRUE(label->GetPressed());
  EXPECT_EQ(label->GetColor(), kColors[3]);
  Send(5, 500, 500);
  EXPECT_FALSE(label->GetPressed());
  EXPECT_EQ(label->GetColor(), kColors[0]);
  label->SetRolledOver(true);
  label->SetPressed(true);
  EXPECT_EQ(label->GetColor(), kColors[3]);  // pressed before rolled over
  // Once disabled, the label shows colour 1 whatever the pressed and rolled-over flags are set to
  // afterwards.
  label->SetEnabled(false);
  label->SetPressed(true);
  label->SetRolledOver(true);
  EXPECT_EQ(label->GetColor(), kColors[1]);
}

TEST_F(ClickableLabelTest, StateColourAttributesTakeOnlyTheFiveIndexes) {
  struct Case {
    const char* name;
    int32_t index;  // -1: nothing written, with a debug line
  };
  // The character right after the prefix is the index, whatever follows it.
  const Case cases[] = {{"clickStateColor0", 0},   {"clickStateColor4", 4},   {"clickStateColor5", -1},
                        {"clickStateColorX", -1},  {"clickStateColor", -1},   {"clickStateColor00", 0},
                        {"clickStateColor3b", 3},  {"clickStateColor51", -1}, {"clickStateColor-1", -1}};
  // "clickStateColor51" is refused because its first character is 5, while "clickStateColor00"
  // writes index 0. A new label for each name keeps one case's colour out of the next.
  for (const Case& c : cases) {
    ClickableLabel fresh;
    log.clear();
    const std::string xml = std::string("<l ") + c.name + "='1,2,3'/>";
    XmlData element;
    ASSERT_TRUE(element.Parse(xml.c_str(), L""));
    fresh.ApplyProperties(&element, &fresh);
    // All five colours are checked, so a value written to the wrong index shows up too; the
    // untouched ones must still be opaque black.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(fresh.GetStateColor(i), i == c.index ? om::Color(1, 2, 3) : om::Color(0, 0, 0, 255)) << c.name;
    EXPECT_EQ(log.find(L"names no state colour") != std::wstring::npos, c.index < 0) << c.name << log;
  }
  ClickableLabel defined;
  XmlData element;
  ASSERT_TRUE(element.Parse("<l clickStateColor2='#strRed' clickStateColor3='#strNone' text='x'/>", L""));
  defined.ApplyProperties(&element, &defined);
  // The value "#strRed" must come out as (255, 0, 0). Nothing is checked about colour 3, only that
  // the attribute after it is still applied.
  EXPECT_EQ(defined.GetStateColor(2), om::Color(255, 0, 0));
  EXPECT_EQ(defined.GetText(), L"x");
}

TEST_F(ClickableLabelTest, CopyStateStyleTakesTheStyleAndTheColours) {
  ClickableLabel copy;
  copy.SetText(L"own");
  // The font and the five colours are taken over, but the label's own text must survive.
  copy.CopyStateStyle(*label);
  EXPECT_EQ(copy.GetFont(), font);
  EXPECT_EQ(copy.GetText(), L"own");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(copy.GetStateColor(i), kColors[i]);
  // An index outside 0 to 4 reads as opaque black, and writing to one must do no harm.
  EXPECT_EQ(copy.GetStateColor(7), om::Color(0, 0, 0, 255));
  copy.SetStateColor(-1, om::Color(1, 1, 1));  // written nowhere
  EXPECT_TRUE(copy.IsA(classid::kClickableLabel));
  EXPECT_TRUE(copy.IsA(classid::kLabel));
  EXPECT_TRUE(copy.GetIsOnIgnoresTrans());
  EXPECT_EQ(copy.GetName(), L"ClickableLabel");
}

}  // namespace
