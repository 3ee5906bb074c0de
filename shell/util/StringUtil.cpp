#include "shell/util/StringUtil.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cwchar>

#include "platform/system/Latin1.h"

namespace om {

namespace {

// Reads whitespace-separated decimal numbers from the text, with every ","
// taken as a blank, as stream extraction would: leading blanks are skipped, a
// sign is allowed, and reading stops at the first character that cannot
// continue the number (so "12abc" gives 12 and "1.5e" gives 1.5). A value out
// of the type's range holds at its limit. Once a read fails, every later read
// fails too.
class NumberReader {
 public:
  explicit NumberReader(const std::wstring& text) : _text(text) {}

  // Reads the next number into value; on failure value keeps what it held.
  bool Read(int32_t& value) {
    std::string number;
    if (!Scan(number, false)) return false;
    int64_t read = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), read);
    (void)end;
    if (error == std::errc::result_out_of_range || read > INT32_MAX || read < INT32_MIN)
      value = number[0] == '-' ? INT32_MIN : INT32_MAX;
    else
      value = static_cast<int32_t>(read);
    return true;
  }

  bool Read(double& value) {
    std::string number;
    if (!Scan(number, true)) return false;
    double read = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), read);
    (void)end;
    if (error == std::errc::result_out_of_range) {
      // Too large holds at the largest value; too small is 0.
      const bool negative = number[0] == '-';
      read = Huge(number) ? (negative ? -DBL_MAX : DBL_MAX) : (negative ? -0.0 : 0.0);
    }
    value = read;
    return true;
  }

 private:
  bool IsBlank(wchar_t c) const {
    return c == L',' || c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
  }
  bool IsDigit(size_t at) const { return at < _text.size() && _text[at] >= L'0' && _text[at] <= L'9'; }
  bool Is(size_t at, wchar_t a, wchar_t b = 0) const {
    return at < _text.size() && (_text[at] == a || (b != 0 && _text[at] == b));
  }

  // True when the scanned number is at least 1 in magnitude (its leading
  // non-zero digit stands before the decimal point once the exponent is
  // applied).
  static bool Huge(const std::string& number) {
    int64_t before = 0, leading = -1, digits = 0, exponent = 0;
    size_t i = number[0] == '-' ? 1 : 0;
    bool point = false;
    for (; i < number.size() && number[i] != 'e'; ++i) {
      if (number[i] == '.') {
        point = true;
        continue;
      }
      if (!point) ++before;
      if (leading < 0 && number[i] != '0') leading = digits;
      ++digits;
    }
    if (leading < 0) return false;
    if (i < number.size()) {
      const bool negative = number[++i] == '-';
      if (negative) ++i;
      for (; i < number.size(); ++i) exponent = std::min<int64_t>(exponent * 10 + (number[i] - '0'), 100000);
      if (negative) exponent = -exponent;
    }
    return before - leading + exponent > 0;
  }

  // The characters of the next number (without a leading "+"), for from_chars.
  bool Scan(std::string& number, bool fraction) {
    if (_failed) return false;
    while (_pos < _text.size() && IsBlank(_text[_pos])) ++_pos;
    size_t at = _pos;
    if (Is(at, L'-')) number += '-';
    if (Is(at, L'+', L'-')) ++at;
    bool digits = false;
    for (; IsDigit(at); ++at, digits = true) number += static_cast<char>(_text[at]);
    if (fraction) {
      if (Is(at, L'.') && (digits || IsDigit(at + 1))) {
        number += '.';
        for (++at; IsDigit(at); ++at, digits = true) number += static_cast<char>(_text[at]);
      }
      // An exponent counts only when digits follow it.
      size_t e = at + 1;
      if (Is(e, L'+', L'-')) ++e;
      if (digits && Is(at, L'e', L'E') && IsDigit(e)) {
        number += 'e';
        if (_text[at + 1] == L'-') number += '-';
        for (at = e; IsDigit(at); ++at) number += static_cast<char>(_text[at]);
      }
    }
    if (!digits) {
      _failed = true;
      return false;
    }
    _pos = at;
    return true;
  }

  const std::wstring& _text;
  size_t _pos = 0;
  bool _failed = false;
};

