// Text widgets and buttons made by type name from hostile XML: extreme,
// malformed and printf-like attribute values, state-colour names outside the
// five indexes, prefix lengths beyond the text, then drawn, clicked and given
// new text. None may crash or write outside its tables. The generator is
// seeded, so every run sees the same cases.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/system/Random.h"
#include "scene/core/ItemFactory.h"
#include "scene/widgets/Button.h"
#include "scene/widgets/ClickableLabel.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/TextBlock.h"
#include "shell/input/Event.h"
#include "tests/support/EventRecords.h"
#include "tests/support/FuzzBytes.h"
#include "tests/support/WidgetFixture.h"

namespace {

using testsupport::FuzzBelow;

// Builds one random XML element per round, turns it into a widget under the root, applies the
// attributes, then draws, changes, clicks and deletes it. A round passes when nothing crashes and
// the text bounds keep a width of zero or more. The event queue is reached through static calls
// and outlives a test, so TearDown empties it before the base fixture is taken down.
class WidgetFuzzTest : public testsupport::WidgetFixture {
 protected:
  void TearDown() override {
    om::EventQueue::Clear();
    WidgetFixture::TearDown();
  }
};

TEST_F(WidgetFuzzTest, HostileAttributesNeverCrash) {
  static const std::vector<std::string> kTypes = {"Label", "Button", "ClickableLabel", "TextBlock"};
  static const std::vector<std::string> kNames = {
      "text",  "font",     "align",          "size",           "color",            "backFill",
      "spacing", "toggle", "clickSound",     "keyEquivalents", "clickID",          "lineSkip",
      "anim",  "cel",      "clickStateColor", "clickStateColor9", "clickStateColor4", "clickStateColorX",
      "clickStateColor-1", "send_only_buttonclick", "shadowOffset", "alpha", "enabled", "selected"};
  static const std::vector<std::string> kValues = {
      "0",  "-1",  "2147483647", "-2147483648", "99999999999", "%s%n%d%x",
      "#",  "#nosuch", "#strRed", "fntSans",   "", "1,2,3,4,5",
      "a - b -- c\n\n\nd ", "-", " ", "\n", "0,0", "5000,5000",
      "-800,-600", "yes", "word wider than any block could be"};
  plat::SRand(16);
  for (int round = 0; round < 300; ++round) {
    const std::string type = kTypes[FuzzBelow(static_cast<uint32_t>(kTypes.size()))];
    const std::string xml = testsupport::FuzzElement("w", "itemType='" + type + "'", kNames, kValues, 7);
    XmlData element;
    ASSERT_TRUE(element.Parse(xml.c_str(), L"")) << xml;
    Item* item = nullptr;
    // ItemFactory is the core factory, so the two types it does not make are constructed directly;
    // itemType picks the class just for Label and Button.
    if (type == "ClickableLabel") item = new ClickableLabel();
    else if (type == "TextBlock") item = new TextBlock();
    else item = ItemFactory().CreateItem(&element);
    ASSERT_NE(item, nullptr) << xml;
    root->AddCreatedItem(item);
    root->AddChild(item);
    item->ApplyProperties(&element, item);
    if (item->IsA(classid::kLabel)) {
      auto* label = static_cast<Label*>(item);
      // The second argument runs from -5 (draw 0) to 34 (draw 39), so it can be negative or longer
      // than the text.
      label->SetAlign(4, static_cast<int32_t>(FuzzBelow(40)) - 5);
      DrawThroughRecorder(*label);
      label->SetPadding(3);
    }
    if (item->IsA(classid::kTextBlock)) {
      auto* block = static_cast<TextBlock*>(item);
      // Whatever text the attributes left is extended with a line break inside it, so the bounds
      // below are those of a changed text.
      block->SetText(block->GetText() + L" more-text\n here");
      om::Rect bounds;
      block->GetTextBounds(bounds);
      ASSERT_GE(bounds.width, 0) << xml;
    }
    DrawThroughRecorder(*item);
    // The second pair repeats the click on whatever state the first one left behind.
    for (int32_t mouse : {5, 6, 5, 6}) {
      om::Event e = testsupport::MouseEvent(mouse, 10, 10);
      root->DispatchEvent(e);
    }
    root->DispatchPostedEvents();
    // Deletion is requested after the posted events are delivered, and the pointer is not used
    // again.
    item->DeleteLater();
    Frame(16);
  }
}

}  // namespace
