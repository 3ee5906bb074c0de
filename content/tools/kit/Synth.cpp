/*
 * Turns a description of voices and notes into samples and then into the bytes of a sound file.
 * Render adds up the notes of each voice in a line of its own, shaping every sample with Level,
 * then filters the line, mixes it, wraps a loop's tail and scales the result. Encode passes the
 * samples to libsndfile, which writes through the Mem callbacks into a MemoryFile; Ogg output then
 * goes through FixOggSerial. Random values come from one generator seeded per Render call, so the
 * order of voices and notes decides which values each gets.
 */
#include "content/tools/kit/Synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace content::synth {

namespace {

// A small deterministic generator (xorshift32) for noise.
struct Noise {
  uint32_t state;
  // A state of 0 would stay 0 under the shifts below, so a zero seed is replaced by a fixed
  // non-zero one.
  explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  double Next() {  // -1..1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483647.5 - 1.0;
  }
};

double Shape(Wave wave, double phase, Noise& noise) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(2 * M_PI * phase);
    case Wave::Triangle:
      // Phase runs from 0 up to 1: phase 0 gives -1, 0.25 gives 0 and 0.5 gives the peak of 1.
      return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::Square:
      return phase < 0.5 ? 1.0 : -1.0;
    case Wave::Saw:
      return 2.0 * phase - 1.0;
    case Wave::Noise:
      return noise.Next();
  }
  return 0.0;
}

double Level(const Envelope& e, double t, double length) {
  auto held = [&e](double at) {
    if (at < e.attack) return e.attack > 0 ? at / e.attack : 1.0;
    const double d = at - e.attack;
    if (d < e.decay) return 1.0 - (1.0 - e.sustain) * (e.decay > 0 ? d / e.decay : 1.0);
    return e.sustain;
  };
  if (t < 0) return 0.0;
  if (t < length) return held(t);
  const double r = t - length;
  // This also catches a release of 0, so the division below never has a zero divisor.
  if (r >= e.release) return 0.0;
  return held(length) * (1.0 - r / e.release);
}

// Ogg page checksums: CRC-32, polynomial 0x04C11DB7, not reflected, start 0.
uint32_t OggCrc(const uint8_t* data, size_t size) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; ++i) {
      // Each entry is the remainder of one byte placed in the top bits, since this CRC shifts to
      // the left.
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
      table[i] = r;
    }
    ready = true;
  }
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
  return crc;
}

// libsndfile picks each stream's serial number from the clock; set it to a
// fixed one on every page and mend the page checksums.
bool FixOggSerial(std::vector<uint8_t>& ogg, uint32_t serial) {
  size_t at = 0;
  while (at < ogg.size()) {
    // The size is tested before the bytes are read, here and after each length becomes known, so a
    // cut-off page ends in false. Pages before it have already been changed by then; Encode throws
    // the whole result away.
    if (ogg.size() - at < 27 || std::memcmp(&ogg[at], "OggS", 4) != 0) return false;
    const size_t segments = ogg[at + 26];
    if (ogg.size() - at < 27 + segments) return false;
    // The page body is as long as its segment table adds up to: two segments of 255 and 10 bytes
    // make 27 + 2 + 265 = 294 bytes in all.
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += ogg[at + 27 + i];
    const size_t pageSize = 27 + segments + body;
    if (ogg.size() - at < pageSize) return false;
    for (int i = 0; i < 4; ++i) ogg[at + 14 + i] = static_cast<uint8_t>(serial >> (8 * i));
    // The checksum is defined over the page with its own field set to zero, and it covers the
    // serial, so it has to be computed after both changes.
    std::memset(&ogg[at + 22], 0, 4);
    const uint32_t crc = OggCrc(&ogg[at], pageSize);
    for (int i = 0; i < 4; ++i) ogg[at + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    at += pageSize;
  }
  return true;
}

// A growing memory file for libsndfile's virtual I/O.
struct MemoryFile {
  std::vector<uint8_t> bytes;
  sf_count_t position = 0;
};

sf_count_t MemLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->position : static_cast<sf_count_t>(f->bytes.size());
  const sf_count_t to = base + offset;
  // A position before the start is refused and the old one kept; one past the end is accepted, and
  // MemWrite fills the gap with zeros.
  if (to < 0) return -1;
  f->position = to;
  return to;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
  // Past the end the difference is negative, so it is raised to 0 and the read reports no bytes.
  const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - f->position));
  if (n > 0) std::memcpy(out, f->bytes.data() + f->position, static_cast<size_t>(n));
  f->position += n;
  return n;
}
sf_count_t MemWrite(const void* in, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const size_t end = static_cast<size_t>(f->position + count);
  // The vector only grows, so a write after seeking back overwrites in place and keeps what
  // follows it.
  if (f->bytes.size() < end) f->bytes.resize(end);
  std::memcpy(f->bytes.data() + f->position, in, static_cast<size_t>(count));
  f->position += count;
  return count;
}
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

}  // namespace

