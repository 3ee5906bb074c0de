/*
 * Creates a display system and device, puts them in a fixed 2D state and draws textured quads
 * whose pixels a test can read back through Target. The constructor opens one scene that stays
 * open until the destructor, so the draws in between need no scene calls. DrawQuad relies on the
 * states from SetShellStates and the mapping from SetView, and DrawSprite goes through DrawQuad.
 * The drawing and state methods use the device directly, so Device() must be non-null before they
 * are called.
 */
#include "tests/support/GfxTestDevice.h"

#include "platform/display/PixelFormat.h"

using namespace plat;

namespace testsupport {

GfxTestDevice::GfxTestDevice(int width, int height, GfxFormat format)
    : _width(width), _height(height) {
  _system = GfxCreateSystem(GFX_SDK_VERSION);
  GfxPresentParameters p;
  p.backBufferWidth = static_cast<uint32_t>(width);
  p.backBufferHeight = static_cast<uint32_t>(height);
  p.backBufferFormat = format;
  p.backBufferCount = 2;
  p.swapEffect = GFXSWAPEFFECT_DISCARD;
  p.windowed = true;
  // When either creation step fails, _device keeps its null default, and the setup below and the
  // destructor's device part are skipped.
  if (_system)
    _system->CreateDevice(0, GFXDEVTYPE_HAL, nullptr,
                          GFXCREATE_SOFTWARE_VERTEXPROCESSING | GFXCREATE_MULTITHREADED, &p, &_device);
  if (_device) {
    SetShellStates();
    SetView(0, 0, width, height);
    _device->BeginScene();
  }
}

GfxTestDevice::~GfxTestDevice() {
  // Closes the scene the constructor began, then releases the device before the system that
  // created it.
  if (_device) {
    _device->EndScene();
    _device->Release();
  }
  if (_system) _system->Release();
}

void GfxTestDevice::SetShellStates() {
  GfxDevice* d = _device;
  d->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
  d->SetRenderState(GFXRS_LIGHTING, 0);
  d->SetRenderState(GFXRS_ZENABLE, 0);
  d->SetRenderState(GFXRS_ZWRITEENABLE, 0);
  d->SetRenderState(GFXRS_ALPHATESTENABLE, 0);
  d->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  d->SetTextureStageState(0, GFXTSS_COLORARG1, GFXTA_TEXTURE);
  d->SetTextureStageState(0, GFXTSS_COLORARG2, GFXTA_DIFFUSE);
  d->SetTextureStageState(0, GFXTSS_COLOROP, GFXTOP_MODULATE);
  d->SetTextureStageState(1, GFXTSS_COLORARG1, GFXTA_CURRENT);
  d->SetTextureStageState(1, GFXTSS_COLORARG2, GFXTA_TFACTOR);
  d->SetTextureStageState(1, GFXTSS_COLOROP, GFXTOP_ADD);
  // A zero factor makes stage 1 add nothing, so the colour stays texture times diffuse until a
  // test sets another factor.
  d->SetRenderState(GFXRS_TEXTUREFACTOR, 0);
  d->SetTextureStageState(0, GFXTSS_ALPHAARG1, GFXTA_TEXTURE);
  d->SetTextureStageState(0, GFXTSS_ALPHAARG2, GFXTA_DIFFUSE);
  d->SetTextureStageState(0, GFXTSS_ALPHAOP, GFXTOP_MODULATE);
  d->SetTextureStageState(1, GFXTSS_ALPHAOP, GFXTOP_DISABLE);
  d->SetTextureStageState(0, GFXTSS_MIPFILTER, GFXTEXF_POINT);
  d->SetTextureStageState(0, GFXTSS_ADDRESSU, GFXTADDRESS_CLAMP);
  d->SetTextureStageState(0, GFXTSS_ADDRESSV, GFXTADDRESS_CLAMP);
  // Must match the layout of GfxVertex as DrawQuad fills it: position, colour, one pair of texture
  // coordinates.
  d->SetVertexShader(GFXFVF_XYZ | GFXFVF_DIFFUSE | GFXFVF_TEX1);
  // These two calls also undo any blend or filter a test chose earlier.
  SetBlend(GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA);
  SetLinear(false);
}

void GfxTestDevice::SetView(int x, int y, int w, int h) {
  GfxViewport vp;
  vp.x = static_cast<uint32_t>(x);
  vp.y = static_cast<uint32_t>(y);
  vp.width = static_cast<uint32_t>(w);
  vp.height = static_cast<uint32_t>(h);
  _device->SetViewport(&vp);
  GfxMatrix proj;
  // w and h must not be zero. The elements not assigned here and in the view matrix keep the
  // GfxMatrix defaults.
  proj.m[0][0] = 2.0f / w;
  proj.m[1][1] = 2.0f / h;
  proj.m[2][2] = 1.0f;
  proj.m[3][2] = 0.0f;
  _device->SetTransform(GFXTS_PROJECTION, &proj);
  GfxMatrix view;
  view.m[1][1] = -1.0f;
  // With x = 10 and w = 20 the offset is -20.5, so logical 10 becomes -10.5, which the projection
  // scales to -1.05: half a pixel left of the viewport's edge, at target position 9.5. Logical
  // coordinates therefore remain target coordinates even when the rectangle does not start at 0.
  view.m[3][0] = static_cast<float>(-x - w / 2.0 - 0.5);
  view.m[3][1] = static_cast<float>(y + h / 2.0 + 0.5);
  _device->SetTransform(GFXTS_VIEW, &view);
}

void GfxTestDevice::SetWorld(const GfxMatrix& m) { _device->SetTransform(GFXTS_WORLD, &m); }

void GfxTestDevice::SetLinear(bool linear) {
  const uint32_t f = linear ? GFXTEXF_LINEAR : GFXTEXF_POINT;
  _device->SetTextureStageState(0, GFXTSS_MAGFILTER, f);
  _device->SetTextureStageState(0, GFXTSS_MINFILTER, f);
}

void GfxTestDevice::SetBlend(uint32_t src, uint32_t dst) {
  _device->SetRenderState(GFXRS_SRCBLEND, src);
  _device->SetRenderState(GFXRS_DESTBLEND, dst);
}

GfxTexture* GfxTestDevice::MakeTexture(int w, int h, const std::function<uint32_t(int, int)>& pixel,
                                       GfxFormat format, GfxPool pool) {
  GfxTexture* t = nullptr;
  // The caller gets null on failure. On success this class keeps no pointer to the texture.
  if (GfxFailed(_device->CreateTexture(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1, 0,
                                       format, pool, &t)))
    return nullptr;
  GfxLockedRect locked;
  t->LockRect(0, &locked, nullptr, 0);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by the pitch, which may be larger than the width times the bytes per pixel.
    uint8_t* row = static_cast<uint8_t*>(locked.bits) + y * locked.pitch;
    for (int x = 0; x < w; ++x) {
      const uint32_t argb = pixel(x, y);
      ConvertRowFromArgb(format, &argb, row + x * GfxBytesPerPixel(format), 1);
    }
  }
  t->UnlockRect(0);
  return t;
}

