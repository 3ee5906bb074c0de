/*
 * Places a frame inside an area of another size and resamples it. FitFrame works out the exact
 * scale and offsets, FitFrameRect rounds them to whole pixels, and Scale fills a rectangle chosen
 * by its caller. Scale blends two source rows into one, then blends that row across using taps
 * computed per column. The taps depend only on the two widths and are kept until one changes; they
 * and the scratch row are members, so one scaler must not run on two threads at once.
 */
#include "platform/display/FrameScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

FrameFit FitFrame(int bufferWidth, int bufferHeight, int areaWidth, int areaHeight) {
  FrameFit fit;
  if (bufferWidth <= 0 || bufferHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return fit;
  if (bufferWidth == areaWidth && bufferHeight == areaHeight) return fit;
  // The smaller ratio lets both sides fit: 640x480 in 1920x1080 gives min(3, 2.25) = 2.25, so
  // 1440x1080 at x offset 240.
  fit.scale = std::min(static_cast<double>(areaWidth) / bufferWidth, static_cast<double>(areaHeight) / bufferHeight);
  fit.offsetX = (areaWidth - bufferWidth * fit.scale) / 2.0;
  fit.offsetY = (areaHeight - bufferHeight * fit.scale) / 2.0;
  return fit;
}

FrameRect FitFrameRect(int bufferWidth, int bufferHeight, int areaWidth, int areaHeight) {
  const FrameFit fit = FitFrame(bufferWidth, bufferHeight, areaWidth, areaHeight);
  FrameRect r;
  r.x = static_cast<int>(std::lround(fit.offsetX));
  r.y = static_cast<int>(std::lround(fit.offsetY));
  r.width = static_cast<int>(std::lround(bufferWidth * fit.scale));
  r.height = static_cast<int>(std::lround(bufferHeight * fit.scale));
  // Never past the area (rounding at both ends).
  r.width = std::clamp(r.width, 0, std::max(0, areaWidth - r.x));
  r.height = std::clamp(r.height, 0, std::max(0, areaHeight - r.y));
  return r;
}

namespace {
// The source position of destination pixel i's centre, in 16.16 texels, for
// a linear blend of the texels around it.
int64_t SourcePosition(int i, int srcSize, int dstSize) {
  // Maps centre to centre, then takes off half a texel (32768). From 2 texels to 4 pixels, pixel 0
  // gives 16384 - 32768 = -16384, a quarter texel before the first centre.
  return ((2 * static_cast<int64_t>(i) + 1) * srcSize * 65536) / (2 * static_cast<int64_t>(dstSize)) - 32768;
}
int ClampIndex(int64_t i, int size) { return static_cast<int>(std::clamp<int64_t>(i, 0, size - 1)); }
}  // namespace

void FrameScaler::PrepareTaps(int srcWidth, int dstWidth) {
  if (_tapsFor[0] == srcWidth && _tapsFor[1] == dstWidth) return;
  _taps.resize(static_cast<size_t>(dstWidth));
  for (int x = 0; x < dstWidth; ++x) {
    const int64_t u = SourcePosition(x, srcWidth, dstWidth);
    const int64_t whole = u >> 16;
    // The shift rounds down, so -16384 gives texel -1 with fraction 192. Both neighbours clamp to
    // texel 0, and the edge is blended with itself.
    _taps[x] = {ClampIndex(whole, srcWidth), ClampIndex(whole + 1, srcWidth), static_cast<uint32_t>((u >> 8) & 255)};
  }
  raster::PlanLinearTaps(_taps.data(), dstWidth, srcWidth, _plan);
  _tapsFor[0] = srcWidth;
  _tapsFor[1] = dstWidth;
}

void FrameScaler::Scale(const uint32_t* src, int srcWidth, int srcHeight, int srcPitch, uint32_t* dst, int dstWidth,
                        int dstHeight, int dstPitch) {
  if (!src || !dst || srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return;
  if (srcWidth == dstWidth && srcHeight == dstHeight) {
    for (int y = 0; y < dstHeight; ++y)
      std::memcpy(dst + static_cast<size_t>(y) * dstPitch, src + static_cast<size_t>(y) * srcPitch,
                  static_cast<size_t>(dstWidth) * 4);
    return;
  }
  PrepareTaps(srcWidth, dstWidth);
  _row.resize(static_cast<size_t>(srcWidth));
  for (int y = 0; y < dstHeight; ++y) {
    const int64_t v = SourcePosition(y, srcHeight, dstHeight);
    const uint32_t* r0 = src + static_cast<size_t>(ClampIndex(v >> 16, srcHeight)) * srcPitch;
    const uint32_t* r1 = src + static_cast<size_t>(ClampIndex((v >> 16) + 1, srcHeight)) * srcPitch;
    const uint32_t fv = static_cast<uint32_t>((v >> 8) & 255);
    const uint32_t* row = r0;
    // With no fraction, or both rows clamped to the same edge row, the source row is used
    // directly.
    if (fv != 0 && r1 != r0) {
      raster::LerpRows(r0, r1, fv, srcWidth, _row.data());
      row = _row.data();
    }
    raster::SampleLinearTapsPlanned(row, _taps.data(), _plan.data(), dstWidth, dst + static_cast<size_t>(y) * dstPitch);
  }
}

}  // namespace plat
