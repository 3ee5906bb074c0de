/*
 * Checks the text helpers: widening and narrowing, printing values, reading numbers and comma
 * lists, splitting and trimming. The readers report no errors; text they cannot use yields zero,
 * false or a default, and numbers out of range are held at the limits of their type. Most tests
 * walk a table of inputs and expected results, with the input added to the failure message.
 */
#include "shell/util/StringUtil.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

using om::Color;
using om::Point;
using om::Rect;

TEST(StringUtilTest, WideAndNarrowAreByteForByte) {
  const std::string bytes = "caf\xE9\x80\xFF";
  const std::wstring wide = om::ToWide(bytes);
  ASSERT_EQ(wide.size(), 6u);
  // Bytes from 0x80 up must keep their value and not be sign-extended when char is signed.
  EXPECT_EQ(wide[3], 0xE9);
  EXPECT_EQ(wide[4], 0x80);
  EXPECT_EQ(wide[5], 0xFF);
  EXPECT_EQ(om::ToNarrow(wide), bytes);

  EXPECT_EQ(om::ToNarrow(std::wstring(L"caf") + wchar_t(0xE9)), "caf\xE9");
  // One character above 0xFF makes the whole result empty; the part before it is not kept.
  EXPECT_EQ(om::ToNarrow(std::wstring(L"price ") + wchar_t(0x20AC)), "");
  EXPECT_EQ(om::ToNarrow(L""), "");

  // The caller owns the returned array and must free it with delete[]. A null input gives null
  // back.
  wchar_t* copy = om::NewWideString("a\xE9z");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::wstring(copy), (std::wstring{L'a', wchar_t(0xE9), L'z'}));
  delete[] copy;
  EXPECT_EQ(om::NewWideString(nullptr), nullptr);
}

TEST(StringUtilTest, ToText) {
  EXPECT_EQ(om::BoolToString(true), L"true");
  EXPECT_EQ(om::BoolToString(false), L"false");
  EXPECT_EQ(om::IntToString(0), L"0");
  EXPECT_EQ(om::IntToString(1234567), L"1234567");
  EXPECT_EQ(om::IntToString(-42), L"-42");
  // The minimum cannot be negated within int32, so printing a minus sign and then the negated
  // value would overflow.
  EXPECT_EQ(om::IntToString(INT32_MIN), L"-2147483648");
  // Alpha is left out of the text, so the 10 does not appear.
  EXPECT_EQ(om::ColorToString(Color(255, 128, 0, 10)), L"255,128,0");
}

TEST(StringUtilTest, Numbers) {
  // The two readers stop at different places: "1e2" is 1 as an integer, which ends at the e, but
  // 100 as a float. For the same reason "1e999" is a harmless 1 for the one and held at DBL_MAX
  // for the other.
  struct Case {
    const wchar_t* text;
    int32_t asInt;
    double asFloat;
  } cases[] = {
      {L"12,5", 12, 12},       // the comma became a blank
      {L" -7x", -7, -7},
      {L"abc", 0, 0},
      {L"", 0, 0},
      {L"0.25", 0, 0.25},
      {L"1e2", 1, 100},
      {L"\t+3", 3, 3},
      {L"-0.5e-1", 0, -0.05},
      // The leading number of a token; an exponent needs its digits.
      {L"12abc", 12, 12},
      {L"1.5e", 1, 1.5},
      {L"2e+", 2, 2},
      {L".5", 0, 0.5},
      {L"-", 0, 0},
      // Out of range: held at the type's limits (tiny values are 0).
      {L"3000000000", INT32_MAX, 3e9},
      {L"-99999999999", INT32_MIN, -99999999999.0},
      {L"1e999", 1, DBL_MAX},
      {L"-1e999", -1, -DBL_MAX},
      {L"1e-999", 1, 0},
      {L"0.000001e-400", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "text [" << om::ToNarrow(c.text) << "]");
    EXPECT_EQ(om::StringToInt(c.text), c.asInt);
    EXPECT_DOUBLE_EQ(om::StringToFloat(c.text), c.asFloat);
  }
}

