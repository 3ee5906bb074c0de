// The display device's rasteriser against SDL2's own software renderer, on the
// same scenes: 500 sprites of 64 x 64 with alpha onto 800 x 600
//   unscaled    with a modulation colour (alpha blending)
//   additive    one / one blending
//   rotated     rotated and scaled, bilinear filtering
//   small       500 tinted sprites of 32 x 32, and 8,000 of them (the fixed
//               cost of a draw)
// and the full-screen copy of an 800 x 600 target scaled to a 1920 x 1080 back
// buffer (bilinear, letterboxed). Prints the time per frame of each and the
// ratio SDL / ours (above 1: ours is faster).
//
// The full field (ours only): the frame of the busiest level, 300 sheet
// sprites of 64 x 64 with 300 shadows and 300 health bars, 60 sprites of
// 96 x 96 of which 20 rotated, 100 small rotated shots, 2,000 particles and 40
// HUD quads on an 800 x 600 target over an opaque background, then the present
// to 1920 x 1080 (the letterbox quad drawn, as a window's present needs it).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/display/GfxDevice.h"
#include "platform/display/ScreenEnvironment.h"
#include "platform/system/Random.h"
#include "tests/support/GfxTestDevice.h"

using namespace plat;

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kSprites = 500;
constexpr int kSpriteSize = 64;

enum Scene { kUnscaled, kAdditive, kRotated, kSmall, kSmallMany };
constexpr int kSmallSize = 32;
constexpr int kManySprites = 8000;

struct Placement {
  float x, y, angle, scale;
};

// The sprite: a soft disc with a hard-edged ring, transparent corners.
uint32_t SpritePixel(int x, int y) {
  const float dx = x - 31.5f, dy = y - 31.5f;
  const float r = std::sqrt(dx * dx + dy * dy);
  const uint32_t a = r >= 32 ? 0 : (r > 28 ? 255 : static_cast<uint32_t>(255 * (1 - r / 40)));
  return (a << 24) | (static_cast<uint32_t>(x * 4) << 16) | (static_cast<uint32_t>(y * 4) << 8) | 0x60;
}

std::vector<Placement> MakePlacements(int count) {
  std::vector<Placement> p;
  SRand(12345);
  for (int i = 0; i < count; ++i) {
    Placement q;
    q.x = static_cast<float>(Rand() % (kWidth - kSpriteSize));
    q.y = static_cast<float>(Rand() % (kHeight - kSpriteSize));
    q.angle = static_cast<float>(Rand() % 360);
    q.scale = 0.75f + static_cast<float>(Rand() % 750) / 1000.0f;
    p.push_back(q);
  }
  return p;
}

const std::vector<Placement>& Placements(Scene scene = kUnscaled) {
  static const std::vector<Placement> many = MakePlacements(kManySprites);
  if (scene == kSmallMany) return many;
  static const std::vector<Placement> placements = MakePlacements(kSprites);
  return placements;
}

// ---------------------------------------------------------------- our device
class OurScene {
 public:
  // The tests' device set-up: the shell's render states and 2D view.
  OurScene(int width, int height) : _gfx(width, height) {
    // The test device opens a scene at once; every frame here opens its own.
    _gfx.Device()->EndScene();
    _sprite = _gfx.MakeTexture(kSpriteSize, kSpriteSize, SpritePixel);
    _small = _gfx.MakeTexture(kSmallSize, kSmallSize, [](int x, int y) { return SpritePixel(x * 2, y * 2); });
  }
  ~OurScene() {
    if (_sprite) _sprite->Release();
    if (_small) _small->Release();
    _gfx.Device()->BeginScene();  // closed again by the test device
  }
  GfxDevice* Device() const { return _gfx.Device(); }
  void SetFilter(bool linear) { _gfx.SetLinear(linear); }
  // The whole texture at (x, y), as the display's surfaces draw it.
  void Quad(GfxTexture* t, float x, float y, uint32_t color) { _gfx.DrawSprite(t, x, y, color); }

