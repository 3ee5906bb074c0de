/*
 * Draws one texture as a single quad and lets its owner rewrite the pixels by locking. The
 * texture's description is read once at construction, so the size stays known and an equal texture
 * can be made while none is held. Registration with the display ties the object to device resets:
 * the lost call drops the texture, the reset call builds it anew, and in between drawing does
 * nothing.
 */
#include "shell/display/DynamicSurfaceDX.h"

#include "shell/display/SurfaceDX.h"

#include "shell/display/DisplayDX.h"

namespace om {

DynamicSurfaceDX::DynamicSurfaceDX(plat::GfxTexture* texture, DisplayDX* display)
    : _texture(texture), _display(display) {
  if (_texture) _texture->GetLevelDesc(0, &_desc);
  if (_display) _display->RegisterDefaultPoolRes(this);
}

DynamicSurfaceDX::~DynamicSurfaceDX() {
  plat::GfxSafeRelease(_texture);
  if (_display) _display->UnregisterDefaultPoolRes(this);
}

void DynamicSurfaceDX::Lock(const Rect* r, int* pitch, void** bits) {
  // Discard drops the old pixels, so the caller must write each pixel it wants shown.
  SurfaceDX::LockLevel(_texture, r, plat::GFXLOCK_DISCARD, pitch, bits);
}

void DynamicSurfaceDX::Unlock() {
  if (_texture) _texture->UnlockRect(0);
}

void DynamicSurfaceDX::DrawPart(plat::GfxDevice* device, const Rect& src, const Rect& dst, uint32_t color) {
  if (!device || !_texture) return;
  plat::GfxVertex quad[4];
  DisplayDX::BuildQuad(quad, src, dst, static_cast<int>(_desc.width), static_cast<int>(_desc.height), color);
  device->SetTexture(0, _texture);
  device->DrawPrimitiveUP(plat::GFXPT_TRIANGLESTRIP, 2, quad, sizeof(plat::GfxVertex));
}

void DynamicSurfaceDX::Draw(plat::GfxDevice* device, const Rect& dst, uint32_t color) {
  DrawPart(device, Rect(0, 0, GetWidth(), GetHeight()), dst, color);
}

plat::GfxTexture* DynamicSurfaceDX::GetTexture(const Rect&) { return _texture; }

void DynamicSurfaceDX::OnLostDevice() { plat::GfxSafeRelease(_texture); }

void DynamicSurfaceDX::OnResetDevice() {
  // A texture still held is kept; overwriting the pointer would leak its reference.
  if (_texture || !_display || !_display->GetDevice()) return;
  _display->GetDevice()->CreateTexture(_desc.width, _desc.height, 1, _desc.usage, _desc.format,
                                       _desc.pool, &_texture);
}

}  // namespace om
