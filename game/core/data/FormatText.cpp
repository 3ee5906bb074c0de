/*
 * Expands placeholders in one pass from left to right, appending to a new string. Inserted text is
 * not scanned again, so a '%' inside an argument stays as it is.
 */
#include "game/core/data/FormatText.h"

std::wstring FormatPath260(const std::wstring& format, const std::wstring& a, const std::wstring& b) {
  std::wstring out;
  out.reserve(format.size() + a.size() + b.size());
  int used = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == L'%' && i + 1 < format.size()) {
      if (format[i + 1] == L's' && used < 2) {
        // The count rises after the comparison, so the first "%s" takes a and the second b; a
        // third is copied as text.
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

std::wstring FormatChecked(size_t bufferChars, const std::wstring& format, std::initializer_list<FormatArg> args) {
  std::wstring out;
  const FormatArg* next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    const wchar_t c = format[i];
    if (c != L'%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    const wchar_t d = format[i + 1];
    if (d == L'%') {
      out += L'%';
      ++i;
      continue;
    }
    // "%ls" is the wide form of "%s".
    const bool wide = d == L'l' && i + 2 < format.size() && format[i + 2] == L's';
    const bool text = d == L's' || wide;
    const bool number = d == L'i' || d == L'd';
    // An argument of the wrong kind is not used up but waits for the next placeholder: "%s %i"
    // with only the number 7 gives "%s 7".
    if ((text || number) && next != args.end() && next->isText == text) {
      out += text ? next->text : std::to_wstring(next->number);
      ++next;
      i += wide ? 2 : 1;
      continue;
    }
    out += c;  // not a placeholder the caller filled: as it stands
  }
  const size_t limit = bufferChars > 0 ? bufferChars - 1 : 0;
  if (out.size() > limit) out.resize(limit);
  return out;
}