  void DrawFrame(Scene scene) {
    GfxDevice* d = _gfx.Device();
    d->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF203040u, 1.0f, 0);
    d->BeginScene();
    d->SetRenderState(GFXRS_SRCBLEND, scene == kAdditive ? GFXBLEND_ONE : GFXBLEND_SRCALPHA);
    d->SetRenderState(GFXRS_DESTBLEND, scene == kAdditive ? GFXBLEND_ONE : GFXBLEND_INVSRCALPHA);
    SetFilter(scene == kRotated);
    GfxMatrix world;
    const bool small = scene == kSmall || scene == kSmallMany;
    for (const Placement& p : Placements(scene)) {
      if (small) {
        Quad(_small, p.x, p.y, 0xC0FFC080u);
      } else if (scene == kRotated) {
        // Turn and scale about the sprite's centre, then move it into place.
        const float a = p.angle * 3.1415927f / 180.0f;
        const float c = std::cos(a) * p.scale, s = std::sin(a) * p.scale;
        world.m[0][0] = c, world.m[0][1] = s, world.m[1][0] = -s, world.m[1][1] = c;
        world.m[3][0] = p.x + 32 - 32 * c + 32 * s;
        world.m[3][1] = p.y + 32 - 32 * s - 32 * c;
        d->SetTransform(GFXTS_WORLD, &world);
        Quad(_sprite, 0, 0, 0xFFFFFFFFu);
      } else {
        Quad(_sprite, p.x, p.y, scene == kUnscaled ? 0xC0FFC080u : 0xFFFFFFFFu);
      }
    }
    world = GfxMatrix();
    d->SetTransform(GFXTS_WORLD, &world);
    d->EndScene();
  }

 private:
  testsupport::GfxTestDevice _gfx;
  GfxTexture* _sprite = nullptr;
  GfxTexture* _small = nullptr;
};

// The full-screen copy: an 800 x 600 render target drawn at 1.8 times its size
// onto the middle of a 1920 x 1080 back buffer, as the display's EndFrame does.
class OurCopy {
 public:
  OurCopy() : _scene(1920, 1080) {
    GfxDevice* d = _scene.Device();
    d->CreateTexture(kWidth, kHeight, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT, &_target);
    GfxLockedRect lr;
    _target->LockRect(0, &lr, nullptr, 0);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.bits) + y * lr.pitch)[x] =
            SpritePixel(x & 63, y & 63) | 0xFF000000u;
    _target->UnlockRect(0);
  }
  ~OurCopy() { _target->Release(); }
  // Looked at: the frame's pixels are needed (a present into a window, a
  // saved frame); otherwise the device keeps the copy until they are.
  void DrawFrame(bool lookedAt) {
    GfxDevice* d = _scene.Device();
    d->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    d->BeginScene();
    const float s = 1080.0f / kHeight;
    GfxMatrix world;
    world.m[0][0] = world.m[1][1] = s;
    world.m[3][0] = (1920 - kWidth * s) / 2;
    _scene.SetFilter(true);
    d->SetTransform(GFXTS_WORLD, &world);
    d->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
    _scene.Quad(_target, 0, 0, 0xFFFFFFFFu);
    d->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
    d->SetTexture(0, nullptr);
    d->EndScene();
    if (lookedAt) {
      GfxSurface* back = nullptr;
      GfxLockedRect lr;
      const GfxRect pixel{960, 540, 961, 541};
      d->GetRenderTarget(&back);
      back->LockRect(&lr, &pixel, 0);
      benchmark::DoNotOptimize(*static_cast<uint32_t*>(lr.bits));
      back->UnlockRect();
      back->Release();
    }
  }

 private:
  OurScene _scene;
  GfxTexture* _target = nullptr;
};

// The full field of the game's busiest level, drawn as the display draws a
// scaled frame: into an 800 x 600 render target, then letterboxed into the
// 1920 x 1080 back buffer and presented (the quad drawn, as a window needs it).
class OurField {
 public:
  OurField() : _gfx(1920, 1080) {
    _gfx.Device()->EndScene();
    _gfx.Device()->SetFramePacing(false);
    GfxDevice* d = _gfx.Device();
    d->CreateTexture(kWidth, kHeight, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT, &_target);
    _background = _gfx.MakeTexture(kWidth, kHeight, [](int x, int y) {
      return 0xFF000000u | (static_cast<uint32_t>(40 + (x * 7 + y * 3) % 60) << 16) |
             (static_cast<uint32_t>(90 + (x ^ y) % 50) << 8) | 40u;
    });
    // A sheet of 8 x 8 cels of 64 x 64.
    _sheet = _gfx.MakeTexture(512, 512, [](int x, int y) { return SpritePixel(x & 63, y & 63) ^ ((x / 64) * 0x001F0700u); });
    _shadow = _gfx.MakeTexture(64, 32, [](int x, int y) {
      const float dx = (x - 31.5f) / 32.0f, dy = (y - 15.5f) / 16.0f;
      const float r = dx * dx + dy * dy;
      return r >= 1.0f ? 0u : static_cast<uint32_t>(120 * (1.0f - r)) << 24;
    });
    _big = _gfx.MakeTexture(96, 96, [](int x, int y) { return SpritePixel(x * 2 / 3, y * 2 / 3); });
    _shot = _gfx.MakeTexture(16, 16, [](int x, int y) { return SpritePixel(x * 4, y * 4); });
    _spark = _gfx.MakeTexture(32, 8, [](int x, int y) { return (x % 8 + y) % 3 ? 0xC0FFFFFFu : 0x60FFFFFFu; });
    _hud = _gfx.MakeTexture(128, 32, [](int x, int y) { return 0xE0000000u | static_cast<uint32_t>(x * 2) << 16 | static_cast<uint32_t>(y * 8); });
    SRand(4242);
    auto r = [](int n) { return static_cast<float>(Rand() % n); };
    for (int i = 0; i < 300; ++i) _pests.push_back({r(kWidth - 64), r(kHeight - 80), 0, static_cast<float>(Rand() % 64)});
    for (int i = 0; i < 60; ++i) _defenses.push_back({r(kWidth - 96), r(kHeight - 96), i < 20 ? r(360) : 0, 1.0f});
    for (int i = 0; i < 100; ++i) _shots.push_back({r(kWidth), r(kHeight), r(360), 1.0f});
    for (int i = 0; i < 2000; ++i) _sparks.push_back({r(kWidth), r(kHeight), r(360), 0.5f + r(100) / 100.0f});
  }
  ~OurField() {
    for (GfxTexture* t : {_target, _background, _sheet, _shadow, _big, _shot, _spark, _hud}) t->Release();
    _gfx.Device()->BeginScene();
  }

