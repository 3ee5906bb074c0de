#include "platform/display/FramePacer.h"

#include <chrono>
#include <thread>

#include "platform/system/Time.h"

namespace plat {

void FramePacer::SetRate(uint32_t framesPerSecond) {
  if (framesPerSecond == 0) framesPerSecond = 60;
  _intervalNs = 1'000'000'000 / static_cast<int64_t>(framesPerSecond);
}

int64_t FramePacer::Advance(int64_t nowNs) {
  if (_dueNs == 0 || nowNs >= _dueNs + _intervalNs || nowNs < _dueNs - _intervalNs) {
    // The first frame, one later than a whole interval, or a clock that
    // jumped: the cadence starts from now.
    _dueNs = nowNs + _intervalNs;
    return 0;
  }
  const int64_t sleep = _dueNs > nowNs ? _dueNs - nowNs : 0;
  _dueNs += _intervalNs;
  return sleep;
}

void FramePacer::Wait() {
  if (VirtualClock::Installed()) return;
  const auto now = std::chrono::steady_clock::now();
  const int64_t nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  const int64_t sleep = Advance(nowNs);
  if (sleep > 0) std::this_thread::sleep_until(now + std::chrono::nanoseconds(sleep));
}

}  // namespace plat
