/*
 * Judges a name by its characters alone, without looking at the disk, and stops at the first rule
 * it breaks.
 */
#include "game/core/data/ContentPath.h"

bool IsSafeContentPath(const std::wstring& name) {
  if (name.empty()) return true;
  if (name[0] == L'/' || name[0] == L'\\') return false;
  if (name.size() >= 2 && name[1] == L':') return false;
  if (name.find(L"..") != std::wstring::npos) return false;
  for (wchar_t c : name) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}
