/*
 * Counts requests in a row for one texture level through one colour and, once there are enough,
 * renders the level into a tightly packed buffer that later requests share. The key holds the
 * texel address, not the texels, so changed contents need a call to Invalidate.
 */
#include "platform/display/TintedCopy.h"

#include <cstddef>

namespace plat::raster {

// Modifiers that differ only in the top byte of add share a copy.
bool TintedCopy::SameKey(const TexelSource& source, const SourceMod& mod) const {
  return _mod.modulate == mod.modulate && (_mod.add & 0x00FFFFFFu) == (mod.add & 0x00FFFFFFu) &&
         _from == source.pixels && _width == source.width && _height == source.height && _pitch == source.pitch;
}

const uint32_t* TintedCopy::Get(const TexelSource& source, const SourceMod& mod) {
  if (mod.IsIdentity() || !source.pixels || source.width <= 0 || source.height <= 0 ||
      static_cast<int64_t>(source.width) * source.height > kMaxTexels)
    return nullptr;
  if (SameKey(source, mod)) {
    if (_valid) return _pixels.data();
    if (++_uses < kUsesBeforeCopy) return nullptr;
  } else {
    _valid = false;
    _uses = 1;
    _mod = mod;
    _from = source.pixels;
    _width = source.width;
    _height = source.height;
    _pitch = source.pitch;
    return nullptr;
  }
  _pixels.resize(static_cast<size_t>(_width) * _height);
  const BlendSetup replace;  // the colour stage's result as it is
  for (int y = 0; y < _height; ++y)
    BlendSpan(_pixels.data() + static_cast<size_t>(y) * _width, source.pixels + static_cast<size_t>(y) * source.pitch,
              _width, mod, replace);
  if (static_cast<int64_t>(_width) * _height <= kMaxReadyTexels) {
    PrepareAlphaReady(_pixels.data(), _width, _height, _width, _ready);
  } else {
    // Ready() would otherwise hand out the form left from an earlier, smaller level.
    _ready = AlphaReady();
  }
  _valid = true;
  return _pixels.data();
}

}  // namespace plat::raster
