#pragma once
// Tick count, performance counter and sleeping, with a virtual clock for tests.
#include <cstdint>

namespace plat {

// Milliseconds since a fixed offset before process start, so that 0 never
// occurs as a real time. Wraps after about 49 days: compare with TickDiff.
uint32_t GetTickCount();

// Wrap-safe difference later - earlier of two tick counts.
inline int32_t TickDiff(uint32_t later, uint32_t earlier) {
  return static_cast<int32_t>(later - earlier);
}

// High-resolution counter in ticks of QueryPerformanceFrequency() per second.
int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();

// Sleeps the calling thread (real time, also under the virtual clock).
void Sleep(uint32_t milliseconds);

// The virtual clock: while installed, GetTickCount and QueryPerformanceCounter
// read it instead of the system clock; it only moves when advanced.
struct VirtualClock {
  // Installs the clock at the given tick count (and the matching counter).
  static void Install(uint32_t startTicks = 100000);
  static void Uninstall();
  static bool Installed();
  static void AdvanceMs(uint32_t milliseconds);
  static void AdvanceNs(uint64_t nanoseconds);
};

}  // namespace plat
