// The sound synthesiser: note names, melodies, envelopes and loops, and files
// that decode and are the same on every run.
#include <gtest/gtest.h>

#include <cmath>

#include "content/tools/kit/Synth.h"
#include "platform/audio/SoundFile.h"

namespace {

using namespace content::synth;

TEST(SynthTest, NoteNamesGiveEqualTemperedFrequencies) {
  struct Case {
    const char* name;
    double hz;
  };
  for (const Case& c : {Case{"A4", 440.0}, Case{"A5", 880.0}, Case{"C4", 261.6256}, Case{"C#4", 277.1826},
                        Case{"Bb3", 233.0819}, Case{"E6", 1318.5102}, Case{"a4", 440.0}}) {
    EXPECT_NEAR(NoteFrequency(c.name), c.hz, 1e-3) << c.name;
  }
  for (const char* bad : {"", "H4", "A", "A10", "A#", "4A"}) EXPECT_EQ(NoteFrequency(bad), 0.0) << bad;
}

TEST(SynthTest, MelodiesPlaceNotesAndRestsOnTheBeat) {
  const std::vector<Note> notes = Melody("C5 - E5:2 X9 G5", 0.5, 1.0);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_DOUBLE_EQ(notes[0].start, 1.0);
  EXPECT_DOUBLE_EQ(notes[1].start, 2.0);  // after a one-beat rest
  EXPECT_NEAR(notes[1].length, 0.9, 1e-9);  // two beats, a little detached
  EXPECT_DOUBLE_EQ(notes[2].start, 3.5);  // the unreadable name rests a beat
}

TEST(SynthTest, EffectsFadeOutAndLoopsAreExactlyTheirLength) {
  Sound blip;
  blip.voices.push_back(Voice{Wave::Square, Envelope{0.01, 0.02, 0.5, 0.05}, 1.0, {Note{0.0, 0.1, 440}}});
  const std::vector<float> samples = Render(blip);
  EXPECT_EQ(samples.size(), static_cast<size_t>(std::ceil(0.15 * 22050)));
  EXPECT_EQ(samples.front(), 0.0f);
  EXPECT_NEAR(samples.back(), 0.0f, 1e-3);
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  EXPECT_NEAR(loudest, 0.9f, 1e-6);  // scaled to the peak

  Sound loop = blip;
  loop.loop = true;
  loop.length = 0.12;  // the release runs past the end and wraps round
  loop.voices[0].notes[0].start = 0.08;
  const std::vector<float> looped = Render(loop);
  EXPECT_EQ(looped.size(), static_cast<size_t>(std::ceil(0.12 * 22050)));
  EXPECT_NE(looped[100], 0.0f);  // the tail sounds at the start
}

TEST(SynthTest, FilesDecodeAndAreTheSameOnEveryRun) {
  Sound noise;
  noise.seed = 42;
  noise.voices.push_back(Voice{Wave::Noise, Envelope{}, 0.7, {Note{0.0, 0.3, 3000}}, 2000});
  const std::vector<float> samples = Render(noise);
  EXPECT_EQ(samples, Render(noise));
  for (Format format : {Format::Ogg, Format::Wav}) {
    const std::vector<uint8_t> file = Encode(samples, noise.sampleRate, format);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file, Encode(samples, noise.sampleRate, format));
    plat::audio::DecodedSound decoded;
    std::string error;
    ASSERT_TRUE(plat::audio::DecodeSoundFile(file, decoded, &error)) << error;
    EXPECT_EQ(decoded.channels, 1);
    EXPECT_EQ(decoded.sampleRate, 22050);
    EXPECT_NEAR(static_cast<double>(decoded.samples.size()), static_cast<double>(samples.size()), 1.0);
  }
  Sound other = noise;
  other.seed = 43;
  EXPECT_NE(Render(other), samples);
}

}  // namespace
