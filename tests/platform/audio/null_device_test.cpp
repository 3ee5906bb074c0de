/*
 * Drives the null audio device without sound hardware and checks the samples, positions and stop
 * events it produces. The fixture's device runs on the manual clock, so a test moves it forward by
 * an exact number of frames and can compare samples for equality. Stop events are delivered on
 * another thread, so mixing is followed by a flush before the recorder is read. Later tests let
 * callbacks use streams, drop streams and devices early, and run one device on the real-time
 * clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/OutputStream.h"
#include "platform/audio/SampleSource.h"
#include "tests/support/SoundFixtures.h"

namespace {

using plat::audio::OutputStreamPtr;
using plat::audio::SampleSourcePtr;
using plat::audio::StopEvent;

// Owns one device with a recorder registered on it. The second pointer is only a view of the same
// device that offers the manual clock, and is valid no longer than the device.
class NullDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = plat::audio::OpenDevice("null");
    ASSERT_TRUE(device);
    null = plat::audio::AsNullDevice(device.get());
    ASSERT_TRUE(null);
    recorder = new testsupport::StopRecorder;
    device->registerCallback(recorder.get());
  }

  // Mixes the next frames and waits until their stop events were delivered.
  std::vector<float> Mix(int frames) {
    // Two floats per frame, left then right. The odd start value shows up any sample the mixer
    // leaves unwritten, since silence must be written as 0.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 123.0f);
    null->advance(frames, out.data());
    EXPECT_TRUE(device->flushEvents());
    return out;
  }

  static SampleSourcePtr Level(int frames, float level, int channels = 1, int rate = 44100) {
    return plat::audio::CreateSampleSource(std::vector<float>(frames * channels, level), channels,
                                           rate);
  }
  // Sample i holds i / 1024, so a mixed value tells which source frame it came from. Dividing by a
  // power of two is exact in a float, which allows comparing with EXPECT_EQ.
  static SampleSourcePtr Ramp(int frames, int rate = 44100) {
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i) samples[i] = static_cast<float>(i) / 1024.0f;
    return plat::audio::CreateSampleSource(samples, 1, rate);
  }
  OutputStreamPtr Open(const SampleSourcePtr& source) {
    return plat::audio::OpenSound(device.get(), source.get());
  }

  plat::audio::AudioDevicePtr device;
  plat::audio::NullAudioDevice* null = nullptr;
  plat::audio::RefPtr<testsupport::StopRecorder> recorder;
};

TEST_F(NullDeviceTest, OpensByNameAndParameters) {
  EXPECT_STREQ(device->getName(), "null");
  EXPECT_EQ(device->getSampleRate(), 44100);
  EXPECT_EQ(device->getChannelCount(), 2);
  EXPECT_EQ(null->clock(), plat::audio::NullAudioDevice::Clock::Manual);

  // Tests run headless, where "autodetect" means the null device on the manual clock.
  plat::audio::AudioDevicePtr autodetect = plat::audio::OpenDevice("autodetect", "rate=48000");
  ASSERT_TRUE(autodetect);
  EXPECT_STREQ(autodetect->getName(), "null");
  EXPECT_EQ(autodetect->getSampleRate(), 48000);
  ASSERT_TRUE(plat::audio::AsNullDevice(autodetect.get()));
  EXPECT_EQ(plat::audio::AsNullDevice(autodetect.get())->clock(),
            plat::audio::NullAudioDevice::Clock::Manual);

  // An unknown device name, a rate out of range and an unknown clock each give a null device, with
  // no fallback to defaults.
  EXPECT_FALSE(plat::audio::OpenDevice("wavebox"));
  EXPECT_FALSE(plat::audio::OpenDevice("null", "rate=12"));
  EXPECT_FALSE(plat::audio::OpenDevice("null", "clock=sometimes"));
  EXPECT_FALSE(plat::audio::OpenSound(nullptr, Level(4, 0.5f).get()));
  EXPECT_FALSE(plat::audio::OpenSound(device.get(), nullptr));
}

struct MixCase {
  float volume, pan, left, right;
};

// The source level is 0.5. Pan lowers only the side it turns away from: 0.5 leaves the right at
// 0.5 and makes the left 0.5 * (1 - 0.5) = 0.25. Volume may exceed 1, so 1.28 gives 0.64, while 3
// gives 1.5 and is cut to 1 in the output. A negative volume counts as 0, and a pan of -7 as -1.
TEST_F(NullDeviceTest, VolumeAndPanReachTheMix) {
  const MixCase cases[] = {
      {1.0f, 0.0f, 0.5f, 0.5f},    {0.5f, 0.0f, 0.25f, 0.25f}, {1.0f, -1.0f, 0.5f, 0.0f},
      {1.0f, 1.0f, 0.0f, 0.5f},    {1.0f, 0.5f, 0.25f, 0.5f},  {1.28f, 0.0f, 0.64f, 0.64f},
      {3.0f, 0.0f, 1.0f, 1.0f},    {0.0f, 0.0f, 0.0f, 0.0f},   {-2.0f, 0.0f, 0.0f, 0.0f},
      {1.0f, -7.0f, 0.5f, 0.0f},
  };
  for (const MixCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
    // The stream is released at the end of each round although it has frames left, so it does not
    // sound into the next case.
    OutputStreamPtr stream = Open(Level(1000, 0.5f));
    stream->setVolume(c.volume);
    stream->setPan(c.pan);
    stream->play();
    std::vector<float> out = Mix(8);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(out[2 * i], c.left);
      EXPECT_EQ(out[2 * i + 1], c.right);
    }
  }
}

TEST_F(NullDeviceTest, StreamsAddUpAndTheSumIsClampedNotWrapped) {
  OutputStreamPtr a = Open(Level(100, 0.75f));
  OutputStreamPtr b = Open(Level(100, 0.125f));
  OutputStreamPtr stereo = Open(plat::audio::CreateSampleSource({0.5f, -0.5f}, 2, 44100));
  a->play();
  b->play();
  std::vector<float> out = Mix(2);
  EXPECT_EQ(out[0], 0.875f);
  EXPECT_EQ(out[1], 0.875f);

  OutputStreamPtr c = Open(Level(100, 0.75f));
  c->play();
  // This source is a single stereo frame, so it must repeat to fill both frames of the mix.
  stereo->setRepeat(true);
  stereo->play();
  out = Mix(2);
  EXPECT_EQ(out[0], 1.0f);    // 0.75 + 0.125 + 0.75 + 0.5
  EXPECT_EQ(out[1], 1.0f);    // 0.75 + 0.125 + 0.75 - 0.5
  OutputStreamPtr low = Open(Level(100, -1.0f));
  // Only the sum is clamped, not the single stream: limiting this one to -1 first would give -1 +
  // 0.5 = -0.5 on the left instead of -1.
  low->setVolume(2.5f);
  a->stop();
  b->stop();
  c->stop();
  low->play();
  out = Mix(2);
  EXPECT_EQ(out[0], -1.0f);  // -2.5 + 0.5, clamped
  EXPECT_EQ(out[1], -1.0f);  // -2.5 - 0.5, clamped
}

TEST_F(NullDeviceTest, StopKeepsThePositionAndResetRewinds) {
  OutputStreamPtr stream = Open(Level(1000, 0.5f));
  EXPECT_FALSE(stream->isPlaying());
  EXPECT_TRUE(stream->isSeekable());
  EXPECT_EQ(stream->getLength(), 1000);
  stream->play();
  Mix(300);
  EXPECT_EQ(stream->getPosition(), 300);
  stream->stop();
  EXPECT_FALSE(stream->isPlaying());
  // A stopped stream adds silence and does not move while the device goes on.
  std::vector<float> out = Mix(100);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(stream->getPosition(), 300);
  stream->stop();  // not playing: no second event
  // The second stop came after the last mix, so it needs its own flush; otherwise an unwanted
  // event could still be on its way when the entries are counted.
  ASSERT_TRUE(device->flushEvents());
  std::vector<testsupport::StopRecorder::Entry> events = recorder->Entries();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].stream, stream.get());
  EXPECT_EQ(events[0].reason, StopEvent::STOP_CALLED);
  EXPECT_NE(events[0].thread, std::this_thread::get_id());

  stream->play();
  Mix(100);
  EXPECT_EQ(stream->getPosition(), 400);
  // Reset only rewinds: a playing stream goes on from the start. Positions outside the sound are
  // held to 0 and to its length of 1000.
  stream->reset();
  EXPECT_EQ(stream->getPosition(), 0);
  EXPECT_TRUE(stream->isPlaying());
  stream->setPosition(5000);
  EXPECT_EQ(stream->getPosition(), 1000);
  stream->setPosition(-3);
  EXPECT_EQ(stream->getPosition(), 0);
}

TEST_F(NullDeviceTest, TheEndStopsRewindsAndSendsOneEvent) {
  OutputStreamPtr stream = Open(Level(100, 0.5f));
  stream->play();
  Mix(64);
  EXPECT_TRUE(stream->isPlaying());
  std::vector<float> out = Mix(64);
  // The first mix used 64 of the 100 frames, so 36 remain: frames 0 to 35 sound and the rest of
  // the block is silent.
  EXPECT_EQ(out[2 * 35], 0.5f);
  EXPECT_EQ(out[2 * 36], 0.0f);
  EXPECT_EQ(out[2 * 63 + 1], 0.0f);
  EXPECT_FALSE(stream->isPlaying());
  EXPECT_EQ(stream->getPosition(), 0);
  Mix(64);
  std::vector<testsupport::StopRecorder::Entry> events = recorder->Entries();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].reason, StopEvent::STREAM_ENDED);
  EXPECT_EQ(events[0].stream, stream.get());
  EXPECT_NE(events[0].thread, std::this_thread::get_id());

  // Played again from the start, it ends again.
  stream->play();
  // Exactly the length is mixed here, so the end must be noticed in the block that uses the last
  // frame, not in the one after it.
  Mix(100);
  EXPECT_FALSE(stream->isPlaying());
  EXPECT_EQ(recorder->Entries().size(), 2u);
}

TEST_F(NullDeviceTest, SoundsShorterThanOneBlockEndInThatBlock) {
  OutputStreamPtr shortSound = Open(Level(10, 0.5f));
  // A source without samples still opens and plays, and sends its end event like any other, so
  // callers waiting for the end are not left hanging.
  OutputStreamPtr empty = Open(plat::audio::CreateSampleSource({}, 1, 44100));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->getLength(), 0);
  shortSound->play();
  empty->play();
  std::vector<float> out = Mix(512);
  EXPECT_EQ(out[2 * 9], 0.5f);
  EXPECT_EQ(out[2 * 10], 0.0f);
  EXPECT_FALSE(shortSound->isPlaying());
  EXPECT_FALSE(empty->isPlaying());
  std::vector<testsupport::StopRecorder::Entry> events = recorder->Entries();
  ASSERT_EQ(events.size(), 2u);
  for (const auto& e : events) EXPECT_EQ(e.reason, StopEvent::STREAM_ENDED);
}

TEST_F(NullDeviceTest, RepeatingStreamsWrapAroundWithoutEvents) {
  OutputStreamPtr stream = Open(Ramp(100));
  stream->setRepeat(true);
  EXPECT_TRUE(stream->getRepeat());
  stream->play();
  // 250 frames are two and a half passes: frame 199 is the last sample of the second pass, frame
  // 200 the first of the third, and the position ends at 50.
  std::vector<float> out = Mix(250);
  EXPECT_EQ(out[2 * 150], out[2 * 50]);
  EXPECT_EQ(out[2 * 199], 99.0f / 1024.0f);
  EXPECT_EQ(out[2 * 200], 0.0f);
  EXPECT_TRUE(stream->isPlaying());
  EXPECT_EQ(stream->getPosition(), 50);
  EXPECT_TRUE(recorder->Entries().empty());
  // Turning repeat off leaves the position at 50, so the 60 frames mixed next pass the end and
  // send the first event.
  stream->setRepeat(false);
  Mix(60);
  EXPECT_FALSE(stream->isPlaying());
  ASSERT_EQ(recorder->Entries().size(), 1u);
}

TEST_F(NullDeviceTest, PitchAndSourceRateSetTheSpeed) {
  // A 22050 Hz source on a 44100 Hz device plays at half a source frame per
  // device frame, halfway samples interpolated.
  OutputStreamPtr slow = Open(Ramp(100, 22050));
  slow->play();
  // The left sample of frame i is at 2 * i. Frame 1 lies at source position 0.5, between samples 0
  // and 1, and 100 device frames use up 50 source frames.
  std::vector<float> out = Mix(100);
  EXPECT_EQ(slow->getPosition(), 50);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[2], 0.5f / 1024.0f);
  EXPECT_EQ(out[4], 1.0f / 1024.0f);
  // Stopped so that it adds nothing to the samples checked for the next stream.
  slow->stop();

  OutputStreamPtr fast = Open(Ramp(1000));
  fast->setPitchShift(2.0f);
  EXPECT_EQ(fast->getPitchShift(), 2.0f);
  fast->play();
  out = Mix(100);
  EXPECT_EQ(fast->getPosition(), 200);
  EXPECT_EQ(out[2], 2.0f / 1024.0f);
  // The pitch is held between 0.5 and 2: 10 becomes 2 and 0.1 becomes 0.5.
  fast->setPitchShift(10.0f);
  EXPECT_EQ(fast->getPitchShift(), 2.0f);
  fast->setPitchShift(0.1f);
  EXPECT_EQ(fast->getPitchShift(), 0.5f);
}

// Stops a stream from inside the callback: this needs the mixer to be free
// while events are delivered.
class RestartingCallback : public plat::audio::StopCallback {
 public:
  void streamStopped(StopEvent* event) override {
    // The counter rises only for sounds that reached their end, and only the first one is
    // restarted; restarting each time would keep the sound going for as long as frames are mixed.
    if (event->getReason() == StopEvent::STREAM_ENDED && restarts.fetch_add(1) == 0) {
      event->getOutputStream()->setPosition(0);
      event->getOutputStream()->play();
    }
    // The event being handled is not finished yet, so a flush from in here cannot succeed and has
    // to return false instead of waiting forever.
    flushFromInside = device->flushEvents(10);
  }
  // A plain pointer, because the device holds a reference to its callbacks and an owning pointer
  // back would form a cycle.
  plat::audio::AudioDevice* device = nullptr;
  std::atomic<int> restarts{0};
  // Starts as true so that a false seen by the test proves the callback ran.
  std::atomic<bool> flushFromInside{true};
};

TEST_F(NullDeviceTest, CallbacksRunOffTheMixerLockAndMayUseStreams) {
  plat::audio::RefPtr<RestartingCallback> restarter(new RestartingCallback);
  restarter->device = device.get();
  device->registerCallback(restarter.get());
  OutputStreamPtr stream = Open(Level(10, 0.5f));
  stream->play();
  // The sound ends after 10 frames, but the restart happens during the flush, after the block was
  // mixed. The stream is therefore playing from its start until the next mix, which ends it for
  // good.
  Mix(20);
  EXPECT_EQ(restarter->restarts.load(), 1);
  EXPECT_FALSE(restarter->flushFromInside.load());
  EXPECT_TRUE(stream->isPlaying());
  Mix(20);
  EXPECT_FALSE(stream->isPlaying());
  EXPECT_EQ(recorder->Entries().size(), 2u);

  device->unregisterCallback(restarter.get());
  // Unregistering must drop the device's reference, leaving just the one held here. The next end
  // then reaches the recorder alone: three entries there, still two counted here.
  EXPECT_EQ(restarter->RefCount(), 1u);
  stream->play();
  Mix(20);
  EXPECT_EQ(restarter->restarts.load(), 2);  // no longer called
  EXPECT_EQ(recorder->Entries().size(), 3u);
}

// Looks at the stream inside the callback after the test dropped it.
class LengthReader : public plat::audio::StopCallback {
 public:
  void streamStopped(StopEvent* event) override {
    // Blocks the delivering thread while the gate is false, so the stream is read only after the
    // test has let go of it.
    gate.wait(false);
    length = event->getOutputStream()->getLength();
  }
  std::atomic<bool> gate{false};
  std::atomic<int> length{-1};
};

TEST_F(NullDeviceTest, EventsKeepTheirStreamAlive) {
  plat::audio::RefPtr<LengthReader> reader(new LengthReader);
  device->registerCallback(reader.get());
  OutputStreamPtr stream = Open(Level(10, 0.5f));
  stream->play();
  // Advances directly because Mix would also flush, and that would wait on a callback whose gate
  // is still closed.
  null->advance(20);
  stream = nullptr;  // the event, not yet delivered, still holds it
  reader->gate = true;
  // Storing the value does not wake a thread already waiting on the atomic; the notify does.
  reader->gate.notify_all();
  ASSERT_TRUE(device->flushEvents());
  EXPECT_EQ(reader->length.load(), 10);
}

TEST_F(NullDeviceTest, StreamsOutliveTheirDevice) {
  OutputStreamPtr stream = Open(Level(10, 0.5f));
  stream->play();
  // The view is cleared along with the device so that it does not dangle. Afterwards the stream
  // still takes calls and reports that it plays, but its position stays 0, as nothing mixes it any
  // more.
  recorder = nullptr;
  null = nullptr;
  device = nullptr;
  stream->stop();
  stream->play();
  stream->setVolume(0.5f);
  EXPECT_TRUE(stream->isPlaying());
  EXPECT_EQ(stream->getPosition(), 0);
}

TEST(NullDeviceClockTest, RealTimeClockLetsSoundsEnd) {
  plat::audio::AudioDevicePtr device = plat::audio::OpenDevice("null", "clock=realtime");
  ASSERT_TRUE(device);
  EXPECT_EQ(plat::audio::AsNullDevice(device.get())->clock(),
            plat::audio::NullAudioDevice::Clock::RealTime);
  plat::audio::RefPtr<testsupport::StopRecorder> recorder(new testsupport::StopRecorder);
  device->registerCallback(recorder.get());
  SampleSourcePtr source = plat::audio::CreateSampleSource(std::vector<float>(441, 0.5f), 1, 44100);
  OutputStreamPtr stream = plat::audio::OpenSound(device.get(), source.get());
  stream->play();
  // 441 frames at 44100 a second last 10 milliseconds. The loop allows about 5 seconds for a slow
  // machine and leaves as soon as the sound has ended.
  for (int i = 0; i < 500 && stream->isPlaying(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(stream->isPlaying());
  // The stream can report its end before the event is delivered, so the flush has to come before
  // the entries are read.
  ASSERT_TRUE(device->flushEvents());
  ASSERT_EQ(recorder->Entries().size(), 1u);
  EXPECT_EQ(recorder->Entries()[0].reason, StopEvent::STREAM_ENDED);
}

}  // namespace
