/*
 * Drives the static channel table over an audio backend that moves on when a test calls Advance,
 * which returns the samples mixed in that time. A finished stream first clears the channel's
 * playing state; its cue stays pending until CheckSoundEndCues runs or a search for a free channel
 * comes across it. The tests therefore advance, look at the channel, then check the cues. Pausing,
 * stopping, replaying and late stop notifications are played against this order to show which of
 * them keep, drop or fire a cue.
 */
#include <gtest/gtest.h>

#include "tests/support/ShellAudioFixture.h"

namespace {

using om::Channel;
using testsupport::CueRecorder;

class ChannelTest : public testsupport::ShellAudioTest {};

TEST_F(ChannelTest, PlayToTheEndFiresExactlyOneCueOnTheFrameCheck) {
  auto sound = LevelSound(1000, 0.5f);
  CueRecorder cue;
  Channel* channel = Channel::GetChannel(0);
  ASSERT_TRUE(channel->Play(sound.get(), 0, 0, &cue, L"end of beep"));
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_TRUE(Logged(L"Channel::Play()"));
  EXPECT_TRUE(Logged(L"   Playing " + sound->GetName() + L" on channel 0"));

  // The sound is 1000 frames long: 512 leave it playing, and the 1024 below bring the total to
  // 1536, past its end.
  Advance(512);
  Channel::CheckSoundEndCues();
  EXPECT_TRUE(cue.cues.empty());
  EXPECT_TRUE(channel->IsPlaying());

  Advance(1024);
  EXPECT_FALSE(channel->IsPlaying());
  EXPECT_FALSE(channel->IsPaused());
  EXPECT_TRUE(cue.cues.empty());  // only the main thread's check fires cues
  // The first call fires the cue and clears it; the second has to find nothing, so the count below
  // stays at one.
  Channel::CheckSoundEndCues();
  Channel::CheckSoundEndCues();
  ASSERT_EQ(cue.cues.size(), 1u);
  EXPECT_EQ(cue.cues[0], L"end of beep");
  EXPECT_EQ(channel->GetCue(), nullptr);
  EXPECT_TRUE(channel->GetCueData().empty());
  EXPECT_TRUE(Logged(L"Channel::CheckSoundEndCues() - Channel 0 (0x%08x) general cue"));
}

TEST_F(ChannelTest, SoundsShorterThanOneMixingBlockEndInIt) {
  auto tiny = LevelSound(10, 0.5f);
  auto empty = LevelSound(0, 0.5f);
  ASSERT_TRUE(tiny->IsLoaded());
  ASSERT_TRUE(empty->IsLoaded());
  CueRecorder cue;
  ASSERT_TRUE(Channel::GetChannel(0)->Play(tiny.get(), 0, 0, &cue, L"tiny"));
  ASSERT_TRUE(Channel::GetChannel(1)->Play(empty.get(), 0, 0, &cue, L"empty"));
  // The mix holds two floats per frame, left then right, so frame n starts at 2 * n. The ten-frame
  // sound fills frames 0 to 9, and frame 10 is silent.
  std::vector<float> mix = Advance(512);
  EXPECT_EQ(mix[2 * 9], 0.5f);
  EXPECT_EQ(mix[2 * 10], 0.0f);
  EXPECT_FALSE(Channel::GetChannel(0)->IsPlaying());
  EXPECT_FALSE(Channel::GetChannel(1)->IsPlaying());
  // The sound without any frames owes its listener a cue too. The cues come in channel order, 0
  // and then 1.
  Channel::CheckSoundEndCues();
  EXPECT_EQ(cue.cues, (std::vector<std::wstring>{L"tiny", L"empty"}));
}

// Were Play to mark the channel as playing after starting the stream, it would overwrite an end
// that had already been reported, and the channel would stay busy with nothing sounding.
TEST_F(ChannelTest, SoundsThatEndAtOnceNeverLeaveTheChannelPlaying) {
  // The stream ends, and its end is reported, the moment it starts: before
  // Play has returned.
  auto empty = LevelSound(0, 0.5f);
  auto tiny = LevelSound(10, 0.5f);
  // 64 frames outlast both sounds (0 and 10 frames), and the flush delivers the end report while
  // Play is still on the stack.
  null->setPlayHook([this] {
    null->advance(64);
    om::GetAudioDevice()->flushEvents(1000);
  });
  CueRecorder cue;
  Channel* channel = Channel::GetChannel(0);
  for (om::Sound* sound : {empty.get(), tiny.get()}) {
    ASSERT_TRUE(channel->Play(sound, 0, 0, &cue, sound->GetName()));
    ASSERT_TRUE(om::GetAudioDevice()->flushEvents());
    EXPECT_FALSE(channel->IsPlaying());
    Channel::CheckSoundEndCues();
  }
  // The hook holds a pointer to this fixture, so it is removed before the test ends.
  null->setPlayHook(nullptr);
  EXPECT_EQ(cue.cues, (std::vector<std::wstring>{empty->GetName(), tiny->GetName()}));
}

TEST_F(ChannelTest, RepeatingPlaysUntilStopWhichDropsTheCue) {
  auto sound = LevelSound(1000, 0.5f);
  CueRecorder cue;
  Channel* channel = Channel::GetChannel(2);
  ASSERT_TRUE(channel->Play(sound.get(), 1, 0, &cue, L"loop"));
  // 5000 frames are five passes of the 1000-frame sound; the last frame of the fifth is still at
  // full level.
  std::vector<float> mix = Advance(5000);
  EXPECT_EQ(mix[2 * 4999], 0.5f);
  EXPECT_TRUE(channel->IsPlaying());
  Channel::CheckSoundEndCues();
  EXPECT_TRUE(cue.cues.empty());
  // Unlike a natural end, Stop discards the cue at once and rewinds the stream, so the later check
  // has nothing to fire.
  ASSERT_TRUE(channel->Stop());
  EXPECT_FALSE(channel->IsPlaying());
  EXPECT_EQ(channel->GetStream()->getPosition(), 0);
  Advance(100);
  Channel::CheckSoundEndCues();
  EXPECT_TRUE(cue.cues.empty());
  EXPECT_EQ(channel->GetCue(), nullptr);
}

TEST_F(ChannelTest, PauseAndResumeKeepThePosition) {
  // Each sample tells its own frame number, and dividing by a power of two keeps the values exact
  // in a float, so the mix can be compared with EXPECT_EQ.
  std::vector<float> ramp(1000);
  for (int i = 0; i < 1000; ++i) ramp[i] = static_cast<float>(i) / 1024.0f;
  om::Sound sound(SamplesFile("ramp.wav", ramp), false);
  CueRecorder cue;
  Channel* channel = Channel::GetChannel(0);
  ASSERT_TRUE(channel->Play(&sound, 0, 0, &cue, L"ramp"));
  Advance(300);
  ASSERT_TRUE(channel->Pause());
  EXPECT_EQ(channel->GetPosition(), 300);
  EXPECT_TRUE(channel->IsPaused());
  EXPECT_FALSE(channel->IsPlaying());

  // The stream's stop notification has been delivered by now; the channel
  // stays paused, silent, without a cue, and is not handed out as free.
  std::vector<float> mix = Advance(200);
  EXPECT_EQ(mix[0], 0.0f);
  EXPECT_TRUE(channel->IsPaused());
  Channel::CheckSoundEndCues();
  EXPECT_TRUE(cue.cues.empty());
  // Channel 0 is silent but still taken while paused, so the search passes over it and gives
  // channel 1.
  EXPECT_EQ(Channel::GetChannel(-1)->GetIndex(), 1);

  ASSERT_TRUE(channel->Resume());
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_FALSE(channel->IsPaused());
  // GetPosition gives the place of the pause while paused, and 0 again once resumed. The stream
  // itself goes on from frame 300, as the first mixed sample shows.
  EXPECT_EQ(channel->GetPosition(), 0);
  mix = Advance(100);
  EXPECT_EQ(mix[0], 300.0f / 1024.0f);
  EXPECT_EQ(mix[2 * 99], 399.0f / 1024.0f);
  // 300 + 100 + 600 is exactly the 1000 frames of the sound, so the end is noticed without a
  // further block.
  Advance(600);
  EXPECT_FALSE(channel->IsPlaying());
  Channel::CheckSoundEndCues();
  EXPECT_EQ(cue.cues, (std::vector<std::wstring>{L"ramp"}));
}

// Pause makes the stream send a stop notification that may arrive after Resume. Taken at face
// value, it would mark a sounding channel as stopped.
TEST_F(ChannelTest, ResumeBeforeTheStopNotificationKeepsTheChannelPlaying) {
  auto sound = LevelSound(10000, 0.5f);
  Channel* channel = Channel::GetChannel(0);
  ASSERT_TRUE(channel->Play(sound.get(), 0, 0, nullptr, L""));
  Advance(100);
  channel->Pause();
  channel->Resume();
  // Delivers the notification left over from Pause, now that the channel is playing again.
  ASSERT_TRUE(om::GetAudioDevice()->flushEvents());
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_FALSE(channel->IsPaused());
  Channel::PauseAll();  // a second focus loss still finds it playing
  EXPECT_TRUE(channel->IsPausedByAll());
  Channel::ResumeAll();
  EXPECT_TRUE(channel->IsPlaying());
}

TEST_F(ChannelTest, PauseAllAndResumeAllTouchOnlyTheChannelsThatWerePlaying) {
  auto sound = LevelSound(1000, 0.25f);
  ASSERT_TRUE(Channel::GetChannel(0)->Play(sound.get(), 1, 0, nullptr, L""));
  ASSERT_TRUE(Channel::GetChannel(3)->Play(sound.get(), 1, 0, nullptr, L""));
  ASSERT_TRUE(Channel::GetChannel(5)->Play(sound.get(), 1, 0, nullptr, L""));
  Channel::GetChannel(5)->Pause();  // paused on its own: not ResumeAll's to resume
  Advance(100);

  // PauseAll marks the channels it pauses, and ResumeAll goes by that mark. Channel 5 was already
  // paused and stays unmarked, so it is still paused at the end.
  Channel::PauseAll();
  for (int i = 0; i < Channel::GetChannelCount(); ++i) {
    SCOPED_TRACE(i);
    Channel* channel = Channel::GetChannel(i);
    const bool wasPlaying = i == 0 || i == 3;
    EXPECT_EQ(channel->IsPausedByAll(), wasPlaying);
    EXPECT_EQ(channel->IsPaused(), wasPlaying || i == 5);
    EXPECT_FALSE(channel->IsPlaying());
  }
  EXPECT_EQ(Advance(10)[0], 0.0f);
  // Idle channels stay free for new plays.
  EXPECT_EQ(Channel::GetChannel(-1)->GetIndex(), 1);

  Channel::ResumeAll();
  for (int i = 0; i < Channel::GetChannelCount(); ++i) {
    SCOPED_TRACE(i);
    Channel* channel = Channel::GetChannel(i);
    EXPECT_FALSE(channel->IsPausedByAll());
    EXPECT_EQ(channel->IsPlaying(), i == 0 || i == 3);
    EXPECT_EQ(channel->IsPaused(), i == 5);
  }
  // Two loops at 0.25 add up to 0.5; channel 5 would have made it 0.75.
  EXPECT_EQ(Advance(10)[0], 0.5f);
  // 100 frames before the pause and 10 after it; the 10 that passed in between do not count.
  EXPECT_EQ(Channel::GetChannel(0)->GetStream()->getPosition(), 110);
}

TEST_F(ChannelTest, ResumeAllLeavesChannelsThatWereStoppedReplayedOrEndedWhilePaused) {
  // While everything is paused (the window lost the focus) a channel may be
  // stopped (a request timed out), played again (and that sound end), or its
  // stream may report the end it reached just before the pause. None of them
  // is paused any more when the focus returns: they must not start again.
  auto loop = LevelSound(1000, 0.25f);
  auto shortSound = LevelSound(50, 0.25f);
  CueRecorder cue;
  for (int i : {0, 1, 2, 3}) ASSERT_TRUE(Channel::GetChannel(i)->Play(loop.get(), 1, 0, nullptr, L""));
  Advance(100);
  Channel::PauseAll();

  // From here each channel meets its own fate: 0 is stopped, 1 plays a new sound to its end, 2
  // gets an end report, and 3 is left paused as the control.
  Channel::GetChannel(0)->Stop();
  ASSERT_TRUE(Channel::GetChannel(1)->Play(shortSound.get(), 0, 0, &cue, L"short"));
  Advance(100);  // the short sound ends while the others are paused
  // Channel 2 repeats its sound and would not end by itself, so the end report is built by hand
  // and given straight to the callback.
  plat::audio::RefPtr<om::MyStopCallback> callback(new om::MyStopCallback);
  plat::audio::OutputStream* ended = Channel::GetChannel(2)->GetStream();
  ended->AddRef();  // the event takes this reference over
  plat::audio::StopEventPtr event(new plat::audio::StopEvent(ended, plat::audio::StopEvent::STREAM_ENDED));
  callback->streamStopped(event.get());

  Channel::ResumeAll();
  for (int i : {0, 1, 2}) {
    SCOPED_TRACE(i);
    Channel* channel = Channel::GetChannel(i);
    EXPECT_FALSE(channel->IsPausedByAll());
    EXPECT_FALSE(channel->IsPlaying());
    EXPECT_FALSE(channel->IsPaused());
    // The stream is asked as well as the channel, since a stream started again by mistake could
    // sound behind correct channel flags.
    EXPECT_FALSE(channel->GetStream()->isPlaying());
  }
  EXPECT_TRUE(Channel::GetChannel(3)->IsPlaying());  // the one still paused plays on
  // A single loop at 0.25 is heard; each further loop resumed by mistake would raise the level.
  EXPECT_EQ(Advance(10)[0], 0.25f);
  Channel::CheckSoundEndCues();
  EXPECT_EQ(cue.cues, (std::vector<std::wstring>{L"short"}));
  Channel::GetChannel(3)->Stop();
}

// One volume and pan setting with the samples expected from a sound at level 0.5. Volume is in
// percent: 50 gives 0.25 and 128 gives 0.64, while 300 would give 1.5 and is held at 1.0. Equal
// pan values leave the sound centred; 255 against 0 silences the other side.
struct LevelCase {
  int soundVolume;
  int panLeft, panRight;
  float left, right;
};

TEST_F(ChannelTest, VolumeAndPanReachTheMix) {
  const LevelCase cases[] = {
      {100, 0, 0, 0.5f, 0.5f},     {50, 0, 0, 0.25f, 0.25f},   {100, 255, 0, 0.5f, 0.0f},
      {100, 0, 255, 0.0f, 0.5f},   {100, 128, 128, 0.5f, 0.5f}, {128, 0, 0, 0.64f, 0.64f},
      {300, 0, 0, 1.0f, 1.0f},     {0, 0, 0, 0.0f, 0.0f},
  };
  auto sound = LevelSound(100000, 0.5f);
  Channel* channel = Channel::GetChannel(0);
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.soundVolume << " pan " << c.panLeft << ","
                                    << c.panRight);
    // Pan belongs to the channel and volume to the sound. Both are set before Play, which has to
    // pass them on to the new stream.
    ASSERT_TRUE(channel->Pan(c.panLeft, c.panRight));
    sound->SetVolume(c.soundVolume);
    ASSERT_TRUE(channel->Play(sound.get(), 0, 0, nullptr, L""));
    // Four frames give eight floats, so indexes 6 and 7 are the left and right samples of the last
    // frame.
    std::vector<float> mix = Advance(4);
    EXPECT_EQ(mix[6], c.left);
    EXPECT_EQ(mix[7], c.right);
  }

  // The pan stays for the next play, and moves a playing stream at once.
  channel->Pan(255, 0);
  sound->SetVolume(100);
  ASSERT_TRUE(channel->Play(sound.get(), 0, 0, nullptr, L""));
  EXPECT_EQ(channel->GetStream()->getPan(), -1.0f);
  channel->Pan(0, 255);
  EXPECT_EQ(channel->GetStream()->getPan(), 1.0f);
  // Back to the centre, because the checks below read the left sample, which is silent with the
  // pan fully right.
  channel->Pan(0, 0);

  // SetVolume changes the playing stream only; the next play takes the
  // sound's own volume again.
  channel->SetVolume(50);
  // Stream volume 0.5 times sound level 0.5 gives the 0.25 mixed below.
  EXPECT_EQ(channel->GetStream()->getVolume(), 0.5f);
  EXPECT_EQ(Advance(1)[0], 0.25f);
  channel->SetVolume(400);
  EXPECT_EQ(Advance(1)[0], 1.0f);  // clamped, not wrapped
  ASSERT_TRUE(channel->Play(sound.get(), 0, 0, nullptr, L""));
  EXPECT_EQ(channel->GetStream()->getVolume(), 1.0f);
}

