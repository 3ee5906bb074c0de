// Cost of one frame of the busiest particle effect the content uses, at 2,000
// live particles (a sparkle shower: sprites with fading alpha, a scale curve,
// colour curves, gravity and random kicks; 32 particles every 16 ms, living
// one second), with 16-ms frames, and the same shower at 8,000 and 16,000:
//   update      the emitter step: bursts, every particle's motion and curves,
//               retirement into the pool
//   draw        every particle's cel, transform and display state, handed to a
//               display that draws nothing (the scene framework's share)
//   rasterised  the same draw through the headless display's software
//               rasteriser onto 800 x 600
//   frame       update and rasterised draw (the whole cost of a frame's
//               particles)
// and the memory an emitter holds: per particle of the shower, and for an
// effect of 10,000 particles whose eight curves have 32 keys each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <unistd.h>

#include "platform/image/Image.h"
#include "platform/system/Random.h"
#include "platform/system/System.h"
#include "platform/window/Window.h"
#include "scene/core/RenderState.h"
#include "scene/particles/Particle.h"
#include "scene/particles/ParticleEmitter.h"
#include "scene/particles/ParticleLibrary.h"
#include "scene/resources/ResourceManager.h"
#include "shell/display/DisplayDX.h"

namespace {

constexpr int32_t kEffect = 1;
constexpr int32_t kFrameMs = 16;

plat::LResult WindowProc(plat::WindowHandle w, uint32_t m, plat::WParam wp, plat::LParam lp) {
  return plat::DefWindowProc(w, m, wp, lp);
}

// A display that takes every call and draws nothing.
class NullDisplay : public om::DisplayDX {
 public:
  NullDisplay() : om::DisplayDX(&WindowProc) {}
  void SetColor(uint8_t, uint8_t, uint8_t, uint8_t) override {}
  void SetAddColor(uint8_t, uint8_t, uint8_t, uint8_t) override {}
  void SetBlendMode(int) override {}
  void SetWorldTransform(const om::Matrix&) override {}
  void DrawSurface(const om::Rect&, const om::RefPtr<om::Surface>&) override {}
};

// The headless display, a sprite sheet of 4 cels of 8 x 8 in one loop, and the
// effect, set up once for every benchmark.
struct Setup {
  Setup() {
    plat::SetHeadless(true);
    display = new om::DisplayDX(&WindowProc);
    display->Create(800, 600, false, false);
    display->GetDevice()->SetFramePacing(false);
    om::g_display = display;
    manager = new ResourceManager();
    g_pResourceManager = manager;

    // The sheet is written to a temporary folder, loaded, and the folder removed.
    char folder[] = "/tmp/thornwall-bench-XXXXXX";
    char previous[4096];
    if (!getcwd(previous, sizeof previous) || !mkdtemp(folder) || chdir(folder) != 0) std::abort();
    plat::Image sheet;
    sheet.width = 32;
    sheet.height = 8;
    sheet.pixels.assign(32 * 8, 0xC0FFFFFFu);
    std::vector<uint8_t> png;
    plat::EncodePng(sheet, png);
    if (FILE* f = std::fopen("spark.png", "wb")) {
      std::fwrite(png.data(), 1, png.size(), f);
      std::fclose(f);
    }

    EffectTemplate& e = *ParticleLibrary::Instance().GetTemplate(kEffect);
    e.animation = manager->RegisterImage(L"spark.png", L"", 4, 1, L"spark.png");
    std::remove("spark.png");
    if (chdir(previous) != 0 || rmdir(folder) != 0 || !e.animation) std::abort();
    e.poolSize = 2000;
    e.emitRateBase = kFrameMs;
    e.emitSizeBase = 32;
    e.emitSpeedBase = 120.0f;
    e.emitSpeedDeviation = 60.0f;
    e.radius = 4.0f;
    e.forces[0] = {ForceSlot::kLinear, 0.0f, 200.0f};
    e.forces[1] = {ForceSlot::kNonLinear, 0.05f, 4.0f};
    ParticleTemplate& p = e.particles[0];
    p.sprite = 1;
    p.lifespanBase = 1000;
    p.frameRate = 12;
    p.alpha.SetKey(0.7f, 1.0f);
    p.alpha.SetEndKey(0.0f);
    p.scale.SetKey(0.0f, 0.5f);
    p.scale.SetEndKey(1.5f);
    p.angle.SetEndKey(180.0f);
    p.coloured = true;
    p.red.SetKey(0.0f, 255.0f);
    p.red.SetEndKey(255.0f);
    p.green.SetKey(0.0f, 255.0f);
    p.green.SetEndKey(160.0f);
    p.blue.SetKey(0.0f, 120.0f);
    p.blue.SetEndKey(0.0f);
  }
  om::DisplayDX* display = nullptr;
  ResourceManager* manager = nullptr;
};

Setup& Once() {
  static Setup* setup = new Setup();
  return *setup;
}

// The shower at `live` particles: a burst every 16 ms of particles living a
// second.
void Size(int live) {
  EffectTemplate& e = *ParticleLibrary::Instance().GetTemplate(kEffect);
  e.poolSize = live;
  e.emitSizeBase = live * kFrameMs / 1000;
}

// An emitter run for two seconds: the steady state of its live particles.
void Warm(ParticleEmitter& emitter, int live = 2000) {
  Size(live);
  plat::SRand(7);
  emitter.Init(kEffect);
  emitter.SetPosition(om::Point(400, 200));
  for (int i = 0; i < 2000 / kFrameMs; ++i) emitter.Update(kFrameMs);
}

void BM_ParticleUpdate(benchmark::State& state) {
  Once();
  ParticleEmitter emitter;
  Warm(emitter, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    emitter.Update(kFrameMs);
    benchmark::DoNotOptimize(emitter.GetLiveParticles().data());
  }
  state.counters["live"] = static_cast<double>(emitter.GetLiveParticles().size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(emitter.GetLiveParticles().size()));
}

void BM_ParticleDraw(benchmark::State& state) {
  Once();
  NullDisplay null;
  ParticleEmitter emitter;
  Warm(emitter, static_cast<int>(state.range(0)));
  RenderState render;
  render.display = &null;
  for (auto _ : state) emitter.DrawParticles(render);
  state.counters["live"] = static_cast<double>(emitter.GetLiveParticles().size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(emitter.GetLiveParticles().size()));
}

void BM_ParticleDrawRasterised(benchmark::State& state) {
  Setup& setup = Once();
  ParticleEmitter emitter;
  Warm(emitter, static_cast<int>(state.range(0)));
  RenderState render;
  render.display = setup.display;
  for (auto _ : state) {
    if (!setup.display->BeginFrame()) continue;
    emitter.DrawParticles(render);
    setup.display->EndFrame();
  }
  state.counters["live"] = static_cast<double>(emitter.GetLiveParticles().size());
}

void BM_ParticleFrame(benchmark::State& state) {
  Setup& setup = Once();
  ParticleEmitter emitter;
  Warm(emitter, static_cast<int>(state.range(0)));
  RenderState render;
  render.display = setup.display;
  for (auto _ : state) {
    emitter.Update(kFrameMs);
    if (!setup.display->BeginFrame()) continue;
    emitter.DrawParticles(render);
    setup.display->EndFrame();
  }
  state.counters["live"] = static_cast<double>(emitter.GetLiveParticles().size());
  state.counters["us_per_particle"] =
      benchmark::Counter(static_cast<double>(emitter.GetLiveParticles().size()) * 1e-6,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Heap bytes in use (glibc's count).
double HeapBytes() { return static_cast<double>(mallinfo2().uordblks); }

// What an emitter of the shower holds per particle, at its steady state.
void BM_ParticleMemory(benchmark::State& state) {
  Once();
  for (auto _ : state) {
    const double before = HeapBytes();
    auto* emitter = new ParticleEmitter();
    Warm(*emitter, static_cast<int>(state.range(0)));
    const double bytes = HeapBytes() - before;
    state.counters["bytes_per_particle"] = bytes / static_cast<double>(emitter->GetBlockCapacity());
    state.counters["sizeof_particle"] = static_cast<double>(sizeof(Particle));
    delete emitter;
  }
}

// An effect of 10,000 particles whose eight curves have 32 keys each: the MB
// the emitter holds with all of them alive.
void BM_ParticleKeysMemory(benchmark::State& state) {
  Once();
  constexpr int32_t kKeysEffect = 2;
  EffectTemplate& e = *ParticleLibrary::Instance().GetTemplate(kKeysEffect);
  e.poolSize = 10000;
  e.emitRateBase = 10;
  e.emitSizeBase = 10000;
  ParticleTemplate& p = e.particles[0];
  p.lifespanBase = 100000;
  p.coloured = true;
  for (ParticleCurve* c : {&p.angle, &p.scale, &p.alpha, &p.red, &p.green, &p.blue, &p.shearX, &p.shearY})
    for (int k = 0; k < 32; ++k) c->SetKey(static_cast<float>(k) / 31.0f, static_cast<float>(k));
  for (auto _ : state) {
    const double before = HeapBytes();
    auto* emitter = new ParticleEmitter();
    emitter->Init(kKeysEffect);
    emitter->Update(kFrameMs);
    emitter->Update(kFrameMs);
    state.counters["MB"] = (HeapBytes() - before) / 1e6;
    state.counters["live"] = static_cast<double>(emitter->GetLiveParticles().size());
    delete emitter;
  }
}

BENCHMARK(BM_ParticleUpdate)->Arg(2000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleDraw)->Arg(2000)->Arg(16000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleDrawRasterised)->Arg(2000)->Arg(16000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleFrame)->Arg(2000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleMemory)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleKeysMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
