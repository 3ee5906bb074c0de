// The core item factory: the type names it knows, and what it answers for
// the others.
#include "scene/core/ItemFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scene/core/Actor.h"
#include "scene/core/Clock.h"
#include "scene/core/Item.h"
#include "tests/support/SceneClockFixture.h"

namespace {

class ItemFactoryTest : public testsupport::SceneClockFixture {
 protected:
  // The element is destroyed on return, so the created item must not depend on it. The caller owns
  // the result, and null stands for no item.
  std::unique_ptr<Item> Create(const char* element) {
    XmlData xml;
    EXPECT_TRUE(xml.Parse(element, L"")) << element;
    return std::unique_ptr<Item>(items.CreateItem(&xml));
  }
  ItemFactory items;
};

TEST_F(ItemFactoryTest, KnowsTheCoreClassesByExactName) {
  struct Case {
    const char* xml;
    int32_t classId;
    const wchar_t* name;
  };
  const Case cases[] = {
      {"<i itemType=\"Actor\"/>", classid::kActor, L"Actor"},
      {"<i itemType=\"Clock\"/>", classid::kClock, L"Clock"},
      {"<i itemType=\"Item\"/>", classid::kItem, L"Item"},
      {"<i itemType=\"Label\"/>", classid::kLabel, L"Label"},
      {"<i itemType=\"Button\"/>", classid::kButton, L"Button"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Item> item = Create(c.xml);
    ASSERT_TRUE(item) << c.xml;
    EXPECT_TRUE(item->IsA(c.classId)) << c.xml;
    EXPECT_EQ(item->GetName(), c.name);
  }
  // Creating a known type must write nothing to the log.
  EXPECT_TRUE(log.empty());
}

// The factory reads the type and leaves the other attributes to a later step. The expected name,
// position and size are those of a new Item, not those in the element.
TEST_F(ItemFactoryTest, SetsNothingFromTheElement) {
  std::unique_ptr<Item> item = Create("<i itemType=\"Item\" name=\"x\" position=\"5,6\" size=\"10,10\"/>");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->GetName(), L"Item");
  EXPECT_EQ(item->GetPosition(), om::Point(0, 0));
  EXPECT_EQ(item->GetSize(), om::Point(800, 600));
  EXPECT_EQ(item->GetParent(), nullptr);
}

// Differs from a known name in case alone, which is enough to be refused.
TEST_F(ItemFactoryTest, UnknownTypeIsLoggedWithItsText) {
  EXPECT_FALSE(Create("<i itemType=\"label\"/>"));
  EXPECT_NE(log.find(L"unknown Item type label could not be created."), std::wstring::npos) << log;
}

TEST_F(ItemFactoryTest, MissingOrEmptyTypeIsSilent) {
  EXPECT_FALSE(Create("<i name=\"x\"/>"));
  EXPECT_FALSE(Create("<i itemType=\"\"/>"));
  EXPECT_FALSE(items.CreateItem(nullptr));
  EXPECT_TRUE(log.empty()) << log;
}

// The type name comes from data. Used as a format string, its %s and %n would make the logger read
// and write through arguments that were not passed.
TEST_F(ItemFactoryTest, TextFromDataIsNotAFormat) {
  EXPECT_FALSE(Create("<i itemType=\"%s%n%d\"/>"));
  EXPECT_NE(log.find(L"unknown Item type %s%n%d could not be created."), std::wstring::npos) << log;
}

TEST_F(ItemFactoryTest, ClassIds) {
  EXPECT_TRUE(items.IsA(classid::kItemFactory));
  EXPECT_TRUE(items.IsA(classid::kBase));
  EXPECT_FALSE(items.IsA(classid::kItem));
  // The factory has no name of its own and reports that of its base class.
  EXPECT_EQ(items.GetName(), L"Base");
}

}  // namespace
