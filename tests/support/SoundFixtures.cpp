/*
 * Fills interleaved float buffers for the sound-file writer and passes its result back, and keeps
 * a lock-guarded list of stop events that can be read while more arrive.
 */
#include "tests/support/SoundFixtures.h"

#include <cmath>

namespace testsupport {

bool WriteLevelWav(const std::string& path, int frames, float level, int channels,
                   int sampleRate) {
  std::vector<float> samples(static_cast<size_t>(frames) * channels, level);
  return plat::audio::WriteSoundFile(path, samples.data(), frames, channels, sampleRate,
                                     plat::audio::SoundFileType::WavFloat);
}

bool WriteTone(const std::string& path, int frames, float hz, plat::audio::SoundFileType type,
               int channels, int sampleRate) {
  std::vector<float> samples(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples[static_cast<size_t>(i) * channels + c] =
          0.5f * static_cast<float>(std::sin(2.0 * M_PI * hz * i / sampleRate));
  return plat::audio::WriteSoundFile(path, samples.data(), frames, channels, sampleRate, type);
}

void StopRecorder::streamStopped(plat::audio::StopEvent* event) {
  std::lock_guard<std::mutex> guard(_lock);
  // The thread id must be taken here, on the delivering thread.
  _entries.push_back({event->getOutputStream(), event->getReason(), std::this_thread::get_id()});
}

std::vector<StopRecorder::Entry> StopRecorder::Entries() {
  // The copy is made under the lock, so callers can walk it freely.
  std::lock_guard<std::mutex> guard(_lock);
  return _entries;
}

void StopRecorder::Clear() {
  std::lock_guard<std::mutex> guard(_lock);
  _entries.clear();
}

}  // namespace testsupport
