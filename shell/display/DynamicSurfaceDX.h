#pragma once
// A drawable image over one default-pool texture that is written often (locked
// with discard). The texture is given up before every device reset and made
// again afterwards, with undefined contents that the owner redraws.
#include <cstdint>

#include "platform/display/GfxTexture.h"
#include "shell/display/Surface.h"

namespace om {

class DisplayDX;

class DynamicSurfaceDX : public HWSurfaceDX, public DefaultPoolRes {
 public:
  // Takes over the caller's reference on the texture.
  DynamicSurfaceDX(plat::GfxTexture* texture, DisplayDX* display);
  ~DynamicSurfaceDX() override;

  int GetWidth() override { return static_cast<int>(_desc.width); }
  int GetHeight() override { return static_cast<int>(_desc.height); }
  void Lock(const Rect* r, int* pitch, void** bits) override;
  void Unlock() override;
  // The source texels stretched over the whole destination.
  void DrawPart(plat::GfxDevice* device, const Rect& src, const Rect& dst, uint32_t color) override;
  void Draw(plat::GfxDevice* device, const Rect& dst, uint32_t color) override;
  plat::GfxTexture* GetTexture(const Rect& r) override;

  void OnLostDevice() override;
  void OnResetDevice() override;

  const plat::GfxSurfaceDesc& Desc() const { return _desc; }
  void DetachDisplay() { _display = nullptr; }

 private:
  plat::GfxTexture* _texture;
  plat::GfxSurfaceDesc _desc;
  DisplayDX* _display;
};

}  // namespace om
