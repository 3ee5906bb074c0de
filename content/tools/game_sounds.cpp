// The game's sounds, one file (or one numbered group) for every cue of
// xml/audio.XML:
//   sounds/music/   the themes: loading, main menu, level select, level, lab
//                   (seamless loops) and the victory and defeat jingles
//   sounds/sfx/     the effects, each as a group of three takes a little apart
//                   in pitch, so that an effect heard often does not drone
//   sounds/voice/   the voice sample of the options screen
// Everything is mono Ogg Vorbis at 22050 Hz, with a touch of room (a small
// reverb) so that the plain waves of the synthesiser sound less dry. The
// reverb of a loop runs round the loop, so its tail at the end flows into the
// start without a seam.
//
//   game_sounds CONTENT_FOLDER STAMP
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/tools/kit/Output.h"
#include "content/tools/kit/Synth.h"

namespace {

using namespace content::synth;

constexpr int kRate = 22050;

// --- pitches and chords ---------------------------------------------------------

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// "C", "F#", "Bb" with an octave: the MIDI number (C4 = 60).
int Midi(const std::string& root, int octave) {
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int semitone = kSemitone[(root[0] & ~0x20) - 'A'];
  if (root.size() > 1 && root[1] == '#') ++semitone;
  if (root.size() > 1 && root[1] == 'b') --semitone;
  return 12 * (octave + 1) + semitone;
}

// A chord name ("C", "Am", "G7", "Dm7", "E") as MIDI notes from the root in
// the octave given: root, third, fifth (and the seventh when named).
std::vector<int> Chord(const std::string& name, int octave) {
  size_t at = 1;
  if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) at = 2;
  const int root = Midi(name.substr(0, at), octave);
  const std::string quality = name.substr(at);
  const bool minor = !quality.empty() && quality[0] == 'm';
  std::vector<int> notes{root, root + (minor ? 3 : 4), root + 7};
  if (quality.find('7') != std::string::npos) notes.push_back(root + 10);
  return notes;
}

// --- instruments ------------------------------------------------------------------
// Each returns a voice with no notes; the arrangement adds them.

Voice Lead() {  // a soft flute: a triangle with a little vibrato
  return Voice{Wave::Triangle, Envelope{0.02, 0.12, 0.75, 0.18}, 0.5, {}, 3200, 0.006, 5.2};
}
Voice LeadShine() {  // the octave above the flute, quiet: a glint on the tune
  return Voice{Wave::Sine, Envelope{0.01, 0.2, 0.4, 0.2}, 0.12, {}, 0, 0.004, 5.2};
}
Voice MusicBox() {  // plucked bells
  return Voice{Wave::Sine, Envelope{0.002, 0.35, 0.0, 0.35}, 0.30, {}, 0, 0, 5};
}
Voice Pluck() {  // a bright pluck for arpeggios
  return Voice{Wave::Triangle, Envelope{0.002, 0.16, 0.12, 0.16}, 0.2, {}, 2600, 0, 5};
}
Voice Pad() {  // a warm held chord
  return Voice{Wave::Saw, Envelope{0.35, 0.4, 0.7, 0.8}, 0.045, {}, 900, 0.003, 4.0};
}
Voice Bass() {  // round bass
  return Voice{Wave::Triangle, Envelope{0.006, 0.18, 0.55, 0.08}, 0.4, {}, 700, 0, 5};
}
Voice Bubble() {  // the lab's hollow square lead
  return Voice{Wave::Square, Envelope{0.004, 0.09, 0.35, 0.08}, 0.20, {}, 1600, 0.01, 6.5};
}
Voice Kick() { return Voice{Wave::Sine, Envelope{0.001, 0.12, 0.0, 0.05}, 0.55, {}, 0, 0, 5}; }
Voice Snare() { return Voice{Wave::Noise, Envelope{0.001, 0.08, 0.0, 0.07}, 0.22, {}, 5200, 0, 5}; }
Voice SnareBody() { return Voice{Wave::Sine, Envelope{0.001, 0.06, 0.0, 0.03}, 0.25, {}, 0, 0, 5}; }
Voice Hat() { return Voice{Wave::Noise, Envelope{0.0005, 0.025, 0.0, 0.02}, 0.09, {}, 0, 0, 5}; }
Voice Shaker() { return Voice{Wave::Noise, Envelope{0.01, 0.04, 0.0, 0.03}, 0.07, {}, 6000, 0, 5}; }
Voice Tick() { return Voice{Wave::Sine, Envelope{0.0005, 0.012, 0.0, 0.01}, 0.1, {}, 0, 0, 5}; }

// --- arrangement ------------------------------------------------------------------

// A piece of bars of four beats; an eighth note is the unit of the scores.
struct Piece {
  double bpm;
  std::vector<std::string> chords;  // one a bar
  double Beat() const { return 60.0 / bpm; }
  double Eighth() const { return Beat() / 2; }
  double Bar() const { return Beat() * 4; }
  double Length() const { return Bar() * static_cast<double>(chords.size()); }
};

void Add(Voice& voice, double start, double length, int midi, double volume = 1.0, double slideTo = 0.0) {
  voice.notes.push_back(Note{start, length, Hz(midi), volume, slideTo});
}

// The tune (scores of note names in eighths) on the lead, doubled an octave
// up on the shine voice.
void AddTune(Sound& s, const Piece& p, const std::string& score, Voice lead, bool shine = true) {
  lead.notes = Melody(score, p.Eighth());
  s.voices.push_back(lead);
  if (!shine) return;
  Voice glint = LeadShine();
  for (Note n : lead.notes) {
    n.frequency *= 2;
    glint.notes.push_back(n);
  }
  s.voices.push_back(glint);
}

