/*
 * Shows an image telling how many waves are left, then fades it in and out as Fade counts the
 * timer down.
 */
#include "game/screens/WavesLeftNotice.h"

#include <algorithm>
#include <cmath>

WavesLeftNotice::WavesLeftNotice() {
  _actor.SetName(L"WavesLeft");
  _actor.SetPosition(om::Point(kX, kY));
  _actor.SetPriority(kPriority);
  _actor.SetVisible(false);
}

const wchar_t* WavesLeftNotice::ImageFor(int32_t wave, int32_t waves) {
  if (waves < kFewestWaves) return nullptr;
  // Counts the current wave too: wave 16 of 20 leaves 5.
  const int64_t left = int64_t{waves} - wave + 1;
  switch (left) {
    case 1:
      return L"wavesleft1";
    case 2:
      return L"wavesleft2";
    case 3:
      return L"wavesleft3";
    case 5:
      return L"wavesleft5";
    case 10:
      return waves > 10 ? L"wavesleft10" : nullptr;
    case 15:
      return waves > 15 ? L"wavesleft15" : nullptr;
    default:
      return nullptr;
  }
}

void WavesLeftNotice::Show(int32_t wave, int32_t waves) {
  _actor.SetVisible(false);
  const wchar_t* image = ImageFor(wave, waves);
  if (!image) return;
  _actor.SetAnim(image, -1, -1);
  _actor.SetVisible(true);
  // Needs the new image's size, so it follows SetAnim.
  _actor.SetOrigin(om::Point(_actor.GetWidth() / 2, _actor.GetHeight() / 2));
  _timer = kShowSeconds;
}

void WavesLeftNotice::Fade(float seconds) {
  if (_timer < 0.0f) return;
  if (std::isnan(seconds)) seconds = 0.0f;
  _timer -= seconds;
  if (_timer < 0.0f) {
    _actor.SetVisible(false);
    return;
  }
  // The last three seconds rise, hold and fall: 2.25 left gives alpha 191, 1.5 gives 255, 0.5
  // gives 127. More than 3 clamps to 0.
  const float f = _timer >= 2.0f ? 3.0f - _timer : (_timer >= 1.0f ? 1.0f : _timer);
  _actor.SetAlpha(std::clamp(static_cast<int32_t>(255.0f * f), 0, 255));
}
