#pragma once
// Our text is Latin-1: a byte widens to the wide character of the same value
// (0 to 255), one to one, never through a multi-byte decoder. This is the one
// place that does it.
#include <string>

namespace plat {

inline std::wstring Latin1ToWide(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  for (size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
  return wide;
}

// A null text widens to the empty text.
inline std::wstring Latin1ToWide(const char* text) {
  return text ? Latin1ToWide(std::string(text)) : std::wstring();
}

}  // namespace plat