// The chord of each bar held on the pad (an octave 3 voicing).
void AddPad(Sound& s, const Piece& p, double volume = 1.0) {
  Voice pad = Pad();
  pad.volume *= volume;
  for (size_t bar = 0; bar < p.chords.size(); ++bar) {
    for (int note : Chord(p.chords[bar], 3)) Add(pad, bar * p.Bar(), p.Bar() * 0.96, note + 12);
  }
  s.voices.push_back(pad);
}

// Eighth-note arpeggios over each chord: root, fifth, octave, tenth and back.
void AddArpeggio(Sound& s, const Piece& p, Voice voice, int octave, const int (&pattern)[8]) {
  for (size_t bar = 0; bar < p.chords.size(); ++bar) {
    std::vector<int> c = Chord(p.chords[bar], octave);
    const int tones[5] = {c[0], c[2], c[0] + 12, c[1] + 12, c[2] + 12};
    for (int i = 0; i < 8; ++i) {
      if (pattern[i] < 0) continue;
      Add(voice, bar * p.Bar() + i * p.Eighth(), p.Eighth() * 0.8, tones[pattern[i]], i % 2 ? 0.75 : 1.0);
    }
  }
  s.voices.push_back(voice);
}

// Bass per bar: steps of (eighth, length in eighths, interval above the root).
struct BassStep {
  int at, length, interval;
};
void AddBass(Sound& s, const Piece& p, const std::vector<BassStep>& steps) {
  Voice bass = Bass();
  for (size_t bar = 0; bar < p.chords.size(); ++bar) {
    const int root = Chord(p.chords[bar], 2)[0];
    for (const BassStep& st : steps)
      Add(bass, bar * p.Bar() + st.at * p.Eighth(), st.length * p.Eighth() * 0.9, root + st.interval);
  }
  s.voices.push_back(bass);
}

// Drums from one bar's patterns of eighths ("x" hit, "o" soft, "." rest).
void AddDrums(Sound& s, const Piece& p, const std::string& kick, const std::string& snare, const std::string& hat,
              Voice hatVoice = Hat()) {
  Voice k = Kick(), sn = Snare(), body = SnareBody(), h = hatVoice;
  for (size_t bar = 0; bar < p.chords.size(); ++bar) {
    for (int i = 0; i < 8; ++i) {
      const double t = bar * p.Bar() + i * p.Eighth();
      auto level = [](char c) { return c == 'x' ? 1.0 : c == 'o' ? 0.55 : 0.0; };
      if (level(kick[i]) > 0) k.notes.push_back(Note{t, 0.09, 120, level(kick[i]), 45});
      if (level(snare[i]) > 0) {
        sn.notes.push_back(Note{t, 0.06, 7000, level(snare[i])});
        body.notes.push_back(Note{t, 0.04, 210, level(snare[i]), 160});
      }
      if (level(hat[i]) > 0) h.notes.push_back(Note{t, 0.015, 9500, level(hat[i])});
    }
  }
  for (Voice* v : {&k, &sn, &body, &h})
    if (!v->notes.empty()) s.voices.push_back(*v);
}

Sound Loop(const Piece& p, uint32_t seed) {
  Sound s;
  s.sampleRate = kRate;
  s.loop = true;
  s.length = p.Length();
  s.seed = seed;
  s.peak = 0.9;
  return s;
}

// --- the themes -------------------------------------------------------------------

