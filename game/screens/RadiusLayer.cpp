// The range display's ring cache and overlay.
#include "game/screens/RadiusLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/core/data/MiscSettings.h"
#include "game/core/units/Defense.h"
#include "shell/display/Display.h"
#include "shell/util/DebugStream.h"

namespace {

// NaN and values out of range give 0, since casting such a float to an integer is undefined. The
// negated test is what catches NaN.
int32_t TruncToInt(float v) {
  if (!(v > -2.0e9f && v < 2.0e9f)) return 0;
  return static_cast<int32_t>(v);
}

// Held at lo..hi, with a debug line naming the value.
int32_t Held(int32_t value, int32_t lo, int32_t hi, const wchar_t* name) {
  if (value >= lo && value <= hi) return value;
  const int32_t held = std::clamp(value, lo, hi);
  om::DebugStream() << L"RadiusLayer - \"" << name << L"\" " << value << L" is held at " << held;
  return held;
}

// The pixels of a locked surface, row by row.
struct Locked {
  // A failed lock leaves bits null: callers test that before they use Row, and the destructor then
  // skips Unlock.
  explicit Locked(om::Surface& s) : surface(s) {
    void* raw = nullptr;
    surface.Lock(nullptr, &pitch, &raw);
    bits = static_cast<uint8_t*>(raw);
  }
  ~Locked() {
    if (bits) surface.Unlock();
  }
  // The pitch counts bytes, so the row offset is added before the cast to pixels.
  uint32_t* Row(int32_t y) const { return reinterpret_cast<uint32_t*>(bits + static_cast<ptrdiff_t>(pitch) * y); }
  om::Surface& surface;
  int pitch = 0;
  uint8_t* bits = nullptr;
};

}  // namespace

RadiusLayer::Tuning RadiusLayer::Tuning::From(const MiscSettings& misc) {
  Tuning t;
  // The colour's own alpha is dropped because CreateCircle ORs each pixel's computed alpha into
  // these bits.
  t.ringRgb = misc.radiusColor.ToArgb() & 0x00FFFFFFu;
  t.layerArgb = misc.radiusLayerColor.ToArgb();
  t.lineAlpha = Held(misc.radiusLineAlpha, 0, 255, L"radiusLineAlpha");
  // Limited by the line alpha held just above, so the order matters: the fade from inside to line
  // can only rise. With a line alpha of 202, an inner alpha of 250 is held at 202.
  t.innerAlpha = Held(misc.radiusInnerAlpha, 0, t.lineAlpha, L"radiusInnerAlpha");
  t.overlapAlpha = Held(misc.radiusOverlapAlpha, 0, 255, L"radiusOverlapAlpha");
  t.fadeInSize = Held(misc.radiusFadeInSize, 0, 1000, L"radiusFadeInSize");
  t.lineThickness = Held(misc.radiusLineThickness, 0, 1000, L"radiusLineThickness");
  t.fadeOutSize = Held(misc.radiusFadeOutSize, 0, 1000, L"radiusFadeOutSize");
  t.drawOrder = misc.drawOrderRadiusLayer;
  return t;
}

RadiusLayer::RadiusLayer() {
  _actor.SetName(L"Radius Layer");
  _actor.SetPosition(om::Point(kFieldLeft, 0));
  _actor.SetVisible(false);
}

RadiusLayer::~RadiusLayer() {
  // The actor is a member and dies with this object, so a parent must not keep pointing at it.
  if (Item* parent = _actor.GetParent()) parent->DetachChild(&_actor);
  _actor.SetSurface(om::RefPtr<om::Surface>());
}

// May be called again: cached radii are skipped and the layer is kept, while the draw order is
// refreshed. Rings take their look from the tuning when they are made, so SetTuning has to come
// first; a later change leaves cached rings as they are.
void RadiusLayer::Preload(const float* ranges, int32_t count) {
  for (int32_t i = 0; ranges != nullptr && i < count; ++i) CreateCircle(ranges[i]);
  if (!_layer && om::g_display) {
    om::g_display->CreateTextureSurface(_layer, kWidth, kHeight, om::kFormatArgb8888);
    if (_layer) {
      _actor.SetSurface(_layer);
      _actor.SetWidth(kWidth);
      _actor.SetHeight(kHeight);
      Clear();
    }
  }
  _actor.SetPriority(_tuning.drawOrder);
}