wchar_t LowerAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c; }

bool EqualsNoCase(const std::wstring& text, const wchar_t* word) {
  size_t i = 0;
  for (; word[i] != 0; ++i)
    if (i >= text.size() || LowerAscii(text[i]) != word[i]) return false;
  return i == text.size();
}

}  // namespace

wchar_t* NewWideString(const char* narrow) {
  if (narrow == nullptr) return nullptr;
  size_t length = 0;
  while (narrow[length] != 0) ++length;
  wchar_t* wide = new wchar_t[length + 1];
  for (size_t i = 0; i < length; ++i) wide[i] = static_cast<unsigned char>(narrow[i]);
  wide[length] = 0;
  return wide;
}

std::wstring ToWide(const std::string& narrow) { return plat::Latin1ToWide(narrow); }

std::string ToNarrow(const std::wstring& wide) {
  std::string narrow(wide.size(), '\0');
  for (size_t i = 0; i < wide.size(); ++i) {
    const auto unit = static_cast<uint32_t>(wide[i]);
    if (unit >= 256) return std::string();
    narrow[i] = static_cast<char>(static_cast<unsigned char>(unit));
  }
  return narrow;
}

std::wstring BoolToString(bool value) { return value ? L"true" : L"false"; }

std::wstring IntToString(int32_t value) {
  // Built by hand: no locale grouping can creep in.
  const bool negative = value < 0;
  uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  wchar_t buffer[16];
  int pos = 16;
  do {
    buffer[--pos] = static_cast<wchar_t>(L'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) buffer[--pos] = L'-';
  return std::wstring(buffer + pos, buffer + 16);
}

std::wstring ColorToString(const Color& color) {
  return IntToString(color.r) + L"," + IntToString(color.g) + L"," + IntToString(color.b);
}

int32_t StringToInt(const std::wstring& text) {
  NumberReader reader(text);
  int32_t value = 0;
  reader.Read(value);
  return value;
}

double StringToFloat(const std::wstring& text) {
  NumberReader reader(text);
  double value = 0.0;
  reader.Read(value);
  return value;
}

Point StringToPoint(const std::wstring& text) {
  NumberReader reader(text);
  int32_t x = 0, y = 0;
  if (reader.Read(x)) reader.Read(y);
  return Point(x, y);
}

Rect StringToRect(const std::wstring& text) {
  NumberReader reader(text);
  int32_t v[4] = {0, 0, 0, 0};
  for (int32_t& value : v)
    if (!reader.Read(value)) break;
  return Rect(v[0], v[1], v[2], v[3]);
}

Color StringToColor(const std::wstring& text) {
  NumberReader reader(text);
  int32_t v[4] = {0, 0, 0, 255};
  for (int32_t& value : v)
    if (!reader.Read(value)) break;
  return Color(static_cast<uint8_t>(v[0] & 0xFF), static_cast<uint8_t>(v[1] & 0xFF),
               static_cast<uint8_t>(v[2] & 0xFF), static_cast<uint8_t>(v[3] & 0xFF));
}

bool StringToBool(const std::wstring& text) {
  if (!text.empty() && text[0] >= L'0' && text[0] <= L'9')
    return std::wcstol(text.c_str(), nullptr, 10) != 0;
  return EqualsNoCase(text, L"yes") || EqualsNoCase(text, L"true");
}

void Tokenize(const std::wstring& text, std::vector<std::wstring>& out,
              const std::wstring& delimiters, bool keepDelimiters) {
  const size_t n = text.size();
  size_t pos = text.find_first_not_of(delimiters);
  while (pos != std::wstring::npos && pos < n) {
    size_t end = text.find_first_of(delimiters, pos);
    if (end == std::wstring::npos) end = n;
    out.push_back(text.substr(pos, end - pos));
    if (end == n) break;
    const size_t next = text.find_first_not_of(delimiters, end);
    if (next == std::wstring::npos) break;  // a trailing run is never appended
    if (keepDelimiters) out.push_back(text.substr(end, next - end));
    pos = next;
  }
}

std::wstring Trim(const std::wstring& text) {
  static const wchar_t* const kBlanks = L" \t\n";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::wstring::npos) return std::wstring();
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

}  // namespace om
