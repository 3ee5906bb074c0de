// The exports of the stand-in library: the factory of players and the host
// services (clock and diagnostics) the program may hand in.
#include <mutex>

#include "platform/flash/FlashCommunicator.h"
#include "platform/flashlib/SwfPlayer.h"

namespace {

std::mutex g_hostMutex;
flashlib::FlashHost g_host{};

// Looks the clock up on each call, so existing players follow a later SetFlashHost. The clock runs
// under the lock and must not call SetFlashHost itself.
uint32_t HostTicks() {
  std::lock_guard<std::mutex> lock(g_hostMutex);
  return g_host.tickCount ? g_host.tickCount() : 0;
}

class Factory : public FlashCommunicatorFactory {
 public:
  FlashCommunicator* CreateCommunicator() override {
    flashlib::PlayerServices services;
    {
      // The lock ends before the player is built, since HostTicks takes the same mutex.
      std::lock_guard<std::mutex> lock(g_hostMutex);
      if (g_host.tickCount) services.ticks = &HostTicks;
      if (g_host.debugLine) {
        // Copied into the closure: a player keeps the debug output it was created with.
        auto line = g_host.debugLine;
        services.log = [line](const std::string& text) { line(text.c_str()); };
      }
    }
    return new flashlib::SwfPlayer(std::move(services));
  }
  int Reserved() override { return 0; }
  bool IsReady() override { return true; }
};

Factory g_factory;

}  // namespace

extern "C" __attribute__((visibility("default"))) FlashCommunicatorFactory* CreateFlashCommunicator(int version) {
  return version == flashlib::kInterfaceVersion ? &g_factory : nullptr;
}

extern "C" __attribute__((visibility("default"))) void SetFlashHost(const flashlib::FlashHost* host) {
  std::lock_guard<std::mutex> lock(g_hostMutex);
  // The structure is copied, so the caller's may go away; null clears both services.
  g_host = host ? *host : flashlib::FlashHost{};
}