TEST(StringUtilTest, PointsRectsAndColors) {
  EXPECT_EQ(om::StringToPoint(L"10,20"), Point(10, 20));
  EXPECT_EQ(om::StringToPoint(L"10"), Point(10, 0));
  EXPECT_EQ(om::StringToPoint(L"10.5,20"), Point(10, 0));  // the second read fails at ".5"
  EXPECT_EQ(om::StringToPoint(L"x,20"), Point(0, 0));      // once failed, always failed
  EXPECT_EQ(om::StringToRect(L"1 2 3 4"), Rect(1, 2, 3, 4));
  EXPECT_EQ(om::StringToRect(L"1,2,3,4"), Rect(1, 2, 3, 4));
  // Fields that the text does not reach stay 0.
  EXPECT_EQ(om::StringToRect(L" 1, 2"), Rect(1, 2, 0, 0));

  // Components keep their low byte: 300 becomes 300 - 256 = 44, and -1 becomes 255. Alpha is 255
  // unless a fourth number is read. In "1,2,x,4" reading ends at the x, so blue is 0 and the 4
  // never becomes the alpha.
  struct Case {
    const wchar_t* text;
    Color color;
  } colors[] = {
      {L"10,20,30", {10, 20, 30, 255}},
      {L"10,20,30,40", {10, 20, 30, 40}},
      {L"300,0,0", {44, 0, 0, 255}},
      {L"-1,256,0", {255, 0, 0, 255}},
      {L"255,0,0", {255, 0, 0, 255}},
      {L"", {0, 0, 0, 255}},
      {L"1,2,x,4", {1, 2, 0, 255}},
  };
  for (const Case& c : colors) {
    SCOPED_TRACE(om::ToNarrow(c.text));
    EXPECT_EQ(om::StringToColor(c.text), c.color);
  }
}

TEST(StringUtilTest, Bools) {
  // A leading positive number counts as true whatever follows it, while the words yes and true
  // match in either case but must be the entire text. A blank before or after the word makes it
  // false.
  struct Case {
    const wchar_t* text;
    bool value;
  } cases[] = {
      {L"1", true},     {L"2abc", true},  {L"Yes", true},  {L"TRUE", true},
      {L"true", true},  {L"0", false},    {L"00", false},  {L"no", false},
      {L"-1", false},   {L"", false},     {L" true", false}, {L"yes ", false},
      {L"truex", false}, {L"0x1", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(om::StringToBool(c.text), c.value) << "[" << om::ToNarrow(c.text) << "]";
}

TEST(StringUtilTest, Tokenize) {
  // With keep set, the delimiters between two tokens come back as one token, so "a,,b" gives ",,".
  // Those at the start or end are dropped either way, and text made of nothing else gives no
  // tokens. Without delimiters the text stays whole.
  struct Case {
    const wchar_t* text;
    const wchar_t* delimiters;
    bool keep;
    std::vector<std::wstring> tokens;
  } cases[] = {
      {L",a,,b,", L",", false, {L"a", L"b"}},
      {L",a,,b,", L",", true, {L"a", L",,", L"b"}},
      {L"", L",", true, {}},
      {L",,,", L",", true, {}},
      {L"one", L",", true, {L"one"}},
      {L"a b;c", L" ;", true, {L"a", L" ", L"b", L";", L"c"}},
      {L"a b", L"", false, {L"a b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(om::ToNarrow(c.text));
    // Starts with an entry to show that tokens are appended and the vector is not cleared.
    std::vector<std::wstring> out = {L"kept"};
    om::Tokenize(c.text, out, c.delimiters, c.keep);
    std::vector<std::wstring> expected = {L"kept"};
    expected.insert(expected.end(), c.tokens.begin(), c.tokens.end());
    EXPECT_EQ(out, expected);
  }
}

TEST(StringUtilTest, Trim) {
  EXPECT_EQ(om::Trim(L" \tabc\n"), L"abc");
  // A carriage return is not among the trimmed characters, so trimming takes the line feed and
  // stops there.
  EXPECT_EQ(om::Trim(L"abc\r\n"), L"abc\r");
  EXPECT_EQ(om::Trim(L"a b"), L"a b");
  EXPECT_EQ(om::Trim(L""), L"");
  EXPECT_EQ(om::Trim(L" \t\n "), L"");
}

}  // namespace
