#pragma once
// A millisecond stopwatch over the system tick count that can be paused and
// resumed. A fresh one runs with start tick 0, so until its first pause its
// time equals the tick count; each pause and resume removes the paused
// interval. Only differences of its times mean anything.
//
// Fixed-step mode: the constructor stores its argument in the process-wide
// g_fixedTimeStep (each construction overwrites it). While that is not 0,
// every GetTime sleeps (step x 10 - 9) ms and counts one unit on a process-wide
// counter instead of reading the tick count. The framework always passes 0.
//
// Main thread only; the two process-wide values have no lock.
#include <cstdint>

extern int32_t g_fixedTimeStep;

class GameTime {
 public:
  explicit GameTime(int32_t fixedStep = 0);
  virtual ~GameTime();

  // When paused: runs again from now. Running: nothing changes.
  virtual void Start();
  // When running and pausable: stops, adding the time run to the total.
  virtual void Pause();
  virtual bool IsPaused();
  // The total while paused; else the total plus the time since the last start
  // (unsigned arithmetic, wrapping with the tick count).
  virtual uint32_t GetTime();

  bool IsPausable() const { return _pausable; }
  void SetPausable(bool pausable) { _pausable = pausable; }

  // The fixed-step counter (for tests that set a fixed step).
  static void ResetFixedStepCounter();

 private:
  // The tick count, or one more unit of the fixed-step counter.
  static uint32_t Now();

  uint32_t _accumulated = 0;
  bool _pausable = true;
  bool _running = true;
  uint32_t _startTick = 0;
};
