#pragma once
// Textures of the display device and the surfaces that stand for their levels.
//
// A texture holds its levels in their own format. Any thread may create, lock,
// unlock and release textures while the main thread draws: LockRect holds the
// texture's lock until UnlockRect (on the same thread), and a draw holds it
// while it reads the texels, so a frame written from another thread never
// shows half-copied. Textures in 16-bit formats or without alpha keep a 32-bit
// copy for the samplers, brought up to date at the next draw after a change.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/GfxObject.h"
#include "platform/display/GfxTypes.h"
#include "platform/display/PixelSpans.h"
#include "platform/display/TintedCopy.h"
#include "platform/system/Thread.h"

namespace plat {

class GfxSurface;

// A draw into level 0 of a texture that is done only when the level's pixels
// are first needed: at the next lock, read or write of the level. The device
// defers the last quad of a frame this way, so that a frame nobody looks at
// costs no drawing.
class GfxDeferredFill {
 public:
  virtual ~GfxDeferredFill() = default;
  // Does the draw into the level's 32-bit pixels (pitch in pixels).
  virtual void Fill(uint32_t* pixels, int pitchInPixels) = 0;
  // True when this draw writes every pixel `earlier` would have written,
  // whatever was there before, so that `earlier` need not be done.
  virtual bool Covers(const GfxDeferredFill& earlier) const = 0;
  // True when the draw writes every pixel of the level whatever was there.
  virtual bool OverwritesAll() const { return false; }
  // For a draw that reads another texture's level 0 in place (AddReader):
  // that level is about to change, so the draw takes its texels now. They
  // are in `storage` (pitch in pixels); with `mayTake` the level is about to
  // be overwritten whole and the draw may swap `storage` for a buffer of the
  // same size whose contents do not matter. Called with the texture's lock
  // held; the draw must not call the texture back.
  virtual void SourceChanging(std::vector<uint32_t>& /*storage*/, int /*pitchInPixels*/, bool /*mayTake*/) {}
};

// Counts of live textures per pool, shared by a device and the textures it made
// (the textures may outlive the device).
struct GfxResourceRegistry {
  RecursiveMutex mutex;
  int live[4] = {0, 0, 0, 0};  // by GfxPool
  int LiveCount(GfxPool pool);
};

class GfxTexture : public GfxObject {
 public:
  // Makes a texture. Sizes must be at least 1; levels 0 asks for the whole chain
  // down to 1 x 1. Render targets must be 32-bit and in the default pool;
  // dynamic textures must not be managed. `maxWidth`/`maxHeight` limit every
  // pool but scratch (0: no limit). The registry may be null.
  static GfxResult Create(const std::shared_ptr<GfxResourceRegistry>& registry, uint32_t width,
                          uint32_t height, uint32_t levels, uint32_t usage, GfxFormat format,
                          GfxPool pool, uint32_t maxWidth, uint32_t maxHeight, GfxTexture** out);

  uint32_t GetLevelCount() const { return static_cast<uint32_t>(_levels.size()); }
  GfxResult GetLevelDesc(uint32_t level, GfxSurfaceDesc* desc) const;
  // A new reference to a surface standing for the level.
  GfxResult GetSurfaceLevel(uint32_t level, GfxSurface** surface);
  // The whole level (rect null) or the rectangle [left, right) x [top, bottom),
  // which must lie inside the level. A level that is already locked cannot be
  // locked again before UnlockRect.
  GfxResult LockRect(uint32_t level, GfxLockedRect* locked, const GfxRect* rect, uint32_t flags);
  GfxResult UnlockRect(uint32_t level);

  GfxFormat Format() const { return _format; }
  GfxPool Pool() const { return _pool; }
  uint32_t Usage() const { return _usage; }
  uint32_t Width(uint32_t level = 0) const;
  uint32_t Height(uint32_t level = 0) const;

