/*
 * Checks how items take their state from XML, in three steps of growing size: single attributes by
 * name, whole elements that pull in further resources, and trees of items. Every test runs with a
 * temporary directory as its current directory, so the relative names in the resource references
 * lead to the files the test has just written. For the length of a test the fixture puts its own
 * manager and root into the two globals and gathers debug text in one string, which the tests
 * search for messages. Trees come from a recursive helper that gives an item its attributes before
 * hanging it under its parent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/Debug.h"
#include "scene/core/Item.h"
#include "scene/core/RootItem.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "tests/support/TempDir.h"

using testsupport::ScopedChdir;
using testsupport::TempDir;

namespace {

class ItemXmlTest : public ::testing::Test {
 protected:
  // The globals get plain pointers to members of this fixture. TearDown has to put the old values
  // back before those members are destroyed, or later tests would see dangling pointers.
  void SetUp() override {
    _savedManager = g_pResourceManager;
    _savedRoot = g_pRootItem;
    g_pResourceManager = &_manager;
    g_pRootItem = &_root;
    // The sink appends, so text from several calls piles up until a test clears it. It captures
    // this, which is why TearDown must hand back the previous sink.
    _previousSink = plat::SetDebugSink([this](const std::wstring& t) { _debug += t; });
  }
  void TearDown() override {
    plat::SetDebugSink(_previousSink);
    g_pResourceManager = _savedManager;
    g_pRootItem = _savedRoot;
  }

  TempDir _dir;
  // Initialised from _dir, so it has to stay declared after it. Destruction runs the other way
  // round: the root and the manager go first, then this member, then the directory.
  ScopedChdir _cd{_dir.Path()};
  ResourceManager _manager;
  RootItem _root;
  std::wstring _debug;
  plat::DebugSink _previousSink;
  ResourceManager* _savedManager = nullptr;
  RootItem* _savedRoot = nullptr;
};

// The values also pin the text conversions. Numbers skip leading blanks, take a sign and stop at
// the first character that doesn't fit: "12abc" gives 12, "x" gives 0, and 99999999999 stops at
// the int32 maximum. "yes", "1" and "TRUE" read as true, "no" and "false" as false.
TEST_F(ItemXmlTest, AttributeTable) {
  Item item;
  struct Case {
    const wchar_t* name;
    const wchar_t* value;
    std::function<bool(Item&)> check;
  } cases[] = {
      {L"clipRect", L"1,2,3,4", [](Item& i) { return i.GetClipRect() == om::Rect(1, 2, 3, 4); }},
      {L"isOnIgnoresTrans", L"yes", [](Item& i) { return i.GetIsOnIgnoresTrans(); }},
      {L"modal", L"1", [](Item& i) { return i.IsModal(); }},
      {L"size", L"30 40", [](Item& i) { return i.GetSize() == om::Point(30, 40); }},
      {L"name", L"Panel", [](Item& i) { return i.GetName() == L"Panel"; }},
      {L"position", L"-5,6", [](Item& i) { return i.GetPosition() == om::Point(-5, 6); }},
      {L"priority", L"12abc", [](Item& i) { return i.GetPriority() == 12; }},
      {L"visible", L"false", [](Item& i) { return !i.GetVisible(); }},
      {L"enabled", L"no", [](Item& i) { return !i.GetEnabled(); }},
      {L"selected", L"TRUE", [](Item& i) { return i.GetSelected(); }},
      {L"clickID", L"  +77", [](Item& i) { return i.GetClickID() == 77; }},
      {L"height", L"x", [](Item& i) { return i.GetHeight() == 0; }},
      {L"width", L"99999999999", [](Item& i) { return i.GetWidth() == 2147483647; }},
  };
  for (const Case& c : cases) {
    // True means that the name is known, not that the value was usable: height with the value "x"
    // still returns true and stores 0.
    EXPECT_TRUE(item.ParseAttribute(c.name, c.value)) << c.name;
    EXPECT_TRUE(c.check(item)) << c.name;
  }
  EXPECT_FALSE(item.ParseAttribute(L"Position", L"1,1"));  // names are case-sensitive
  EXPECT_FALSE(item.ParseAttribute(L"properties", L"x"));  // ApplyProperties' business
  EXPECT_FALSE(item.ParseAttribute(L"pressed", L"1"));
}

// The attributes run in this order: position 1,2 from the item, width 1 from base, then priority
// 3, size 10,20, position 9,9 and the name from look, and last priority 5 from the item. The
// unknown bogus attribute is passed over. The references also differ from the written file name in
// case and slash, which the lookup must accept.
TEST_F(ItemXmlTest, PropertiesApplyAtTheirPlaceInTheAttributeOrder) {
  ASSERT_TRUE(_dir.Write("Cfg/Looks.xml",
                         "<looks><look priority='3' size='10,20' position='9,9' name='#lookName'/>"
                         "<base width='1' properties='cfg/looks.xml:look'/></looks>"));
  ASSERT_TRUE(_dir.Write("strings.xml", "<r><string id='lookName' value='Looked'/></r>"));
  // The list has to be loaded before ApplyProperties runs, because that is when "#lookName" is
  // replaced by its value.
  _manager.LoadResourceList(L"strings.xml");
  XmlData xml;
  ASSERT_TRUE(xml.Parse("<item position='1,2' properties='cfg\\Looks.xml:base' priority='5' bogus='1'/>", L""));
  Item item;
  item.ApplyProperties(&xml, &item);
  EXPECT_EQ(item.GetPosition(), om::Point(9, 9));  // the earlier attribute is overridden
  EXPECT_EQ(item.GetPriority(), 5);                // the later one overrides the resource
  EXPECT_EQ(item.GetSize(), om::Point(10, 20));    // nested resources apply in place too
  EXPECT_EQ(item.GetName(), L"Looked");            // defines work in resource values too
  item.ApplyProperties(&xml, nullptr);             // no target: nothing
  item.ApplyProperties(nullptr, &item);
}

// The elements a and b refer to each other, so without a limit the recursion would not end. Both
// must still have applied their own attributes before the chain is cut.
TEST_F(ItemXmlTest, PropertiesChainsStopAtADepthLimit) {
  ASSERT_TRUE(_dir.Write("loop.xml",
                         "<r><a priority='1' properties='loop.xml:b'/><b width='7' properties='loop.xml:a'/></r>"));
  XmlData xml;
  ASSERT_TRUE(xml.Parse("<item properties='loop.xml:a'/>", L""));
  Item item;
  item.ApplyProperties(&xml, &item);
  EXPECT_EQ(item.GetPriority(), 1);
  EXPECT_EQ(item.GetWidth(), 7);
  // One round through a and b would already set both values, so the message is what shows that the
  // limit was reached.
  EXPECT_NE(_debug.find(L"\"properties\" nested deeper than 16 levels"), std::wstring::npos) << _debug;
}

TEST_F(ItemXmlTest, LoadFromXmlAndSetPropertiesFromString) {
  ASSERT_TRUE(_dir.Write("Menus.xml", "<menus><hud><panel position='4,5' clickID='3'/></hud></menus>"));
  XmlData xml;
  ASSERT_TRUE(xml.Open(L"menus.xml"));
  Item item;
  // The path starts below the document's root element, so menus is not part of it.
  item.LoadFromXml(&xml, L"hud/panel");
  EXPECT_EQ(item.GetPosition(), om::Point(4, 5));
  item.LoadFromXml(&xml, L"hud/nothere");  // nothing happens
  Item other;
  other.SetPropertiesFromString(L"menus.xml:hud/panel");
  EXPECT_EQ(other.GetClickID(), 3);
  // Unknown resources and paths are skipped with a debug line.
  _debug.clear();
  other.SetPropertiesFromString(L"nofile.xml:hud/panel");
  other.SetPropertiesFromString(L"menus.xml:hud/nothere");
  other.SetPropertiesFromString(L"");
  // A failed lookup must leave the values set earlier as they were.
  EXPECT_EQ(other.GetClickID(), 3);
  EXPECT_NE(_debug.find(L"no element nofile.xml:hud/panel"), std::wstring::npos) << _debug;
  EXPECT_NE(_debug.find(L"no element menus.xml:hud/nothere"), std::wstring::npos) << _debug;
}

// Builds items for every child element, recursively, as a screen loader does.
void BuildTree(XmlData& element, Item* parent, std::vector<std::unique_ptr<Item>>& owned) {
  // The loop owns the child returned by each call and ends at the first null. The element itself
  // keeps the place among its children, so the recursion has to walk the child and not this
  // element again.
  for (std::unique_ptr<XmlData> child(element.CreateFromChild(L"")); child;
       child.reset(element.CreateFromNextChild())) {
    // Parents hold raw pointers to their children. Separate heap objects keep their addresses when
    // the vector grows, which items stored by value would not.
    owned.push_back(std::make_unique<Item>());
    Item* item = owned.back().get();
    item->ApplyProperties(child.get(), item);
    parent->AddChild(item);
    BuildTree(*child, item, owned);
  }
}

TEST_F(ItemXmlTest, TreesBuiltFromXmlFindByNameAndReparent) {
  XmlData xml;
  ASSERT_TRUE(xml.Parse("<screen>"
                        "<item name='menu' priority='2'>"
                        "  <item name='button' position='10,0'/>"
                        "  <!-- a comment -->"
                        "  <item name='list'><item name='button' position='0,10'/></item>"
                        "</item>"
                        "<item name='hud' priority='1' visible='no'/>"
                        "</screen>",
                        L""));
  std::vector<std::unique_ptr<Item>> owned;
  BuildTree(xml, &_root, owned);
  // Menu, its button, the list, the list's button and the hud make five. The XML comment makes no
  // item.
  ASSERT_EQ(owned.size(), 5u);
  Item* menu = _root.FindChild(L"menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetChildren().count, 2);
  // Two items are called button. The search from the menu answers with its direct child, and the
  // one inside the list is reached through the list.
  EXPECT_EQ(menu->FindDescendant(L"button")->GetPosition(), om::Point(10, 0));
  Item* list = menu->FindChild(L"list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->FindChild(L"button")->GetPosition(), om::Point(0, 10));
  Item* hud = _root.FindItem(L"hud");
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(hud->GetVisible());
  EXPECT_EQ(_root.GetSortedChildren().data[0], hud);  // priority 1 before 2
  // Moving the list under the hud takes it (and its button) out of the menu.
  hud->AddChild(list);
  EXPECT_EQ(menu->GetChildren().count, 1);
  EXPECT_EQ(hud->FindDescendant(L"button")->GetPosition(), om::Point(0, 10));
  EXPECT_EQ(menu->FindDescendant(L"button")->GetPosition(), om::Point(10, 0));
  // Deleting the hud detaches the list, which stays alive but is emptied too.
  Item* button = list->FindChild(L"button");
  for (auto& p : owned)
    if (p.get() == hud) p.reset();
  EXPECT_EQ(list->GetParent(), nullptr);
  EXPECT_EQ(list->GetChildren().count, 0);
  EXPECT_EQ(button->GetParent(), nullptr);
  EXPECT_EQ(_root.GetChildren().count, 1);
  // An inactive root would skip its children, so it is switched on to make the cycle really walk
  // them after the deletion.
  _root.SetInactive(false);
  _root.Cycle();
  // The destructors take the items out of the root, which outlives this vector and must not keep
  // pointers to them.
  owned.clear();
  EXPECT_EQ(_root.GetChildren().count, 0);
}

}  // namespace
