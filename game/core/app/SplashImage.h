#pragma once
// One picture of the splash sequence (splash\splash.XML): its image resource
// and its three phase times in milliseconds.
#include <cstdint>

class ResAnim;

struct SplashImage {
  ResAnim* image = nullptr;  // null when the file could not be read
  int32_t fadeInTime = 0;
  int32_t holdTime = 0;
  int32_t fadeOutTime = 0;
};