void RadiusLayer::CreateCircle(float r) {
  if (!(r >= 0.0f && r < 4096.0f)) {
    om::DebugStream() << L"RadiusLayer::CreateCircle() - no ring for radius " << r;
    return;
  }
  if (FindCircle(r)) return;
  if (_count >= kCacheSize) {
    om::DebugStream() << L"RadiusLayer::CreateCircle() - the cache is full: no ring for radius " << r;
    return;
  }
  const float h = static_cast<float>(_tuning.lineThickness) / 2.0f;
  // The four edges of the ring's bands, from the inside out. Radius 100 with a thickness of 1, a
  // fade in of 2 and a fade out of 1 gives 97.5, 99.5, 100.5 and 101.5.
  const float b1 = r - h - static_cast<float>(_tuning.fadeInSize);
  const float b2 = r - h;
  const float b3 = r + h;
  const float b4 = r + h + static_cast<float>(_tuning.fadeOutSize);
  // Squared edges let the loop compare squared distances without a root per pixel. The radii above
  // give 9506, 9900, 10100 and 10302.
  const int64_t q1 = static_cast<int64_t>(b1 * b1);
  const int64_t q2 = static_cast<int64_t>(b2 * b2);
  const int64_t q3 = static_cast<int64_t>(b3 * b3);
  const int64_t q4 = static_cast<int64_t>(b4 * b4);
  const int32_t half = TruncToInt(b4);
  // An odd size gives the ring a true centre pixel: an outer edge of 101.5 makes half 101 and size
  // 203.
  const int32_t size = 2 * half + 1;
  om::RefPtr<om::Surface> ring;
  if (om::g_display) om::g_display->CreateTextureSurface(ring, size, size, om::kFormatArgb8888);
  if (!ring) {
    om::DebugStream() << L"RadiusLayer::CreateCircle() - no picture for radius " << r;
    return;
  }
  {
    Locked px(*ring);
    if (!px.bits) return;
    const int64_t inner = _tuning.innerAlpha;
    const int64_t line = _tuning.lineAlpha;
    for (int32_t y = 0; y <= half; ++y) {
      // Only one eighth of the square is computed. The mirrored writes below swap x and y and flip
      // signs, which fills the whole square, so the corners also get their pixels, with alpha 0.
      for (int32_t x = 0; x <= y; ++x) {
        const int64_t q = int64_t{x} * x + int64_t{y} * y;
        int64_t alpha = 0;
        if (q <= q1) {
          alpha = inner;
        } else if (q < q2) {
          // Linear in the squared distance: with alphas 48 and 202, q = 9703 gives 48 + 197 * 154
          // / 394 = 125. The divisor cannot be zero, since this branch needs q1 < q < q2; the fade
          // out below holds likewise.
          alpha = inner + (q - q1) * (line - inner) / (q2 - q1);
        } else if (q <= q3) {
          alpha = line;
        } else if (q <= q4) {
          alpha = line - (q - q3) * line / (q4 - q3);
        }
        const uint32_t pixel = (static_cast<uint32_t>(std::clamp<int64_t>(alpha, 0, 255)) << 24) | _tuning.ringRgb;
        const int32_t xs[2] = {x, -x};
        const int32_t ys[2] = {y, -y};
        for (int32_t sx : xs) {
          for (int32_t sy : ys) {
            px.Row(half + sy)[half + sx] = pixel;
            px.Row(half + sx)[half + sy] = pixel;
          }
        }
      }
    }
  }
  _cache[_count].ring = ring;
  _cache[_count].radius = r;
  ++_count;
}

om::RefPtr<om::Surface> RadiusLayer::FindCircle(float r) const {
  for (int32_t i = 0; i < _count; ++i) {
    // An exact float comparison: callers must pass the very value the ring was made with, not one
    // computed again by another route.
    if (_cache[i].radius == r) return _cache[i].ring;
  }
  return om::RefPtr<om::Surface>();
}

