#pragma once
// The factory of display devices, shaped after the system's: it lists the
// adapter's display modes, reports the current one and makes devices. There is
// one adapter (0). What it reports comes from the screen environment at the
// time the factory is made.
#include <cstdint>

#include "platform/display/GfxDevice.h"
#include "platform/display/GfxObject.h"
#include "platform/display/GfxTypes.h"
#include "platform/display/ScreenEnvironment.h"

namespace plat {

class GfxSystem : public GfxObject {
 public:
  uint32_t GetAdapterCount() const { return 1; }
  uint32_t GetAdapterModeCount(uint32_t adapter) const;
  GfxResult EnumAdapterModes(uint32_t adapter, uint32_t index, GfxDisplayMode* mode) const;
  // The desktop's mode.
  GfxResult GetAdapterDisplayMode(uint32_t adapter, GfxDisplayMode* mode) const;
  GfxResult GetDeviceCaps(uint32_t adapter, GfxDeviceType type, GfxCaps* caps) const;
  // Windowed devices need a 32-bit back buffer (GFXFMT_UNKNOWN takes the
  // desktop's format) of a given size; full-screen devices need one of the
  // adapter's modes. No depth buffer, no multisampling.
  GfxResult CreateDevice(uint32_t adapter, GfxDeviceType type, WindowHandle focusWindow,
                         uint32_t behaviourFlags, GfxPresentParameters* params,
                         GfxDevice** device);

 private:
  friend GfxSystem* GfxCreateSystem(uint32_t sdkVersion);
  explicit GfxSystem(const ScreenEnvironment& environment) : _env(environment) {}
  ScreenEnvironment _env;
};

// Null when the version is not GFX_SDK_VERSION or the backend cannot start.
GfxSystem* GfxCreateSystem(uint32_t sdkVersion);

}  // namespace plat