TEST_F(ChannelTest, FreeChannelSearchGrowsTheTableThenFallsBackToTheSpare) {
  auto sound = LevelSound(1000, 0.5f);
  // Starting from an empty table makes the growth visible: as each channel handed out is kept busy
  // by a repeating sound, every search has to add exactly one more.
  ASSERT_TRUE(Channel::Allocate(0));
  EXPECT_EQ(Channel::GetChannelCount(), 0);
  EXPECT_TRUE(Logged(L"Channel::Allocate( channelCount = 0 )"));
  for (int i = 0; i < Channel::kMaxChannels; ++i) {
    Channel* free = Channel::GetChannel(-1);
    ASSERT_EQ(free->GetIndex(), i);
    ASSERT_EQ(Channel::GetChannelCount(), i + 1);
    ASSERT_TRUE(free->Play(sound.get(), 1, 0, nullptr, L""));
  }
  // With 32 channels busy the table grows no further. The caller still gets a usable pointer, to a
  // spare channel that has index -1 and is not counted.
  Channel* spare = Channel::GetChannel(-1);
  EXPECT_EQ(spare->GetIndex(), -1);
  EXPECT_EQ(Channel::GetChannelCount(), 32);

  ClearLog();
  // 32 is one past the last index. Numbers outside the table, other than the -1 that asks for a
  // search, give the spare channel and not a null pointer.
  EXPECT_EQ(Channel::GetChannel(32), spare);
  EXPECT_TRUE(Logged(L"Channel::GetChannel( channel = 32 ) - Invalid channel number"));
  EXPECT_EQ(Channel::GetChannel(-7), spare);
  EXPECT_EQ(Channel::GetChannel(31)->GetIndex(), 31);

  // A channel that went idle with its cue still pending fires it when handed out.
  CueRecorder cue;
  Channel* seven = Channel::GetChannel(7);
  ASSERT_TRUE(seven->Play(sound.get(), 0, 0, &cue, L"seven"));
  Advance(1000);
  EXPECT_FALSE(seven->IsPlaying());
  // The search fires the pending cue itself, without CheckSoundEndCues, so the next user of the
  // channel does not overwrite it.
  EXPECT_EQ(Channel::GetChannel(-1), seven);
  EXPECT_EQ(cue.cues, (std::vector<std::wstring>{L"seven"}));
  EXPECT_EQ(seven->GetCue(), nullptr);

  // One whose listener plays on it again is not handed out.
  ASSERT_TRUE(seven->Play(sound.get(), 0, 0, &cue, L"again"));
  // The listener runs inside the search and makes channel 7 busy again. The search has to look at
  // the channel once more after the cue, or it would hand out one that is playing.
  cue.onCue = [&](const std::wstring&) { seven->Play(sound.get(), 1, 0, nullptr, L""); };
  Advance(1000);
  EXPECT_EQ(Channel::GetChannel(-1), spare);
  EXPECT_TRUE(seven->IsPlaying());

  // The table is emptied while its channels are still playing, then built again with indexes
  // counted from 0.
  ASSERT_TRUE(Channel::Allocate(0));
  ASSERT_TRUE(Channel::Allocate(32));
  for (int i = 0; i < 32; ++i) ASSERT_EQ(Channel::GetChannel(i)->GetIndex(), i);
}

