// The widget item factory: every type name it lists makes exactly its class,
// names are compared whole and with case, and everything else goes on to the
// core factory.
#include "scene/widgets/VarnItemFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/core/Item.h"
#include "scene/resources/XmlData.h"
#include "tests/support/SceneClockFixture.h"

namespace {

struct Kind {
  const char* type;
  int32_t classId;
};

// Every name the factory makes: its own, then those of the core factory.
const Kind kKinds[] = {
    {"CursorActor", classid::kCursorActor},
    {"ColorRect", classid::kColorRect},
    {"ClickableLabel", classid::kClickableLabel},
    {"Edit", classid::kEdit},
    {"FullScreenFader", classid::kFullScreenFader},
    {"MovieActor", classid::kMovieActor},
    {"ProgressBar", classid::kProgressBar},
    {"RadioGroup", classid::kRadioGroup},
    {"ScrollBar", classid::kScrollBar},
    {"ScrollItem", classid::kScrollItem},
    {"SliderKnob", classid::kSliderKnob},
    {"TextBlock", classid::kTextBlock},
    {"TiledBackground", classid::kTiledBackground},
    {"TiledActor", classid::kTiledActor},
    {"ParticleRect", classid::kParticleRect},
    {"Actor", classid::kActor},
    {"Clock", classid::kClock},
    {"Item", classid::kItem},
    {"Label", classid::kLabel},
    {"Button", classid::kButton},
};

class VarnItemFactoryTest : public testsupport::SceneClockFixture {
 protected:
  std::unique_ptr<Item> Create(const std::string& element) {
    XmlData xml;
    EXPECT_TRUE(xml.Parse(element.c_str(), L"")) << element;
    return std::unique_ptr<Item>(items.CreateItem(&xml));
  }
  std::unique_ptr<Item> CreateType(const char* type) { return Create(std::string("<i itemType='") + type + "'/>"); }
  VarnItemFactory items;
};

// Each name makes its own class: the item answers the class's id, and any
// other listed id it answers belongs to a class it is built on (whose item
// does not answer this one's id).
TEST_F(VarnItemFactoryTest, EveryListedNameConstructsItsClass) {
  std::vector<std::unique_ptr<Item>> made;
  for (const Kind& k : kKinds) {
    made.push_back(CreateType(k.type));
    ASSERT_TRUE(made.back()) << k.type;
    EXPECT_TRUE(made.back()->IsA(k.classId)) << k.type;
  }
  const size_t n = std::size(kKinds);
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      if (i == j || !made[i]->IsA(kKinds[j].classId)) continue;
      EXPECT_FALSE(made[j]->IsA(kKinds[i].classId)) << kKinds[i].type << " made as " << kKinds[j].type;
    }
  }
  EXPECT_EQ(log.find(L"could not be created"), std::wstring::npos) << log;
  EXPECT_TRUE(items.IsA(classid::kVarnItemFactory));
  EXPECT_TRUE(items.IsA(classid::kItemFactory));
}

TEST_F(VarnItemFactoryTest, NamesAreComparedWholeWithCase) {
  for (const char* type : {"textblock", "TextBlock ", "Text", "ColorRectangle", "Tiled", "TiledActors", "Widget"}) {
    log.clear();
    EXPECT_EQ(CreateType(type), nullptr) << type;
    EXPECT_NE(log.find(L"unknown Item type"), std::wstring::npos) << type;
  }
  log.clear();
  EXPECT_EQ(Create("<i name='x'/>"), nullptr);
  EXPECT_EQ(Create("<i itemType=''/>"), nullptr);
  EXPECT_EQ(items.CreateItem(nullptr), nullptr);
  EXPECT_TRUE(log.empty()) << log;
}

}  // namespace
