/*
 * Turns a platform version record into a code from 0 to 11 and a matching name. Both queries fetch
 * their own record and hand it to one classifier, so code and name follow the same rules. A failed
 * fetch gives the same answer as a record that fits no rule.
 */
#include "shell/util/WindowsVersion.h"

namespace om {

int32_t ClassifyWindowsVersion(const plat::VersionInfo& info, std::wstring* name) {
  struct Entry {
    int32_t code;
    const wchar_t* name;
  };
  // The code is also the index into this table, so the entries must stay in code order without
  // gaps.
  static const Entry kNames[] = {
      {0, L"Version Undefined"},
      {1, L"Microsoft Win32s"},
      {2, L"Microsoft Windows 95"},
      {3, L"Microsoft Windows 95 OSR2"},
      {4, L"Microsoft Windows 98"},
      {5, L"Microsoft Windows 98 SE"},
      {6, L"Microsoft Windows Millennium Edition"},
      {7, L"Microsoft Windows NT"},
      {8, L"Microsoft Windows 2000"},
      {9, L"Microsoft Windows XP"},
      {10, L"Microsoft Windows Server 2003"},
      {11, L"Microsoft Windows Vista"},
  };
  // The letter is the second character: " A" on 4.10 gives 5, while an empty or one-character text
  // gives 4.
  const wchar_t csd = info.servicePack.size() > 1 ? info.servicePack[1] : L'\0';
  int32_t code = 0;
  switch (info.platformId) {
    case 0:  // Win32s
      code = 1;
      break;
    case 1:  // Windows 9x
      if (info.major == 4 && info.minor == 0)
        code = (csd == L'B' || csd == L'C') ? 3 : 2;
      else if (info.major == 4 && info.minor == 10)
        code = (csd == L'A') ? 5 : 4;
      else if (info.major == 4 && info.minor == 90)
        code = 6;
      break;
    // NT 6.1 fits no branch, so it stays 0.
    case 2:  // NT
      if (info.major < 5)
        code = 7;
      else if (info.major == 5 && info.minor == 0)
        code = 8;
      else if (info.major == 5 && info.minor == 1)
        code = 9;
      else if (info.major == 5 && info.minor == 2)
        code = 10;
      else if (info.major == 6 && info.minor == 0)
        code = 11;
      break;
    default:
      break;
  }
  if (name != nullptr) *name = kNames[code].name;
  return code;
}

int32_t GetWindowsVersion() {
  plat::VersionInfo info;
  if (!plat::GetVersionInfo(info)) return 0;
  return ClassifyWindowsVersion(info, nullptr);
}

std::wstring GetWindowsVersionName() {
  plat::VersionInfo info;
  if (!plat::GetVersionInfo(info)) return L"Version Undefined";
  std::wstring name;
  ClassifyWindowsVersion(info, &name);
  return name;
}

}  // namespace om
