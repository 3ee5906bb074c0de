/*
 * Checks names and cleans message text character by character; unlike IsSafeContentPath, the name
 * check refuses an empty name and a colon at any position.
 */
#include "game/core/data/DataName.h"

bool IsSafeDataName(const std::wstring& name) {
  if (name.empty() || name[0] == L'/' || name[0] == L'\\') return false;
  if (name.find(L"..") != std::wstring::npos) return false;
  for (const wchar_t c : name) {
    if (c < 0x20 || c == 0x7F || c == L':') return false;
  }
  return true;
}

std::string MessageText(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (const wchar_t c : text) out.push_back(c < 0x20 || c > 0xFF ? '?' : static_cast<char>(c));
  return out;
}
