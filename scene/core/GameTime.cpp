/*
 * Measures running time as a stored total plus the span since the last start, where Pause folds
 * that span into the total.
 */
#include "scene/core/GameTime.h"

#include "shell/util/Time.h"

int32_t g_fixedTimeStep = 0;

namespace {
uint32_t g_fixedStepTicks = 0;
}  // namespace

GameTime::GameTime(int32_t fixedStep) { g_fixedTimeStep = fixedStep; }

GameTime::~GameTime() = default;

uint32_t GameTime::Now() {
  if (g_fixedTimeStep == 0) return om::GetTickCount();
  // Step 1 sleeps 1 ms and step 2 sleeps 11 ms.
  const int32_t sleep = g_fixedTimeStep * 10 - 9;
  if (sleep > 0) om::SleepMs(static_cast<uint32_t>(sleep));
  return ++g_fixedStepTicks;
}

void GameTime::ResetFixedStepCounter() { g_fixedStepTicks = 0; }

void GameTime::Start() {
  if (_running) return;
  _startTick = Now();
  _running = true;
}

void GameTime::Pause() {
  if (!_running || !_pausable) return;
  _running = false;
  _accumulated += Now() - _startTick;
}

bool GameTime::IsPaused() { return !_running; }

uint32_t GameTime::GetTime() {
  const uint32_t t = Now();
  if (!_running) return _accumulated;
  // With 500 stored, start 1000 and now 1200 this gives 700; unsigned wrapping keeps the
  // difference right when the tick count passes its maximum.
  return _accumulated - _startTick + t;
}
