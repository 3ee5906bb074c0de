#pragma once
// Reading and writing sound files (libsndfile), from and to memory or files.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/SampleSource.h"

namespace plat::audio {

struct DecodedSound {
  std::vector<float> samples;  // interleaved, clamped to [-1, 1]
  int channels = 0;            // 1 or 2: sounds with more keep their first two
  int sampleRate = 0;
  FileFormat format = FF_AUTODETECT;  // the format the data turned out to be
};

// Decodes a whole sound file held in memory. False (with a reason in *error
// when given) for anything that is not a readable sound in a known format.
bool DecodeSoundFile(const std::vector<uint8_t>& bytes, DecodedSound& out,
                     std::string* error = nullptr);

enum class SoundFileType {
  WavPcm16,
  WavFloat,
  Flac,
  OggVorbis,
  Mp3,
};

// Encodes interleaved float frames as a sound file in memory.
bool EncodeSoundFile(const float* interleaved, int frames, int channels, int sampleRate,
                     SoundFileType type, std::vector<uint8_t>& out);

// Encodes and writes a sound file atomically (through plat::WriteFileAtomic).
bool WriteSoundFile(const std::string& path, const float* interleaved, int frames, int channels,
                    int sampleRate, SoundFileType type);

}  // namespace plat::audio
