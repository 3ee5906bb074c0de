/*
 * Builds sample sources from samples in memory or from a sound file. Both ways return null on
 * input they refuse and finish in the same constructor, which works out the frame count.
 */
#include "platform/audio/SampleSource.h"

#include <algorithm>

#include "platform/audio/SoundFile.h"
#include "platform/system/Files.h"

namespace plat::audio {

SampleSource::SampleSource(std::vector<float> interleaved, int channels, int sampleRate)
    : _samples(std::move(interleaved)),
      _channels(channels),
      _rate(sampleRate),
      _frames(channels > 0 ? static_cast<int>(_samples.size() / channels) : 0) {}

SampleSourcePtr CreateSampleSource(std::vector<float> interleaved, int channels, int sampleRate) {
  // The channel test comes first so that the remainder and division cannot be by zero. The limit
  // of 2^30 frames keeps the count within an int.
  if (channels < 1 || channels > 2 || sampleRate <= 0 || interleaved.size() % channels != 0 ||
      interleaved.size() / channels > static_cast<size_t>(1) << 30)
    return nullptr;
  // Only a NaN differs from itself; it becomes silence.
  for (float& v : interleaved) v = (v == v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  return SampleSourcePtr(new SampleSource(std::move(interleaved), channels, sampleRate));
}

SampleSourcePtr OpenSampleSource(const char* filename, FileFormat format) {
  if (!filename || !*filename) return nullptr;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(filename, bytes)) return nullptr;
  DecodedSound sound;
  if (!DecodeSoundFile(bytes, sound)) return nullptr;
  // Compares with the format the decoder reported, so the file's extension plays no part here.
  if (format != FF_AUTODETECT && sound.format != format) return nullptr;
  return SampleSourcePtr(new SampleSource(std::move(sound.samples), sound.channels,
                                          sound.sampleRate));
}

}  // namespace plat::audio
