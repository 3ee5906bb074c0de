/*
 * Serves the tick count and the performance counter from one nanosecond source, so both move
 * together. NowNs picks the steady clock, or the virtual count while that is installed; Sleep
 * ignores the choice.
 */
#include "platform/system/Time.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace plat {
namespace {

// The tick count starts well above 0 so that 0 never occurs as a real time.
constexpr uint64_t kTickOffsetMs = 100000;

std::atomic<bool> g_virtual{false};
std::atomic<uint64_t> g_virtualNs{0};

uint64_t RealNs() {
  // Set by the first call, which therefore reads close to zero.
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now() - start)
                                   .count());
}

uint64_t NowNs() { return g_virtual.load() ? g_virtualNs.load() : RealNs(); }

}  // namespace

uint32_t GetTickCount() { return static_cast<uint32_t>(kTickOffsetMs + NowNs() / 1000000u); }

int64_t QueryPerformanceCounter() { return static_cast<int64_t>(NowNs()); }
int64_t QueryPerformanceFrequency() { return 1000000000; }

void Sleep(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void VirtualClock::Install(uint32_t startTicks) {
  // Start ticks of 100250 store 250 ms, which GetTickCount turns back into 100250; anything below
  // the offset reads as 100000.
  const uint64_t start = startTicks > kTickOffsetMs ? startTicks - kTickOffsetMs : 0;
  g_virtualNs.store(start * 1000000u);
  // Switched on last, so a reader that sees the flag also sees the new start.
  g_virtual.store(true);
}
void VirtualClock::Uninstall() { g_virtual.store(false); }
bool VirtualClock::Installed() { return g_virtual.load(); }
void VirtualClock::AdvanceMs(uint32_t milliseconds) {
  g_virtualNs.fetch_add(static_cast<uint64_t>(milliseconds) * 1000000u);
}
void VirtualClock::AdvanceNs(uint64_t nanoseconds) { g_virtualNs.fetch_add(nanoseconds); }

}  // namespace plat
