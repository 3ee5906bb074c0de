/*
 * Forwards the tick count and the sleep to the platform layer.
 */
#include "shell/util/Time.h"

#include "platform/system/Time.h"

namespace om {

uint32_t GetTickCount() { return plat::GetTickCount(); }

void SleepMs(uint32_t milliseconds) { plat::Sleep(milliseconds); }

}  // namespace om
