#pragma once
// The texts of one level on the level-select screen, read once from the
// level-object template file ("levelinfo" elements). The level holds 16,
// indexed by level number - 1.
#include <string>

struct LevelInfo {
  std::wstring name = L"unused";
  std::wstring info;
  std::wstring area;
  std::wstring waves;
};
