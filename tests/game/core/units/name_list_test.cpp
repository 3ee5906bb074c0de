// The creature names: reading xml\names.XML and handing names out by
// category, without repeats while free names are left.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/core/units/NameList.h"
#include "platform/system/Random.h"
#include "scene/resources/XmlData.h"

namespace {

// A text that does not parse is reported as a failure here, but the read still goes on and the
// list is returned.
NameList Read(const char* text) {
  NameList names{NameList::Empty{}};
  XmlData xml;
  EXPECT_TRUE(xml.Parse(text, L""));
  names.Read(xml);
  return names;
}

TEST(NameList, ReadsCategoriesAndSkipsEmptyNames) {
  // The category is the enclosing tag, and the tag around a name does not matter: both n and x
  // count. The empty n is dropped, so four elements give three names.
  NameList names = Read("<names><gnomes><n>Alf</n><n/><n>Bert</n></gnomes><bugs><x>Zip</x></bugs></names>");
  ASSERT_EQ(names.Count(), 3);
  EXPECT_EQ(names[0].category, L"gnomes");
  EXPECT_EQ(names[1].name, L"Bert");
  EXPECT_EQ(names[2].category, L"bugs");
  EXPECT_FALSE(names[2].used);
}

TEST(NameList, ThreeNamesForFourUnitsRepeatOnlyWhenAllAreOut) {
  plat::SRand(7);
  NameList names = Read("<names><bugs><n>A</n><n>B</n><n>C</n></bugs><gnomes><n>G</n></gnomes></names>");
  std::set<std::wstring> first;
  // Which name comes first depends on the random numbers, so the picks go into a set: three picks
  // fill it with three names only if none repeats.
  for (int i = 0; i < 3; ++i) first.insert(names.PickName(L"bugs"));
  EXPECT_EQ(first, (std::set<std::wstring>{L"A", L"B", L"C"}));
  const std::wstring fourth = names.PickName(L"bugs");
  EXPECT_EQ(first.count(fourth), 1u);
  // One leaves play: its name is the only free one.
  names.ReleaseName(L"bugs", L"B");
  EXPECT_EQ(names.PickName(L"bugs"), L"B");
  names.ReleaseName(L"gnomes", L"A");  // another category's name: nothing
  // Every bugs name is in use again after B was picked, so a release that ignored the category
  // would show up here as a free A.
  for (int i = 0; i < names.Count(); ++i) {
    if (names[i].category == L"bugs") {
      EXPECT_TRUE(names[i].used);
    }
  }
  names.ResetUsed();
  for (int i = 0; i < names.Count(); ++i) EXPECT_FALSE(names[i].used);
  EXPECT_EQ(names.PickName(L"nobody"), NameList::kDefaultName);
  names.Clear();
  EXPECT_EQ(names.Count(), 0);
  EXPECT_EQ(names.PickName(L"bugs"), NameList::kDefaultName);
}

}  // namespace
