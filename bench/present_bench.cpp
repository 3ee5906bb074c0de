// The window-surface present path: a presented frame written into a
// surface-sized buffer by our own scaler, one to one (windowed, or full
// screen at the desktop's size) and letterboxed from 800 x 600 to a
// 1920 x 1080 surface (a window of another size), bilinear.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/display/FrameScaler.h"
#include "platform/system/Random.h"

namespace {

std::vector<uint32_t> Frame(int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  plat::SRand(3);
  for (uint32_t& p : pixels) p = 0xFF000000u | (static_cast<uint32_t>(plat::Rand()) << 9) | plat::Rand();
  return pixels;
}

void BM_SurfaceCopy(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const std::vector<uint32_t> frame = Frame(w, h);
  std::vector<uint32_t> surface(frame.size());
  plat::FrameScaler scaler;
  for (auto _ : state) {
    scaler.Scale(frame.data(), w, h, w, surface.data(), w, h, w);
    benchmark::DoNotOptimize(surface.data());
  }
}
BENCHMARK(BM_SurfaceCopy)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_SurfaceLetterbox(benchmark::State& state) {
  const std::vector<uint32_t> frame = Frame(800, 600);
  std::vector<uint32_t> surface(static_cast<size_t>(1920) * 1080);
  const plat::FrameRect r = plat::FitFrameRect(800, 600, 1920, 1080);
  plat::FrameScaler scaler;
  for (auto _ : state) {
    scaler.Scale(frame.data(), 800, 600, 800, surface.data() + r.y * 1920 + r.x, r.width, r.height, 1920);
    benchmark::DoNotOptimize(surface.data());
  }
}
BENCHMARK(BM_SurfaceLetterbox)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
