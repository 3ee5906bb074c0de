/*
 * Builds descriptions of a screen from a desktop size and keeps one of them for the whole process.
 * The getter and the setter copy the whole structure under one mutex, so a caller works on its own
 * copy and a change reaches others only through SetScreenEnvironment.
 */
#include "platform/display/ScreenEnvironment.h"

#include <algorithm>
#include <mutex>

namespace plat {

namespace {

std::mutex& EnvironmentMutex() {
  static std::mutex mutex;
  return mutex;
}

// Use the reference only while EnvironmentMutex() is held; the first call fills in the defaults.
ScreenEnvironment& Current() {
  static ScreenEnvironment environment = ScreenEnvironment::Defaults();
  return environment;
}

void AddModes(ScreenEnvironment& env, int width, int height) {
  static const int kSizes[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1280, 720},
                                  {1280, 1024}, {1600, 900},  {1680, 1050}, {1920, 1080}};
  std::vector<std::pair<int, int>> sizes;
  for (const auto& s : kSizes) {
    if (s[0] <= width && s[1] <= height) sizes.emplace_back(s[0], s[1]);
  }
  // A desktop of 1366 x 768 keeps four of the usual sizes and gains its own as the fifth.
  if (std::find(sizes.begin(), sizes.end(), std::make_pair(width, height)) == sizes.end())
    sizes.emplace_back(width, height);
  std::sort(sizes.begin(), sizes.end());
  env.modes.clear();
  for (GfxFormat format : {GFXFMT_R5G6B5, GFXFMT_X8R8G8B8}) {
    for (const auto& s : sizes) {
      GfxDisplayMode mode;
      mode.width = static_cast<uint32_t>(s.first);
      mode.height = static_cast<uint32_t>(s.second);
      mode.refreshRate = 60;
      mode.format = format;
      env.modes.push_back(mode);
    }
  }
}

}  // namespace

ScreenEnvironment ScreenEnvironment::Defaults() { return WithDesktop(1920, 1080); }

ScreenEnvironment ScreenEnvironment::WithDesktop(int width, int height) {
  ScreenEnvironment env;
  env.desktopWidth = width;
  env.desktopHeight = height;
  // About 96 pixels per inch.
  env.physicalWidthMm = static_cast<int>(width * 254 / 960);
  // Multiplying first delays the rounding: 1080 * 254 / 960 is 285.75, cut to 285.
  env.physicalHeightMm = static_cast<int>(height * 254 / 960);
  AddModes(env, width, height);
  return env;
}

ScreenEnvironment GetScreenEnvironment() {
  std::lock_guard<std::mutex> lock(EnvironmentMutex());
  return Current();
}

void SetScreenEnvironment(const ScreenEnvironment& environment) {
  std::lock_guard<std::mutex> lock(EnvironmentMutex());
  Current() = environment;
}

// Takes no lock here, because SetScreenEnvironment locks the same non-recursive mutex.
void ResetScreenEnvironment() { SetScreenEnvironment(ScreenEnvironment::Defaults()); }

}  // namespace plat