// Loading: a dreamy music box over soft pads in F, slow, no drums.
Sound LoadTheme() {
  const Piece p{84, {"F", "Dm", "Bb", "C", "F", "Am", "Bb", "C"}};
  Sound s = Loop(p, 21);
  AddPad(s, p, 1.2);
  const int arp[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  AddArpeggio(s, p, MusicBox(), 4, arp);
  AddTune(s, p,
          "A5:4 C6:4  D6:4 A5:4  F5:4 Bb5:2 A5:2  G5:8  "
          "A5:4 C6:2 F6:2  E6:4 C6:4  D6:2 C6:2 Bb5:2 A5:2  G5:6 -:2",
          Lead());
  AddBass(s, p, {{0, 6, 0}, {6, 2, 7}});
  return s;
}

// The main menu: a cheerful garden tune in C with a light beat.
Sound MenuTheme() {
  const Piece p{112, {"C", "Am", "F", "G", "C", "Am", "Dm", "G", "F", "G", "Em", "Am", "Dm", "G", "C", "G"}};
  Sound s = Loop(p, 5);
  AddPad(s, p);
  const int arp[8] = {0, -1, 2, 1, -1, 2, 3, -1};
  AddArpeggio(s, p, Pluck(), 4, arp);
  AddTune(s, p,
          "E5:2 G5:2 C6:3 B5:1  A5:2 G5:2 E5:4  F5:2 A5:2 C6:2 A5:2  G5:6 -:2  "
          "E5:2 G5:2 C6:2 E6:2  D6:2 C6:2 A5:4  F5:2 A5:2 D6:3 C6:1  B5:6 -:2  "
          "A5:3 G5:1 F5:2 A5:2  B5:3 A5:1 G5:2 D6:2  E6:2 D6:2 B5:2 G5:2  A5:6 -:2  "
          "F5:2 E5:2 D5:2 F5:2  G5:2 B5:2 D6:4  C6:2 G5:2 E5:2 G5:2  D5:2 E5:2 F5:2 G5:2",
          Lead());
  AddBass(s, p, {{0, 3, 0}, {3, 1, 0}, {4, 2, 7}, {6, 2, 12}});
  AddDrums(s, p, "x...x...", "..o...o.", "o.x.o.x.", Shaker());
  return s;
}

// Level select: a relaxed, bouncy tune in G.
Sound LevelSelectTheme() {
  const Piece p{100, {"G", "Em", "C", "D", "G", "Em", "Am", "D"}};
  Sound s = Loop(p, 8);
  AddPad(s, p, 0.9);
  const int arp[8] = {0, 2, 1, 2, 0, 2, 3, 2};
  AddArpeggio(s, p, MusicBox(), 4, arp);
  AddTune(s, p,
          "B5:2 D6:2 B5:2 G5:2  E5:2 G5:2 B5:4  C6:2 B5:2 A5:2 G5:2  A5:6 -:2  "
          "B5:2 D6:2 G6:2 D6:2  E6:2 D6:2 B5:4  C6:2 B5:2 A5:2 E5:2  F#5:4 A5:2 D5:2",
          Lead());
  AddBass(s, p, {{0, 2, 0}, {3, 1, 7}, {4, 2, 0}, {7, 1, 7}});
  AddDrums(s, p, "x.....x.", "....o...", "..o...o.", Shaker());
  return s;
}

// The level: a busier, driving tune in A minor (the pests are coming).
Sound LevelTheme() {
  const Piece p{124, {"Am", "F", "C", "G", "Am", "F", "G", "E", "F", "G", "Em", "Am", "Dm", "F", "G", "E"}};
  Sound s = Loop(p, 13);
  AddPad(s, p, 0.8);
  const int arp[8] = {0, 2, 1, 2, 0, 2, 3, 4};
  AddArpeggio(s, p, Pluck(), 4, arp);
  AddTune(s, p,
          "A4:1 C5:1 E5:2 A5:2 E5:2  F5:1 E5:1 C5:2 A4:2 C5:2  G5:2 E5:1 G5:1 C6:2 G5:2  B5:2 A5:1 G5:1 D5:4  "
          "A4:1 C5:1 E5:2 A5:2 C6:2  A5:2 F5:2 C5:2 F5:2  G5:1 A5:1 B5:2 D6:2 B5:2  G#5:4 E5:2 B4:2  "
          "C6:2 A5:2 F5:2 A5:2  B5:2 G5:2 D5:2 G5:2  E5:1 G5:1 B5:2 E6:2 B5:2  A5:6 -:2  "
          "D5:1 F5:1 A5:2 D6:2 A5:2  C6:2 A5:2 F5:2 C5:2  B4:2 D5:2 G5:2 B5:2  G#5:2 B5:2 E5:2 -:2",
          Lead());
  AddBass(s, p, {{0, 1, 0}, {1, 1, 12}, {2, 1, 0}, {3, 1, 7}, {4, 1, 0}, {5, 1, 12}, {6, 1, 7}, {7, 1, 10}});
  AddDrums(s, p, "x..x.xx.", "..x...x.", "oxoxoxox");
  return s;
}

// The lab: a curious, bubbly tune in D minor with a ticking clock.
Sound LabTheme() {
  const Piece p{104, {"Dm", "Dm", "Bb", "C", "Dm", "Gm", "A", "A7"}};
  Sound s = Loop(p, 17);
  AddPad(s, p, 0.9);
  AddTune(s, p,
          "D5:1 -:1 F5:1 -:1 A5:1 G5:1 F5:2  E5:1 F5:1 D5:2 A4:4  D5:1 -:1 F5:1 -:1 Bb5:1 A5:1 F5:2  "
          "G5:1 A5:1 G5:1 E5:1 C5:4  D5:1 F5:1 A5:1 D6:1 C6:2 A5:2  Bb5:2 G5:2 D5:2 G5:2  "
          "C#6:2 A5:2 E5:2 G5:2  E5:1 F5:1 E5:1 C#5:1 A4:4",
          Bubble(), false);
  AddBass(s, p, {{0, 1, 0}, {2, 1, 7}, {4, 1, 0}, {6, 1, 7}, {7, 1, 12}});
  Voice tick = Tick();
  for (int i = 0; i < static_cast<int>(p.chords.size()) * 8; ++i)
    Add(tick, i * p.Eighth(), 0.01, i % 2 ? 96 : 103, i % 2 ? 0.6 : 1.0);
  s.voices.push_back(tick);
  return s;
}

// A level won: a short fanfare rising to a held C major chord.
Sound VictoryJingle() {
  Sound s;
  s.sampleRate = kRate;
  s.seed = 2;
  s.peak = 0.85;
  const double e = 0.13;
  Voice brass{Wave::Saw, Envelope{0.015, 0.1, 0.7, 0.35}, 0.30, Melody("G4 C5 E5 G5:2 E5 G5 C6:8", e), 2200, 0.005, 5.5};
  Voice bell = MusicBox();
  bell.notes = Melody("G5 C6 E6 G6:2 E6 G6 C7:8", e);
  Voice chord = Pad();
  chord.volume = 0.09;
  for (int n : Chord("C", 3)) Add(chord, 7 * e, 8 * e, n + 12);
  Voice bass = Bass();
  Add(bass, 0, 3 * e, Midi("C", 2));
  Add(bass, 7 * e, 8 * e, Midi("C", 2));
  Voice kick = Kick();
  kick.notes = {Note{7 * e, 0.09, 120, 1, 45}};
  Voice cymbal{Wave::Noise, Envelope{0.002, 0.9, 0.0, 0.4}, 0.10, {Note{7 * e, 0.6, 8000}}, 7000};
  s.voices = {brass, bell, chord, bass, kick, cymbal};
  return s;
}

// A level lost: a sad little descending "wah wah wah waah".
Sound DefeatJingle() {
  Sound s;
  s.sampleRate = kRate;
  s.peak = 0.8;
  Voice horn{Wave::Saw, Envelope{0.04, 0.1, 0.8, 0.3}, 0.32, {}, 900, 0.0, 5};
  const int notes[4] = {Midi("G", 4), Midi("F#", 4), Midi("F", 4), Midi("E", 4)};
  for (int i = 0; i < 3; ++i) Add(horn, i * 0.42, 0.34, notes[i]);
  Voice last{Wave::Saw, Envelope{0.04, 0.1, 0.8, 0.5}, 0.32, {}, 900, 0.02, 5.5};
  Add(last, 1.26, 1.1, notes[3], 1.0, Hz(notes[3] - 1));
  Voice under = Bass();
  Add(under, 0, 1.2, Midi("C", 3));
  Add(under, 1.26, 1.1, Midi("C", 2));
  s.voices = {horn, last, under};
  return s;
}

// --- effects ----------------------------------------------------------------------

Sound Effect(uint32_t seed = 1) {
  Sound s;
  s.sampleRate = kRate;
  s.seed = seed;
  s.peak = 0.85;
  return s;
}

Sound Coin() {  // a bright two-note ching
  Sound s = Effect();
  s.voices.push_back(Voice{Wave::Square, Envelope{0.002, 0.05, 0.45, 0.18}, 0.22,
                           {Note{0.00, 0.06, NoteFrequency("B5")}, Note{0.06, 0.18, NoteFrequency("E6")}}, 5000});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.12, 0.4, 0.25}, 0.4,
                           {Note{0.00, 0.06, NoteFrequency("B6")}, Note{0.06, 0.18, NoteFrequency("E7")}}});
  return s;
}

