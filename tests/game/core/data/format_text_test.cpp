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

TEST(FormatText128, FormatsAndCutsAtTheLabelLength) {
  EXPECT_EQ(FormatText128(L"Wave %d of %d", 2, 7), L"Wave 2 of 7");
  EXPECT_EQ(FormatText128(L"%ls!", L"Hello"), L"Hello!");
  const std::wstring longText(300, L'y');
  EXPECT_EQ(FormatText128(L"%ls", longText.c_str()), std::wstring(127, L'y'));
}

}  // namespace
