#include "game/core/data/FormatText.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatPath260, FillsTwoTextsAndNeverCutsAPath) {
  EXPECT_EQ(FormatPath260(L"%s%s", L"/home/a/.local/share/Thornwall/", L"profiles/"),
            L"/home/a/.local/share/Thornwall/profiles/");
  EXPECT_EQ(FormatPath260(L"%s\\%s 100%%", L"a", L"b"), L"a\\b 100%");
  EXPECT_EQ(FormatPath260(L"%s %s %s", L"a", L"b"), L"a b %s");  // a third has nothing to take
  const std::wstring deep(400, L'x');
  EXPECT_EQ(FormatPath260(L"%sprofiles/", deep, L"").size(), 409u);
}

TEST(FormatChecked, FillsOnlyTheDeclaredPlaceholdersInOrder) {
  struct Case {
    const wchar_t* format;
    std::wstring expected;
  };
  // A level name and a wave number, as the play dialog's texts take them.
  const Case cases[] = {
      {L"Wave %i of %s", L"Wave 3 of ten"},
      {L"Wave %d of %ls", L"Wave 3 of ten"},
      {L"100%% done", L"100% done"},
      {L"%s then %i", L"%s then 3"},           // a text placeholder first: the number waits for %i
      {L"%n %x %p %5s %", L"%n %x %p %5s %"},  // anything else is printed as it stands
      {L"%i %i %i", L"3 %i %i"},               // the number is used once; %s never took it
      {L"no placeholder", L"no placeholder"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatText128(c.format, {3, L"ten"}), c.expected) << c.format;
}

TEST(FormatChecked, CutsAtTheCallersBuffer) {
  const std::wstring longText(300, L'y');
  EXPECT_EQ(FormatText128(L"%ls", {longText}), std::wstring(127, L'y'));
  EXPECT_EQ(FormatWide256(L"%s!", {longText}).size(), 255u);
  EXPECT_EQ(FormatWide64(L"%s!", {longText}).size(), 63u);
  EXPECT_EQ(FormatChecked(4, L"%d", {123456}), L"123");

}

}  // namespace
