#pragma once
// The process-wide pseudo-random generator with the classic runtime's range.

namespace plat {

constexpr int RAND_MAX_VALUE = 32767;

// seed = seed * 214013 + 2531011; value = (seed >> 16) & 0x7FFF. Seed 1 until
// SRand. One generator for the whole process, safe to call from any thread.
int Rand();
void SRand(unsigned seed);

// Test hook: while set, Rand answers what the source gives (taken as it
// stands, so a test keeps it within 0 to RAND_MAX_VALUE); null goes back to
// the generator. Set it only while no other thread draws numbers.
using RandomSource = int (*)(void* context);
void SetRandomSource(RandomSource source, void* context);

}  // namespace plat
