#pragma once
// The waves-left notice: a large picture ("wavesleft1" and so on) that fades
// in near the middle of the play field when few waves remain, holds, and
// fades out again, three seconds in all of unscaled frame time. The
// application holds one and drives it (Thornwall::ShowWavesLeft,
// Thornwall::FadeWavesLeft). Main thread only.
#include <cstdint>

#include "scene/core/Actor.h"

class WavesLeftNotice {
 public:
  static constexpr float kShowSeconds = 3.0f;
  static constexpr int32_t kPriority = 536870913;
  static constexpr int32_t kX = 456;
  static constexpr int32_t kY = 262;
  // Levels with fewer waves never show the notice.
  static constexpr int32_t kFewestWaves = 5;

  // Hidden, idle (timer below 0), at (kX, kY) with kPriority.
  WavesLeftNotice();
  WavesLeftNotice(const WavesLeftNotice&) = delete;
  WavesLeftNotice& operator=(const WavesLeftNotice&) = delete;

  // The picture for the coming wave (from 1) of a level of waves waves,
  // by the waves left counting the coming one: 1, 2, 3, 5, 10 (only when
  // the level has more than 10) and 15 (more than 15); null for any other
  // count and for levels of fewer than kFewestWaves waves.
  static const wchar_t* ImageFor(int32_t wave, int32_t waves);

  // Hides the notice; then, when the coming wave has a picture, shows it
  // centred on its position and starts the three seconds.
  void Show(int32_t wave, int32_t waves);
  // One frame of unscaled time: the alpha fades in over the first second,
  // holds, fades out over the last; the notice hides when the time is up.
  // Nothing while idle. A time that is not a number counts as none.
  void Fade(float seconds);

  Actor& GetActor() { return _actor; }
  float GetTimer() const { return _timer; }

 private:
  Actor _actor;
  float _timer = -1.0f;
};
