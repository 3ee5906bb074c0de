// Progress bars: the full picture cut to the percentage (clipped to the
// picture outside 0..100), the setting they follow, their attributes and the
// names of their pictures.
#include "scene/widgets/ProgressBar.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/core/SceneEvents.h"
#include "scene/resources/XmlData.h"
#include "tests/scene/widgets/WidgetProbes.h"
#include "tests/support/WidgetFixture.h"

namespace {

// Configures progress bars from attribute strings and draws them into a PartRecorder, which keeps
// draws of whole pictures and of parts in separate lists. A bar draws its empty picture whole and
// then the share of its full picture that the percentage allows, so the two lists tell these steps
// apart. Make hands each bar to the root, and Draw empties both lists first, so a check sees a
// single draw of a single item.
class ProgressBarTest : public testsupport::WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // 201 is odd on purpose: half of it is not a whole number, which shows how the cut is rounded.
    Sheet("wide", 201, 20, 1, 1);
    Sheet("tall", 20, 201, 1, 1);
  }
  ProgressBar* Make(const std::string& attributes) {
    auto* bar = new ProgressBar();
    root->AddCreatedItem(bar);
    root->AddChild(bar);
    XmlData element;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns a pointer.
    EXPECT_TRUE(element.Parse(("<p " + attributes + "/>").c_str(), L""));
    bar->ApplyProperties(&element, bar);
    return bar;
  }
  void Draw(Item& item) {
    display.draws.clear();
    display.parts.clear();
    RenderState state;
    state.display = &display;
    // 200 is 0xC8, the alpha byte expected in the recorded colours.
    state.alpha = 200;
    item.Draw(state);
  }
  widgetprobes::PartRecorder display;
};

TEST_F(ProgressBarTest, TheFullPictureIsCutToThePercentage) {
  struct Case {
    const char* attributes;
    int percentage;
    bool drawsPart;
    om::Rect part;
  };
  // At 50 the part is 201 * 50 / 100 = 100 pixels, rounded down. The length is cut along the width
  // for horizontal bars and along the height for the others, and at 0 or below no part is drawn at
  // all.
  const Case cases[] = {
      {"animempty='wide' animfull='wide'", 50, true, {0, 0, 100, 20}},
      {"animempty='tall' animfull='tall' orientation='false'", 50, true, {0, 0, 20, 100}},
      {"animempty='wide' animfull='wide'", 0, false, {}},
      // Out of range: never more than the picture, never less than nothing.
      {"animempty='wide' animfull='wide'", 150, true, {0, 0, 201, 20}},
      {"animempty='tall' animfull='tall' horizontal='0'", 1000000, true, {0, 0, 20, 201}},
      {"animempty='wide' animfull='wide'", -10, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attributes) + " at " + std::to_string(c.percentage));
    // Bars of earlier passes stay under the root, but only this one is passed to Draw.
    ProgressBar* bar = Make(c.attributes);
    bar->SetPercentage(c.percentage);
    EXPECT_EQ(bar->GetPercentage(), c.percentage);  // stored as given
    Draw(*bar);
    ASSERT_EQ(display.draws.size(), 1u);  // the empty picture, whole
    EXPECT_EQ(display.draws[0].rect.width, bar->IsHorizontal() ? 201 : 20);
    EXPECT_EQ(display.draws[0].color, 0xC8FFFFFFu);  // white at the parent's alpha
    ASSERT_EQ(display.parts.size(), c.drawsPart ? 1u : 0u);
    if (c.drawsPart) {
      EXPECT_EQ(display.parts[0].src, c.part);
      // Source and destination are the same rectangle, so the part is neither scaled nor moved.
      EXPECT_EQ(display.parts[0].dst, c.part);
    }
  }
}

TEST_F(ProgressBarTest, WithoutAnEmptyPictureOnlyTheChildrenAreDrawn) {
  // The unknown name leaves the bar without an empty picture, and then the full one is skipped
  // too, despite its valid name and 80 percent.
  ProgressBar* bar = Make("animempty='unknown' animfull='wide' percentage='80'");
  auto* child = new Actor();
  bar->AddCreatedItem(child);
  bar->AddChild(child);
  child->SetAnim(L"tall", -1, -1);
  Draw(*bar);
  EXPECT_TRUE(display.parts.empty());
  ASSERT_EQ(display.draws.size(), 1u);
  EXPECT_EQ(display.draws[0].rect, om::Rect(0, 0, 20, 201));
  EXPECT_EQ(bar->GetAnimEmptyName(), L"");
  EXPECT_EQ(bar->GetAnimFullName(), L"wide");
  ProgressBar fresh;
  EXPECT_EQ(fresh.GetAnimEmptyName(), L"");
  EXPECT_EQ(fresh.GetAnimFullName(), L"");
}

TEST_F(ProgressBarTest, ItFollowsTheValueOfItsSettingWithoutTakingTheEvent) {
  ProgressBar* bar = Make("settingID='7' percentage='12'");
  auto* log = new widgetprobes::EventLog({sceneevent::kValueChanged});
  bar->AddHandler(log);
  // 999 becomes 99: a tenth of the value, with the remainder dropped.
  root->PostEvent(sceneevent::kValueChanged, 7, 999, 0);
  root->DispatchPostedEvents();
  EXPECT_EQ(bar->GetPercentage(), 99);
  // Another setting's id. Had it been followed, the percentage would have become 50.
  root->PostEvent(sceneevent::kValueChanged, 8, 500, 0);
  root->DispatchPostedEvents();
  EXPECT_EQ(bar->GetPercentage(), 99);
  // Both reached the bar's handlers.
  EXPECT_EQ(log->seen.size(), 2u);
  EXPECT_EQ(bar->GetSettingID(), 7);
  EXPECT_TRUE(bar->IsA(classid::kProgressBar));
  EXPECT_TRUE(bar->IsA(classid::kActor));
  EXPECT_EQ(bar->GetName(), L"ProgressBar");
}

}  // namespace
