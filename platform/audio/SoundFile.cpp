/*
 * Decodes whole sound files into interleaved floats and encodes such floats back, with the file
 * held in a byte vector both ways. libsndfile does the codec work and reaches the bytes through
 * five callbacks, which share the cursor of the MemoryFile passed as their user pointer. Decoding
 * opens, checks the header, pulls chunks of 4096 frames and closes; format, rate and channel count
 * are filled in only after all of that succeeded. Encoding builds the complete file in memory
 * before anything goes to disk, so a failed encode writes nothing.
 */
#include "platform/audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/system/Files.h"

namespace plat::audio {
namespace {

// Longest sound we decode: about 25 minutes at 44.1 kHz (512 MB as stereo
// floats). Anything longer is taken for a corrupt header.
constexpr sf_count_t kMaxFrames = sf_count_t(1) << 26;
// Bounds the decode chunk, which is sized from the header: 4096 frames of 256 channels are
// 1,048,576 floats, or 4 MB.
constexpr int kMaxChannels = 256;
constexpr int kMaxRate = 768000;

// A file in memory, read or written through libsndfile's virtual I/O.
struct MemoryFile {
  std::vector<uint8_t>* bytes;
  // Never negative, but may lie past the end after a seek.
  sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size());
}

sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t base = 0;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = f->pos; break;
    case SEEK_END: base = static_cast<sf_count_t>(f->bytes->size()); break;
    default: return -1;
  }
  // Only a negative target is refused. One past the end is kept: a read there returns 0 and a
  // write grows the vector. With 100 bytes, SEEK_END and -10 give 90.
  sf_count_t target = base + offset;
  if (target < 0) return -1;
  f->pos = target;
  return f->pos;
}

sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t size = static_cast<sf_count_t>(f->bytes->size());
  if (count <= 0 || f->pos >= size) return 0;
  // A read across the end is cut short: at position 90 of 100 bytes, a request for 4096 returns
  // 10.
  sf_count_t n = std::min(count, size - f->pos);
  std::memcpy(ptr, f->bytes->data() + f->pos, static_cast<size_t>(n));
  f->pos += n;
  return n;
}

sf_count_t MemWrite(const void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  if (count <= 0) return 0;
  size_t end = static_cast<size_t>(f->pos + count);
  // Grows only when the write passes the end, so going back to rewrite a header keeps the data
  // behind it. A gap left by a seek is filled with zeros.
  if (end > f->bytes->size()) f->bytes->resize(end);
  std::memcpy(f->bytes->data() + f->pos, ptr, static_cast<size_t>(count));
  f->pos += count;
  return count;
}

sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

SF_VIRTUAL_IO MemoryIo() {
  SF_VIRTUAL_IO io;
  io.get_filelen = MemLength;
  io.seek = MemSeek;
  io.read = MemRead;
  io.write = MemWrite;
  io.tell = MemTell;
  return io;
}

// The mask drops the sample encoding and leaves the container. A container without a case here,
// such as AIFF, still decodes but is reported as FF_AUTODETECT.
FileFormat FormatOf(int sfFormat) {
  switch (sfFormat & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64: return FF_WAV;
    case SF_FORMAT_OGG: return FF_OGG;
    case SF_FORMAT_FLAC: return FF_FLAC;
    case SF_FORMAT_MPEG: return FF_MP3;
    default: return FF_AUTODETECT;
  }
}

