#include "shell/app/PausableClock.h"

namespace om {
namespace {

PausableClock* g_pausableClock = nullptr;

}  // namespace

PausableClock::~PausableClock() {
  // A clock that goes away must not be paused any more.
  if (g_pausableClock == this) g_pausableClock = nullptr;
}

PausableClock* SetPausableClock(PausableClock* clock) {
  PausableClock* previous = g_pausableClock;
  g_pausableClock = clock;
  return previous;
}

PausableClock* GetPausableClock() { return g_pausableClock; }

}  // namespace om
