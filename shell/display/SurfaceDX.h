#pragma once
// The drawable image of the program: its pixels live in one or more managed
// textures, the tiles, each no larger than the device allows, so that images
// of any size can be drawn. A surface can also show a rectangle of another
// one and share its tiles (a sub-surface holds its own references on them,
// so it outlives its parent safely).
#include <cstdint>
#include <vector>

#include "platform/display/GfxTexture.h"
#include "shell/display/Surface.h"
#include "shell/util/Point.h"
#include "shell/util/Rect.h"

namespace om {

class DisplayDX;

class SurfaceDX : public HWSurfaceDX {
 public:
  struct Tile {
    plat::GfxTexture* texture = nullptr;  // one reference per tile record
    Rect source;                          // the part of the texture, in texels
    Point position;                       // where the part lies in the surface
    int textureWidth = 0, textureHeight = 0;
  };

  // Tiles copied from the whole memory surface.
  SurfaceDX(MemorySurface* memory, DisplayDX* display);
  // Tiles copied from rectangle r of the memory surface; the size is r's.
  SurfaceDX(MemorySurface* memory, const Rect& r, DisplayDX* display);
  // Rectangle r of a tiled surface, sharing its textures (null parent: no tiles).
  SurfaceDX(SurfaceDX* parent, const Rect& r, DisplayDX* display);
  // One tile over the whole texture; takes over the caller's reference.
  SurfaceDX(plat::GfxTexture* texture, DisplayDX* display);
  ~SurfaceDX() override;

  int GetWidth() override { return _width; }
  int GetHeight() override { return _height; }
  // Locks the texels of r (the whole first tile when r is null). Only a
  // rectangle that lies inside one tile can be locked: anything else locks
  // nothing and leaves pitch 0 and bits null. A tile still locked from an
  // earlier call is unlocked first.
  void Lock(const Rect* r, int* pitch, void** bits) override;
  void Unlock() override;
  void DrawPart(plat::GfxDevice* device, const Rect& src, const Rect& dst, uint32_t color) override;
  void Draw(plat::GfxDevice* device, const Rect& dst, uint32_t color) override;
  plat::GfxTexture* GetTexture(const Rect& r) override;

  const std::vector<Tile>& Tiles() const { return _tiles; }
  const Point& Origin() const { return _origin; }
  // The display is going away: the surface stops using it.
  void DetachDisplay() { _display = nullptr; }

  // The tile rectangles of an area of position p and size s for tiles of at
  // most maxWidth x maxHeight, in the order they are made. A maximum of 0 or
  // less gives none.
  static void SplitArea(const Point& p, const Point& s, int maxWidth, int maxHeight,
                        std::vector<Rect>& out);
  // The tiles that meet r, cut to it, with positions relative to r's top-left
  // (no references taken).
  static void ClipTiles(const std::vector<Tile>& tiles, const Rect& r, std::vector<Tile>& out);
  // Locks level 0 of a one-texture surface (the rectangle, or all of it when r
  // is null); pitch and bits are 0 and null when there is no texture or the lock fails.
  static void LockLevel(plat::GfxTexture* texture, const Rect* r, uint32_t flags, int* pitch, void** bits);

 private:
  void CopyFromMemory(MemorySurface* memory, const Rect& area);
  void DrawTile(plat::GfxDevice* device, const Tile& tile, const Rect& dst, uint32_t color);
  void Register();

  int _width = 0, _height = 0;
  Point _origin;
  DisplayDX* _display;
  std::vector<Tile> _tiles;
  Tile _lockedTile;
};

}  // namespace om