  void DrawFrame() {
    GfxDevice* d = _gfx.Device();
    GfxSurface* back = nullptr;
    d->GetRenderTarget(&back);
    GfxSurface* level = nullptr;
    _target->GetSurfaceLevel(0, &level);
    d->BeginScene();
    d->SetRenderTarget(level, nullptr);
    level->Release();
    _gfx.SetView(0, 0, kWidth, kHeight);
    d->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    _gfx.SetLinear(false);
    _gfx.SetBlend(GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA);
    _gfx.DrawSprite(_background, 0, 0);
    for (const Placement& p : _pests) _gfx.DrawQuad(_shadow, p.x, p.y + 44, 64, 32, 0, 0, 64, 32, 0xFFFFFFFFu);
    for (const Placement& p : _pests) {
      const int cel = static_cast<int>(p.scale);
      _gfx.DrawQuad(_sheet, p.x, p.y, 64, 64, static_cast<float>(cel % 8 * 64), static_cast<float>(cel / 8 * 64), 64, 64,
                    0xFFFFFFFFu);
    }
    for (const Placement& p : _pests) {
      _gfx.DrawQuad(nullptr, p.x + 12, p.y - 6, 40, 4, 0, 0, 1, 1, 0xFF400000u);
      _gfx.DrawQuad(nullptr, p.x + 12, p.y - 6, 28, 4, 0, 0, 1, 1, 0xFF20E020u);
    }
    for (const Placement& p : _defenses) {
      if (p.angle == 0) _gfx.DrawSprite(_big, p.x, p.y);
    }
    _gfx.SetLinear(true);
    for (const Placement& p : _defenses) {
      if (p.angle != 0) Turned(_big, p, 1.0f, 0xFFFFFFFFu);
    }
    for (const Placement& p : _shots) Turned(_shot, p, 1.0f, 0xFFFFFFFFu);
    for (size_t i = 0; i < _sparks.size(); ++i) Turned(_spark, _sparks[i], _sparks[i].scale, 0xC0FFC060u, static_cast<int>(i % 4));
    _gfx.SetWorld(GfxMatrix());
    _gfx.SetBlend(GFXBLEND_SRCALPHA, GFXBLEND_INVSRCALPHA);
    _gfx.SetLinear(false);
    for (int i = 0; i < 40; ++i)
      _gfx.DrawQuad(_hud, static_cast<float>(i % 6 * 130), static_cast<float>(i / 6 * 36), 128, 32, 0, 0, 128, 32,
                    0xFFFFFFFFu);
    // The present: the frame letterboxed into the back buffer.
    d->SetRenderTarget(back, nullptr);
    _gfx.SetView(0, 0, 1920, 1080);
    const float s = 1080.0f / kHeight;
    GfxMatrix world;
    world.m[0][0] = world.m[1][1] = s;
    world.m[3][0] = (1920 - kWidth * s) / 2;
    _gfx.SetLinear(true);
    _gfx.SetWorld(world);
    d->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
    _gfx.DrawSprite(_target, 0, 0);
    d->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
    d->SetTexture(0, nullptr);
    _gfx.SetWorld(GfxMatrix());
    d->EndScene();
    GfxLockedRect lr;
    const GfxRect pixel{960, 540, 961, 541};
    back->LockRect(&lr, &pixel, 0);  // the window's present reads the frame
    benchmark::DoNotOptimize(*static_cast<uint32_t*>(lr.bits));
    back->UnlockRect();
    back->Release();
    d->Present(nullptr, nullptr, nullptr, nullptr);
  }

