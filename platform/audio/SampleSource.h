#pragma once
// Decoded sounds. A sample source holds the whole sound as interleaved float
// frames in [-1, 1]; it never changes after it was made, so any number of
// output streams (each with its own position) can play it at once, on any
// thread.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/RefCounted.h"

namespace plat::audio {

enum FileFormat {
  FF_AUTODETECT,  // whatever the file's contents say
  FF_WAV,
  FF_OGG,  // Ogg Vorbis (and Opus)
  FF_FLAC,
  FF_MP3,
};

class SampleSource final : public RefCounted {
 public:
  // channels: 1 or 2 (sounds with more channels keep their first two).
  SampleSource(std::vector<float> interleaved, int channels, int sampleRate);

  int getChannelCount() const { return _channels; }
  int getSampleRate() const { return _rate; }
  // Length in frames.
  int getLength() const { return _frames; }
  bool isSeekable() const { return true; }
  const float* data() const { return _samples.data(); }

 private:
  std::vector<float> _samples;
  int _channels;
  int _rate;
  int _frames;
};

using SampleSourcePtr = RefPtr<SampleSource>;

// Opens and decodes a whole sound file (WAV, Ogg Vorbis, FLAC or MP3). The
// path goes through plat::ResolvePath, so "\" and any letter case work. Null
// when the file is missing, unreadable, empty of sound data, not of the given
// format or corrupt. A well-formed file holding no frames gives a source of
// length 0, whose streams end the moment they start. Never throws.
SampleSourcePtr OpenSampleSource(const char* filename, FileFormat format = FF_AUTODETECT);

// A source made from samples in memory (samples beyond [-1, 1] are clamped).
// Null when channels is not 1 or 2, the rate is not positive or the sample
// count is not a whole number of frames.
SampleSourcePtr CreateSampleSource(std::vector<float> interleaved, int channels, int sampleRate);

}  // namespace plat::audio
