// The sounds of the scene demo, and the first of the game's stock effects:
// a click, a pop, a splat, a coin, a chime, and a short music loop.
//
//   demo_sounds CONTENT_FOLDER STAMP
#include <cstdio>
#include <string>

#include "content/tools/kit/Output.h"
#include "content/tools/kit/Synth.h"

namespace {

using namespace content::synth;

// Both voices start at 0 and sound together. Click, Splat and GardenLoop contain a Noise voice,
// and each sets its own fixed seed.
Sound Click() {
  Sound s;
  s.seed = 11;
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.0005, 0.015, 0.0, 0.01}, 0.5, {Note{0, 0.012, 6000}}, 0, 0, 5});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.0005, 0.02, 0.0, 0.01}, 0.6, {Note{0, 0.02, 1800, 1, 900}}});
  return s;
}

Sound Pop() {
  Sound s;
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.06, 0.2, 0.05}, 0.8, {Note{0, 0.07, 320, 1, 900}}});
  // This voice lasts 0.03 against 0.07 for the one above, so it colours only the start of the pop.
  s.voices.push_back(Voice{Wave::Triangle, Envelope{0.001, 0.03, 0.0, 0.02}, 0.3, {Note{0, 0.03, 1400, 1, 2200}}});
  return s;
}

Sound Splat() {
  Sound s;
  s.seed = 7;
  s.voices.push_back(Voice{Wave::Noise, Envelope{0.002, 0.12, 0.2, 0.12}, 0.8, {Note{0, 0.12, 2400, 1, 500}}, 1800});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.1, 0.0, 0.05}, 0.6, {Note{0, 0.1, 180, 1, 70}}});
  return s;
}

// The second note starts at 0.07, just as the first ends. The sine voice repeats the pair an
// octave higher, so the timings of both voices must be changed together.
Sound Coin() {
  Sound s;
  s.voices.push_back(Voice{Wave::Square, Envelope{0.002, 0.05, 0.5, 0.2}, 0.25,
                           {Note{0.00, 0.07, NoteFrequency("B5")}, Note{0.07, 0.22, NoteFrequency("E6")}}, 6000});
  s.voices.push_back(Voice{Wave::Sine, Envelope{0.002, 0.1, 0.4, 0.25}, 0.4,
                           {Note{0.00, 0.07, NoteFrequency("B6")}, Note{0.07, 0.22, NoteFrequency("E7")}}});
  return s;
}

Sound Chime() {
  Sound s;
  Voice bell{Wave::Sine, Envelope{0.003, 0.4, 0.25, 0.6}, 0.5, Melody("C6 E6 G6 C7", 0.09, 0.0)};
  // The same four notes an octave above the bell, with the same 0.09 step, so each pair is struck
  // together.
  Voice shimmer{Wave::Triangle, Envelope{0.003, 0.3, 0.1, 0.5}, 0.18, Melody("C7 E7 G7 C8", 0.09, 0.0)};
  s.voices.push_back(bell);
  s.voices.push_back(shimmer);
  return s;
}

// Four bars of a light garden tune at 120 beats a minute: a plucked melody,
// a soft bass and a shaker, as a seamless 8-second loop.
Sound GardenLoop() {
  Sound s;
  s.length = 8.0;
  s.loop = true;
  s.seed = 3;
  // At 120 beats a minute an eighth note lasts 0.25 seconds. Melody, bass and shaker each fill 32
  // of these steps, and 32 x 0.25 gives the 8.0 of s.length. A change to the tempo or the number
  // of bars must keep these equal, or the loop no longer closes on the bar.
  const double beat = 0.25;  // eighth notes
  Voice melody{Wave::Triangle, Envelope{0.004, 0.12, 0.35, 0.12}, 0.45,
               Melody("E5 G5 A5 G5 E5:2 C5:2  D5 E5 G5 E5 D5:4  "
                      "E5 G5 A5 C6 B5:2 A5:2  G5 E5 D5 E5 C5:4",
                      beat)};
  Voice bass{Wave::Sine, Envelope{0.01, 0.2, 0.6, 0.15}, 0.55,
             Melody("C3:4 C3:4 G2:4 G2:4 A2:4 A2:4 G2:4 C3:4", beat)};
  Voice shaker{Wave::Noise, Envelope{0.001, 0.03, 0.0, 0.03}, 0.12, {}, 0, 0, 5};
  // Even steps fall on the beat at 1.0, odd ones between beats at 0.6. The last starts at 7.75,
  // inside the loop. The notes must be added before the voice is pushed into s.voices.
  for (int i = 0; i < 32; ++i) shaker.notes.push_back(Note{i * beat, 0.02, 7000, i % 2 ? 0.6 : 1.0});
  s.voices.push_back(melody);
  s.voices.push_back(bass);
  s.voices.push_back(shaker);
  return s;
}

// Renders first, then encodes at the sound's own sample rate, so pitch and length hold. The
// extension is fixed here and has to agree with the format passed to Encode.
void Save(content::Writer& writer, const std::string& name, const Sound& sound) {
  writer.Write("sounds/demo/" + name + ".ogg", Encode(Render(sound), sound.sampleRate, Format::Ogg));
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, stamp;
  if (!content::ParseToolArguments(argc, argv, folder, stamp)) return 2;
  content::Writer writer(folder);
  Save(writer, "click", Click());
  Save(writer, "pop", Pop());
  Save(writer, "splat", Splat());
  Save(writer, "coin", Coin());
  Save(writer, "chime", Chime());
  Save(writer, "garden_loop", GardenLoop());
  // Runs after the last Save; on failure the tool returns 1 and prints no summary.
  if (!writer.Finish(stamp)) return 1;
  std::printf("demo_sounds: %zu files, %d rewritten\n", writer.Files().size(), writer.Rewritten());
  return 0;
}