 private:
  // The picture (one of `cels` side by side) turned and scaled about its centre.
  void Turned(GfxTexture* t, const Placement& p, float scale, uint32_t color, int cel = -1) {
    const float w = static_cast<float>(cel < 0 ? t->Width() : t->Height()), h = static_cast<float>(t->Height());
    const float a = p.angle * 3.1415927f / 180.0f;
    const float c = std::cos(a) * scale, sn = std::sin(a) * scale;
    GfxMatrix world;
    world.m[0][0] = c, world.m[0][1] = sn, world.m[1][0] = -sn, world.m[1][1] = c;
    world.m[3][0] = p.x;
    world.m[3][1] = p.y;
    _gfx.SetWorld(world);
    const float sx = cel < 0 ? 0.0f : static_cast<float>(cel) * w;
    _gfx.DrawQuad(t, -w / 2, -h / 2, w, h, sx, 0, w, h, color);
  }

  testsupport::GfxTestDevice _gfx;
  GfxTexture* _target = nullptr;
  GfxTexture *_background, *_sheet, *_shadow, *_big, *_shot, *_spark, *_hud;
  std::vector<Placement> _pests, _defenses, _shots, _sparks;
};

// ---------------------------------------------------------------- SDL's software renderer
SDL_Surface* MakeSpriteSurface(int w, int h, bool tile) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
          tile ? (SpritePixel(x & 63, y & 63) | 0xFF000000u) : SpritePixel(x, y);
  return s;
}