Sound EnemyDeath() {  // a squishy pop
  Sound s = Effect(7);
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.002, 0.1, 0.15, 0.1}, 0.6, {Note{0, 0.1, 2600, 1, 400}}, 2000});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.12, 0.0, 0.05}, 0.7, {Note{0, 0.12, 420, 1, 70}}});
  s.voices.push_back(Voice{Wave::Triangle, Envelope{0.001, 0.03, 0.0, 0.03}, 0.25, {Note{0.0, 0.03, 900, 1, 1500}}});
  return s;
}

Sound FlowerHit() {  // a little "ouch": a bent minor third and a leafy rustle
  Sound s = Effect(9);
  s.voices.push_back(Voice{Wave::Triangle, Envelope{0.003, 0.08, 0.5, 0.12}, 0.5,
                           {Note{0, 0.09, NoteFrequency("E5"), 1, NoteFrequency("D5")},
                            Note{0.1, 0.16, NoteFrequency("C#5"), 0.9, NoteFrequency("A4")}},
                           2400, 0.02, 9});
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.005, 0.12, 0.0, 0.08}, 0.25, {Note{0, 0.12, 4500}}, 3000});
  return s;
}

Sound FlowerRegen() {  // a rising sparkle
  Sound s = Effect();
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.003, 0.3, 0.2, 0.4}, 0.45, Melody("C6 E6 G6 C7 E7", 0.06)});
  s.voices.push_back(Voice{Wave::Triangle, Envelope{0.01, 0.3, 0.3, 0.3}, 0.18,
                           {Note{0, 0.3, NoteFrequency("C5"), 1, NoteFrequency("C6")}}, 3000});
  return s;
}

Sound WaveOver() {  // a pleasant three-note "done"
  Sound s = Effect();
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.003, 0.35, 0.3, 0.45}, 0.45, Melody("G5 C6 E6:3", 0.12)});
  s.voices.push_back(Voice{Wave::Triangle, Envelope{0.01, 0.2, 0.5, 0.4}, 0.22, Melody("E5 G5 C6:3", 0.12), 2500});
  return s;
}

Sound WavePerfect() {  // a flourish with a shimmer on top
  Sound s = Effect(4);
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.003, 0.3, 0.3, 0.5}, 0.42, Melody("C6 D6 E6 G6 C7:4", 0.08)});
  s.voices.push_back(Voice{Wave::Triangle, Envelope{0.01, 0.2, 0.5, 0.4}, 0.22, Melody("E5 G5 C6 E6 G6:4", 0.08), 3000});
  Voice shimmer{Wave::Sine, Envelope{0.002, 0.12, 0.0, 0.1}, 0.16, {}};
  for (int i = 0; i < 8; ++i) shimmer.notes.push_back(Note{0.32 + i * 0.05, 0.05, Hz(96 + (i * 5) % 12)});
  s.voices.push_back(shimmer);
  return s;
}

Sound BughouseSpawn() {  // a door flaps open and a few bugs buzz out
  Sound s = Effect(12);
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.01, 0.15, 0.0, 0.1}, 0.3, {Note{0, 0.15, 1800, 1, 600}}, 1500});
  for (int i = 0; i < 3; ++i) {
    s.voices.push_back(Voice{Wave::Saw, Envelope{0.01, 0.05, 0.6, 0.06}, 0.13,
                             {Note{0.08 + i * 0.09, 0.16, 220.0 + i * 60, 1, 300.0 + i * 80}}, 1400, 0.08, 28});
  }
  return s;
}

Sound BughouseUpgrade() {  // two hammer taps, then a rising chime
  Sound s = Effect(3);
  Voice wood{Wave::Sine, Envelope{0.001, 0.05, 0.0, 0.03}, 0.6, {Note{0, 0.04, 900, 1, 600}, Note{0.12, 0.04, 950, 1, 640}}};
  Voice knock{Wave::Noise, Envelope{0.001, 0.02, 0.0, 0.02}, 0.3, {Note{0, 0.02, 3000}, Note{0.12, 0.02, 3000}}, 2500};
  s.voices = {wood, knock, Voice{Wave::Sine, Envelope{0.003, 0.3, 0.2, 0.35}, 0.35, Melody("G5 C6 G6", 0.07, 0.26)}};
  return s;
}

