#include "shell/util/StringUtil.h"

#include <cwchar>
#include <locale>
#include <sstream>

#include "platform/system/Latin1.h"

namespace om {

namespace {

// A stream over the text with every "," turned into a blank, reading numbers in
// the "C" locale.
class NumberReader {
 public:
  explicit NumberReader(const std::wstring& text) {
    std::wstring copy = text;
    for (wchar_t& c : copy)
      if (c == L',') c = L' ';
    _stream.imbue(std::locale::classic());
    _stream.str(copy);
  }

  // Reads the next number into value; on failure value keeps what it held (and
  // every later read fails as well).
  template <typename T>
  bool Read(T& value) {
    T read{};
    if (!(_stream >> read)) return false;
    value = read;
    return true;
  }

 private:
  std::wistringstream _stream;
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
