// Slider knobs: values from places set in code and from drags, the events
// they post, the click sound, vertical tracks and tracks without length.
#include "scene/widgets/SliderKnob.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/core/DragHandler.h"
#include "scene/core/SceneEvents.h"
#include "scene/resources/XmlData.h"
#include "shell/input/MousePosition.h"
#include "tests/scene/widgets/WidgetProbes.h"
#include "tests/support/EventRecords.h"
#include "tests/support/WidgetFixture.h"

namespace {

using testsupport::MouseEvent;
using Seen = widgetprobes::EventLog::Seen;

class SliderKnobTest : public testsupport::WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    Sheet("knob", 10, 10, 4, 1);
    log = new widgetprobes::EventLog({sceneevent::kValueChanged});
    root->AddHandler(log);
  }
  void TearDown() override {
    om::EventQueue::Clear();
    WidgetFixture::TearDown();
  }
  SliderKnob* Make(const std::string& attributes) {
    auto* knob = new SliderKnob();
    root->AddCreatedItem(knob);
    root->AddChild(knob);
    XmlData element;
    EXPECT_TRUE(element.Parse(("<k anim='knob' clickID='12' clickSound='sfxSlide' " + attributes + "/>").c_str(), L""));
    knob->ApplyProperties(&element, knob);
    root->DispatchPostedEvents();
    log->seen.clear();
    return knob;
  }
  void Mouse(int32_t type, int32_t x, int32_t y) {
    om::SetMousePosition(om::Point(x, y));
    om::Event e = MouseEvent(type, x, y);
    root->DispatchEvent(e);
    root->DispatchPostedEvents();
  }
  // The value-changed events posted since the last call.
  std::vector<Seen> Posted() {
    root->DispatchPostedEvents();
    std::vector<Seen> out = log->seen;
    log->seen.clear();
    return out;
  }

  widgetprobes::PlayRecorder player;
  widgetprobes::EventLog* log = nullptr;
};

TEST_F(SliderKnobTest, SetValuePlacesTheKnobAndReportsTheValue) {
  SliderKnob* knob = Make("confines='100,50,200,0' position='100,50'");
  knob->NotifyValue();
  EXPECT_EQ(Posted(), (std::vector<Seen>{{26, 12, 0, 0}}));
  knob->SetPosition(om::Point(300, 50));
  knob->NotifyValue();
  EXPECT_EQ(Posted(), (std::vector<Seen>{{26, 12, 1000, 0}}));
  knob->SetValue(0.25f, true);
  EXPECT_EQ(knob->GetPosition(), om::Point(150, 50));
  EXPECT_EQ(Posted(), (std::vector<Seen>{{26, 12, 250, 0}}));
  EXPECT_EQ(player.plays, (std::vector<std::wstring>{L"sfxSlide||1"}));
  // The same value again: posted again, no sound.
  knob->SetValue(0.25f, true);
  EXPECT_EQ(Posted(), (std::vector<Seen>{{26, 12, 250, 0}}));
  EXPECT_EQ(player.plays.size(), 1u);
  // From code: data2 -1 and never a sound.
  knob->SetValue(0.5f, false);
  EXPECT_EQ(Posted(), (std::vector<Seen>{{26, 12, 500, -1}}));
  EXPECT_EQ(player.plays.size(), 1u);
  // A snap step puts the knob half a step further.
  knob->GetDragHandler()->SetSnapTo(10);
  knob->SetValue(0.5f, false);
  EXPECT_EQ(knob->GetPosition(), om::Point(205, 50));
  EXPECT_FALSE(knob->IsA(classid::kButton));
  EXPECT_TRUE(knob->IsA(classid::kSliderKnob));
  EXPECT_TRUE(knob->IsA(classid::kActor));
}

TEST_F(SliderKnobTest, AVerticalTrackCountsFromItsBottom) {
  SliderKnob* knob = Make("horizontal='no' confines='0,0,0,100'");
  knob->SetValue(0.3f, false);
  EXPECT_EQ(knob->GetPosition().y, 70);
  EXPECT_FLOAT_EQ(knob->GetValue(), 0.3f);
  EXPECT_EQ(Posted(), (std::vector<Seen>{{26, 12, 300, -1}}));
}

TEST_F(SliderKnobTest, ATrackWithoutLengthHasValueZero) {
  for (const char* attributes : {"confines='100,50,0,0'", "horizontal='0' confines='100,50,0,0'"}) {
    SCOPED_TRACE(attributes);
    SliderKnob* knob = Make(attributes);
    knob->SetValue(0.7f, false);
    EXPECT_EQ(knob->GetValue(), 0.0f);
    EXPECT_EQ(Posted(), (std::vector<Seen>{{26, 12, 0, -1}}));
    knob->RemoveFromScene(true);
  }
}

TEST_F(SliderKnobTest, ADraggedKnobReportsItsValueEveryFrame) {
  SliderKnob* knob = Make("confines='100,50,200,0' position='100,50'");
  Mouse(5, 105, 55);
  Mouse(4, 180, 55);
  Frame(16);
  EXPECT_EQ(knob->GetPosition(), om::Point(180, 50));
  EXPECT_EQ(Posted(), (std::vector<Seen>{{26, 12, 400, 0}}));
  // Past the end of the track the knob stays on it.
  om::SetMousePosition(om::Point(450, 90));
  Frame(16);
  EXPECT_EQ(knob->GetPosition(), om::Point(300, 50));
  EXPECT_EQ(Posted(), (std::vector<Seen>{{26, 12, 1000, 0}}));
  Mouse(6, 450, 90);
  Frame(16);
  EXPECT_FLOAT_EQ(knob->GetValue(), 1.0f);
  EXPECT_TRUE(Posted().empty());  // dropped: no more reports
  // The knob is no button: a click on it posts no click.
  widgetprobes::EventLog* clicks = new widgetprobes::EventLog({sceneevent::kClick});
  root->AddHandler(clicks);
  Advance(1000);
  Mouse(5, 305, 55);
  Mouse(6, 305, 55);
  EXPECT_TRUE(clicks->seen.empty());
}

}  // namespace