bool RadiusLayer::RingBox(const float centre[2], om::Surface& ring, Box& box) const {
  // A carried defense stands far off the field: it has no ring there.
  if (!(std::fabs(centre[0]) < 1.0e9f && std::fabs(centre[1]) < 1.0e9f)) return false;
  const int32_t w = ring.GetWidth();
  const int32_t h = ring.GetHeight();
  // The ring's middle pixel lands on the centre, in layer coordinates. A 203-pixel ring at x = 150
  // starts at 150 - 101 - 112 = -63 and ends at 140; clipping then makes x0 0 and srcX 63. The far
  // edges must be taken before x0 and y0 are clipped.
  box.x0 = TruncToInt(centre[0]) - w / 2 - kFieldLeft;
  box.y0 = TruncToInt(centre[1]) - h / 2;
  box.x1 = box.x0 + w;
  box.y1 = box.y0 + h;
  box.srcX = 0;
  box.srcY = 0;
  if (box.x0 < 0) {
    box.srcX = -box.x0;
    box.x0 = 0;
  }
  if (box.y0 < 0) {
    box.srcY = -box.y0;
    box.y0 = 0;
  }
  box.x1 = std::min(box.x1, kWidth);
  box.y1 = std::min(box.y1, kHeight);
  return box.x0 < box.x1 && box.y0 < box.y1;
}

