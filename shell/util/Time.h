#pragma once
// The clock as the layers above the shell see it: the platform's tick count
// (the virtual clock under tests) and sleeping.
#include <cstdint>

namespace om {

// Milliseconds since a fixed offset before process start (never 0); wraps
// after about 49 days: compare with TickDiff.
uint32_t GetTickCount();

// Wrap-safe difference later - earlier of two tick counts.
inline int32_t TickDiff(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }

void SleepMs(uint32_t milliseconds);

}  // namespace om
