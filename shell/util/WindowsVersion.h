#pragma once
// The system's version, as the application reports it in its log.
#include <cstdint>
#include <string>

#include "platform/system/System.h"

namespace om {

// The system's version code (0 to 11) and name; 0 and "Version Undefined" when
// the system offers no version record (as here).
int32_t GetWindowsVersion();
std::wstring GetWindowsVersionName();
// Classifies one version record (platform 0 Win32s, 1 Windows 9x, 2 NT);
// name receives the name when not null.
int32_t ClassifyWindowsVersion(const plat::VersionInfo& info, std::wstring* name);

}  // namespace om
