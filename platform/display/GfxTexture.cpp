/*
 * Keeps a texture's levels in memory and hands out their pixels under one recursive mutex per
 * texture. A draw into level 0 can wait there until LockRect, BeginRead or BeginWrite needs the
 * pixels, and DoPendingFill then carries it out. Draws that read level 0 in place are told by
 * NotifyReaders before it changes. When they succeed, those three calls leave the mutex held, so
 * each needs its UnlockRect, EndRead or EndWrite on the same thread.
 */
#include "platform/display/GfxTexture.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/display/PixelFormat.h"

namespace plat {

namespace {

// Largest level a texture may have (pixels), so that sizes never overflow.
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;

// Holds a mutex for one scope, so early returns release it too. Copying is disabled because each
// copy would unlock once more.
class ScopedLock {
 public:
  explicit ScopedLock(RecursiveMutex& m) : _m(m) { _m.Lock(); }
  ~ScopedLock() { _m.Unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  RecursiveMutex& _m;
};

}  // namespace

int GfxResourceRegistry::LiveCount(GfxPool pool) {
  ScopedLock lock(mutex);
  return pool <= GFXPOOL_SCRATCH ? live[pool] : 0;
}

GfxResult GfxTexture::Create(const std::shared_ptr<GfxResourceRegistry>& registry, uint32_t width,
                             uint32_t height, uint32_t levels, uint32_t usage, GfxFormat format,
                             GfxPool pool, uint32_t maxWidth, uint32_t maxHeight,
                             GfxTexture** out) {
  if (!out) return GFXERR_INVALIDCALL;
  *out = nullptr;
  if (width == 0 || height == 0 || !IsTextureFormat(format) || pool > GFXPOOL_SCRATCH)
    return GFXERR_INVALIDCALL;
  if ((usage & ~(GFXUSAGE_RENDERTARGET | GFXUSAGE_DYNAMIC)) != 0) return GFXERR_INVALIDCALL;
  if ((usage & GFXUSAGE_RENDERTARGET) &&
      (pool != GFXPOOL_DEFAULT || GfxBytesPerPixel(format) != 4))
    return GFXERR_INVALIDCALL;
  if ((usage & GFXUSAGE_DYNAMIC) && pool == GFXPOOL_MANAGED) return GFXERR_INVALIDCALL;
  if (pool != GFXPOOL_SCRATCH &&
      ((maxWidth && width > maxWidth) || (maxHeight && height > maxHeight)))
    return GFXERR_INVALIDCALL;
  // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass this test.
  if (static_cast<uint64_t>(width) * height > kMaxPixels) return GFX_E_OUTOFMEMORY;

  // Counts the levels down to 1 x 1, with no side going below 1. For 8 x 2 they are 8 x 2, 4 x 1,
  // 2 x 1 and 1 x 1, so chain is 4.
  uint32_t chain = 1;
  for (uint32_t w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2))
    ++chain;
  if (levels == 0 || levels > chain) levels = chain;

