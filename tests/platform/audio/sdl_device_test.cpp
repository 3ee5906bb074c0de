/*
 * Runs the SDL output device without sound hardware. The first test plays a tone through SDL's
 * disk driver, which writes the output to a file, and then checks both the stop event and the
 * recorded level. The second names a driver that does not exist and expects autodetection to end
 * at the null device.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/system/Files.h"
#include "platform/system/System.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::ScopedEnv;

TEST(SdlDeviceTest, RecordsThroughTheDiskDriver) {
  if (!plat::audio::IsSdlAudioDriverAvailable("disk")) GTEST_SKIP() << "no SDL disk audio driver";
  testsupport::TempDir dir;
  const std::string recording = dir.File("out.raw");
  // SDL reads both variables when its audio driver starts, so they must be set before the device
  // is opened.
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", recording);

  plat::audio::AudioDevicePtr device = plat::audio::OpenDevice("sdl");
  ASSERT_TRUE(device);
  EXPECT_STREQ(device->getName(), "sdl");
  plat::audio::RefPtr<testsupport::StopRecorder> recorder(new testsupport::StopRecorder);
  device->registerCallback(recorder.get());

  ASSERT_TRUE(testsupport::WriteTone(dir.File("tone.wav"), 4410, 440.0f,
                                     plat::audio::SoundFileType::WavPcm16));
  plat::audio::SampleSourcePtr source = plat::audio::OpenSampleSource(dir.File("tone.wav").c_str());
  ASSERT_TRUE(source);
  plat::audio::OutputStreamPtr stream = plat::audio::OpenSound(device.get(), source.get());
  stream->play();
  // Waits at most about 5 s (500 polls of 10 ms), so a stream that never ends fails the test
  // instead of hanging it.
  for (int i = 0; i < 500 && stream->isPlaying(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(stream->isPlaying());
  // Flushed before the recorder is read, so that a stop event still queued is counted.
  ASSERT_TRUE(device->flushEvents());
  ASSERT_EQ(recorder->Entries().size(), 1u);
  EXPECT_EQ(recorder->Entries()[0].reason, plat::audio::StopEvent::STREAM_ENDED);
  stream = nullptr;
  device = nullptr;  // closes the file

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(recording, bytes));
  std::vector<float> samples(bytes.size() / sizeof(float));
  // The recording is headerless, so its bytes are copied straight into floats; a trailing partial
  // sample is left out by the division above.
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 0.5f, 0.01f);
}

TEST(SdlDeviceTest, WithoutAnyUsableDriverAutodetectFallsBackToSilence) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  EXPECT_FALSE(plat::audio::OpenDevice("sdl"));
  const bool headless = plat::IsHeadless();
  plat::SetHeadless(false);
  plat::audio::AudioDevicePtr device = plat::audio::OpenDevice("autodetect");
  // Restored before the first assertion, because a failing ASSERT returns at once and would leave
  // the process-wide setting changed for later tests.
  plat::SetHeadless(headless);
  ASSERT_TRUE(device);
  EXPECT_STREQ(device->getName(), "null");
  ASSERT_TRUE(plat::audio::AsNullDevice(device.get()));
  // The fallback must run on real time, so sounds still take their natural length although nothing
  // is heard.
  EXPECT_EQ(plat::audio::AsNullDevice(device.get())->clock(),
            plat::audio::NullAudioDevice::Clock::RealTime);
}

}  // namespace