class SdlScene {
 public:
  SdlScene(int width, int height) {
    _target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    _renderer = SDL_CreateSoftwareRenderer(_target);
  }
  ~SdlScene() {
    if (_texture) SDL_DestroyTexture(_texture);
    if (_small) SDL_DestroyTexture(_small);
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_target);
  }
  SDL_Renderer* Renderer() const { return _renderer; }
  void SetTexture(SDL_Surface* image, SDL_ScaleMode mode) {
    _texture = SDL_CreateTextureFromSurface(_renderer, image);
    SDL_FreeSurface(image);
    SDL_SetTextureScaleMode(_texture, mode);
  }
  SDL_Texture* Texture() const { return _texture; }
  void SetSmallTexture(SDL_Surface* image) {
    _small = SDL_CreateTextureFromSurface(_renderer, image);
    SDL_FreeSurface(image);
  }

  void DrawFrame(Scene scene) {
    SDL_SetRenderDrawColor(_renderer, 0x20, 0x30, 0x40, 0xFF);
    SDL_RenderClear(_renderer);
    if (scene == kSmall || scene == kSmallMany) {
      SDL_SetTextureBlendMode(_small, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(_small, 0xFF, 0xC0, 0x80);
      SDL_SetTextureAlphaMod(_small, 0xC0);
      for (const Placement& p : Placements(scene)) {
        const SDL_Rect dst{static_cast<int>(p.x), static_cast<int>(p.y), kSmallSize, kSmallSize};
        SDL_RenderCopy(_renderer, _small, nullptr, &dst);
      }
      SDL_RenderFlush(_renderer);
      return;
    }
    SDL_SetTextureBlendMode(_texture, scene == kAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(_texture, scene == kRotated ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (scene == kUnscaled) {
      SDL_SetTextureColorMod(_texture, 0xFF, 0xC0, 0x80);
      SDL_SetTextureAlphaMod(_texture, 0xC0);
    } else {
      SDL_SetTextureColorMod(_texture, 0xFF, 0xFF, 0xFF);
      SDL_SetTextureAlphaMod(_texture, 0xFF);
    }
    for (const Placement& p : Placements()) {
      if (scene == kRotated) {
        const float size = kSpriteSize * p.scale;
        const SDL_FRect dst{p.x + 32 - size / 2, p.y + 32 - size / 2, size, size};
        SDL_RenderCopyExF(_renderer, _texture, nullptr, &dst, p.angle, nullptr, SDL_FLIP_NONE);
      } else {
        const SDL_Rect dst{static_cast<int>(p.x), static_cast<int>(p.y), kSpriteSize, kSpriteSize};
        SDL_RenderCopy(_renderer, _texture, nullptr, &dst);
      }
    }
    SDL_RenderFlush(_renderer);
  }

 private:
  SDL_Surface* _target = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Texture* _texture = nullptr;
  SDL_Texture* _small = nullptr;
};

// ---------------------------------------------------------------- benchmarks
void BM_Ours(benchmark::State& state) {
  const Scene scene = static_cast<Scene>(state.range(0));
  OurScene s(kWidth, kHeight);
  for (auto _ : state) s.DrawFrame(scene);
}

void BM_Sdl(benchmark::State& state) {
  const Scene scene = static_cast<Scene>(state.range(0));
  SdlScene s(kWidth, kHeight);
  s.SetTexture(MakeSpriteSurface(kSpriteSize, kSpriteSize, false), SDL_ScaleModeNearest);
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, kSmallSize, kSmallSize, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < kSmallSize; ++y)
    for (int x = 0; x < kSmallSize; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(small->pixels) + y * small->pitch)[x] = SpritePixel(x * 2, y * 2);
  s.SetSmallTexture(small);
  for (auto _ : state) s.DrawFrame(scene);
}

void BM_OursFullScreenCopy(benchmark::State& state) {
  OurCopy copy;
  for (auto _ : state) copy.DrawFrame(true);
}

// A headless frame nobody reads: the copy is never drawn.
void BM_OursFullScreenCopyUnread(benchmark::State& state) {
  OurCopy copy;
  for (auto _ : state) copy.DrawFrame(false);
}

void BM_OursFullField(benchmark::State& state) {
  OurField field;
  for (auto _ : state) field.DrawFrame();
}

void BM_SdlFullScreenCopy(benchmark::State& state) {
  SdlScene s(1920, 1080);
  s.SetTexture(MakeSpriteSurface(kWidth, kHeight, true), SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(s.Texture(), SDL_BLENDMODE_NONE);
  const float scale = 1080.0f / kHeight;
  const SDL_Rect dst{static_cast<int>((1920 - kWidth * scale) / 2), 0, static_cast<int>(kWidth * scale), 1080};
  for (auto _ : state) {
    SDL_SetRenderDrawColor(s.Renderer(), 0, 0, 0, 0xFF);
    SDL_RenderClear(s.Renderer());
    SDL_RenderCopy(s.Renderer(), s.Texture(), nullptr, &dst);
    SDL_RenderFlush(s.Renderer());
  }
}

BENCHMARK(BM_Ours)->DenseRange(kUnscaled, kSmallMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sdl)->DenseRange(kUnscaled, kSmallMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursFullScreenCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursFullScreenCopyUnread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlFullScreenCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursFullField)->Unit(benchmark::kMillisecond);

// Prints the usual table, then ours against SDL's case by case.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& r : reports) {
      if (r.error_occurred) continue;
      const double ms = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
      if (r.run_type == Run::RT_Aggregate) {
        // With repetitions the median stands for the case.
        if (r.aggregate_name == "median") {
          std::string name = r.run_name.str();
          const size_t repeats = name.find("/repeats:");
          if (repeats != std::string::npos) name.erase(repeats);
          _median[name] = ms;
        }
      } else {
        _ms[r.benchmark_name()] = ms;
      }
    }
  }
  void Summary() const {
    static const char* const kCases[][3] = {
        {"unscaled, modulated", "BM_Ours/0", "BM_Sdl/0"},
        {"additive", "BM_Ours/1", "BM_Sdl/1"},
        {"rotated + scaled, bilinear", "BM_Ours/2", "BM_Sdl/2"},
        {"500 tinted 32 x 32", "BM_Ours/3", "BM_Sdl/3"},
        {"8,000 tinted 32 x 32", "BM_Ours/4", "BM_Sdl/4"},
        {"full-screen scaled copy", "BM_OursFullScreenCopy", "BM_SdlFullScreenCopy"}};
    std::printf("\n%-28s %12s %12s %10s\n", "case", "ours ms", "SDL ms", "SDL/ours");
    auto time = [this](const char* name, double& out) {
      auto m = _median.find(name);
      if (m != _median.end()) return out = m->second, true;
      auto r = _ms.find(name);
      if (r != _ms.end()) return out = r->second, true;
      return false;
    };
    for (const auto& c : kCases) {
      double ours = 0, sdl = 0;
      if (!time(c[1], ours) || !time(c[2], sdl)) continue;
      std::printf("%-28s %12.3f %12.3f %10.2f\n", c[0], ours, sdl, sdl / ours);
    }
  }

 private:
  std::map<std::string, double> _ms, _median;
};

}  // namespace

int main(int argc, char** argv) {
  SDL_SetMainReady();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Summary();
  benchmark::Shutdown();
  return 0;
}