  // ---- for the device and the utility functions ----
  // Holds the texture still and gives level `level` as 32-bit texels; EndRead
  // lets it go. False (nothing held) for a level that does not exist.
  bool BeginRead(uint32_t level, raster::TexelSource& out);
  void EndRead();
  // Holds the texture still and gives a 32-bit level to draw into; EndWrite
  // marks the samplers' copy out of date and lets it go. False for 16-bit
  // formats.
  bool BeginWrite(uint32_t level, uint32_t** pixels, int* pitchInPixels);
  // The same; a deferred draw waiting on level 0 that dropPending answers
  // true for is dropped undone (the caller overwrites what it would draw).
  bool BeginWrite(uint32_t level, uint32_t** pixels, int* pitchInPixels,
                  const std::function<bool(const GfxDeferredFill&)>& dropPending);
  void EndWrite(uint32_t level);
  // Exchanges the contents of level 0 of two textures of the same size and
  // format (the swap of a back buffer and the presented frame).
  static void SwapLevel0(GfxTexture& a, GfxTexture& b);
  // Marks the texture as the device's own (not counted among live resources).
  void SetInternal();
  // Level 0 gets a deferred draw (32-bit formats only). One still waiting
  // there is done first, unless the new one covers it. The level's contents
  // move with it in SwapLevel0.
  void DeferFill(std::shared_ptr<GfxDeferredFill> fill);
  bool HasDeferredFill() const;
  // Level 0 is about to be overwritten whole: its deferred draw is dropped.
  void DropDeferredFill();
  // A deferred draw (on another texture) reads level 0 in place: it is told
  // before the level next changes or the texture goes (SourceChanging). Held
  // weakly; each reader once.
  void AddReader(const std::shared_ptr<GfxDeferredFill>& reader);
  // The deferred draw waiting on level 0 (null when none).
  std::shared_ptr<GfxDeferredFill> PendingFill() const;
  // Whether every texel of level 0 reads with alpha 255 (worked out once
  // until the level changes).
  bool IsOpaque();
  // Level 0's copy through a colour stage; used only while BeginRead holds
  // the texture, out of date whenever the level changes.
  raster::TintedCopy* Tinted() { return _levels.empty() ? nullptr : &_levels[0].tinted; }

 private:
  struct Level {
    uint32_t width = 0, height = 0;
    uint32_t pitch = 0;              // bytes
    std::vector<uint32_t> storage;   // pitch * height bytes
    std::vector<uint32_t> argb;      // the samplers' copy, when the format needs one
    bool argbStale = true;
    bool opaqueKnown = false, opaque = false;  // IsOpaque's answer while nothing changes
    bool locked = false;
    std::shared_ptr<GfxDeferredFill> pending;  // level 0: a draw not done yet
    raster::TintedCopy tinted;                 // level 0: its texels through a colour drawn again and again
  };

  GfxTexture() = default;
  ~GfxTexture() override;
  bool NeedsCopy() const;
  // The level's samplers' copy and what is known of its texels are out of date.
  static void MarkChanged(Level& l);
  // Does the level's deferred draw, if any (the texture's lock held).
  void DoPendingFill(Level& l);
  // Tells the readers of level 0 that it is about to change (the lock held).
  void NotifyReaders(bool overwritesAll);

  std::shared_ptr<GfxResourceRegistry> _registry;
  bool _internal = false;
  GfxFormat _format = GFXFMT_UNKNOWN;
  GfxPool _pool = GFXPOOL_DEFAULT;
  uint32_t _usage = 0;
  std::vector<Level> _levels;
  std::vector<std::weak_ptr<GfxDeferredFill>> _readers;  // of level 0
  mutable RecursiveMutex _mutex;
};

class GfxSurface : public GfxObject {
 public:
  GfxResult GetDesc(GfxSurfaceDesc* desc) const;
  GfxResult LockRect(GfxLockedRect* locked, const GfxRect* rect, uint32_t flags);
  GfxResult UnlockRect();
  // A new reference to the texture the surface belongs to.
  GfxResult GetContainer(GfxTexture** texture);

  // ---- for the device ----
  GfxTexture* Texture() const { return _texture; }
  uint32_t Level() const { return _level; }

 private:
  friend class GfxTexture;
  GfxSurface(GfxTexture* texture, uint32_t level);
  ~GfxSurface() override;

  GfxTexture* _texture;  // one reference
  uint32_t _level;
};

}  // namespace plat
