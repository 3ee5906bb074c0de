#pragma once
// Sounds described in a few lines and synthesised: short effects (clicks,
// pops, splats, coins, chimes) and short music loops.
//
// A sound is a few voices; a voice is a wave shape, an envelope and a list of
// notes; everything is in seconds and hertz. Noise comes from a generator
// seeded by the sound's seed, so the same description always gives the same
// samples, and Encode gives the same bytes.
//
//   using namespace content::synth;
//   Sound coin;
//   coin.voices.push_back(Voice{Wave::Square, Envelope{0.002, 0.05, 0.4, 0.15}, 0.35,
//                               {Note{0.00, 0.06, NoteFrequency("B5")},
//                                Note{0.06, 0.20, NoteFrequency("E6")}}});
//   writer.Write("sounds/coin.ogg", Encode(Render(coin), coin.sampleRate, Format::Ogg));
//
// Melody() turns a line of note names into notes, for music loops:
//   Melody("C5 E5 G5:2 - A4:2", 0.25)  (a beat of 0.25 s; ":2" two beats;
//   "-" a rest of one beat, "-:3" of three).
#include <cstdint>
#include <string>
#include <vector>

namespace content::synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Envelope {
  double attack = 0.005;  // seconds from silence to full
  double decay = 0.08;    // seconds from full down to the sustain level
  double sustain = 0.7;   // level held until the note's length is over (0..1)
  double release = 0.12;  // seconds from the held level to silence, after the note
};

struct Note {
  double start = 0.0;      // seconds from the sound's start
  double length = 0.1;     // seconds held (the release comes after)
  double frequency = 440;  // hertz (ignored by noise, except as its brightness)
  double volume = 1.0;     // 0..1
  double slideTo = 0.0;    // hertz reached at the end of the note; 0 keeps the pitch
};

struct Voice {
  Wave wave = Wave::Sine;
  Envelope envelope;
  double volume = 0.5;
  std::vector<Note> notes;
  double lowpass = 0.0;       // cut-off in hertz of a gentle filter; 0 = none
  double vibratoDepth = 0.0;  // fraction of the frequency
  double vibratoRate = 5.0;   // hertz
};

struct Sound {
  int sampleRate = 22050;
  // Seconds; 0 = until the last note has faded. A loop is exactly this long.
  double length = 0.0;
  // A loop's tails (releases past the end) wrap round to its start, so that
  // it repeats without a click.
  bool loop = false;
  uint32_t seed = 1;
  // The loudest sample is scaled down to this when the mix is louder.
  double peak = 0.9;
  std::vector<Voice> voices;
};

// "A4" = 440 Hz; names C D E F G A B with "#" or "b" and an octave 0..9.
// 0 for a name it does not read.
double NoteFrequency(const std::string& name);

// Notes from a line of note names (see the top of this file), starting at
// start seconds; volume of each note as given. Unreadable names are skipped
// like rests.
std::vector<Note> Melody(const std::string& score, double beat, double start = 0.0, double volume = 1.0);

// Mono samples in -1..1.
std::vector<float> Render(const Sound& sound);

enum class Format { Ogg, Wav };

// The samples as a mono Ogg Vorbis or 16-bit WAV file (libsndfile). Ogg
// streams carry a fixed serial number, so the bytes are the same on every
// run. Empty when the encoder fails.
std::vector<uint8_t> Encode(const std::vector<float>& samples, int sampleRate, Format format);

}  // namespace content::synth
