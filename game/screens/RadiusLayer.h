#pragma once
// The range display: soft rings of the placed defenses' attack ranges over
// the play field. A cache of ring pictures, one per distinct radius, made
// while loading; during play the rings of the placed defenses are composed
// into one overlay picture as large as the play field (688 x 536, right of
// the 112-pixel shop toolbar), where overlapping rings merge instead of
// adding up. The cached rings, tinted "radiusColor", are also the pictures of
// the range markers of the selection and of the placement and move previews.
//
// Pixels are 32-bit A, R, G, B. Centres are screen points (the layer takes
// off the toolbar's 112 pixels); radii are attack ranges in pixels. A radius
// without a cached ring draws and erases nothing (with a debug line).
#include <cstdint>

#include "game/core/data/StableList.h"
#include "scene/core/Actor.h"
#include "shell/display/RefPtr.h"
#include "shell/display/Surface.h"

struct Defense;
struct MiscSettings;

class RadiusLayer {
 public:
  static constexpr int32_t kCacheSize = 114;
  static constexpr int32_t kFieldLeft = 112;
  static constexpr int32_t kWidth = 688;
  static constexpr int32_t kHeight = 536;

  // The look of the rings, from the tuning values; out of range values are
  // held (with a debug line) by Tuning::From.
  struct Tuning {
    uint32_t ringRgb = 0x64FF32;   // "radiusColor"
    uint32_t layerArgb = 0x00E6FFA0;  // "radiusLayerColor", alpha included
    int32_t lineAlpha = 202;
    int32_t innerAlpha = 48;
    int32_t overlapAlpha = 80;
    int32_t fadeInSize = 2;
    int32_t lineThickness = 1;
    int32_t fadeOutSize = 1;
    int32_t drawOrder = 10;
    static Tuning From(const MiscSettings& misc);
  };

  // Empty cache, the actor "Radius Layer" at (112, 0), hidden.
  RadiusLayer();
  ~RadiusLayer();
  RadiusLayer(const RadiusLayer&) = delete;
  RadiusLayer& operator=(const RadiusLayer&) = delete;

  // The defenses whose rings the layer repaints (EraseAt, Redraw).
  void SetDefenses(const StableList<Defense>* defenses) { _defenses = defenses; }
  void SetTuning(const Tuning& tuning) { _tuning = tuning; }
  const Tuning& GetTuning() const { return _tuning; }

  // The rings of every defense kind and level (with and without the lab's
  // range factor) and of the fire bug and the widow, then the layer picture
  // (made once, cleared) and its draw order. ranges/count: the ranges to
  // cache; the game gathers them (see Thornwall::PreloadRadiusLayer).
  void Preload(const float* ranges, int32_t count);
  // A ring of radius r joins the cache unless one is there or the cache is
  // full (a debug line).
  void CreateCircle(float r);
  // The cached ring of exactly that radius, or empty.
  om::RefPtr<om::Surface> FindCircle(float r) const;
  void DrawAt(const float centre[2], float radius);
  void EraseAt(const float centre[2], float radius);
  // The layer cleared and every defense's ring drawn again.
  void Redraw();
  // Every pixel of the layer, over each row's whole stored length, becomes
  // the layer colour (alpha included).
  void Clear();
  // Composes the ring's alpha over the layer's in the rectangle: the layer's
  // colour stays; where both have alpha the result is the dimmer one, but at
  // least the overlap alpha.
  void BlitCircle(om::Surface& ring, int32_t srcX, int32_t srcY, int32_t dstX, int32_t dstY, int32_t width,
                  int32_t height);

  Actor& GetActor() { return _actor; }
  om::Surface* GetLayerSurface() const { return _layer.get(); }
  int32_t GetCount() const { return _count; }

 private:
  struct Entry {
    om::RefPtr<om::Surface> ring;
    float radius = 0.0f;
  };
  // The ring's rectangle on the layer, clipped; false when nothing is left.
  struct Box {
    int32_t x0, y0, x1, y1, srcX, srcY;
  };
  bool RingBox(const float centre[2], om::Surface& ring, Box& box) const;
  // BlitCircle on a layer already locked.
  void Compose(om::Surface& ring, int32_t srcX, int32_t srcY, uint8_t* layerBits, int layerPitch, int32_t dstX,
               int32_t dstY, int32_t width, int32_t height);

  Entry _cache[kCacheSize];
  int32_t _count = 0;
  Actor _actor;
  om::RefPtr<om::Surface> _layer;
  const StableList<Defense>* _defenses = nullptr;
  Tuning _tuning;
};