Sound BugSpawn() {  // a small buzzing chirp
  Sound s = Effect();
  s.voices.push_back(Voice{Wave::Saw, Envelope{0.01, 0.06, 0.6, 0.08}, 0.3, {Note{0, 0.18, 320, 1, 480}}, 1800, 0.07, 32});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.005, 0.05, 0.3, 0.05}, 0.2, {Note{0, 0.1, 1200, 1, 1600}}});
  return s;
}

Sound BughouseSalvage() {  // a creak and a soft wooden thud
  Sound s = Effect(6);
  s.voices.push_back(Voice{Wave::Saw, Envelope{0.02, 0.1, 0.5, 0.1}, 0.18, {Note{0, 0.25, 500, 1, 330}}, 1200, 0.03, 14});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.14, 0.0, 0.06}, 0.7, {Note{0.24, 0.12, 160, 1, 70}}});
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.002, 0.08, 0.0, 0.05}, 0.25, {Note{0.24, 0.08, 1200}}, 1000});
  return s;
}

Sound MenuSelect() {  // a soft click and a little upward blip
  Sound s = Effect(11);
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.0005, 0.012, 0.0, 0.01}, 0.3, {Note{0, 0.01, 6000}}});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.06, 0.3, 0.06}, 0.5,
                           {Note{0.005, 0.05, NoteFrequency("A5")}, Note{0.05, 0.06, NoteFrequency("E6")}}});
  return s;
}

Sound SignSwitch() {  // a wooden clack-clack
  Sound s = Effect(5);
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.001, 0.04, 0.0, 0.03}, 0.6, {Note{0, 0.03, 700, 1, 520}, Note{0.08, 0.03, 560, 1, 420}}});
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.001, 0.02, 0.0, 0.02}, 0.28, {Note{0, 0.02, 2500}, Note{0.08, 0.02, 2200}}, 2000});
  return s;
}

Sound ObjectBack() {  // a soft "whoop" back down
  Sound s = Effect();
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.005, 0.08, 0.5, 0.06}, 0.55, {Note{0, 0.12, 760, 1, 360}}});
  s.voices.push_back(Voice{Wave::Triangle, Envelope{0.005, 0.06, 0.3, 0.05}, 0.15, {Note{0, 0.1, 1520, 1, 720}}, 2500});
  return s;
}

Sound InvalidPlace() {  // a low, friendly "bonk-bonk"
  Sound s = Effect();
  s.voices.push_back(Voice{Wave::Square, Envelope{0.003, 0.05, 0.6, 0.05}, 0.25,
                           {Note{0, 0.08, 196}, Note{0.12, 0.1, 165}}, 900});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.003, 0.05, 0.6, 0.05}, 0.35, {Note{0, 0.08, 98}, Note{0.12, 0.1, 82}}});
  return s;
}

Sound GadgetSpawn() {  // a ratchet, then a metal thunk
  Sound s = Effect(14);
  Voice ratchet{Wave::Noise, Envelope{0.0005, 0.015, 0.0, 0.01}, 0.35, {}, 4500};
  for (int i = 0; i < 5; ++i) ratchet.notes.push_back(Note{i * 0.045, 0.01, 5000, 1.0 - i * 0.1});
  s.voices.push_back(ratchet);
  s.voices.push_back(Voice{Wave::Triangle, Envelope{0.001, 0.15, 0.0, 0.1}, 0.5, {Note{0.24, 0.14, 330, 1, 300}}, 2000});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.001, 0.25, 0.0, 0.15}, 0.22, {Note{0.24, 0.2, 1320}, Note{0.24, 0.2, 1980}}});
  return s;
}

Sound PlantSpawn() {  // a plop of soil, a rustle and a green sparkle
  Sound s = Effect(15);
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.1, 0.0, 0.05}, 0.6, {Note{0, 0.1, 300, 1, 140}}});
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.02, 0.15, 0.0, 0.1}, 0.25, {Note{0.03, 0.15, 3500}}, 2500});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.003, 0.2, 0.1, 0.25}, 0.3, Melody("C6 G6 C7", 0.05, 0.12)});
  return s;
}

Sound GadgetUpgrade() {  // a wrench turn and a bright ding
  Sound s = Effect(16);
  Voice ratchet{Wave::Noise, Envelope{0.0005, 0.015, 0.0, 0.01}, 0.3, {}, 4500};
  for (int i = 0; i < 3; ++i) ratchet.notes.push_back(Note{i * 0.06, 0.01, 4200.0 + i * 600});
  s.voices.push_back(ratchet);
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.4, 0.2, 0.4}, 0.45, {Note{0.2, 0.3, NoteFrequency("E6")}}});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.3, 0.1, 0.3}, 0.2, {Note{0.2, 0.3, NoteFrequency("B6")}}});
  return s;
}

Sound PlantUpgrade() {  // a swelling bloom with a chime
  Sound s = Effect();
  s.voices.push_back(Voice{Wave::Triangle, Envelope{0.08, 0.1, 0.8, 0.2}, 0.35,
                           {Note{0, 0.3, NoteFrequency("C5"), 1, NoteFrequency("G5")}}, 2200, 0.01, 6});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.003, 0.35, 0.2, 0.35}, 0.4, Melody("E6 G6 C7:3", 0.07, 0.22)});
  return s;
}