double NoteFrequency(const std::string& name) {
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2) return 0.0;
  // Clearing this bit turns a lower-case ASCII letter into its capital.
  const char letter = static_cast<char>(name[0] & ~0x20);
  if (letter < 'A' || letter > 'G') return 0.0;
  int semitone = kSemitone[letter - 'A'];
  size_t at = 1;
  if (name[at] == '#') {
    ++semitone;
    ++at;
  } else if (name[at] == 'b') {
    --semitone;
    ++at;
  }
  // Exactly one digit must remain. For "C#" the length test fails first, so nothing is read past
  // the name; "C10" is refused too.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return 0.0;
  const int octave = name[at] - '0';
  // Counts semitones from A4, which is 9 above C4: "C5" gives 12 + 0 - 9 = 3, about 523.25 Hz.
  const int fromA4 = (octave - 4) * 12 + semitone - 9;
  return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

std::vector<Note> Melody(const std::string& score, double beat, double start, double volume) {
  std::vector<Note> notes;
  std::istringstream words(score);
  std::string word;
  double at = start;
  while (words >> word) {
    double beats = 1.0;
    const size_t colon = word.find(':');
    if (colon != std::string::npos) {
      beats = std::atof(word.c_str() + colon + 1);
      // Written as a negation so that NaN, as well as zero and negative counts, becomes one beat.
      if (!(beats > 0)) beats = 1.0;
      word.resize(colon);
    }
    const double frequency = word == "-" ? 0.0 : NoteFrequency(word);
    if (frequency > 0) {
      Note note;
      note.start = at;
      // The note is held for nine tenths of its slot, which sets repeated notes apart: with a beat
      // of 0.25, "G5:2" is held 0.45 s while the time moves on by 0.5 s.
      note.length = beat * beats * 0.9;
      note.frequency = frequency;
      note.volume = volume;
      notes.push_back(note);
    }
    at += beat * beats;
  }
  return notes;
}

