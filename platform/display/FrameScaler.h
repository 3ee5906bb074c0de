#pragma once
// Shows a presented frame in an area of another size: where the frame lands
// (scaled with its proportions kept, centred between black bars) and a
// bilinear scaler for 32-bit pixels that writes straight into the area's
// memory (the window surface), with the rasteriser's row kernels.
#include <cstdint>
#include <vector>

#include "platform/display/PixelSpans.h"

namespace plat {

// Where a frame of bufferWidth x bufferHeight lands in the area: its scale and
// the offset of its top-left corner (one to one at (0, 0) when the sizes
// agree).
struct FrameFit {
  double scale = 1.0;
  double offsetX = 0.0, offsetY = 0.0;
};
FrameFit FitFrame(int bufferWidth, int bufferHeight, int areaWidth, int areaHeight);

// The whole pixels the frame covers in the area.
struct FrameRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const FrameRect&) const = default;
};
FrameRect FitFrameRect(int bufferWidth, int bufferHeight, int areaWidth, int areaHeight);

class FrameScaler {
 public:
  // Writes the source (32-bit pixels, pitches in pixels) scaled to the
  // destination rectangle: a plain row copy when the sizes agree, otherwise
  // bilinear with the edges clamped. The destination points at the
  // rectangle's top-left pixel.
  void Scale(const uint32_t* src, int srcWidth, int srcHeight, int srcPitch, uint32_t* dst, int dstWidth,
             int dstHeight, int dstPitch);

 private:
  void PrepareTaps(int srcWidth, int dstWidth);
  int _tapsFor[2] = {0, 0};  // source and destination widths of _taps
  std::vector<raster::LinearTap> _taps;
  std::vector<raster::TapBlock> _plan;
  std::vector<uint32_t> _row;
};

}  // namespace plat
