/*
 * Checks that sound files and memory buffers become interleaved float samples held within [-1, 1].
 * Most tests write a small file into their own temporary folder, open it through OpenSampleSource
 * and compare the decoded length, channel count and samples with what was written. One
 * parameterised test repeats that round trip for each file format, with a tolerance per row. The
 * remaining tests cover path spelling, clamping, surplus channels, input that must give a null
 * source, and sources built straight from memory.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/SampleSource.h"
#include "platform/audio/SoundFile.h"
#include "platform/system/Files.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using plat::audio::FileFormat;
using plat::audio::SoundFileType;

struct FormatCase {
  // Serves as file extension, test name suffix and skip message, so it must be unique and made of
  // characters GoogleTest accepts in a test name.
  const char* name;
  SoundFileType type;
  FileFormat format;
  float tolerance;  // largest difference allowed against the written tone
};
// Test lists show a row by its name.
void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.name; }

class SampleSourceFormatTest : public ::testing::TestWithParam<FormatCase> {};

// Writes a stereo tone, opens it without naming a format, compares the result, then opens it again
// with the right and with a wrong format.
TEST_P(SampleSourceFormatTest, DecodesWholeFileToFloatFrames) {
  const FormatCase& c = GetParam();
  testsupport::TempDir dir;
  const std::string path = dir.File(std::string("tone.") + c.name);
  // At 22050 Hz this is 0.2 s, which holds exactly 88 cycles of 440 Hz, so the tone's level is
  // that of a pure sine.
  const int frames = 4410;
  std::vector<float> tone(frames * 2);
  for (int i = 0; i < frames; ++i) {
    tone[2 * i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * i / 22050));
    // The right channel is the left one negated, so swapped or mixed channels would show up in the
    // sample comparison.
    tone[2 * i + 1] = -tone[2 * i];
  }
  // Codec support depends on how libsndfile was built, so a format it cannot write skips the row
  // instead of failing it.
  if (!plat::audio::WriteSoundFile(path, tone.data(), frames, 2, 22050, c.type)) {
    GTEST_SKIP() << "this libsndfile cannot write " << c.name;
  }

  plat::audio::SampleSourcePtr source = plat::audio::OpenSampleSource(path.c_str());
  ASSERT_TRUE(source);
  EXPECT_EQ(source->getChannelCount(), 2);
  EXPECT_EQ(source->getSampleRate(), 22050);
  EXPECT_TRUE(source->isSeekable());
  // Lossy coders may pad the end; the tone itself must come back whole.
  ASSERT_GE(source->getLength(), frames);
  if (c.type != SoundFileType::Mp3) {
    EXPECT_EQ(source->getLength(), frames);
  }

  if (c.type == SoundFileType::Mp3) {
    // MP3 shifts the signal by the coder's delay: compare levels, not samples.
    double energy = 0;
    // A sine of peak 0.5 has an RMS of about 0.354. Silent padding raises the divisor and lowers
    // the result, which the margin of 0.05 has to absorb.
    for (int i = 0; i < source->getLength() * 2; ++i) energy += source->data()[i] * source->data()[i];
    EXPECT_NEAR(std::sqrt(energy / (source->getLength() * 2)), 0.5 / std::sqrt(2.0), 0.05);
  } else {
    float worst = 0;
    // Only the frames that were written are compared; padding after them is ignored.
    for (int i = 0; i < frames * 2; ++i)
      worst = std::max(worst, std::fabs(source->data()[i] - tone[i]));
    EXPECT_LE(worst, c.tolerance);
  }
  EXPECT_TRUE(plat::audio::OpenSampleSource(path.c_str(), c.format));
  // The wrong format is Ogg for the WAV rows and WAV for the others; naming it must give null
  // rather than fall back to detection.
  EXPECT_FALSE(plat::audio::OpenSampleSource(
      path.c_str(), c.format == plat::audio::FF_WAV ? plat::audio::FF_OGG : plat::audio::FF_WAV));
}

// Tolerances follow the coding: a 16-bit step is about 0.00003, so 1e-4 leaves room for rounding,
// while float WAV must match exactly. The MP3 row's tolerance is not read, as that branch compares
// levels.
INSTANTIATE_TEST_SUITE_P(
    Formats, SampleSourceFormatTest,
    ::testing::Values(FormatCase{"wav", SoundFileType::WavPcm16, plat::audio::FF_WAV, 1e-4f},
                      FormatCase{"fwav", SoundFileType::WavFloat, plat::audio::FF_WAV, 0.0f},
                      FormatCase{"flac", SoundFileType::Flac, plat::audio::FF_FLAC, 1e-4f},
                      FormatCase{"ogg", SoundFileType::OggVorbis, plat::audio::FF_OGG, 0.05f},
                      FormatCase{"mp3", SoundFileType::Mp3, plat::audio::FF_MP3, 0.0f}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(SampleSourceTest, PathsUseEitherSeparatorAndAnyCase) {
  testsupport::TempDir dir;
  ASSERT_TRUE(plat::MakeDirectories(dir.File("Sounds")));
  ASSERT_TRUE(testsupport::WriteLevelWav(dir.File("Sounds/Click.wav"), 10, 0.25f));
  // On disk the file is Sounds/Click.wav; the request differs in separator, folder case and
  // extension case.
  plat::audio::SampleSourcePtr source =
      plat::audio::OpenSampleSource((dir.Path() + "\\SOUNDS\\click.WAV").c_str());
  ASSERT_TRUE(source);
  EXPECT_EQ(source->getLength(), 10);
  EXPECT_EQ(source->getChannelCount(), 1);
  EXPECT_EQ(source->data()[9], 0.25f);
}

TEST(SampleSourceTest, PeaksAboveFullScaleAreClamped) {
  testsupport::TempDir dir;
  // A float file may hold any value; a full-scale square wave coded as Vorbis
  // overshoots. Both must come back within [-1, 1].
  std::vector<float> loud = {1.7f, -3.0f, 0.5f, 1.0f};
  ASSERT_TRUE(plat::audio::WriteSoundFile(dir.File("loud.wav"), loud.data(), 4, 1, 44100,
                                          SoundFileType::WavFloat));
  plat::audio::SampleSourcePtr wav = plat::audio::OpenSampleSource(dir.File("loud.wav").c_str());
  ASSERT_TRUE(wav);
  // 1.7 becomes 1 and -3 becomes -1, while 0.5 and 1.0, which lie within the range, stay exactly
  // as they were.
  EXPECT_EQ(std::vector<float>(wav->data(), wav->data() + 4),
            (std::vector<float>{1.0f, -1.0f, 0.5f, 1.0f}));

  std::vector<float> square(8000);
  // The sign flips every 50 samples, giving a 441 Hz square wave at 44100 Hz; its steep edges are
  // what make the coder overshoot.
  for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 1.0f : -1.0f;
  ASSERT_TRUE(plat::audio::WriteSoundFile(dir.File("square.ogg"), square.data(), 8000, 1, 44100,
                                          SoundFileType::OggVorbis));
  plat::audio::SampleSourcePtr ogg = plat::audio::OpenSampleSource(dir.File("square.ogg").c_str());
  ASSERT_TRUE(ogg);
  for (int i = 0; i < ogg->getLength(); ++i) {
    ASSERT_LE(ogg->data()[i], 1.0f);
    ASSERT_GE(ogg->data()[i], -1.0f);
  }
}

TEST(SampleSourceTest, SoundsWithMoreChannelsKeepTheFirstTwo) {
  testsupport::TempDir dir;
  // Two frames of four channels. Channels three and four are dropped, not mixed in, so 0.1, 0.2
  // and then 0.5, 0.6 remain.
  std::vector<float> quad = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
  ASSERT_TRUE(plat::audio::WriteSoundFile(dir.File("quad.wav"), quad.data(), 2, 4, 44100,
                                          SoundFileType::WavFloat));
  plat::audio::SampleSourcePtr source = plat::audio::OpenSampleSource(dir.File("quad.wav").c_str());
  ASSERT_TRUE(source);
  EXPECT_EQ(source->getChannelCount(), 2);
  EXPECT_EQ(std::vector<float>(source->data(), source->data() + 4),
            (std::vector<float>{0.1f, 0.2f, 0.5f, 0.6f}));
}

TEST(SampleSourceTest, MissingOrUndecodableFilesGiveNull) {
  testsupport::TempDir dir;
  ASSERT_TRUE(testsupport::WriteLevelWav(dir.File("good.wav"), 100, 0.5f));
  const std::string good = dir.Read("good.wav");
  // A plain WAV header takes 44 bytes, so a longer file shows that the 20 bytes kept below are a
  // real truncation.
  ASSERT_GT(good.size(), 44u);
  ASSERT_TRUE(dir.Write("empty.wav", ""));
  ASSERT_TRUE(dir.Write("text.wav", "this is not a sound file at all, just some words"));
  ASSERT_TRUE(dir.Write("header.wav", good.substr(0, 20)));
  std::string noise(3000, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 131 + 7);
  // The Ogg signature is right but what follows is a fixed byte pattern, so recognising the
  // signature alone must not yield a source.
  ASSERT_TRUE(dir.Write("noise.ogg", "OggS" + noise));

  for (const char* name : {"missing.wav", "empty.wav", "text.wav", "header.wav", "noise.ogg"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(plat::audio::OpenSampleSource(dir.File(name).c_str()));
  }
  EXPECT_FALSE(plat::audio::OpenSampleSource(""));
  EXPECT_FALSE(plat::audio::OpenSampleSource(nullptr));
  EXPECT_FALSE(plat::audio::OpenSampleSource(dir.Path().c_str()));  // a folder
}

TEST(SampleSourceTest, SourcesFromMemoryAreCheckedAndClamped) {
  // Three samples do not fill whole stereo frames. The next two calls pass three channels and a
  // sample rate of zero.
  EXPECT_FALSE(plat::audio::CreateSampleSource({0.1f, 0.2f, 0.3f}, 2, 44100));
  EXPECT_FALSE(plat::audio::CreateSampleSource({0.1f}, 3, 44100));
  EXPECT_FALSE(plat::audio::CreateSampleSource({0.1f}, 1, 0));
  // NaN has to become 0, since clamping by comparison alone cannot place it; 2 and -9 go to the
  // nearest limit.
  plat::audio::SampleSourcePtr source =
      plat::audio::CreateSampleSource({2.0f, -0.5f, NAN, -9.0f}, 2, 8000);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->getLength(), 2);
  EXPECT_EQ(std::vector<float>(source->data(), source->data() + 4),
            (std::vector<float>{1.0f, -0.5f, 0.0f, -1.0f}));
}

}  // namespace
