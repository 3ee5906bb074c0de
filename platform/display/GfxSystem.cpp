/*
 * Answers questions about the one adapter, and makes devices, from a copy of the screen
 * environment taken when the factory was created. CreateDevice checks its arguments and the
 * present parameters first, and hands out a device only once its buffers exist.
 */
#include "platform/display/GfxSystem.h"

namespace plat {

GfxSystem* GfxCreateSystem(uint32_t sdkVersion) {
  const ScreenEnvironment env = GetScreenEnvironment();
  if (sdkVersion != GFX_SDK_VERSION || env.factoryFails) return nullptr;
  return new GfxSystem(env);
}

uint32_t GfxSystem::GetAdapterModeCount(uint32_t adapter) const {
  // An unknown adapter has 0 modes, so a loop over EnumAdapterModes ends at once.
  return adapter == 0 ? static_cast<uint32_t>(_env.modes.size()) : 0;
}

GfxResult GfxSystem::EnumAdapterModes(uint32_t adapter, uint32_t index,
                                      GfxDisplayMode* mode) const {
  if (adapter != 0 || !mode || index >= _env.modes.size()) return GFXERR_INVALIDCALL;
  *mode = _env.modes[index];
  return GFX_OK;
}

GfxResult GfxSystem::GetAdapterDisplayMode(uint32_t adapter, GfxDisplayMode* mode) const {
  if (adapter != 0 || !mode) return GFXERR_INVALIDCALL;
  mode->width = static_cast<uint32_t>(_env.desktopWidth);
  mode->height = static_cast<uint32_t>(_env.desktopHeight);
  mode->refreshRate = _env.desktopRefreshRate;
  mode->format = _env.desktopFormat;
  return GFX_OK;
}

GfxResult GfxSystem::GetDeviceCaps(uint32_t adapter, GfxDeviceType type, GfxCaps* caps) const {
  if (adapter != 0 || !caps) return GFXERR_INVALIDCALL;
  *caps = GfxCaps();
  caps->deviceType = type;
  caps->maxTextureWidth = _env.maxTextureWidth;
  caps->maxTextureHeight = _env.maxTextureHeight;
  return GFX_OK;
}

GfxResult GfxSystem::CreateDevice(uint32_t adapter, GfxDeviceType type, WindowHandle focusWindow,
                                  uint32_t /*behaviourFlags*/, GfxPresentParameters* params,
                                  GfxDevice** device) {
  if (!device) return GFXERR_INVALIDCALL;
  *device = nullptr;
  if (adapter != 0 || !params) return GFXERR_INVALIDCALL;
  if (type != GFXDEVTYPE_HAL && type != GFXDEVTYPE_REF) return GFXERR_INVALIDCALL;
  if (_env.deviceCreationFails) return GFXERR_NOTAVAILABLE;
  const GfxResult check = GfxDevice::CheckParameters(_env, *params);
  if (GfxFailed(check)) return check;
  // The focus window is filled into a copy, so the caller's parameters stay as they were given.
  GfxPresentParameters p = *params;
  if (!p.deviceWindow) p.deviceWindow = focusWindow;
  GfxDevice* d = new GfxDevice(_env, p);
  const GfxResult made = d->CreateBuffers();
  if (GfxFailed(made)) {
    // The new device starts with a count of 1, so this Release deletes it, and the caller's
    // pointer stays null as set at the top.
    d->Release();
    return made;
  }
  *device = d;
  return GFX_OK;
}

}  // namespace plat
