/*
 * Draws numbers from one shared atomic seed, or from a replacement source while one is set.
 */
#include "platform/system/Random.h"

#include <atomic>

namespace plat {
namespace {
std::atomic<unsigned> g_seed{1};
RandomSource g_source = nullptr;
void* g_sourceContext = nullptr;
}  // namespace

void SetRandomSource(RandomSource source, void* context) {
  g_sourceContext = context;
  g_source = source;
}

int Rand() {
  if (g_source) return g_source(g_sourceContext);
  unsigned seed = g_seed.load(std::memory_order_relaxed);
  unsigned next;
  // A failed exchange reloads seed, so each draw advances the sequence by one step. Seed 1 becomes
  // 2745024 and yields 41.
  do {
    next = seed * 214013u + 2531011u;
  } while (!g_seed.compare_exchange_weak(seed, next, std::memory_order_relaxed));
  return static_cast<int>((next >> 16) & 0x7FFF);
}

void SRand(unsigned seed) { g_seed.store(seed, std::memory_order_relaxed); }

}  // namespace plat
