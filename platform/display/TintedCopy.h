#pragma once
// A texture level's texels through one colour stage (texel x modulate + add),
// kept for a colour that is drawn again and again (tinted sprites, text in one
// colour): the draws then blend the copy as it is instead of modulating every
// texel each time. Point samples of the copy are exactly the modulated
// samples, so only draws that point-sample may use it.
#include <cstdint>
#include <vector>

#include "platform/display/PixelSpans.h"

namespace plat::raster {

class TintedCopy {
 public:
  // Levels with more texels get no copy.
  static constexpr int64_t kMaxTexels = 256 * 256;
  // A colour is copied once it is asked for this many times in a row.
  static constexpr int kUsesBeforeCopy = 3;

  // The texels of `source` through `mod` (rows of the level's width one
  // after another), or null while the colour has not come often enough, the
  // level is too big or `mod` changes nothing.
  const uint32_t* Get(const TexelSource& source, const SourceMod& mod);
  // The level changed: the copy is out of date.
  void Invalidate() {
    _valid = false;
    _uses = 0;
  }
  // The copy made ready for the alpha blend (PrepareAlphaReady), for levels
  // of kMaxReadyTexels or fewer while the vector code is in use; else null.
  // Valid as long as the copy Get answered.
  static constexpr int64_t kMaxReadyTexels = 128 * 128;
  const AlphaReady* Ready() const { return _valid && _ready.groupsPerRow > 0 ? &_ready : nullptr; }
  int64_t BytesHeld() const {
    return static_cast<int64_t>(_pixels.capacity()) * 4 + static_cast<int64_t>(_ready.lanes.capacity()) * 2 +
           static_cast<int64_t>(_ready.clear.capacity());
  }

 private:
  bool SameKey(const TexelSource& source, const SourceMod& mod) const;

  SourceMod _mod;
  const uint32_t* _from = nullptr;
  int _width = 0, _height = 0, _pitch = 0;
  int _uses = 0;
  bool _valid = false;
  std::vector<uint32_t> _pixels;
  AlphaReady _ready;
};

}  // namespace plat::raster
