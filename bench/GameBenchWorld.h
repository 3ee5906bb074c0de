#pragma once
// What the game's benchmarks share: a count of heap allocations (the program
// that includes this header replaces operator new; include it in one source
// of a benchmark program only) and the headless pieces a Thornwall needs
// (display, scene root, modifier factory, resource manager) with the pest
// kinds read and the first level's paths taken, from the content beside the
// program.
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/LevelFile.h"
#include "game/core/units/EnemyType.h"
#include "platform/system/Files.h"
#include "platform/system/System.h"
#include "platform/system/Time.h"
#include "platform/window/Window.h"
#include "scene/core/RootItem.h"
#include "scene/core/VarnModifierFactory.h"
#include "scene/resources/ResourceManager.h"
#include "shell/display/DisplayDX.h"

inline std::atomic<long> g_allocations{0};

// The replacement pair below is malloc/free underneath, which GCC cannot see
// through when it inlines the standard containers' calls.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace gamebench {

inline plat::LResult Proc(plat::WindowHandle w, uint32_t m, plat::WParam wp, plat::LParam lp) {
  return plat::DefWindowProc(w, m, wp, lp);
}

// The application on the headless pieces, the pest kinds read and level 1's
// geometry committed (ready false, with the reason in error, when the level
// file cannot be read). Made once per process and kept to its end.
struct World {
  World() {
    plat::SetHeadless(true);
    plat::VirtualClock::Install(100000);
    display.Create(800, 600, false, false);
    om::g_display = &display;
    root.SetInactive(false);
    g_pRootItem = &root;
    g_pModifierFactory = &factory;
    g_pResourceManager = &resources;
    game = std::make_unique<Thornwall>();
    g_pThornwall = game.get();
    LoadEnemyTypes();
    LevelFile file;
    if (!file.ReadFile(L"levels/level01.lvl", error)) return;
    game->GetLevel().Commit(file);
    length = game->GetLevel().paths[0].Length();
    root.AddChild(&game->GetObjectLayer());
    ready = true;
  }

  om::DisplayDX display{&Proc};
  RootItem root;
  VarnModifierFactory factory;
  ResourceManager resources;
  std::unique_ptr<Thornwall> game;
  float length = 0.0f;  // of level 1's first path
  std::string error;
  bool ready = false;
};

// Goes to the content beside the program, sends the save folder to a
// temporary folder and makes the world (null without the content folder).
template <class W>
W* MakeWorld() {
  const std::string content = plat::GetModuleDirectory();
  if (::chdir(content.c_str()) != 0) return nullptr;
  static char data[] = "/tmp/thornwall_bench_XXXXXX";
  if (::mkdtemp(data) == nullptr) return nullptr;
  ::setenv("XDG_DATA_HOME", data, 1);
  return new W();  // kept to the end of the process
}

}  // namespace gamebench
