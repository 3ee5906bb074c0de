#include "game/core/data/FormatText.h"

#include <cstdarg>
#include <cwchar>

std::wstring FormatPath260(const std::wstring& format, const std::wstring& a, const std::wstring& b) {
  std::wstring out;
  out.reserve(format.size() + a.size() + b.size());
  int used = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == L'%' && i + 1 < format.size()) {
      if (format[i + 1] == L's' && used < 2) {
        out += used++ == 0 ? a : b;
        ++i;
        continue;
      }
      if (format[i + 1] == L'%') {
        out += L'%';
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

std::wstring FormatText128(const wchar_t* format, ...) {
  wchar_t buffer[128];
  va_list args;
  va_start(args, format);
  const int n = std::vswprintf(buffer, 128, format, args);
  va_end(args);
  // vswprintf answers -1 when the text did not fit: the buffer then holds
  // what fitted, which is the cut text (made sure to end).
  buffer[127] = L'\0';
  if (n < 0 && buffer[0] == L'\0') return std::wstring();
  return std::wstring(buffer);
}