std::vector<float> Render(const Sound& sound) {
  const int rate = std::max(8000, sound.sampleRate);
  double end = 0.0;
  for (const Voice& v : sound.voices)
    for (const Note& n : v.notes) end = std::max(end, n.start + n.length + v.envelope.release);
  const double length = sound.length > 0 ? sound.length : end;
  const size_t frames = std::max<size_t>(1, static_cast<size_t>(std::ceil(length * rate)));
  // A loop is rendered to the end of its last release even when that lies beyond its length, so
  // that there is a tail to wrap. At 22050 Hz, a 2 s loop whose last note fades at 2.5 s renders
  // 55125 frames and keeps 44100.
  const size_t rendered = sound.loop ? std::max(frames, static_cast<size_t>(std::ceil(end * rate))) : frames;

  std::vector<double> mix(rendered, 0.0);
  Noise noise(sound.seed);
  for (const Voice& voice : sound.voices) {
    // Each voice has its own line because the low-pass below must act on that voice alone.
    std::vector<double> line(rendered, 0.0);
    for (const Note& note : voice.notes) {
      const size_t first = static_cast<size_t>(std::max(0.0, note.start) * rate);
      const double span = note.length + voice.envelope.release;
      const size_t last = std::min(rendered, first + static_cast<size_t>(span * rate) + 1);
      double phase = 0.0;
      // Noise is coloured by sample-and-hold at the note's frequency: low
      // notes rumble, high ones hiss.
      double held = 0.0;
      // Starting at 1 makes the first sample draw a fresh value. After that, a frequency of 2205
      // at a rate of 22050 holds each value for about ten samples.
      double holdPhase = 1.0;
      for (size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / rate;
        double f = note.frequency;
        // The slide is even in pitch rather than in hertz: from 440 to 880 it passes about 622
        // halfway. It stays at slideTo during the release.
        if (note.slideTo > 0 && note.length > 0)
          f = note.frequency * std::pow(note.slideTo / note.frequency, std::min(1.0, t / note.length));
        if (voice.vibratoDepth > 0) f *= 1.0 + voice.vibratoDepth * std::sin(2 * M_PI * voice.vibratoRate * t);
        double value;
        if (voice.wave == Wave::Noise) {
          holdPhase += f / rate;
          if (holdPhase >= 1.0) {
            holdPhase -= std::floor(holdPhase);
            held = noise.Next();
          }
          value = held;
        } else {
          value = Shape(voice.wave, phase, noise);
          // Phase is accumulated sample by sample, so slides and vibrato change the pitch without
          // a jump in the wave.
          phase += f / rate;
          phase -= std::floor(phase);
        }
        line[i] += value * Level(voice.envelope, t, note.length) * note.volume;
      }
    }
    if (voice.lowpass > 0) {
      // A one-pole filter: each output moves the fraction a towards the input. A cut-off of 1000
      // Hz at 22050 gives a of about 0.25.
      const double a = 1.0 - std::exp(-2 * M_PI * voice.lowpass / rate);
      double state = 0.0;
      for (double& s : line) s = state += a * (s - state);
    }
    for (size_t i = 0; i < rendered; ++i) mix[i] += line[i] * voice.volume;
  }
  if (sound.loop) {
    // The modulo lets a tail longer than the loop wrap more than once. This comes before the peak
    // is measured, because the tails add to the loudness.
    for (size_t i = frames; i < rendered; ++i) mix[i % frames] += mix[i];
    mix.resize(frames);
  }
  double loudest = 0.0;
  for (double s : mix) loudest = std::max(loudest, std::fabs(s));
  // Only ever scales down: a loudest sample of 1.8 with a peak of 0.9 gives 0.5, while a quieter
  // mix is left alone.
  const double scale = loudest > sound.peak && loudest > 0 ? sound.peak / loudest : 1.0;
  std::vector<float> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(std::clamp(mix[i] * scale, -1.0, 1.0));
  return out;
}

std::vector<uint8_t> Encode(const std::vector<float>& samples, int sampleRate, Format format) {
  MemoryFile file;
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = format == Format::Ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (!sf) return {};
  if (format == Format::Ogg) {
    // The quality has to be set before the first samples are written.
    double quality = 0.4;
    sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
  }
  const sf_count_t written = sf_write_float(sf, samples.data(), static_cast<sf_count_t>(samples.size()));
  // Closing writes out what the encoder still holds, so the bytes are complete only after this.
  const int closed = sf_close(sf);
  if (written != static_cast<sf_count_t>(samples.size()) || closed != 0) return {};
  if (format == Format::Ogg && !FixOggSerial(file.bytes, 0x54484F52u)) return {};
  // A member of a local is not moved implicitly on return; without std::move the bytes would be
  // copied.
  return std::move(file.bytes);
}

}  // namespace content::synth