Sound PlantFertilize() {  // a sprinkle of grains and a soft plop
  Sound s = Effect(18);
  Voice grains{Wave::Noise, Envelope{0.001, 0.02, 0.0, 0.02}, 0.25, {}, 6000};
  for (int i = 0; i < 9; ++i) grains.notes.push_back(Note{i * 0.028 + (i % 3) * 0.007, 0.01, 7000, 0.5 + 0.5 * ((i * 7) % 5) / 4.0});
  s.voices.push_back(grains);
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.08, 0.0, 0.05}, 0.45, {Note{0.28, 0.08, 380, 1, 200}}});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.003, 0.2, 0.1, 0.2}, 0.2, Melody("G6 C7", 0.05, 0.3)});
  return s;
}

Sound PlantMulch() {  // a crunchy chop and a low thud
  Sound s = Effect(19);
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.002, 0.2, 0.1, 0.1}, 0.5, {Note{0, 0.2, 1500, 1, 500}}, 1800});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.15, 0.0, 0.06}, 0.6, {Note{0.02, 0.12, 130, 1, 60}}});
  return s;
}

Sound GadgetSalvage() {  // metal parts tumbling down
  Sound s = Effect(20);
  const double freqs[4] = {1500, 1180, 940, 760};
  Voice clank{Wave::Triangle, Envelope{0.001, 0.06, 0.0, 0.05}, 0.35, {}, 3000};
  Voice ring{Wave::Sine, Envelope{0.001, 0.12, 0.0, 0.08}, 0.18, {}};
  for (int i = 0; i < 4; ++i) {
    clank.notes.push_back(Note{i * 0.07, 0.05, freqs[i]});
    ring.notes.push_back(Note{i * 0.07, 0.08, freqs[i] * 2.76});
  }
  s.voices = {clank, ring, Voice{Wave::Sine, Envelope{0.002, 0.12, 0.0, 0.05}, 0.5, {Note{0.3, 0.1, 150, 1, 70}}}};
  return s;
}

Sound BugFight() {  // a quick buzzing zap
  Sound s = Effect(21);
  s.voices.push_back(Voice{Wave::Saw, Envelope{0.002, 0.05, 0.4, 0.04}, 0.3, {Note{0, 0.08, 700, 1, 300}}, 2500, 0.1, 40});
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.001, 0.02, 0.0, 0.02}, 0.25, {Note{0, 0.02, 5000}}});
  return s;
}

Sound StinkbugDie() {  // a "pfft" and a sag
  Sound s = Effect(22);
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.01, 0.2, 0.2, 0.15}, 0.45, {Note{0, 0.22, 1400, 1, 500}}, 1300});
  s.voices.push_back(Voice{Wave::Triangle, Envelope{0.005, 0.1, 0.5, 0.1}, 0.3, {Note{0.02, 0.22, 330, 1, 150}}, 1500, 0.04, 12});
  return s;
}

Sound DragonflyDie() {  // a buzz that spirals down
  Sound s = Effect();
  s.voices.push_back(Voice{Wave::Saw, Envelope{0.005, 0.1, 0.6, 0.12}, 0.28, {Note{0, 0.35, 820, 1, 210}}, 2200, 0.09, 36});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.1, 0.0, 0.05}, 0.35, {Note{0.36, 0.08, 180, 1, 90}}});
  return s;
}

Sound DragonflyFire() {  // a quick zip
  Sound s = Effect();
  s.voices.push_back(Voice{Wave::Triangle, Envelope{0.002, 0.04, 0.5, 0.04}, 0.4, {Note{0, 0.07, 620, 1, 1900}}, 4000, 0.05, 45});
  return s;
}

Sound GnomeFire() {  // a slingshot: a rubbery twang and a pebble's whistle
  Sound s = Effect(31);
  s.voices.push_back(Voice{Wave::Triangle, Envelope{0.001, 0.05, 0.2, 0.05}, 0.45, {Note{0, 0.07, 260, 1, 520}}, 3000});
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.005, 0.06, 0.1, 0.05}, 0.2, {Note{0.03, 0.1, 3500, 1, 1800}}, 4500});
  return s;
}

Sound FlamingoFire() {  // a warm breathy whoosh that loops while it sprays
  Sound s = Effect(32);
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.03, 0.1, 0.8, 0.06}, 0.35, {Note{0, 0.5, 1800, 1, 2200}}, 2400, 0.06, 5});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.04, 0.1, 0.6, 0.06}, 0.2, {Note{0, 0.5, 180, 1, 200}}, 1200, 0.03, 3});
  return s;
}

Sound SunflowerFire() {  // a seed pops out: a soft cork and a tick
  Sound s = Effect(33);
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.001, 0.06, 0.0, 0.04}, 0.6, {Note{0, 0.07, 700, 1, 260}}});
  s.voices.push_back(Voice{Wave::Triangle, Envelope{0.001, 0.02, 0.0, 0.02}, 0.25, {Note{0.05, 0.02, 2200}}});
  return s;
}

Sound ArrowNuke() {  // a whoosh and a thwack, with a burst of hearts' chime
  Sound s = Effect(23);
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.05, 0.1, 0.6, 0.05}, 0.35, {Note{0, 0.18, 2500, 1, 6000}}, 5000});
  s.voices.push_back(Voice{Wave::Triangle, Envelope{0.001, 0.08, 0.0, 0.05}, 0.5, {Note{0.2, 0.06, 260, 1, 180}}, 1800});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.003, 0.3, 0.1, 0.3}, 0.3, Melody("E6 A6 C#7", 0.05, 0.22)});
  return s;
}

