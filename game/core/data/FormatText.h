#pragma once
// Formatting helpers of the game for file names and labels.
//
// Formats often come from data (the text table), so none of them hands a
// format to printf: each fills only the placeholders its caller declares, in
// order, and prints every other '%' as it stands.
#include <cstdint>
#include <initializer_list>
#include <string>

// The format with its first "%s" replaced by a and its second by b ("%%"
// gives "%"; other text is kept as it stands). Paths are never cut: the
// result is as long as it needs to be.
std::wstring FormatPath260(const std::wstring& format, const std::wstring& a, const std::wstring& b);

// One argument of a checked format: a text (for "%s" or "%ls") or a whole
// number (for "%i" or "%d").
struct FormatArg {
  FormatArg(const std::wstring& text) : text(text), isText(true) {}  // NOLINT: implicit on purpose
  FormatArg(const wchar_t* text) : text(text ? text : L""), isText(true) {}  // NOLINT
  FormatArg(int32_t number) : number(number) {}  // NOLINT

  std::wstring text;
  int32_t number = 0;
  bool isText = false;
};

// The checked formatter: the arguments fill the placeholders of the format
// in order, each only the kind it is ("%s"/"%ls" a text, "%i"/"%d" a number);
// "%%" gives "%". A placeholder of the wrong kind, one with no argument left,
// and any other '%' are printed as they stand; unused arguments are dropped.
// The result holds at most bufferChars - 1 characters (a caller's buffer of
// bufferChars with its terminating 0): longer text is cut there.
std::wstring FormatChecked(size_t bufferChars, const std::wstring& format, std::initializer_list<FormatArg> args);

// FormatChecked into a label's 128 characters.
inline std::wstring FormatText128(const std::wstring& format, std::initializer_list<FormatArg> args) {
  return FormatChecked(128, format, args);
}
// FormatChecked into a path buffer of 256 characters.
inline std::wstring FormatWide256(const std::wstring& format, std::initializer_list<FormatArg> args) {
  return FormatChecked(256, format, args);
}
// FormatChecked into a short label's buffer of 64 characters.
inline std::wstring FormatWide64(const std::wstring& format, std::initializer_list<FormatArg> args) {
  return FormatChecked(64, format, args);
}
// FormatChecked into a page number's buffer of 16 characters: at most 15
// characters are kept.
inline std::wstring FormatWide16(const std::wstring& format, std::initializer_list<FormatArg> args) {
  return FormatChecked(16, format, args);
}