  GfxTexture* t = new (std::nothrow) GfxTexture();
  if (!t) return GFX_E_OUTOFMEMORY;
  t->_format = format;
  t->_pool = pool;
  t->_usage = usage;
  // Large levels may not fit in memory: that is an answer, not a crash. The
  // registry is not yet set, so deleting the half-made texture counts nothing.
  try {
    t->_levels.resize(levels);
    uint32_t w = width, h = height;
    const uint32_t bpp = GfxBytesPerPixel(format);
    for (Level& level : t->_levels) {
      level.width = w;
      level.height = h;
      // Rows are rounded up to 4 bytes because storage is made of 32-bit elements. Three 2-byte
      // pixels take 6 bytes, which gives a pitch of 8.
      level.pitch = (w * bpp + 3) & ~3u;
      level.storage.assign(static_cast<size_t>(level.pitch / 4) * h, 0u);
      w = std::max(1u, w / 2);
      h = std::max(1u, h / 2);
    }
  } catch (const std::bad_alloc&) {
    delete t;
    return GFX_E_OUTOFMEMORY;
  }
  t->_registry = registry;
  if (registry) {
    ScopedLock lock(registry->mutex);
    ++registry->live[pool];
  }
  *out = t;
  return GFX_OK;
}

GfxTexture::~GfxTexture() {
  {
    // A reader may keep the texels of a texture that goes.
    ScopedLock lock(_mutex);
    // True lets a reader take the storage itself instead of copying it, as the level is about to
    // vanish.
    NotifyReaders(true);
  }
  if (_registry && !_internal) {
    ScopedLock lock(_registry->mutex);
    --_registry->live[_pool];
  }
}

// Takes the texture out of the live count. The flag makes a second call harmless and stops the
// destructor from subtracting again.
void GfxTexture::SetInternal() {
  if (_internal) return;
  _internal = true;
  if (_registry) {
    ScopedLock lock(_registry->mutex);
    --_registry->live[_pool];
  }
}

uint32_t GfxTexture::Width(uint32_t level) const {
  return level < _levels.size() ? _levels[level].width : 0;
}
uint32_t GfxTexture::Height(uint32_t level) const {
  return level < _levels.size() ? _levels[level].height : 0;
}

GfxResult GfxTexture::GetLevelDesc(uint32_t level, GfxSurfaceDesc* desc) const {
  if (!desc || level >= _levels.size()) return GFXERR_INVALIDCALL;
  const Level& l = _levels[level];
  desc->format = _format;
  desc->type = GFXRTYPE_SURFACE;
  desc->usage = _usage;
  desc->pool = _pool;
  desc->size = l.pitch * l.height;
  desc->multiSampleType = GFXMULTISAMPLE_NONE;
  desc->width = l.width;
  desc->height = l.height;
  return GFX_OK;
}

GfxResult GfxTexture::GetSurfaceLevel(uint32_t level, GfxSurface** surface) {
  if (!surface) return GFXERR_INVALIDCALL;
  *surface = nullptr;
  if (level >= _levels.size()) return GFXERR_INVALIDCALL;
  *surface = new GfxSurface(this, level);
  return GFX_OK;
}

GfxResult GfxTexture::LockRect(uint32_t level, GfxLockedRect* locked, const GfxRect* rect,
                               uint32_t /*flags*/) {
  if (!locked) return GFXERR_INVALIDCALL;
  locked->pitch = 0;
  locked->bits = nullptr;
  if (level >= _levels.size()) return GFXERR_INVALIDCALL;
  _mutex.Lock();
  Level& l = _levels[level];
  GfxRect r{0, 0, static_cast<int32_t>(l.width), static_cast<int32_t>(l.height)};
  if (rect) r = *rect;
  // The mutex is recursive and would let the same thread in twice, so the level's own flag is what
  // refuses a second lock.
  if (l.locked || r.left < 0 || r.top < 0 || r.right > static_cast<int32_t>(l.width) ||
      r.bottom > static_cast<int32_t>(l.height) || r.left >= r.right || r.top >= r.bottom) {
    _mutex.Unlock();
    return GFXERR_INVALIDCALL;
  }
  // The waiting draw goes first, so that the caller sees its result and it cannot later paint over
  // what the caller writes.
  DoPendingFill(l);
  if (level == 0) NotifyReaders(false);
  l.locked = true;
  // The lock stays held until UnlockRect.
  uint8_t* base = reinterpret_cast<uint8_t*>(l.storage.data());
  locked->pitch = static_cast<int32_t>(l.pitch);
  // Points at the rectangle's first pixel. With left 2, top 3, a pitch of 16 and 2 bytes per
  // pixel, the offset is 3 * 16 + 2 * 2 = 52 bytes.
  locked->bits = base + static_cast<size_t>(r.top) * l.pitch +
                 static_cast<size_t>(r.left) * GfxBytesPerPixel(_format);
  return GFX_OK;
}

GfxResult GfxTexture::UnlockRect(uint32_t level) {
  if (level >= _levels.size()) return GFXERR_INVALIDCALL;
  // Only the thread that locked holds the texture now.
  if (!_mutex.IsHeldByMe()) return GFXERR_INVALIDCALL;
  Level& l = _levels[level];
  // The thread may hold the mutex through BeginRead or through a lock on another level, so holding
  // it does not prove that this level was locked.
  if (!l.locked) return GFXERR_INVALIDCALL;
  l.locked = false;
  MarkChanged(l);
  _mutex.Unlock();  // the hold taken by LockRect
  return GFX_OK;
}

// X8R8G8B8 needs the copy as well, although its pixels are already 32 bits wide.
bool GfxTexture::NeedsCopy() const { return _format != GFXFMT_A8R8G8B8; }

void GfxTexture::MarkChanged(Level& l) {
  l.argbStale = true;
  l.opaqueKnown = false;
  l.tinted.Invalidate();
}

bool GfxTexture::IsOpaque() {
  ScopedLock lock(_mutex);
  if (_levels.empty()) return false;
  Level& l = _levels[0];
  // A waiting draw will change the texels, so a remembered answer does not count while there is
  // one.
  if (l.opaqueKnown && !l.pending) return l.opaque;
  raster::TexelSource src;
  if (!BeginRead(0, src)) return false;
  bool opaque = true;
  for (int y = 0; y < src.height && opaque; ++y) {
    const uint32_t* row = src.pixels + static_cast<size_t>(y) * src.pitch;
    uint32_t all = 0xFF000000u;
    // The AND keeps all alpha bits only if each texel in the row has them. One texel with alpha
    // 0x80 leaves 0x80000000, and the scan stops after that row.
    for (int x = 0; x < src.width; ++x) all &= row[x];
    opaque = all == 0xFF000000u;
  }
  EndRead();
  // Stored after BeginRead, whose pending draw would have cleared opaqueKnown. The method's own
  // lock still holds after EndRead.
  l.opaque = opaque;
  l.opaqueKnown = true;
  return opaque;
}

void GfxTexture::DoPendingFill(Level& l) {
  if (!l.pending) return;
  // The local pointer keeps the draw alive until Fill returns, while the level already counts as
  // having none waiting.
  const std::shared_ptr<GfxDeferredFill> fill = std::move(l.pending);
  l.pending.reset();
  // Readers must save their texels before Fill destroys them. They may swap the storage, so its
  // address is taken only afterwards.
  NotifyReaders(fill->OverwritesAll());
  fill->Fill(l.storage.data(), static_cast<int>(l.pitch / 4));
  MarkChanged(l);
}

void GfxTexture::AddReader(const std::shared_ptr<GfxDeferredFill>& reader) {
  ScopedLock lock(_mutex);
  // Removes dead entries and any earlier entry for this reader, so it is told once and the list
  // does not fill with expired pointers.
  std::erase_if(_readers, [&](const std::weak_ptr<GfxDeferredFill>& r) {
    const std::shared_ptr<GfxDeferredFill> held = r.lock();
    return !held || held == reader;
  });
  _readers.push_back(reader);
}

void GfxTexture::NotifyReaders(bool overwritesAll) {
  if (_readers.empty() || _levels.empty()) return;
  std::vector<std::weak_ptr<GfxDeferredFill>> readers;
  // The list is emptied before the calls, so a reader hears of one change only and must be added
  // again to hear of another.
  readers.swap(_readers);
  Level& l = _levels[0];
  for (const std::weak_ptr<GfxDeferredFill>& r : readers)
    if (const std::shared_ptr<GfxDeferredFill> reader = r.lock())
      reader->SourceChanging(l.storage, static_cast<int>(l.pitch / 4), overwritesAll);
}

void GfxTexture::DeferFill(std::shared_ptr<GfxDeferredFill> fill) {
  if (_levels.empty() || GfxBytesPerPixel(_format) != 4) return;
  ScopedLock lock(_mutex);
  Level& l = _levels[0];
  // A null fill covers nothing, so a waiting draw is carried out before the slot is cleared.
  if (l.pending && !(fill && fill->Covers(*l.pending))) DoPendingFill(l);
  NotifyReaders(fill && fill->OverwritesAll());
  l.pending = std::move(fill);
  // Marked now, though the pixels are still the old ones, because cached answers no longer
  // describe what a reader will get.
  MarkChanged(l);
}

std::shared_ptr<GfxDeferredFill> GfxTexture::PendingFill() const {
  ScopedLock lock(_mutex);
  return _levels.empty() ? nullptr : _levels[0].pending;
}

void GfxTexture::DropDeferredFill() {
  ScopedLock lock(_mutex);
  if (!_levels.empty()) _levels[0].pending.reset();
}

bool GfxTexture::HasDeferredFill() const {
  ScopedLock lock(_mutex);
  return !_levels.empty() && _levels[0].pending != nullptr;
}

bool GfxTexture::BeginRead(uint32_t level, raster::TexelSource& out) {
  if (level >= _levels.size()) return false;
  _mutex.Lock();
  Level& l = _levels[level];
  DoPendingFill(l);
  if (!NeedsCopy()) {
    out.pixels = l.storage.data();
    out.pitch = static_cast<int>(l.pitch / 4);
  } else {
    if (l.argbStale || l.argb.empty()) {
      try {
        // If the copy cannot be allocated, the mutex is released before answering false, so the
        // caller must not call EndRead.
        l.argb.resize(static_cast<size_t>(l.width) * l.height);
      } catch (const std::bad_alloc&) {
        _mutex.Unlock();
        return false;
      }
      const uint8_t* base = reinterpret_cast<const uint8_t*>(l.storage.data());
      for (uint32_t y = 0; y < l.height; ++y)
        ConvertRowToArgb(_format, base + static_cast<size_t>(y) * l.pitch,
                         l.argb.data() + static_cast<size_t>(y) * l.width, static_cast<int>(l.width));
      l.argbStale = false;
    }
    out.pixels = l.argb.data();
    // The converted copy has no row padding, so its pitch is the width.
    out.pitch = static_cast<int>(l.width);
  }
  out.width = static_cast<int>(l.width);
  out.height = static_cast<int>(l.height);
  return true;
}

void GfxTexture::EndRead() { _mutex.Unlock(); }

bool GfxTexture::BeginWrite(uint32_t level, uint32_t** pixels, int* pitchInPixels) {
  return BeginWrite(level, pixels, pitchInPixels, nullptr);
}

bool GfxTexture::BeginWrite(uint32_t level, uint32_t** pixels, int* pitchInPixels,
                            const std::function<bool(const GfxDeferredFill&)>& dropPending) {
  if (level >= _levels.size() || GfxBytesPerPixel(_format) != 4) return false;
  _mutex.Lock();
  Level& l = _levels[level];
  // Asked under the lock, so the draw being judged cannot be replaced meanwhile. Once dropped,
  // DoPendingFill finds nothing to do.
  if (l.pending && dropPending && dropPending(*l.pending)) l.pending.reset();
  DoPendingFill(l);
  if (level == 0) NotifyReaders(false);
  *pixels = l.storage.data();
  *pitchInPixels = static_cast<int>(l.pitch / 4);
  return true;
}

void GfxTexture::EndWrite(uint32_t level) {
  // Marked before the mutex is released, so the next thread to read converts the new pixels.
  if (level < _levels.size()) MarkChanged(_levels[level]);
  _mutex.Unlock();
}

void GfxTexture::SwapLevel0(GfxTexture& a, GfxTexture& b) {
  if (&a == &b) return;
  ScopedLock la(a._mutex);
  ScopedLock lb(b._mutex);
  if (a._levels.empty() || b._levels.empty()) return;
  // Readers are told while each storage still holds the texels they were drawn from.
  a.NotifyReaders(false);
  b.NotifyReaders(false);
  // Only the buffers change hands and no pixels are copied. Width, height and pitch stay behind,
  // which is why both textures must match in size and format.
  std::swap(a._levels[0].storage, b._levels[0].storage);
  std::swap(a._levels[0].argb, b._levels[0].argb);
  // A waiting draw belongs to the contents it was meant for, so it moves with them.
  std::swap(a._levels[0].pending, b._levels[0].pending);
  // The tinted copies are not exchanged, so both must be invalidated.
  MarkChanged(a._levels[0]);
  MarkChanged(b._levels[0]);
}

// ---------------------------------------------------------------- surfaces
GfxSurface::GfxSurface(GfxTexture* texture, uint32_t level) : _texture(texture), _level(level) {
  // Keeps the texture alive for as long as the surface exists, even after its other holders
  // release it.
  _texture->AddRef();
}

GfxSurface::~GfxSurface() { _texture->Release(); }

GfxResult GfxSurface::GetDesc(GfxSurfaceDesc* desc) const {
  return _texture->GetLevelDesc(_level, desc);
}

GfxResult GfxSurface::LockRect(GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) {
  return _texture->LockRect(_level, locked, rect, flags);
}

GfxResult GfxSurface::UnlockRect() { return _texture->UnlockRect(_level); }

GfxResult GfxSurface::GetContainer(GfxTexture** texture) {
  if (!texture) return GFXERR_INVALIDCALL;
  // This reference belongs to the caller, who must release it.
  _texture->AddRef();
  *texture = _texture;
  return GFX_OK;
}

}  // namespace plat
