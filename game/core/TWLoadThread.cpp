/*
 * Runs the application's loader, then records and returns 0 for success or 1 for failure.
 */
#include "game/core/TWLoadThread.h"

#include "game/core/Thornwall.h"

int32_t TWLoadThread::Run() {
  const int32_t result = _app.RunLoader(true) ? 0 : 1;
  SetResult(result);
  return result;
}
