/*
 * Shows an image of any size as a set of tiles, each a texture no larger than the device allows.
 * Copying from memory splits the area, makes one managed texture for each piece and records where
 * it sits in the image. Drawing, locking and sub-surfaces then work on that tile list, mostly by
 * clipping it to a rectangle first. Each tile in a surface's own list holds one texture reference,
 * while clipped scratch lists borrow theirs and are overwritten by the next clip on the same
 * thread.
 */
#include "shell/display/SurfaceDX.h"

#include <cstdint>

#include <algorithm>
#include <atomic>

#include "platform/display/GfxUtil.h"
#include "shell/display/DisplayDX.h"

namespace om {

namespace {

// The largest tile, refreshed from the display by every copy from memory.
std::atomic<int> g_maxTileWidth{0};
std::atomic<int> g_maxTileHeight{0};

// Reused between calls, one list per thread: the main thread draws while the
// movie callback's thread locks.
thread_local std::vector<SurfaceDX::Tile> t_clip;

}  // namespace

// Cuts the area at p of size s into rectangles within the maximum, appended to out without
// overlap. The top-left piece is taken first and the rest is split again. With a 2048 limit,
// 5000x3000 gives 2048x2048, then recurses into 2952x3000 on the right and 2048x952 below.
void SurfaceDX::SplitArea(const Point& p, const Point& s, int maxWidth, int maxHeight,
                          std::vector<Rect>& out) {
  // A limit of 0 would cut off nothing and recurse without end.
  if (maxWidth <= 0 || maxHeight <= 0) return;
  if (s.x < 0 || s.y < 0) return;
  const int cw = std::min(s.x, maxWidth), ch = std::min(s.y, maxHeight);
  out.emplace_back(p.x, p.y, cw, ch);
  if (cw == s.x && ch == s.y) return;
  if (ch == s.y) {
    SplitArea(Point(p.x + cw, p.y), Point(s.x - cw, s.y), maxWidth, maxHeight, out);
  } else if (cw == s.x) {
    SplitArea(Point(p.x, p.y + ch), Point(s.x, s.y - ch), maxWidth, maxHeight, out);
  } else if (s.x > s.y) {
    // The longer side's remainder keeps the full extent of the other side; the corner goes to
    // exactly one of the two calls.
    SplitArea(Point(p.x + cw, p.y), Point(s.x - cw, s.y), maxWidth, maxHeight, out);
    SplitArea(Point(p.x, p.y + ch), Point(cw, s.y - ch), maxWidth, maxHeight, out);
  } else {
    SplitArea(Point(p.x + cw, p.y), Point(s.x - cw, ch), maxWidth, maxHeight, out);
    SplitArea(Point(p.x, p.y + ch), Point(s.x, s.y - ch), maxWidth, maxHeight, out);
  }
}

// Intersects each tile with r and writes the overlaps to out, with positions relative to r's
// corner. The two lists must differ, because out is emptied first. No references are added.
void SurfaceDX::ClipTiles(const std::vector<Tile>& tiles, const Rect& r, std::vector<Tile>& out) {
  out.clear();
  // In 64 bits: a rectangle from data may lie near the ends of the int range.
  for (const Tile& t : tiles) {
    const int64_t left = std::max<int64_t>(t.position.x, r.x);
    const int64_t top = std::max<int64_t>(t.position.y, r.y);
    // Right and bottom are inclusive, hence the -1 here and the +1 below. A tile at x 2048, 952
    // wide, against r at x 2000, 100 wide, gives left 2048, right 2099 and width 52, placed at x
    // 48.
    const int64_t right = std::min<int64_t>(int64_t{t.position.x} + t.source.width - 1, int64_t{r.x} + r.width - 1);
    const int64_t bottom =
        std::min<int64_t>(int64_t{t.position.y} + t.source.height - 1, int64_t{r.y} + r.height - 1);
    const int64_t w = right - left + 1, h = bottom - top + 1;
    if (w <= 0 || h <= 0) continue;
    Tile c;
    c.texture = t.texture;
    // Inside the tile, so these fit the tile's own int coordinates.
    c.source = Rect(static_cast<int>(left - t.position.x + t.source.x),
                    static_cast<int>(top - t.position.y + t.source.y), static_cast<int>(w),
                    static_cast<int>(h));
    c.position = Point(static_cast<int>(left - r.x), static_cast<int>(top - r.y));
    c.textureWidth = t.textureWidth;
    c.textureHeight = t.textureHeight;
    out.push_back(c);
  }
}

// Locks level 0 for surfaces made of one texture. The outputs are cleared first, so a failed lock
// leaves pitch 0 and null bits for the caller to test.
void SurfaceDX::LockLevel(plat::GfxTexture* texture, const Rect* r, uint32_t flags, int* pitch, void** bits) {
  if (pitch) *pitch = 0;
  if (bits) *bits = nullptr;
  if (!texture) return;
  plat::GfxLockedRect locked;
  plat::GfxRect rect;
  // The device wants edges, not sizes: (10, 20, 30, 40) becomes 10, 20, 40, 60.
  if (r) rect = plat::GfxRect{r->x, r->y, r->x + r->width, r->y + r->height};
  if (plat::GfxFailed(texture->LockRect(0, &locked, r ? &rect : nullptr, flags))) return;
  if (pitch) *pitch = locked.pitch;
  if (bits) *bits = locked.bits;
}

void SurfaceDX::Register() {
  if (_display) _display->RegisterSurface(this);
}

SurfaceDX::SurfaceDX(MemorySurface* memory, DisplayDX* display) : _display(display) {
  Register();
  const int w = memory ? memory->GetWidth() : 0, h = memory ? memory->GetHeight() : 0;
  CopyFromMemory(memory, Rect(0, 0, w, h));
}

SurfaceDX::SurfaceDX(MemorySurface* memory, const Rect& r, DisplayDX* display) : _display(display) {
  Register();
  CopyFromMemory(memory, r);
}

// Shares the parent's textures instead of copying pixels, so writes through either show in both.
// The size is that of r even where r reaches past the parent's tiles.
SurfaceDX::SurfaceDX(SurfaceDX* parent, const Rect& r, DisplayDX* display)
    : _width(r.width), _height(r.height), _origin(r.x, r.y), _display(display) {
  Register();
  if (!parent) return;
  ClipTiles(parent->_tiles, r, _tiles);
  // The clipped tiles are borrowed until this; with their own references they outlive the parent.
  for (const Tile& t : _tiles) t.texture->AddRef();
}

// Takes over the caller's reference: none is added here, yet the destructor releases it.
SurfaceDX::SurfaceDX(plat::GfxTexture* texture, DisplayDX* display) : _display(display) {
  Register();
  if (!texture) return;
  Tile t;
  t.texture = texture;
  t.textureWidth = static_cast<int>(texture->Width());
  t.textureHeight = static_cast<int>(texture->Height());
  t.source = Rect(0, 0, t.textureWidth, t.textureHeight);
  _tiles.push_back(t);
  _width = t.textureWidth;
  _height = t.textureHeight;
}

SurfaceDX::~SurfaceDX() {
  if (_display) _display->UnregisterSurface(this);
  for (Tile& t : _tiles) t.texture->Release();
  _tiles.clear();
}

void SurfaceDX::CopyFromMemory(MemorySurface* memory, const Rect& area) {
  // Set before anything can fail, so a surface without tiles still reports its size and simply
  // draws nothing.
  _width = area.width;
  _height = area.height;
  if (!_display) return;
  int maxW = 0, maxH = 0;
  _display->GetMaxTextureSize(maxW, maxH);
  g_maxTileWidth = maxW;
  g_maxTileHeight = maxH;
  plat::GfxTexture* source = memory ? memory->GetTexture() : nullptr;
  plat::GfxDevice* device = _display->GetDevice();
  if (!source || !device) return;
  std::vector<Rect> rects;
  SplitArea(area.Position(), area.Size(), g_maxTileWidth, g_maxTileHeight, rects);
  plat::GfxSurface* from = nullptr;
  if (plat::GfxFailed(source->GetSurfaceLevel(0, &from))) return;
  for (const Rect& r : rects) {
    // An empty area still yields one empty rectangle from the split.
    if (r.width <= 0 || r.height <= 0) continue;
    plat::GfxTexture* texture = nullptr;
    // Managed textures survive a device reset, so these surfaces need no lost and reset handling.
    if (plat::GfxFailed(plat::GfxXCreateTexture(device, static_cast<uint32_t>(r.width),
                                                static_cast<uint32_t>(r.height), 1, 0,
                                                plat::GFXFMT_A8R8G8B8, plat::GFXPOOL_MANAGED, &texture)))
      continue;  // this part of the image is left out
    plat::GfxSurface* to = nullptr;
    texture->GetSurfaceLevel(0, &to);
    // Source coordinates are those of the memory image, while the tile's position is counted from
    // the area's corner: with the area at x 100, a piece at x 2148 sits at 2048.
    const plat::GfxRect sourceRect{r.x, r.y, r.x + r.width, r.y + r.height};
    plat::GfxXLoadSurfaceFromSurface(to, nullptr, nullptr, from, nullptr, &sourceRect,
                                     plat::GFXX_FILTER_NONE, 0);
    // Only the level surface is let go; the texture's reference passes to the tile.
    to->Release();
    Tile t;
    t.texture = texture;
    t.source = Rect(0, 0, r.width, r.height);
    t.position = Point(r.x - area.x, r.y - area.y);
    t.textureWidth = r.width;
    t.textureHeight = r.height;
    _tiles.push_back(t);
  }
  from->Release();
}

void SurfaceDX::DrawTile(plat::GfxDevice* device, const Tile& tile, const Rect& dst, uint32_t color) {
  plat::GfxVertex quad[4];
  // Only dst's corner is used. Tiles are drawn at their own size, so nothing is stretched here.
  const Rect to(dst.x + tile.position.x, dst.y + tile.position.y, tile.source.width, tile.source.height);
  DisplayDX::BuildQuad(quad, tile.source, to, tile.textureWidth, tile.textureHeight, color);
  // The add colour travels in the texture factor and is set for each tile, so a change since the
  // last draw takes effect.
  device->SetRenderState(plat::GFXRS_TEXTUREFACTOR, _display ? _display->GetAddColor() : 0);
  device->SetTexture(0, tile.texture);
  device->DrawPrimitiveUP(plat::GFXPT_TRIANGLESTRIP, 2, quad, sizeof(plat::GfxVertex));
}

void SurfaceDX::Draw(plat::GfxDevice* device, const Rect& dst, uint32_t color) {
  if (!device) return;
  for (const Tile& t : _tiles) DrawTile(device, t, dst, color);
}

void SurfaceDX::DrawPart(plat::GfxDevice* device, const Rect& src, const Rect& dst, uint32_t color) {
  if (!device) return;
  // Positions come back relative to src, so the part's top-left lands on dst's corner.
  ClipTiles(_tiles, src, t_clip);
  for (const Tile& t : t_clip) DrawTile(device, t, dst, color);
}

plat::GfxTexture* SurfaceDX::GetTexture(const Rect& r) {
  ClipTiles(_tiles, r, t_clip);
  return t_clip.size() == 1 ? t_clip[0].texture : nullptr;
}

void SurfaceDX::Lock(const Rect* r, int* pitch, void** bits) {
  if (pitch) *pitch = 0;
  if (bits) *bits = nullptr;
  // A new lock replaces one still held: that tile is let go first, so that
  // drawing it never waits for an unlock that will not come.
  Unlock();
  Tile tile;
  if (r) {
    ClipTiles(_tiles, *r, t_clip);
    if (t_clip.empty()) return;
    tile = t_clip[0];
    // A rectangle that does not lie inside this one tile cannot be handed out
    // whole: a caller writing all of it would run past the texture.
    if (tile.source.width != r->width || tile.source.height != r->height) return;
  } else {
    if (_tiles.empty()) return;
    tile = _tiles[0];
  }
  plat::GfxLockedRect locked;
  const plat::GfxRect rect{tile.source.x, tile.source.y, tile.source.x + tile.source.width,
                           tile.source.y + tile.source.height};
  if (plat::GfxFailed(tile.texture->LockRect(0, &locked, r ? &rect : nullptr, 0))) return;
  // Remembered only once the lock succeeded, so Unlock finds the right texture among the tiles.
  _lockedTile = tile;
  if (pitch) *pitch = locked.pitch;
  if (bits) *bits = locked.bits;
}

void SurfaceDX::Unlock() {
  // An unlock without a held lock does nothing, which lets Lock call this unconditionally.
  if (!_lockedTile.texture) return;
  _lockedTile.texture->UnlockRect(0);
  _lockedTile = Tile();
}

}  // namespace om