void RadiusLayer::DrawAt(const float centre[2], float radius) {
  om::RefPtr<om::Surface> ring = FindCircle(radius);
  if (!ring) {
    om::DebugStream() << L"RadiusLayer::DrawAt() - no ring of radius " << radius;
    return;
  }
  Box box{};
  if (!_layer || !RingBox(centre, *ring, box)) return;
  BlitCircle(*ring, box.srcX, box.srcY, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
}

// Clears the alpha in the ring's whole clipped rectangle, then merges back the parts of other
// rings that reach into it. A defense still live in the list at this spot is painted again, so it
// has to be removed or moved before the call.
void RadiusLayer::EraseAt(const float centre[2], float radius) {
  om::RefPtr<om::Surface> ring = FindCircle(radius);
  if (!ring) {
    om::DebugStream() << L"RadiusLayer::EraseAt() - no ring of radius " << radius;
    return;
  }
  Box erased{};
  if (!_layer || !RingBox(centre, *ring, erased)) return;
  // The layer stays locked for the erase and every repaint.
  Locked px(*_layer);
  if (!px.bits) return;
  for (int32_t y = erased.y0; y < erased.y1; ++y) {
    uint32_t* row = px.Row(y);
    for (int32_t x = erased.x0; x < erased.x1; ++x) row[x] &= 0x00FFFFFFu;
  }
  if (!_defenses) return;
  for (int32_t i = 0; i < _defenses->Count(); ++i) {
    if (!_defenses->IsLive(i)) continue;
    const Defense& other = (*_defenses)[i];
    if (other.kind == kFlamingoCompanion) continue;
    om::RefPtr<om::Surface> otherRing = FindCircle(other.range);
    if (!otherRing) continue;
    const float at[2] = {other.x, other.y};
    Box box{};
    if (!RingBox(at, *otherRing, box)) continue;
    // Repainting stays within the erased rectangle. Outside it the other ring is still on the
    // layer, and merging it with itself would change it: an inner alpha of 48 would become the
    // overlap alpha of 80.
    const int32_t x0 = std::max(box.x0, erased.x0);
    const int32_t y0 = std::max(box.y0, erased.y0);
    const int32_t x1 = std::min(box.x1, erased.x1);
    const int32_t y1 = std::min(box.y1, erased.y1);
    if (x0 >= x1 || y0 >= y1) continue;
    Compose(*otherRing, box.srcX + (x0 - box.x0), box.srcY + (y0 - box.y0), px.bits, px.pitch, x0, y0, x1 - x0,
            y1 - y0);
  }
}

void RadiusLayer::Redraw() {
  Clear();
  if (!_defenses) return;
  for (int32_t i = 0; i < _defenses->Count(); ++i) {
    if (!_defenses->IsLive(i)) continue;
    const Defense& d = (*_defenses)[i];
    const float at[2] = {d.x, d.y};
    DrawAt(at, d.range);
  }
}

void RadiusLayer::Clear() {
  if (!_layer) return;
  Locked px(*_layer);
  if (!px.bits) return;
  const int32_t perRow = px.pitch / 4;
  for (int32_t y = 0; y < _layer->GetHeight(); ++y) std::fill_n(px.Row(y), perRow, _tuning.layerArgb);
}

void RadiusLayer::BlitCircle(om::Surface& ring, int32_t srcX, int32_t srcY, int32_t dstX, int32_t dstY,
                             int32_t width, int32_t height) {
  if (!_layer) return;
  Locked dst(*_layer);
  if (dst.bits) Compose(ring, srcX, srcY, dst.bits, dst.pitch, dstX, dstY, width, height);
}

namespace {

// A ring pixel merged into a layer pixel's alpha, without branches.
inline uint32_t Merge(uint32_t s, uint32_t d, uint32_t overlap) {
  const uint32_t sa = s >> 24;
  const uint32_t da = d >> 24;
  // With an overlap of 80, alphas 202 and 48 give 80, 48 and 48 give 80, and 202 and 202 stay 202.
  // For several rings the result is the lowest alpha, raised to the overlap, in whatever order
  // they are merged, so a repaint need not follow the order of placement.
  const uint32_t merged = std::max(std::min(sa, da), overlap);
  const uint32_t a = sa == 0 ? da : (da == 0 ? sa : merged);
  return (a << 24) | (d & 0x00FFFFFFu);
}

// One row of a ring merged into the layer. A ring picture and the layer are
// different surfaces, so the rows never overlap; four pixels at a time, so
// that the compiler makes vector code of each group.
void ComposeRow(const uint32_t* __restrict s, uint32_t* __restrict d, int32_t width, uint32_t overlap) {
  int32_t x = 0;
  for (; x + 4 <= width; x += 4) {
    const uint32_t m0 = Merge(s[x], d[x], overlap);
    const uint32_t m1 = Merge(s[x + 1], d[x + 1], overlap);
    const uint32_t m2 = Merge(s[x + 2], d[x + 2], overlap);
    const uint32_t m3 = Merge(s[x + 3], d[x + 3], overlap);
    d[x] = m0;
    d[x + 1] = m1;
    d[x + 2] = m2;
    d[x + 3] = m3;
  }
  // The zero to three pixels left over: a width of 203 makes 50 groups and 3 single pixels.
  for (; x < width; ++x) d[x] = Merge(s[x], d[x], overlap);
}

}  // namespace

// Locks only the ring. The caller must hold the layer's lock for the whole call and pass its bits
// and pitch, which lets EraseAt merge many rings under one lock.
void RadiusLayer::Compose(om::Surface& ring, int32_t srcX, int32_t srcY, uint8_t* layerBits, int layerPitch,
                          int32_t dstX, int32_t dstY, int32_t width, int32_t height) {
  if (!_layer || width <= 0 || height <= 0) return;
  // Both rectangles stay inside their pictures.
  if (srcX < 0 || srcY < 0 || dstX < 0 || dstY < 0 || srcX + width > ring.GetWidth() ||
      srcY + height > ring.GetHeight() || dstX + width > _layer->GetWidth() || dstY + height > _layer->GetHeight())
    return;
  Locked src(ring);
  if (!src.bits) return;
  const auto dstRow = [&](int32_t y) {
    return reinterpret_cast<uint32_t*>(layerBits + static_cast<ptrdiff_t>(layerPitch) * y);
  };
  // Has to be within 0..255, as Tuning::From ensures, because Merge shifts the alpha into the top
  // byte and higher bits would be lost.
  const uint32_t overlap = static_cast<uint32_t>(_tuning.overlapAlpha);
  for (int32_t y = 0; y < height; ++y) ComposeRow(src.Row(srcY + y) + srcX, dstRow(dstY + y) + dstX, width, overlap);
}