TEST_F(ChannelTest, ListenerThatPlaysAgainOnItsChannelIsCuedOncePerSound) {
  auto sound = LevelSound(100, 0.5f);
  CueRecorder cue;
  Channel* channel = Channel::GetChannel(4);
  // The new sound and its cue are set from within the old cue's call. The channel must let go of
  // the old cue before calling the listener, or clearing it afterwards would wipe out the second
  // one.
  cue.onCue = [&](const std::wstring& data) {
    if (data == L"first") channel->Play(sound.get(), 0, 0, &cue, L"second");
  };
  ASSERT_TRUE(channel->Play(sound.get(), 0, 0, &cue, L"first"));
  Advance(200);
  Channel::CheckSoundEndCues();
  EXPECT_EQ(cue.cues, (std::vector<std::wstring>{L"first"}));
  EXPECT_EQ(channel->GetCue(), &cue);
  EXPECT_TRUE(channel->IsPlaying());
  Advance(200);
  // Two checks again, to show that the second sound is cued once. Its data is not "first", so the
  // listener starts nothing more.
  Channel::CheckSoundEndCues();
  Channel::CheckSoundEndCues();
  EXPECT_EQ(cue.cues, (std::vector<std::wstring>{L"first", L"second"}));
}

// One file exists but holds no usable sound, the other was never written. Play returns false for
// both yet keeps the cue, so a listener waiting for the end of the sound is still told.
TEST_F(ChannelTest, SoundsThatCannotBeOpenedFailAndCueAtTheNextCheck) {
  ASSERT_TRUE(dir.Write("broken.wav", "RIFF....WAVEfmt but nothing after it"));
  om::Sound broken(om::ToWide(dir.File("broken.wav")), false);
  om::Sound missing(om::ToWide(dir.File("missing.ogg")), false);
  CueRecorder cue;
  for (om::Sound* sound : {&broken, &missing}) {
    ClearLog();
    Channel* channel = Channel::GetChannel(0);
    EXPECT_FALSE(channel->Play(sound, 0, 0, &cue, sound->GetName()));
    EXPECT_TRUE(Logged(L"   Failed."));
    EXPECT_FALSE(channel->IsPlaying());
    EXPECT_EQ(channel->GetStream(), nullptr);
    Channel::CheckSoundEndCues();
  }
  EXPECT_EQ(cue.cues, (std::vector<std::wstring>{broken.GetName(), missing.GetName()}));
  EXPECT_FALSE(Channel::GetChannel(0)->Play(nullptr, 0, 0, nullptr, L""));
  EXPECT_FALSE(Channel::GetChannel(0)->FadeIn(&broken, 0, 0, 0, nullptr, L""));
}