Sound GnomeNuke() {  // a round boom
  Sound s = Effect(24);
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.003, 0.4, 0.1, 0.3}, 0.55, {Note{0, 0.4, 800, 1, 200}}, 700});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.35, 0.2, 0.25}, 0.8, {Note{0, 0.35, 95, 1, 38}}});
  return s;
}

Sound SunNuke() {  // a bright whoosh bursting into a warm chord
  Sound s = Effect(25);
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.1, 0.1, 0.7, 0.2}, 0.3, {Note{0, 0.25, 2000, 1, 8000}}, 6000});
  Voice chord{Wave::Sine, Envelope{0.01, 0.5, 0.3, 0.5}, 0.28, {}};
  for (int n : Chord("D", 5)) chord.notes.push_back(Note{0.25, 0.4, Hz(n)});
  chord.notes.push_back(Note{0.25, 0.4, Hz(Midi("D", 6) + 12)});
  s.voices.push_back(chord);
  return s;
}

Sound WmdDeploy() {  // an ominous rise and a drop
  Sound s = Effect(26);
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.3, 0.1, 0.8, 0.1}, 0.3, {Note{0, 0.5, 600, 1, 3000}}, 2500});
  s.voices.push_back(Voice{Wave::Saw, Envelope{0.2, 0.1, 0.7, 0.1}, 0.2, {Note{0, 0.5, 110, 1, 330}}, 1200, 0.02, 7});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.2, 0.0, 0.1}, 0.6, {Note{0.52, 0.16, 180, 1, 60}}});
  return s;
}

Sound WmdDestroy() {  // a long, deep explosion rumble
  Sound s = Effect(27);
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.003, 0.25, 0.5, 1.0}, 0.6, {Note{0, 0.4, 1200, 1, 150}}, 900});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.5, 0.3, 0.7}, 0.8, {Note{0, 0.5, 80, 1, 30}}});
  Voice debris{Wave::Noise, Envelope{0.001, 0.03, 0.0, 0.03}, 0.18, {}, 3000};
  for (int i = 0; i < 7; ++i) debris.notes.push_back(Note{0.35 + i * 0.11, 0.02, 3500, 1.0 - i * 0.12});
  s.voices.push_back(debris);
  return s;
}

Sound SpittingFire() {  // a "ptoo" and a crackle (the options screen's sample)
  Sound s = Effect(28);
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.06, 0.3, 0.05}, 0.5, {Note{0, 0.07, 520, 1, 220}}});
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.001, 0.05, 0.0, 0.04}, 0.35, {Note{0, 0.05, 3500}}, 3000});
  Voice crackle{Wave::Noise, Envelope{0.0005, 0.01, 0.0, 0.01}, 0.3, {}, 5000};
  for (int i = 0; i < 6; ++i) crackle.notes.push_back(Note{0.1 + i * 0.037 + (i % 2) * 0.011, 0.006, 6000, 1.0 - i * 0.12});
  s.voices.push_back(crackle);
  return s;
}

Sound Click() {  // the buttons' click
  Sound s = Effect(11);
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.0005, 0.012, 0.0, 0.01}, 0.45, {Note{0, 0.01, 6000}}});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.0005, 0.02, 0.0, 0.01}, 0.55, {Note{0, 0.02, 1600, 1, 900}}});
  return s;
}

// "Hello there!" hummed by a cheerful little voice: a buzzy source through a
// soft filter, its pitch rising and falling by syllable.
Sound TestVoice() {
  Sound s = Effect(29);
  Voice voice{Wave::Saw, Envelope{0.02, 0.05, 0.8, 0.08}, 0.35, {}, 1100, 0.015, 6};
  voice.notes = {Note{0.00, 0.14, 260, 1, 330}, Note{0.18, 0.22, 370, 1, 300}, Note{0.48, 0.12, 290, 0.9, 340},
                 Note{0.62, 0.3, 400, 1, 280}};
  Voice breath{Wave::Noise, Envelope{0.01, 0.04, 0.0, 0.03}, 0.1, {Note{0.0, 0.03, 3000}, Note{0.46, 0.03, 3000}}, 2500};
  Voice formant{Wave::Sine, Envelope{0.02, 0.05, 0.6, 0.08}, 0.12, {}};
  for (const Note& n : voice.notes) formant.notes.push_back(Note{n.start, n.length, n.frequency * 3, 1, n.slideTo * 3});
  s.voices = {voice, breath, formant};
  return s;
}

// --- room, takes and output ------------------------------------------------------

