// Tiled actors, progress bars, edit fields, slider knobs, scroll items and
// scroll bars from hostile XML: extreme, malformed and printf-like attribute
// values, zero and negative sizes, limits and tracks, scroll items that name
// the wrong kind of item; then drawn, clicked, dragged, typed into and
// cycled. None may crash, divide by zero or loop without end. The generator
// is seeded, so every run sees the same cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/Random.h"
#include "scene/resources/XmlData.h"
#include "scene/widgets/Edit.h"
#include "scene/widgets/ProgressBar.h"
#include "scene/widgets/ScrollBar.h"
#include "scene/widgets/ScrollItem.h"
#include "scene/widgets/SliderKnob.h"
#include "scene/widgets/TiledActor.h"
#include "shell/input/Event.h"
#include "shell/input/MousePosition.h"
#include "tests/scene/widgets/WidgetProbes.h"
#include "tests/support/EventRecords.h"
#include "tests/support/FuzzBytes.h"
#include "tests/support/WidgetFixture.h"

namespace {

using testsupport::FuzzBelow;

class ControlsFuzzTest : public testsupport::WidgetFixture {
 protected:
  void TearDown() override {
    // Rounds can leave posted events behind, and the static queue would carry them into the next
    // test.
    om::EventQueue::Clear();
    WidgetFixture::TearDown();
  }
};

// Any name not listed ends up as a scroll bar, so a type added to kTypes needs its own line here
// or it would be tested as a scroll bar without notice.
Item* MakeControl(const std::string& type) {
  if (type == "TiledActor") return new TiledActor();
  if (type == "TiledBackground") return new TiledBackground();
  if (type == "ProgressBar") return new ProgressBar();
  if (type == "Edit") return new Edit();
  if (type == "SliderKnob") return new SliderKnob();
  if (type == "ScrollItem") return new ScrollItem();
  return new ScrollBar();
}

TEST_F(ControlsFuzzTest, HostileAttributesNeverCrash) {
  // The names of these sheets are among the attribute values, so some rounds get real images and
  // others names that lead nowhere.
  Sheet("nine", 16, 16, 3, 3);
  Sheet("strip", 8, 8, 2, 1);
  Sheet("one", 20, 10, 1, 1);
  static const std::vector<std::string> kTypes = {"TiledActor", "TiledBackground", "ProgressBar", "Edit",
                                       "SliderKnob", "ScrollItem",      "ScrollBar"};
  // The names are not sorted by control, so a control is also given attributes that belong to
  // another one.
  static const std::vector<std::string> kNames = {
      "anim",        "minSize",     "colorKey",      "animempty",  "animfull",    "horizontal", "orientation",
      "percentage",  "settingID",   "font",          "text",       "align",       "size",       "maxChars",
      "maxCharsWidth", "keyDownTimeout", "disallowedChars", "confines", "snapTo",  "lineSize",   "pageSize",
      "background",  "btnUp",       "btnDown",       "btnToTop",   "btnToBottom", "thumb",      "baseClickID",
      "scrollItem",  "clickID",     "position",      "origin"};
  // "list" names the scroll item made below and "self" the control under test, so a control can be
  // told to use a valid partner, itself, or an item of the wrong kind.
  static const std::vector<std::string> kValues = {"0",     "-1",    "-7",       "2147483647", "-2147483648", "99999999999",
                                        "%s%n%d", "#",    "#nosuch",  "nine",       "strip",       "one",
                                        "fntSans", "",    "0,0",      "0,0,0,0",    "5000,5000",   "-800,-600",
                                        "1,1",   "yes",   "no",       "list",       "self",        "100,50,0,0",
                                        "0,0,200,300", "-10,-10,-5,-5", "abc def ghi jkl mno pqr"};
  // The window and its list stay for all rounds, so what one control does to the list is still
  // there for the next.
  auto* window = new Item(L"window");
  root->AddCreatedItem(window);
  root->AddChild(window);
  window->SetSize(om::Point(100, 100));
  auto* list = new ScrollItem();
  list->SetName(L"list");
  root->AddCreatedItem(list);
  window->AddChild(list);
  plat::SRand(17);
  for (int round = 0; round < 300; ++round) {
    const std::string& type = kTypes[FuzzBelow(static_cast<uint32_t>(kTypes.size()))];
    const std::string xml = testsupport::FuzzElement("w", "", kNames, kValues, 8);
    XmlData element;
    ASSERT_TRUE(element.Parse(xml.c_str(), L"")) << xml;
    Item* item = MakeControl(type);
    // The name must be set and the control attached before the attributes are applied, so that a
    // value of "self" can find it.
    item->SetName(L"self");
    root->AddCreatedItem(item);
    (FuzzBelow(2) ? window : static_cast<Item*>(root.get()))->AddChild(item);
    item->ApplyProperties(&element, item);
    DrawThroughRecorder(*item);
    om::SetMousePosition(om::Point(5, 5));
    // A press, a move and a release: only the move is at x 25 (5 + 20), the other two are at 5.
    // The shared mouse position is moved to (25, 5) after the press, so a control that reads it
    // sees a drag even if it ignores the event's own point.
    for (int32_t mouse : {5, 4, 6}) {
      om::Event e = testsupport::MouseEvent(mouse, 5 + 20 * (mouse == 4), 5);
      root->DispatchEvent(e);
      om::SetMousePosition(om::Point(25, 5));
    }
    // Each symbol is also sent as the typed character, so an edit field gets a plain letter,
    // control characters, and values above 127.
    for (int32_t key : {97, 9, 8, 276, 279, 127, 233}) {
      Advance(30);
      om::Event e = widgetprobes::KeyPress(key, key);
      root->DispatchEvent(e);
    }
    if (item->IsA(classid::kScrollBar)) {
      auto* bar = static_cast<ScrollBar*>(item);
      // Runs from one below the base id to six above it, to cover codes on both sides of the bar's
      // own. With a base of 2147483647 the next code wraps round to -2147483648. The events go
      // straight to the bar, not through the root.
      for (int32_t k = -1; k <= 6; ++k) {
        om::Event e;
        e.SetType(24);
        // Wrapping on purpose: a hostile base id may sit at the int range's ends.
        e.SetCode(static_cast<int32_t>(static_cast<uint32_t>(bar->GetBaseClickID()) + static_cast<uint32_t>(k)));
        bar->HandleEvent(e);
      }
    }
    // These direct calls bring in numbers that no attribute value above supplies.
    if (item->IsA(classid::kSliderKnob)) static_cast<SliderKnob*>(item)->SetValue(1.5f, true);
    if (item->IsA(classid::kScrollItem)) static_cast<ScrollItem*>(item)->ScrollTo(2.0, -1.0);
    root->DispatchPostedEvents();
    Frame(300);
    // The second draw matters because the input, the posted events and the long frame may have
    // changed sizes and positions since the first.
    DrawThroughRecorder(*item);
    item->DeleteLater();
    // The frame gives the deferred delete its chance to run before the next round adds another
    // item named "self".
    Frame(16);
  }
}

}  // namespace
