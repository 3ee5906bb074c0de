#pragma once
// What the display device knows about the screen it runs on: the desktop's
// size, physical size and format, the adapter's display modes and the largest
// texture the device accepts. The headless backend uses the defaults below (or
// what a test sets); the window backend fills them in from the real screen
// before the device is created.
#include <cstdint>
#include <vector>

#include "platform/display/GfxTypes.h"

namespace plat {

// Make one with Defaults() or WithDesktop(), which fill in the modes.
struct ScreenEnvironment {
  // The desktop: the size of the whole screen in pixels and its format.
  int desktopWidth = 1920;
  int desktopHeight = 1080;
  GfxFormat desktopFormat = GFXFMT_X8R8G8B8;
  uint32_t desktopRefreshRate = 60;
  // The screen's physical size in millimetres (0 when the system does not know).
  int physicalWidthMm = 508;
  int physicalHeightMm = 285;
  // The adapter's display modes, in the order the adapter lists them.
  std::vector<GfxDisplayMode> modes;
  // The largest texture width and height the device creates (scratch textures
  // are not limited).
  uint32_t maxTextureWidth = 2048;
  uint32_t maxTextureHeight = 2048;
  // Test hooks: the factory or the device cannot be created.
  bool factoryFails = false;
  bool deviceCreationFails = false;

  // The defaults: a 1920 x 1080 desktop with a few common modes, each listed in
  // 32 bits (X8R8G8B8) and 16 bits (R5G6B5).
  static ScreenEnvironment Defaults();
  // A desktop of the given size with its own size among the usual modes, and
  // a physical size of the same proportions.
  static ScreenEnvironment WithDesktop(int width, int height);
};

// The environment used by the next device created (process-wide).
ScreenEnvironment GetScreenEnvironment();
void SetScreenEnvironment(const ScreenEnvironment& environment);
// Back to ScreenEnvironment::Defaults().
void ResetScreenEnvironment();

}  // namespace plat