float Clamp(float v) {
  // std::clamp would let a NaN through, since every comparison with it is false.
  if (!(v == v)) return 0.0f;  // NaN
  return std::clamp(v, -1.0f, 1.0f);
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

bool DecodeSoundFile(const std::vector<uint8_t>& bytes, DecodedSound& out, std::string* error) {
  out = DecodedSound();
  if (bytes.empty()) {
    SetError(error, "empty file");
    return false;
  }
  // libsndfile only reads through the pointer; the write entry is never used
  // for a file opened to read.
  MemoryFile file{const_cast<std::vector<uint8_t>*>(&bytes)};
  SF_VIRTUAL_IO io = MemoryIo();
  SF_INFO info;
  std::memset(&info, 0, sizeof info);
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!sf) {
    // There is no handle after a failed open; a null one asks for the error of that open.
    SetError(error, sf_strerror(nullptr));
    return false;
  }
  if (info.channels <= 0 || info.channels > kMaxChannels || info.samplerate <= 0 ||
      info.samplerate > kMaxRate) {
    sf_close(sf);
    SetError(error, "bad channel count or sample rate");
    return false;
  }
  const int inChannels = info.channels;
  const int outChannels = std::min(inChannels, 2);
  // Sized for all input channels, because libsndfile writes whole frames even when only two
  // channels are kept.
  std::vector<float> chunk(static_cast<size_t>(4096) * inChannels);
  // The header's frame count is only a hint (it may lie in a corrupt file).
  if (info.frames > 0)
    out.samples.reserve(static_cast<size_t>(std::min<sf_count_t>(info.frames, 1 << 22)) *
                        outChannels);
  sf_count_t total = 0;
  bool ok = true;
  for (;;) {
    sf_count_t got = sf_readf_float(sf, chunk.data(), 4096);
    if (got <= 0) break;
    // Counts the frames really decoded, whatever the header says, and stops before the output
    // grows past the limit.
    if (total + got > kMaxFrames) {
      SetError(error, "sound too long");
      ok = false;
      break;
    }
    const size_t at = out.samples.size();
    out.samples.resize(at + static_cast<size_t>(got) * outChannels);
    float* to = out.samples.data() + at;
    const float* from = chunk.data();
    if (inChannels == outChannels) {
      for (size_t i = 0, n = static_cast<size_t>(got) * outChannels; i < n; ++i) to[i] = Clamp(from[i]);
    } else {
      // Keeps the first two channels of each frame: with six channels, frame 1 reads from[6] and
      // from[7].
      for (sf_count_t i = 0; i < got; ++i)
        for (int c = 0; c < outChannels; ++c) *to++ = Clamp(from[static_cast<size_t>(i * inChannels + c)]);
    }
    total += got;
  }
  // A count of 0 ends the loop both at the end of the sound and on a decoding error; only sf_error
  // tells them apart. It needs the open handle, so it comes before sf_close.
  if (ok && sf_error(sf) != SF_ERR_NO_ERROR) {
    SetError(error, sf_strerror(sf));
    ok = false;
  }
  sf_close(sf);
  if (!ok) {
    out = DecodedSound();
    return false;
  }
  out.channels = outChannels;
  out.sampleRate = info.samplerate;
  out.format = FormatOf(info.format);
  return true;
}

bool EncodeSoundFile(const float* interleaved, int frames, int channels, int sampleRate,
                     SoundFileType type, std::vector<uint8_t>& out) {
  out.clear();
  if (frames < 0 || channels <= 0 || channels > kMaxChannels || sampleRate <= 0 ||
      (frames > 0 && !interleaved))
    return false;
  SF_INFO info;
  std::memset(&info, 0, sizeof info);
  info.channels = channels;
  info.samplerate = sampleRate;
  switch (type) {
    case SoundFileType::WavPcm16: info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16; break;
    case SoundFileType::WavFloat: info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT; break;
    case SoundFileType::Flac: info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16; break;
    case SoundFileType::OggVorbis: info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS; break;
    case SoundFileType::Mp3: info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III; break;
  }
  // Refuses combinations of container, encoding, channels and rate that the library cannot write.
  if (!sf_format_check(&info)) return false;
  MemoryFile file{&out};
  SF_VIRTUAL_IO io = MemoryIo();
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (!sf) return false;
  // Integer formats: scale floats to the full integer range, clipping peaks
  // instead of letting them wrap.
  sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  bool ok = frames == 0 || sf_writef_float(sf, interleaved, frames) == frames;
  // Closing writes out what is still buffered and completes the header, so the bytes are whole
  // only after it and its failure fails the encode.
  if (sf_close(sf) != 0) ok = false;
  if (!ok) out.clear();
  return ok;
}

bool WriteSoundFile(const std::string& path, const float* interleaved, int frames, int channels,
                    int sampleRate, SoundFileType type) {
  std::vector<uint8_t> bytes;
  if (!EncodeSoundFile(interleaved, frames, channels, sampleRate, type, bytes)) return false;
  return WriteFileAtomic(path, bytes.data(), bytes.size());
}

}  // namespace plat::audio
