// The pieces of the present path: frame pacing, where a frame lands in a
// window of another size, the scaler into the window surface, and the taps
// sampled eight at a time (the same pixels as tap by tap).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/display/FramePacer.h"
#include "platform/display/FrameScaler.h"
#include "platform/display/PixelSpans.h"
#include "platform/system/Random.h"
#include "platform/system/Time.h"

namespace {

constexpr int64_t kMs = 1'000'000;

TEST(FramePacerTest, SleepsToTheNextDueTimeAndStartsAgainAfterALateFrame) {
  plat::FramePacer pacer;
  pacer.SetRate(0);  // unknown: 60 Hz
  const int64_t interval = pacer.IntervalNs();
  EXPECT_EQ(interval, 1'000'000'000 / 60);
  struct Step {
    int64_t now, sleep;
  };
  const int64_t t0 = 1000 * kMs;
  const Step steps[] = {
      {t0, 0},                                  // the first frame starts the cadence
      {t0 + 2 * kMs, interval - 2 * kMs},       // early: up to the due time
      {t0 + 2 * interval + kMs, 0},             // a little late: no sleep, the cadence kept
      {t0 + 2 * interval + 3 * kMs, interval - 3 * kMs},
      {t0 + 10 * interval, 0},                  // far behind: starts again from now
      {t0 + 10 * interval + kMs, interval - kMs},
  };
  for (const Step& s : steps) EXPECT_EQ(pacer.Advance(s.now), s.sleep) << (s.now - t0);
  pacer.SetRate(144);
  EXPECT_EQ(pacer.IntervalNs(), 1'000'000'000 / 144);
}

TEST(FramePacerTest, NeverWaitsUnderTheVirtualClock) {
  plat::VirtualClock::Install();
  plat::FramePacer pacer;
  pacer.SetRate(1);  // one frame a second: a wait would show
  const int64_t start = plat::QueryPerformanceCounter();
  for (int i = 0; i < 3; ++i) pacer.Wait();
  EXPECT_EQ(plat::QueryPerformanceCounter(), start);
  plat::VirtualClock::Uninstall();
}

TEST(FrameFitTest, LetterboxedAndOneToOne) {
  struct Case {
    int bw, bh, aw, ah;
    plat::FrameRect want;
  };
  const Case cases[] = {
      {800, 600, 800, 600, {0, 0, 800, 600}},
      {800, 600, 1920, 1080, {240, 0, 1440, 1080}},
      {800, 600, 1024, 768, {0, 0, 1024, 768}},
      {1920, 1080, 800, 600, {0, 75, 800, 450}},
      {800, 600, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::FitFrameRect(c.bw, c.bh, c.aw, c.ah), c.want) << c.aw << "x" << c.ah;
  }
}

std::vector<uint32_t> RandomPixels(int n) {
  std::vector<uint32_t> pixels(static_cast<size_t>(n));
  for (uint32_t& p : pixels) p = (static_cast<uint32_t>(plat::Rand()) << 17) ^ static_cast<uint32_t>(plat::Rand());
  return pixels;
}

TEST(FrameScalerTest, SameSizeCopiesAndScaledKeepsSolidColoursAndCorners) {
  plat::SRand(7);
  plat::FrameScaler scaler;
  const int w = 40, h = 30;
  const std::vector<uint32_t> src = RandomPixels(w * h);
  std::vector<uint32_t> dst(static_cast<size_t>(64 * 50), 0xDEADBEEFu);
  scaler.Scale(src.data(), w, h, w, dst.data(), w, h, 64);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(dst[y * 64 + x], src[y * w + x]) << x << "," << y;
  EXPECT_EQ(dst[40], 0xDEADBEEFu);  // nothing past the rectangle

  const std::vector<uint32_t> solid(static_cast<size_t>(w * h), 0xFF336699u);
  for (const auto& size : {std::pair{64, 48}, std::pair{17, 13}}) {
    std::vector<uint32_t> out(static_cast<size_t>(size.first * size.second));
    scaler.Scale(solid.data(), w, h, w, out.data(), size.first, size.second, size.first);
    for (uint32_t p : out) ASSERT_EQ(p, 0xFF336699u);
  }
  // Up-scaled, the corner pixels lie within a quarter texel of the source's
  // corners: the clamp leaves them as they are.
  std::vector<uint32_t> big(static_cast<size_t>(w * 4 * h * 4));
  scaler.Scale(src.data(), w, h, w, big.data(), w * 4, h * 4, w * 4);
  EXPECT_EQ(big.front(), src.front());
  EXPECT_EQ(big.back(), src.back());
}

TEST(LinearTapsTest, PlannedSamplingGivesTheSamePixelsAtEveryScale) {
  plat::SRand(11);
  const int rowLength = 803;
  const std::vector<uint32_t> row = RandomPixels(rowLength);
  for (const double step : {0.25, 0.5555, 0.999, 1.0, 1.25, 3.0}) {
    for (int level = 0; level <= 2; ++level) {
      plat::raster::SetSimdLevel(level);
      std::vector<plat::raster::LinearTap> taps;
      for (int i = 0;; ++i) {
        const int64_t u = static_cast<int64_t>((i * step - 0.3) * 65536);
        const int64_t whole = u >> 16;
        if (whole + 1 >= rowLength) break;
        taps.push_back({static_cast<int32_t>(std::max<int64_t>(whole, 0)),
                        static_cast<int32_t>(std::max<int64_t>(whole + 1, 0)), static_cast<uint32_t>((u >> 8) & 255)});
      }
      const int n = static_cast<int>(taps.size());
      std::vector<plat::raster::TapBlock> plan;
      plat::raster::PlanLinearTaps(taps.data(), n, rowLength, plan);
      std::vector<uint32_t> want(static_cast<size_t>(n)), got(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) want[i] = plat::raster::Lerp(row[taps[i].i0], row[taps[i].i1], taps[i].f);
      plat::raster::SampleLinearTapsPlanned(row.data(), taps.data(), plan.data(), n, got.data());
      EXPECT_EQ(got, want) << "step " << step << " level " << level;
    }
  }
  plat::raster::SetSimdLevel(2);
}

// Taps of every weight (0 and 255 at the ends of the byte weights the vector
// code takes), a tap's two texels the same (a clamped edge), texels at the
// channels' extremes.
TEST(LinearTapsTest, PlannedSamplingTakesEveryWeightAndTexel) {
  plat::SRand(12);
  const int rowLength = 96;
  std::vector<uint32_t> row = RandomPixels(rowLength);
  for (int i = 0; i < rowLength; i += 5) row[i] = i % 2 ? 0xFFFFFFFFu : 0u;
  const uint32_t weights[] = {0, 1, 127, 128, 129, 254, 255};
  const int n = 8 * 64;
  std::vector<plat::raster::LinearTap> taps(n);
  for (int i = 0; i < n; ++i) {
    const int32_t i0 = std::min(i / 8 + static_cast<int32_t>(plat::Rand() % 6), rowLength - 1);
    const bool edge = plat::Rand() % 8 == 0 || i0 + 1 == rowLength;
    const uint32_t f = plat::Rand() % 3 ? weights[plat::Rand() % 7] : plat::Rand() % 256;
    taps[i] = {i0, edge ? i0 : i0 + 1, f};
  }
  std::vector<plat::raster::TapBlock> plan;
  plat::raster::PlanLinearTaps(taps.data(), n, rowLength, plan);
  std::vector<uint32_t> want(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) want[i] = plat::raster::Lerp(row[taps[i].i0], row[taps[i].i1], taps[i].f);
  for (int level = 0; level <= 2; ++level) {
    plat::raster::SetSimdLevel(level);
    std::vector<uint32_t> got(static_cast<size_t>(n));
    plat::raster::SampleLinearTapsPlanned(row.data(), taps.data(), plan.data(), n, got.data());
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(got[i], want[i]) << "tap " << i << " weight " << taps[i].f << " level " << level;
  }
  plat::raster::SetSimdLevel(2);
}

}  // namespace
