/*
 * Turns the loader's outcome into the thread's stored result.
 */
#include "game/core/app/TWLoadThread.h"

#include "game/core/app/Thornwall.h"

int32_t TWLoadThread::Run() {
  const int32_t result = _app.RunLoader(true) ? 0 : 1;
  SetResult(result);
  return result;
}
