#pragma once
// Backend choice, dynamic libraries, opening addresses and the system version.
#include <functional>
#include <map>
#include <string>

namespace plat {

// True when the headless backend is in use: THORNWALL_HEADLESS=1 was set, the
// program asked for it, or no display could be opened.
bool IsHeadless();
void SetHeadless(bool headless);

// Dynamic libraries. "X.dll" is looked up as "libX.so" beside the executable;
// other names are handed to the loader as they stand. Test modules registered
// under a name are found first.
using ModuleHandle = void*;
ModuleHandle LoadLibrary(const std::string& name);
void* GetProcAddress(ModuleHandle module, const std::string& symbol);
void FreeLibrary(ModuleHandle module);
void RegisterFakeModule(const std::string& name, std::map<std::string, void*> symbols);
void UnregisterFakeModule(const std::string& name);

// Opens an http or https address in the user's browser with `xdg-open`, the
// address passed as one argument and never through a shell. Anything else
// (another scheme, control characters, blanks) is refused. Headless, or with a
// handler installed, the address only goes to the handler.
bool OpenURL(const std::string& url);
bool IsSafeURL(const std::string& url);
using OpenUrlHandler = std::function<void(const std::string&)>;
OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler);

// The system's version record; this system offers none, so the answer is false.
struct VersionInfo {
  unsigned platformId = 0, major = 0, minor = 0;
  std::wstring servicePack;
};
bool GetVersionInfo(VersionInfo& info);

}  // namespace plat