// A small room: four feedback combs in parallel, then two all-passes. A loop
// runs round itself three times and the last pass is kept, so the tail of
// its end is already in its start.
// The result is scaled so that its loudest sample is the peak.
std::vector<float> Room(const std::vector<float>& dry, bool loop, double wet, double tailSeconds, double peak) {
  const int combDelay[4] = {743, 797, 853, 907};  // about 34 to 41 ms at 22050 Hz
  const int passDelay[2] = {277, 113};
  const double feedback = 0.72, damp = 0.35;
  const size_t n = dry.size();
  const size_t passes = loop ? 3 : 1;
  const size_t total = loop ? n * passes : n + static_cast<size_t>(tailSeconds * kRate);
  std::vector<double> out(total, 0.0);
  std::vector<std::vector<double>> combs(4), passBuf(2);
  for (int i = 0; i < 4; ++i) combs[i].assign(combDelay[i], 0.0);
  for (int i = 0; i < 2; ++i) passBuf[i].assign(passDelay[i], 0.0);
  size_t cPos[4] = {0, 0, 0, 0}, pPos[2] = {0, 0};
  double lowState[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < total; ++i) {
    const double in = loop ? dry[i % n] : (i < n ? dry[i] : 0.0);
    double acc = 0.0;
    for (int c = 0; c < 4; ++c) {
      const double delayed = combs[c][cPos[c]];
      lowState[c] = delayed * (1 - damp) + lowState[c] * damp;
      combs[c][cPos[c]] = in + lowState[c] * feedback;
      cPos[c] = (cPos[c] + 1) % combs[c].size();
      acc += delayed;
    }
    acc *= 0.25;
    for (int a = 0; a < 2; ++a) {
      const double delayed = passBuf[a][pPos[a]];
      const double v = -0.5 * acc + delayed;
      passBuf[a][pPos[a]] = acc + 0.5 * delayed;
      pPos[a] = (pPos[a] + 1) % passBuf[a].size();
      acc = v;
    }
    out[i] = in + wet * acc;
  }
  std::vector<float> result;
  if (loop) {
    result.assign(out.end() - static_cast<std::ptrdiff_t>(n), out.end());
    // The loop's start and end meet as in any pass of the steady state.
  } else {
    // Trim the silent end of the tail.
    size_t last = total;
    while (last > n && std::fabs(out[last - 1]) < 1e-4) --last;
    result.assign(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(last));
  }
  double loudest = 0.0;
  for (double s : result) loudest = std::max(loudest, std::fabs(s));
  std::vector<float> samples(result.size());
  const double scale = loudest > 0 ? peak / loudest : 1.0;
  for (size_t i = 0; i < result.size(); ++i) samples[i] = static_cast<float>(result[i] * scale);
  return samples;
}

// The sound with every pitch times the factor (a take a little higher or
// lower).
Sound Pitched(Sound s, double factor) {
  for (Voice& v : s.voices) {
    for (Note& n : v.notes) {
      n.frequency *= factor;
      if (n.slideTo > 0) n.slideTo *= factor;
    }
  }
  return s;
}

// Music loops peak lower than the effects, so that the music sits under
// them at the same volume setting.
constexpr double kLoopPeak = 0.5;
constexpr double kEffectPeak = 0.8;

void Save(content::Writer& writer, const std::string& path, const Sound& sound, double wet) {
  const std::vector<float> samples = Room(Render(sound), sound.loop, wet, 0.6, sound.loop ? kLoopPeak : kEffectPeak);
  writer.Write(path, Encode(samples, sound.sampleRate, Format::Ogg));
}

// An effect as the group "sounds/sfx/<name>1.ogg" to "<name>3.ogg".
void SaveEffect(content::Writer& writer, const std::string& name, const Sound& sound) {
  const double takes[3] = {1.0, 0.944, 1.06};
  for (int i = 0; i < 3; ++i)
    Save(writer, "sounds/sfx/" + name + std::to_string(i + 1) + ".ogg", Pitched(sound, takes[i]), 0.18);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, stamp;
  if (!content::ParseToolArguments(argc, argv, folder, stamp)) return 2;
  content::Writer writer(folder);

  Save(writer, "sounds/music/loading.ogg", LoadTheme(), 0.3);
  Save(writer, "sounds/music/menu.ogg", MenuTheme(), 0.22);
  Save(writer, "sounds/music/level_select.ogg", LevelSelectTheme(), 0.25);
  Save(writer, "sounds/music/level.ogg", LevelTheme(), 0.18);
  Save(writer, "sounds/music/lab.ogg", LabTheme(), 0.22);
  Save(writer, "sounds/music/victory.ogg", VictoryJingle(), 0.25);
  Save(writer, "sounds/music/defeat.ogg", DefeatJingle(), 0.25);

  struct Named {
    const char* name;
    Sound (*make)();
  };
  const Named effects[] = {
      {"coin", Coin},
      {"enemy_death", EnemyDeath},
      {"flower_hit", FlowerHit},
      {"flower_regen", FlowerRegen},
      {"wave_over", WaveOver},
      {"wave_perfect", WavePerfect},
      {"bughouse_spawn", BughouseSpawn},
      {"bughouse_upgrade", BughouseUpgrade},
      {"bug_spawn", BugSpawn},
      {"bughouse_salvage", BughouseSalvage},
      {"menu_select", MenuSelect},
      {"sign_switch", SignSwitch},
      {"object_back", ObjectBack},
      {"invalid_place", InvalidPlace},
      {"gadget_spawn", GadgetSpawn},
      {"plant_spawn", PlantSpawn},
      {"gadget_upgrade", GadgetUpgrade},
      {"plant_upgrade", PlantUpgrade},
      {"plant_fertilize", PlantFertilize},
      {"plant_mulch", PlantMulch},
      {"gadget_salvage", GadgetSalvage},
      {"bug_fight", BugFight},
      {"stinkbug_die", StinkbugDie},
      {"dragonfly_die", DragonflyDie},
      {"dragonfly_fire", DragonflyFire},
      {"arrow_nuke", ArrowNuke},
      {"gnome_nuke", GnomeNuke},
      {"sun_nuke", SunNuke},
      {"wmd_deploy", WmdDeploy},
      {"wmd_destroy", WmdDestroy},
      {"spitting_fire", SpittingFire},
      {"gnome_fire", GnomeFire},
      {"flamingo_fire", FlamingoFire},
      {"sunflower_fire", SunflowerFire},
      {"click", Click},
  };
  for (const Named& e : effects) SaveEffect(writer, e.name, e.make());
  Save(writer, "sounds/voice/test_voice.ogg", TestVoice(), 0.2);

  if (!writer.Finish(stamp)) return 1;
  std::printf("game_sounds: %zu files, %d rewritten\n", writer.Files().size(), writer.Rewritten());
  return 0;
}
