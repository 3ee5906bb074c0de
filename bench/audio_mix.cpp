// Cost of one mixing block (1024 frames) with every channel of the game busy,
// as the sound card's callback pays it: at normal speed, and resampled.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/AudioDevice.h"

namespace {

// Plays state.range(0) streams from one shared source and times only the advance calls that mix
// them into out.
void MixChannels(benchmark::State& state, float pitch, int sourceRate) {
  plat::audio::AudioDevicePtr device = plat::audio::OpenDevice("null");
  plat::audio::NullAudioDevice* null = plat::audio::AsNullDevice(device.get());
  // 44100 stereo frames: one second at a rate of 44100, two at 22050. The values climb from 0 to
  // 199/400 and start again.
  std::vector<float> samples(2 * 44100);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 200) / 400.0f;
  plat::audio::SampleSourcePtr source =
      plat::audio::CreateSampleSource(samples, 2, sourceRate);
  std::vector<plat::audio::OutputStreamPtr> streams;
  for (int i = 0; i < state.range(0); ++i) {
    streams.push_back(plat::audio::OpenSound(device.get(), source.get()));
    // Without the repeat, streams would run out during a long measurement and later iterations
    // would mix fewer channels.
    streams.back()->setRepeat(true);
    streams.back()->setVolume(0.3f);
    streams.back()->setPitchShift(pitch);
    streams.back()->play();
  }
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    null->advance(1024, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  // An item is one frame of one channel, so 32 channels make 32768 items per iteration.
  state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
}

void BM_MixNormalSpeed(benchmark::State& state) { MixChannels(state, 1.0f, 44100); }
void BM_MixResampled(benchmark::State& state) { MixChannels(state, 1.3f, 22050); }

BENCHMARK(BM_MixNormalSpeed)->Arg(1)->Arg(32);
BENCHMARK(BM_MixResampled)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
