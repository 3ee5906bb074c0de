// Radio groups: toggle buttons that keep one selected, selection by code and
// by name, unmatched toggles, and children that leave the group.
#include "scene/widgets/RadioGroup.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/core/SceneEvents.h"
#include "scene/resources/XmlData.h"
#include "scene/widgets/Button.h"
#include "tests/scene/widgets/WidgetProbes.h"
#include "tests/support/EventRecords.h"
#include "tests/support/WidgetFixture.h"

namespace {

using testsupport::MouseEvent;

class RadioGroupTest : public testsupport::WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    Sheet("toggle", 40, 20, 4, 2);
    group = new RadioGroup();
    root->AddCreatedItem(group);
    root->AddChild(group);
    groupLog = new widgetprobes::EventLog({sceneevent::kToggleChanged});
    group->AddHandler(groupLog);
    rootLog = new widgetprobes::EventLog({sceneevent::kToggleChanged});
    root->AddHandler(rootLog);
  }
  void TearDown() override {
    om::EventQueue::Clear();
    WidgetFixture::TearDown();
  }
  // A toggle button at (x, 100) with the click id, in the group.
  Button* Toggle(int32_t clickId, int32_t x, const std::wstring& name) {
    auto* button = new Button();
    group->AddCreatedItem(button);
    group->AddChild(button);
    const std::string xml =
        "<b anim='toggle' toggle='yes' clickID='" + std::to_string(clickId) + "' position='" + std::to_string(x) + ",100'/>";
    XmlData element;
    EXPECT_TRUE(element.Parse(xml.c_str(), L""));
    button->ApplyProperties(&element, button);
    button->SetName(name);
    return button;
  }
  void ClickAt(int32_t x, int32_t y) {
    for (int32_t type : {5, 6}) {
      om::Event e = MouseEvent(type, x, y);
      root->DispatchEvent(e);
      root->DispatchPostedEvents();
    }
    Advance(1000);  // the next click is no double click
  }
  bool IsOn(Item* item) { return item->GetSelected() && item->GetPressed(); }

  RadioGroup* group = nullptr;
  widgetprobes::EventLog* groupLog = nullptr;
  widgetprobes::EventLog* rootLog = nullptr;
};

TEST_F(RadioGroupTest, ClickingAToggleLeavesOnlyItSelected) {
  Button* a = Toggle(1, 100, L"a");
  Button* b = Toggle(2, 200, L"b");
  Button* c = Toggle(3, 300, L"c");
  ClickAt(210, 110);
  EXPECT_FALSE(IsOn(a));
  EXPECT_TRUE(IsOn(b));
  EXPECT_FALSE(IsOn(c));
  EXPECT_EQ(group->GetSelectedItem(), b);
  // Clicked again it flips itself off, and the group selects it again.
  ClickAt(210, 110);
  EXPECT_TRUE(IsOn(b));
  ClickAt(310, 110);
  EXPECT_FALSE(IsOn(b));
  EXPECT_TRUE(IsOn(c));
  // The group marks the toggles it handled but does not take them: the
  // listeners further on see each, its own handlers none.
  EXPECT_EQ(rootLog->seen.size(), 3u);
  EXPECT_TRUE(groupLog->seen.empty());
}

TEST_F(RadioGroupTest, UnmatchedTogglesGoToTheHandlersAndDuplicatesPickTheFirst) {
  Button* first = Toggle(4, 100, L"first");
  Button* second = Toggle(4, 200, L"second");
  root->PostEvent(sceneevent::kToggleChanged, 9, 1, 0);
  root->DispatchPostedEvents();
  EXPECT_EQ(groupLog->seen.size(), 1u);
  EXPECT_EQ(group->GetSelectedItem(), nullptr);
  root->PostEvent(sceneevent::kToggleChanged, 4, 1, 0);
  root->DispatchPostedEvents();
  EXPECT_EQ(group->GetSelectedItem(), first);
  EXPECT_FALSE(IsOn(second));
}

TEST_F(RadioGroupTest, SelectionByCodeAndByName) {
  Button* a = Toggle(1, 100, L"a");
  Button* b = Toggle(2, 200, L"b");
  group->SelectByName(L"b");
  EXPECT_TRUE(IsOn(b));
  group->SelectByName(L"nobody");
  EXPECT_TRUE(IsOn(b));
  // Null clears every child but keeps the item selected last.
  group->SelectItem(nullptr);
  EXPECT_FALSE(IsOn(a));
  EXPECT_FALSE(IsOn(b));
  EXPECT_EQ(group->GetSelectedItem(), b);
}

TEST_F(RadioGroupTest, AChildThatLeavesIsNeverHandedOut) {
  Button* a = Toggle(1, 100, L"a");
  Button* b = Toggle(2, 200, L"b");
  group->SelectItem(a);
  group->DetachChild(a);
  EXPECT_EQ(group->GetSelectedItem(), nullptr);
  delete a;
  group->SelectItem(b);
  delete b;  // leaves its parent on the way
  EXPECT_EQ(group->GetSelectedItem(), nullptr);
  // Detaching another child keeps the selection.
  Button* c = Toggle(3, 300, L"c");
  Button* d = Toggle(4, 400, L"d");
  group->SelectItem(c);
  group->DetachChild(d);
  EXPECT_EQ(group->GetSelectedItem(), c);
  delete d;
}

}  // namespace
