// Cost of a movie frame at the game's high-detail size (640 x 480): drawing a
// new frame of the display list with cairo, a new frame of the largest shape
// the library keeps, handing an unchanged one to the callback, and the movie
// actor's whole pass (the library's refresh and the copy into the actor's
// texture).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/tools/swf/SwfWriter.h"
#include "platform/flashlib/SwfPlayer.h"
#include "platform/system/System.h"
#include "platform/window/Window.h"
#include "scene/movie/MovieActor.h"
#include "shell/display/DisplayDX.h"

namespace {

// A 320 x 240 stage: a backdrop, three pictures turning and moving over 24
// frames, one of them fading.
std::vector<uint8_t> BenchMovie() {
  swfwriter::SwfWriter w(320, 240, 24);
  w.SetBackground({120, 180, 240, 255});
  w.Place(1, w.DefineRect(320, 240, {120, 180, 240, 255}), {});
  std::vector<uint32_t> pixels(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) pixels[y * 64 + x] = ((x / 8 + y / 8) % 2) ? 0xFFE0A020u : 0x80402000u;
  const uint16_t picture = w.DefineBitmapRect(w.DefineBitmap(64, 64, pixels), 64, 64);
  for (int f = 0; f < 24; ++f) {
    for (int i = 0; i < 3; ++i) {
      const double a = (f * 5 + i * 40) * 3.14159 / 180;
      swfwriter::Matrix m{std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 40.0 + i * 90 + f * 2, 60.0 + i * 30};
      std::optional<swfwriter::ColorTransform> cx;
      if (i == 2) cx = swfwriter::ColorTransform::Alpha(255 - f * 8);
      if (f == 0) w.Place(static_cast<uint16_t>(10 + i), picture, m, cx);
      else w.Move(static_cast<uint16_t>(10 + i), m, cx);
    }
    w.ShowFrame();
  }
  return w.Finish(true);
}

// The largest shape the library keeps, drawn honestly: a 640 x 480 stage
// tiled by 64 x 64 cells, each filled and outlined in its own styles (4096
// fill and 4096 line styles), each outline of 16 edges (65536 edges); the
// shape moves a little from frame to frame.
std::vector<uint8_t> LargestShapeMovie() {
  swfwriter::SwfWriter w(640, 480, 24);
  swfwriter::Shape shape;
  constexpr int kSide = 64;
  const double cw = 640.0 / kSide, ch = 480.0 / kSide;
  for (int k = 0; k < kSide * kSide; ++k) {
    const int cx = k % kSide, cy = k / kSide;
    swfwriter::Fill fill;
    fill.color = {static_cast<uint8_t>(cx * 4), static_cast<uint8_t>(cy * 4), 160, 255};
    shape.fills.push_back(fill);
    shape.lines.push_back({0.5, {20, static_cast<uint8_t>(k % 256), 40, 255}});
    swfwriter::Path path;
    path.fill = path.line = static_cast<uint32_t>(k + 1);
    const double x0 = cx * cw, y0 = cy * ch, x1 = x0 + cw * 0.9, y1 = y0 + ch * 0.9;
    path.startX = x0, path.startY = y0;
    for (int i = 1; i <= 4; ++i) path.segments.push_back({x0 + (x1 - x0) * i / 4, y0, {}});
    for (int i = 1; i <= 4; ++i) path.segments.push_back({x1, y0 + (y1 - y0) * i / 4, {}});
    for (int i = 1; i <= 4; ++i) path.segments.push_back({x1 - (x1 - x0) * i / 4, y1, {}});
    for (int i = 1; i <= 4; ++i) path.segments.push_back({x0, y1 - (y1 - y0) * i / 4, {}});
    shape.paths.push_back(path);
  }
  const uint16_t id = w.DefineShape(shape);
  w.Place(1, id, swfwriter::Matrix::Translate(0, 0));
  w.ShowFrame();
  w.Move(1, swfwriter::Matrix::Translate(1, 1));
  w.ShowFrame();
  return w.Finish(true);
}

void Ignore(const void*, int, int, int, int, void*) {}

// One new frame of the largest shape at 640 x 480.
void DrawLargestShape(benchmark::State& state) {
  const std::vector<uint8_t> movie = LargestShapeMovie();
  auto* player = new flashlib::SwfPlayer({});
  if (!player->OpenBytes(movie.data(), movie.size(), 640, 480, &Ignore, nullptr)) state.SkipWithError("refused");
  int frame = 0;
  for (auto _ : state) {
    player->GotoFrame(frame ^= 1);
    player->Refresh();
  }
  player->Destroy();
}
BENCHMARK(DrawLargestShape)->Unit(benchmark::kMillisecond);

void DrawNewFrame(benchmark::State& state) {
  const std::vector<uint8_t> movie = BenchMovie();
  auto* player = new flashlib::SwfPlayer({});
  player->OpenBytes(movie.data(), movie.size(), 640, 480, &Ignore, nullptr);
  int frame = 0;
  for (auto _ : state) {
    player->GotoFrame(frame = (frame + 1) % 24);
    player->Refresh();
  }
  player->Destroy();
}
BENCHMARK(DrawNewFrame)->Unit(benchmark::kMillisecond);

void DeliverSameFrame(benchmark::State& state) {
  const std::vector<uint8_t> movie = BenchMovie();
  auto* player = new flashlib::SwfPlayer({});
  player->OpenBytes(movie.data(), movie.size(), 640, 480, &Ignore, nullptr);
  player->Refresh();
  for (auto _ : state) player->Refresh();
  player->Destroy();
}
BENCHMARK(DeliverSameFrame);

plat::LResult BenchWindowProc(plat::WindowHandle w, uint32_t m, plat::WParam wp, plat::LParam lp) {
  return plat::DefWindowProc(w, m, wp, lp);
}

// The actor over the real library: refresh (an unchanged frame) and the copy
// into its 640 x 480 texture, as every drawn frame does.
void ActorFramePass(benchmark::State& state) {
  plat::SetHeadless(true);
  om::DisplayDX display(&BenchWindowProc);
  display.Create(800, 600, false, false);
  char folder[] = "/tmp/movie_bench_XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string file = std::string(folder) + "/bench.swf";
  const std::vector<uint8_t> movie = BenchMovie();
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(movie.data(), 1, movie.size(), f);
    std::fclose(f);
  }
  {
    MovieActor actor;
    actor.SetSize(om::Point(640, 480));
    const std::wstring path(file.begin(), file.end());
    // The actor's path is relative to the working folder.
    if (chdir("/") != 0 || !actor.Load(path.substr(1), 4)) {
      state.SkipWithError("the movie library did not open the movie");
    } else {
      actor.RebuildSurface();
      for (auto _ : state) actor.Refresh();
    }
  }
  std::remove(file.c_str());
  rmdir(folder);
}
BENCHMARK(ActorFramePass);

}  // namespace

BENCHMARK_MAIN();