TEST_F(ChannelTest, FadeInOpensTheStreamWithoutStartingIt) {
  auto sound = LevelSound(100, 0.5f);
  CueRecorder cue;
  Channel* channel = Channel::GetChannel(0);
  ASSERT_TRUE(channel->FadeIn(sound.get(), 0, 0, 0, &cue, L"faded"));
  EXPECT_TRUE(Logged(L" Channel::FadeIn()"));
  // The channel counts as playing while its stream stands still, so the two answers differ here
  // and the mix stays silent.
  EXPECT_TRUE(channel->IsPlaying());
  ASSERT_TRUE(channel->GetStream());
  EXPECT_FALSE(channel->GetStream()->isPlaying());
  EXPECT_EQ(Advance(10)[0], 0.0f);
  EXPECT_EQ(channel->GetCue(), &cue);
  // FadeOut ends this state and drops the cue without firing it, as Stop does.
  EXPECT_TRUE(channel->FadeOut(0));
  EXPECT_FALSE(channel->IsPlaying());
  EXPECT_EQ(channel->GetCue(), nullptr);
  EXPECT_TRUE(channel->Expire(0));
}

TEST_F(ChannelTest, StopNotificationsChangeOnlyTheCurrentStreamThatEnded) {
  auto sound = LevelSound(1000, 0.5f);
  Channel* channel = Channel::GetChannel(0);
  ASSERT_TRUE(channel->Play(sound.get(), 1, 0, nullptr, L""));
  plat::audio::RefPtr<om::MyStopCallback> callback(new om::MyStopCallback);
  // Gives the callback a hand-made event. Without the added reference, the event would release one
  // that the stream's holder still counts on.
  auto notify = [&](plat::audio::OutputStream* stream, plat::audio::StopEvent::Reason reason) {
    stream->AddRef();  // the event takes this reference over
    plat::audio::StopEventPtr event(new plat::audio::StopEvent(stream, reason));
    callback->streamStopped(event.get());
  };

  // A stream no channel holds.
  plat::audio::OutputStreamPtr other =
      plat::audio::OpenSound(om::GetAudioDevice(), sound->GetSource());
  // This stream comes from the same source as the channel's, so channels have to be matched by
  // stream and not by sound.
  notify(other.get(), plat::audio::StopEvent::STREAM_ENDED);
  EXPECT_TRUE(channel->IsPlaying());

  // The channel's own stream: a stop that was asked for changes nothing, nor
  // does an end reported for a stream that is playing again.
  plat::audio::OutputStream* own = channel->GetStream();
  notify(own, plat::audio::StopEvent::STOP_CALLED);
  EXPECT_TRUE(channel->IsPlaying());
  notify(own, plat::audio::StopEvent::STREAM_ENDED);
  EXPECT_TRUE(channel->IsPlaying());

  // The stream is stopped behind the channel's back, so the channel still counts as playing. An
  // end report for its own stream, now standing still, is what clears that.
  own->stop();
  notify(own, plat::audio::StopEvent::STREAM_ENDED);
  EXPECT_FALSE(channel->IsPlaying());
  EXPECT_FALSE(channel->IsPaused());
}

}  // namespace
