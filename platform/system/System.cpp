/*
 * Puts library loading, address opening, the headless choice and the version query behind one
 * interface. LoadLibrary searches a mutex-guarded table of registered modules before it asks the
 * system loader, so a handle is either the address of a table record or a dlopen handle, and
 * GetProcAddress and FreeLibrary check the table first to tell them apart. OpenURL filters the
 * address, then tries the installed handler, then the headless flag, and only then starts a child
 * process.
 */
#include "platform/system/System.h"

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/system/Debug.h"
#include "platform/system/Files.h"
#include "platform/system/QuitSignals.h"

extern char** environ;

namespace plat {
namespace {

std::atomic<int> g_headless{-1};  // -1: not decided yet

struct FakeModule {
  std::string name;
  std::map<std::string, void*> symbols;
};

std::mutex g_modulesMutex;
// Held by pointer so that a record keeps its address when the vector grows: that address is the
// handle callers hold.
std::vector<std::unique_ptr<FakeModule>> g_fakeModules;

std::mutex g_urlMutex;
OpenUrlHandler g_urlHandler;

bool SameNameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter because std::tolower is undefined for negative values, which a plain char
    // above 0x7F may have.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The caller must hold g_modulesMutex. Only addresses are compared, so a loader handle is never
// dereferenced; null means the handle is not in the table.
FakeModule* FindFake(void* handle) {
  for (auto& module : g_fakeModules) {
    if (module.get() == handle) return module.get();
  }
  return nullptr;
}

}  // namespace

bool IsHeadless() {
  int value = g_headless.load();
  if (value < 0) {
    const char* env = std::getenv("THORNWALL_HEADLESS");
    value = (env && std::strcmp(env, "1") == 0) ? 1 : 0;
    int expected = -1;
    // Succeeds only while the flag is still -1, so a SetHeadless that came in since the first load
    // wins, and the reload below picks up its value.
    g_headless.compare_exchange_strong(expected, value);
    value = g_headless.load();
  }
  return value == 1;
}

void SetHeadless(bool headless) { g_headless.store(headless ? 1 : 0); }

ModuleHandle LoadLibrary(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(g_modulesMutex);
    for (auto& module : g_fakeModules) {
      if (SameNameNoCase(module->name, name)) return module.get();
    }
  }
  std::string file = name;
  for (char& c : file) {
    if (c == '\\') c = '/';
  }
  // For example "Bin\Foo.DLL" is "Bin/Foo.DLL" by now; the base is cut to "Foo" and the file
  // becomes "libFoo.so" in the module directory. A bare ".dll" has no base name and is left as it
  // is.
  if (file.size() > 4 && SameNameNoCase(file.substr(file.size() - 4), ".dll")) {
    std::string base = file.substr(0, file.size() - 4);
    const size_t slash = base.find_last_of('/');
    if (slash != std::string::npos) base = base.substr(slash + 1);
    file = GetModuleDirectory() + "lib" + base + ".so";
  }
  // RTLD_NOW makes an unresolved symbol fail here and not at a later call; RTLD_LOCAL keeps the
  // symbols from resolving references in libraries loaded afterwards.
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // Reading dlerror also clears it, so it is called once and the result kept.
    const char* error = ::dlerror();
    std::string message = "LoadLibrary: " + file + ": " + (error ? error : "not found") + "\n";
    std::wstring wide(message.begin(), message.end());
    DebugOutput(wide);
  }
  return handle;
}

void* GetProcAddress(ModuleHandle module, const std::string& symbol) {
  if (!module) return nullptr;
  {
    std::lock_guard<std::mutex> lock(g_modulesMutex);
    if (FakeModule* fake = FindFake(module)) {
      auto it = fake->symbols.find(symbol);
      // A missing symbol ends here with null: dlsym must not be given a table address.
      return it == fake->symbols.end() ? nullptr : it->second;
    }
  }
  return ::dlsym(module, symbol.c_str());
}

void FreeLibrary(ModuleHandle module) {
  if (!module) return;
  {
    std::lock_guard<std::mutex> lock(g_modulesMutex);
    // Registered modules are not counted or freed, so their handles stay valid after this call.
    if (FindFake(module)) return;
  }
  ::dlclose(module);
}

void RegisterFakeModule(const std::string& name, std::map<std::string, void*> symbols) {
  std::lock_guard<std::mutex> lock(g_modulesMutex);
  for (auto& module : g_fakeModules) {
    if (SameNameNoCase(module->name, name)) {
      // Replaced in place, so handles already given out see the new symbols.
      module->symbols = std::move(symbols);
      return;
    }
  }
  g_fakeModules.push_back(std::make_unique<FakeModule>(FakeModule{name, std::move(symbols)}));
}

void UnregisterFakeModule(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_modulesMutex);
  // The module object stays allocated (handles to it may still be held), but it
  // is no longer found by name and answers no symbols.
  for (auto& module : g_fakeModules) {
    if (SameNameNoCase(module->name, name)) {
      module->name.clear();
      module->symbols.clear();
    }
  }
}

bool IsSafeURL(const std::string& url) {
  std::string scheme;
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return false;
  for (size_t i = 0; i < colon; ++i) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  if (scheme != "http" && scheme != "https") return false;
  if (url.size() <= colon + 3) return false;
  for (unsigned char c : url) {
    // Refuses blanks, control characters and embedded nulls; bytes from 0x80 up pass.
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler) {
  std::lock_guard<std::mutex> lock(g_urlMutex);
  OpenUrlHandler previous = std::move(g_urlHandler);
  g_urlHandler = std::move(handler);
  return previous;
}

bool OpenURL(const std::string& url) {
  if (!IsSafeURL(url)) {
    DebugOutput(L"OpenURL: refused an address that is not a plain http or https address\n");
    return false;
  }
  OpenUrlHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_urlMutex);
    // Copied under the lock but called outside it, so the handler may itself call
    // SetOpenUrlHandler without deadlock.
    handler = g_urlHandler;
  }
  if (handler) {
    handler(url);
    return true;
  }
  if (IsHeadless()) return true;
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // True means only that the child was started; how it ends is not reported.
  if (posix_spawnp(&pid, "xdg-open", nullptr,
                   static_cast<const posix_spawnattr_t*>(QuitSignalSpawnAttributes()), argv, environ) != 0) return false;
  // Reap the child when it ends, without making the caller wait.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool GetVersionInfo(VersionInfo& info) {
  // Reset even though the answer is false, so the caller finds no stale values.
  info = VersionInfo{};
  return false;
}

}  // namespace plat
