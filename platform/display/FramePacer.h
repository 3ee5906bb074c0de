#pragma once
// Frame pacing for presents that do not wait for the display's vertical sync
// (a virtual X server, some drivers, the headless backend on the real clock):
// Wait() sleeps until the next frame is due, so that a loop presenting frames
// runs at the display's refresh rate instead of spinning. Under the virtual
// clock (tests) it returns at once.
#include <cstdint>

namespace plat {

class FramePacer {
 public:
  // Frames per second; 0 (unknown) counts as 60.
  void SetRate(uint32_t framesPerSecond);
  int64_t IntervalNs() const { return _intervalNs; }

  // Sleeps until one interval after the previous frame was due. A frame that
  // comes late is not made up for by hurrying the next ones: the cadence
  // starts again from it.
  void Wait();

  // The sleep Wait would do at time `nowNs` (steady clock), and the next due
  // time it keeps: the arithmetic of Wait, for tests.
  int64_t Advance(int64_t nowNs);

 private:
  int64_t _intervalNs = 1'000'000'000 / 60;
  int64_t _dueNs = 0;  // when the next frame is due; 0 before the first
};

}  // namespace plat