void GfxTestDevice::DrawQuad(GfxTexture* texture, float x, float y, float w, float h, float sx,
                             float sy, float sw, float sh, uint32_t color) {
  // Texel positions are divided by the texture size: in a texture 16 wide, sx = 4 and sw = 8 give
  // u from 0.25 to 0.75. Without a texture the divisor is 1.
  const float tw = texture ? static_cast<float>(texture->Width()) : 1.0f;
  const float th = texture ? static_cast<float>(texture->Height()) : 1.0f;
  const float u0 = sx / tw, u1 = (sx + sw) / tw, v0 = sy / th, v1 = (sy + sh) / th;
  // Strip order: top left, top right, bottom left, bottom right, so two triangles share the
  // diagonal.
  const GfxVertex quad[4] = {{x, y, 0, color, u0, v0},
                             {x + w, y, 0, color, u1, v0},
                             {x, y + h, 0, color, u0, v1},
                             {x + w, y + h, 0, color, u1, v1}};
  _device->SetTexture(0, texture);
  _device->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(GfxVertex));
}

void GfxTestDevice::DrawSprite(GfxTexture* texture, float x, float y, uint32_t color) {
  // Reads the size from the texture, so unlike DrawQuad it needs a non-null one.
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  DrawQuad(texture, x, y, w, h, 0, 0, w, h, color);
}

void GfxTestDevice::Clear(uint32_t color) { _device->Clear(0, nullptr, GFXCLEAR_TARGET, color, 1.0f, 0); }

Image GfxTestDevice::Target() {
  Image image;
  _device->ReadRenderTarget(image);
  return image;
}

}  // namespace testsupport
