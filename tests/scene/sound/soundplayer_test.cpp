// The sound player's request engine: queue modes, time-outs, completion and
// cues, stopping (also from inside a cue), volume, pitch and channels, and a
// second thread that plays while the main thread cycles.
#include "scene/sound/SoundPlayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "scene/core/SceneEvents.h"
#include "shell/input/Event.h"
#include "tests/scene/sound/SoundPlayerFixture.h"

namespace {

using testsupport::CueTarget;

// Drives a real SoundPlayer on the fixture's null device and manual clock, so sounds and time-outs
// move on only when a test advances a frame. A play call makes a request that, by queue mode,
// takes a channel, waits in a list or is only timed. Each frame then plays the device, cycles the
// scene, which starts waiting requests and fires time-outs, and last reports ended sounds. The
// tests read the outcome from the live, waiting, timed and busy counts, from the log, and from the
// cues the target recorded.
class SoundPlayerEngineTest : public testsupport::SoundPlayerTest {};

TEST_F(SoundPlayerEngineTest, ClassIdsAndDefaults) {
  SoundPlayer player;
  EXPECT_TRUE(player.IsA(18));
  EXPECT_TRUE(player.IsA(1));
  EXPECT_TRUE(player.IsA(0));
  EXPECT_FALSE(player.IsA(11));
  EXPECT_EQ(player.GetQueueMode(), 0);
  EXPECT_EQ(player.GetVolume(), 100);
  EXPECT_EQ(player.GetTimeout(), 6000);

  // Out-of-range values leave their field alone.
  player.SetDefaults(5, 128, 30000);
  EXPECT_EQ(player.GetQueueMode(), 5);
  // The three arguments are checked one by one: 128 is refused while the mode and time-out beside
  // it are taken. The settings event further down can still bring the volume to 128.
  EXPECT_EQ(player.GetVolume(), 100);
  EXPECT_EQ(player.GetTimeout(), 30000);
  player.SetDefaults(6, -1, -1);
  EXPECT_EQ(player.GetQueueMode(), 5);
  EXPECT_EQ(player.GetVolume(), 100);
  EXPECT_EQ(player.GetTimeout(), 30000);
  // Zero is in range for all three fields, so it must be stored and not taken as "leave alone".
  player.SetDefaults(0, 0, 0);
  EXPECT_EQ(player.GetQueueMode(), 0);
  EXPECT_EQ(player.GetVolume(), 0);
  EXPECT_EQ(player.GetTimeout(), 0);
}

TEST_F(SoundPlayerEngineTest, InterruptReleasesTheFirstChannelsRequestWithoutItsCue) {
  // The time-out of 0 means none, so a request here can end only by its sound ending or by being
  // interrupted.
  SoundPlayer* player = MakePlayer({0, 1}, SoundPlayer::SPQM_INTERRUPT, 0);
  player->PlayId(L"long", L"target", 1);
  Frame();
  player->PlayId(L"long2", L"target", 1);
  Frame();
  ASSERT_EQ(player->CountBusy(), 2);
  player->PlayId(L"short", L"target", 1);
  EXPECT_TRUE(Logged(L"SFX SoundPlayer::FindOpenChannel() - No free channels, will interrupt a "
                     L"playing channel."));
  EXPECT_EQ(IdOn(player, 0), L"short");
  EXPECT_EQ(IdOn(player, 1), L"long2");
  // Still two: the interrupted request is released, not put back in the waiting list as
  // SPQM_REQUEUE would do.
  EXPECT_EQ(player->GetLiveCount(), 2);
  // 48 ms is past the 10 ms short sound but far inside the second that long2 lasts, so one end is
  // due.
  Frames(3);
  // Only the short sound's end cues the target, with its channel index.
  ASSERT_EQ(target->cues.size(), 1u);
  EXPECT_EQ(target->cues[0].sender, player);
  EXPECT_EQ(target->cues[0].type, 2);
  EXPECT_EQ(target->cues[0].data, 0);
  EXPECT_TRUE(Logged(L"--> SFX is cuing target"));
  EXPECT_EQ(IdOn(player, 0), L"");
}

// An interrupted request goes back to the waiting list, losing its channel and its time-out; both
// are given anew when it starts again.
TEST_F(SoundPlayerEngineTest, RequeuedRequestRestartsLaterAndCompletesOnce) {
  SoundPlayer* player = MakePlayer({0}, SoundPlayer::SPQM_REQUEUE, 6000);
  player->PlayId(L"long", L"target", 1);
  Frame();
  player->PlayId(L"short", L"target", 1);
  EXPECT_EQ(IdOn(player, 0), L"short");
  ASSERT_EQ(player->GetWaitingCount(), 1);
  EXPECT_EQ(player->GetWaitingList().data[0]->resID, L"long");
  EXPECT_EQ(player->GetWaitingList().data[0]->channelData, nullptr);
  EXPECT_EQ(player->GetTimedCount(), 1);  // only the short one's time-out

  Frame();  // the short sound ends; its cue frees the channel
  ASSERT_EQ(target->cues.size(), 1u);
  // A frame cycles the scene before it checks for ended sounds, so a channel freed by an end can
  // be refilled only in the next frame.
  Frame();  // the waiting long sound starts again
  EXPECT_EQ(IdOn(player, 0), L"long");
  EXPECT_EQ(player->GetTimedCount(), 1);
  Frames(70);  // > 1 s: it plays to its end once
  EXPECT_EQ(target->cues.size(), 2u);
  // 40 x 200 ms = 8 s. A time-out left behind by the first start or the restart would show here as
  // a third cue.
  Frames(40, 200);  // well past its 6-second time-out
  EXPECT_EQ(target->cues.size(), 2u);
  EXPECT_EQ(player->GetLiveCount(), 0);
  EXPECT_EQ(player->GetTimedCount(), 0);
}

TEST_F(SoundPlayerEngineTest, PlayerWithoutChannels) {
  SoundPlayer* player = MakePlayer({}, SoundPlayer::SPQM_INTERRUPT, 0);
  // Both modes need a channel to take over; with none the request is dropped with a log line and
  // no cue. A dropped request does not count as started, so the same id can be played again in the
  // same frame.
  for (int32_t mode : {SoundPlayer::SPQM_INTERRUPT, SoundPlayer::SPQM_REQUEUE}) {
    player->SetQueueMode(mode);
    player->PlayId(L"short", L"target", 1);
    EXPECT_EQ(player->GetLiveCount(), 0) << mode;
  }
  EXPECT_EQ(Count(L"SFX SoundPlayer::Play() - no channels, short not played"), 2);
  // Queued requests wait until the player gets a channel.
  player->SetQueueMode(SoundPlayer::SPQM_BACK);
  player->PlayId(L"short", L"target", 1);
  Frame();
  EXPECT_EQ(player->GetWaitingCount(), 1);
  ASSERT_TRUE(player->AssignChannel(5));
  Frame();
  EXPECT_EQ(IdOn(player, 0), L"short");
  Frames(2);
  ASSERT_EQ(target->cues.size(), 1u);
  // The cue carries the shell channel's index, 5, although that channel is at position 0 in the
  // player's own list.
  EXPECT_EQ(target->cues[0].data, 5);
}

TEST_F(SoundPlayerEngineTest, FrontAndBackQueueWaitForAFreeChannel) {
  SoundPlayer* player = MakePlayer({0}, SoundPlayer::SPQM_BACK, 0);
  player->PlayId(L"long", L"", 1);
  EXPECT_EQ(player->CountBusy(), 0);  // queued even with a free channel
  Frame();
  EXPECT_EQ(IdOn(player, 0), L"long");
  player->PlayId(L"short", L"", 1);
  // The mode is read when a request is made: short was appended, and short2 now goes ahead of it
  // without reordering the rest.
  player->SetQueueMode(SoundPlayer::SPQM_FRONT);
  player->PlayId(L"short2", L"", 1);
  ASSERT_EQ(player->GetWaitingCount(), 2);
  EXPECT_EQ(player->GetWaitingList().data[0]->resID, L"short2");

  std::vector<std::wstring> started;
  // 80 x 16 ms = 1.28 s, enough for the long sound and both short ones. Frames with an empty
  // channel are skipped, so the list holds only changes of sound.
  for (int i = 0; i < 80; ++i) {
    Frame();
    if (!IdOn(player, 0).empty() && (started.empty() || started.back() != IdOn(player, 0)))
      started.push_back(IdOn(player, 0));
  }
  EXPECT_EQ(started, (std::vector<std::wstring>{L"long", L"short2", L"short"}));
  EXPECT_EQ(player->GetLiveCount(), 0);
}

TEST_F(SoundPlayerEngineTest, UniqueModeAddsAnIdOnlyOnce) {
  SoundPlayer* player = MakePlayer({0}, SoundPlayer::SPQM_UNIQUE, 0);
  player->PlayId(L"long", L"", 1);
  EXPECT_TRUE(Logged(L"SPQM_UNIQUE - added"));
  Frame();
  EXPECT_EQ(IdOn(player, 0), L"long");
  player->PlayId(L"long", L"", 1);
  EXPECT_TRUE(Logged(L"SPQM_UNIQUE - was playing, not added"));
  player->PlayId(L"long2", L"", 1);
  // The first long2 is only queued, not started, so the rule that drops an id started in this
  // frame does not apply and the unique check itself must find it in the queue.
  player->PlayId(L"long2", L"", 1);
  EXPECT_TRUE(Logged(L"SPQM_UNIQUE - in queue, not added"));
  EXPECT_EQ(player->GetWaitingCount(), 1);
  EXPECT_EQ(player->GetLiveCount(), 2);
}

// A request that finds no free channel is neither played nor queued. It lives only in the timed
// list until its time-out completes it, with a cue like any other completion.
TEST_F(SoundPlayerEngineTest, IfFreeModeWithoutAChannelOnlyTimesOut) {
  SoundPlayer* player = MakePlayer({0}, SoundPlayer::SPQM_IF_FREE, 500);
  player->PlayId(L"long", L"target", 1);
  player->PlayId(L"long2", L"target", 1);
  EXPECT_EQ(IdOn(player, 0), L"long");
  EXPECT_EQ(player->GetTimedCount(), 2);
  EXPECT_EQ(player->GetWaitingCount(), 0);
  Frame(400);
  EXPECT_TRUE(target->cues.empty());
  // 400 + 200 = 600 ms passes the 500 ms limit, while the long sound has not reached its end, so
  // both cues come from time-outs.
  Frame(200);
  // Both time out in the order they were timed; the one that never had a
  // channel cues with -1, and the other's channel is free again.
  ASSERT_EQ(target->cues.size(), 2u);
  EXPECT_EQ(target->cues[0].data, 0);
  EXPECT_EQ(target->cues[1].data, -1);
  EXPECT_EQ(player->CountBusy(), 0);
  EXPECT_FALSE(om::Channel::GetChannel(0)->IsPlaying());

  // Without a time-out it has nothing to wait for and completes at once.
  player->SetDefaults(5, 100, 0);
  player->PlayId(L"long", L"target", 1);
  // The first request holds the channel, so this one completes inside PlayId and cues before the
  // call returns, with no frame in between.
  player->PlayId(L"long2", L"target", 1);
  ASSERT_EQ(target->cues.size(), 3u);
  EXPECT_EQ(target->cues[2].data, -1);
  EXPECT_EQ(player->GetLiveCount(), 1);
}

TEST_F(SoundPlayerEngineTest, UnknownQueueModeAndUnplayableSoundAreReleased) {
  SoundPlayer* player = MakePlayer({0}, SoundPlayer::SPQM_INTERRUPT, 1000);
  // SetQueueMode stores a mode that SetDefaults would refuse; the check comes only when a sound is
  // played.
  player->SetQueueMode(9);
  player->PlayId(L"short", L"target", 1);
  EXPECT_TRUE(Logged(L"SoundPlayer::Play() - unknown queue mode 9, short not played"));
  EXPECT_EQ(player->GetLiveCount(), 0);

  player->SetQueueMode(SoundPlayer::SPQM_INTERRUPT);
  player->PlayId(L"missing", L"target", 1);
  EXPECT_TRUE(Logged(L"   Failed."));
  EXPECT_EQ(player->GetLiveCount(), 0);
  EXPECT_EQ(player->GetTimedCount(), 0);
  EXPECT_EQ(player->CountBusy(), 0);
  // 2 s, twice the time-out: a request whose sound failed to start must not leave a timed entry
  // that cues later.
  Frames(100, 20);
  EXPECT_TRUE(target->cues.empty());
}

// The guard works by id, whatever the queue mode, and is lifted by the cycle. After that the same
// id may play on two channels at once.
TEST_F(SoundPlayerEngineTest, AnIdStartedThisFrameIsIgnoredUntilTheNextCycle) {
  SoundPlayer* player = MakePlayer({0, 1}, SoundPlayer::SPQM_INTERRUPT, 0);
  player->PlayId(L"long", L"", 1);
  player->SetQueueMode(SoundPlayer::SPQM_BACK);
  player->PlayId(L"long", L"", 1);
  EXPECT_EQ(Count(L"sound ignored"), 1);
  EXPECT_EQ(player->GetLiveCount(), 1);
  Frame();
  player->SetQueueMode(SoundPlayer::SPQM_INTERRUPT);
  player->PlayId(L"long", L"", 1);
  EXPECT_EQ(player->CountBusy(), 2);
  EXPECT_EQ(Count(L"sound ignored"), 1);
}

// Loops multiply the time-out, not the number of repeats: 3 x 30000 = 90000 ms. The 10 ms sound is
// still repeating after 89 s, and the 90th one-second frame ends it.
TEST_F(SoundPlayerEngineTest, LoopedRequestRepeatsUntilItsTimeOut) {
  SoundPlayer* player = MakePlayer({0}, SoundPlayer::SPQM_INTERRUPT, 30000);
  player->PlayId(L"short", L"target", 3);
  Frames(89, 1000);
  EXPECT_TRUE(target->cues.empty());
  EXPECT_TRUE(om::Channel::GetChannel(0)->IsPlaying());
  Frame(1000);
  ASSERT_EQ(target->cues.size(), 1u);
  EXPECT_EQ(target->cues[0].data, 0);
  EXPECT_FALSE(om::Channel::GetChannel(0)->IsPlaying());
  Frames(5, 1000);
  EXPECT_EQ(target->cues.size(), 1u);
}

TEST_F(SoundPlayerEngineTest, TimeOutsFireByDueTimeAndEntryOrder) {
  std::vector<std::wstring> order;
  MakeTarget(L"a", &order);
  MakeTarget(L"b", &order);
  MakeTarget(L"c", &order);
  // Without channels these requests are only timed. None of them starts, so playing the same id
  // three times in one frame is allowed.
  SoundPlayer* player = MakePlayer({}, SoundPlayer::SPQM_IF_FREE, 500);
  player->PlayId(L"short", L"a", 1);
  player->SetDefaults(5, 100, 300);
  player->PlayId(L"short", L"b", 1);
  player->SetDefaults(5, 100, 500);
  player->PlayId(L"short", L"c", 1);
  Frame(299);
  EXPECT_TRUE(order.empty());
  // At 599 ms all three are overdue in one cycle: b was due at 300, a and c at 500, where the one
  // entered first goes first.
  Frame(300);
  EXPECT_EQ(order, (std::vector<std::wstring>{L"b", L"a", L"c"}));

  // Loops 0 is due at once: the next cycle completes it although its sound
  // has only just started.
  player->AssignChannel(0);
  // 500 x 0 gives a time-out of no length, which differs from a default time-out of 0, where the
  // request is not timed at all.
  player->PlayId(L"long", L"target", 0);
  EXPECT_EQ(IdOn(player, 0), L"long");
  Frame(1);
  EXPECT_EQ(target->cues.size(), 1u);
  EXPECT_EQ(player->CountBusy(), 0);
}

TEST_F(SoundPlayerEngineTest, CueDataNamesTheRequestBySerialNumber) {
  SoundPlayer* player = MakePlayer({0}, SoundPlayer::SPQM_INTERRUPT, 0);
  player->PlayId(L"long", L"target", 1);
  const std::wstring cueData = om::Channel::GetChannel(0)->GetCueData();
  EXPECT_EQ(om::Channel::GetChannel(0)->GetCue(), player);
  SoundData* request = On(player, 0);
  ASSERT_NE(request, nullptr);
  // The channel holds the request's number as text and not its address, so a report that comes
  // after the release finds nothing instead of a dead object.
  EXPECT_EQ(cueData, std::to_wstring(request->handle));
  EXPECT_EQ(player->FindRequest(request->handle), request);

  // Numbers that name no live request, and text that is none, are ignored.
  player->Cue(target.get(), 0, 12345);
  player->Cue(target.get(), 0, 0);
  player->OnSoundCue(L"junk");
  // This number does not fit the 32-bit handle, so it must be refused and not cut down to a value
  // that could match a live request.
  player->OnSoundCue(L"99999999999999");
  EXPECT_TRUE(target->cues.empty());
  EXPECT_EQ(player->CountBusy(), 1);

  // The report completes the request even though its sound is still playing, so the channel has to
  // be stopped as well.
  player->OnSoundCue(cueData);
  ASSERT_EQ(target->cues.size(), 1u);
  EXPECT_EQ(target->cues[0].data, 0);
  EXPECT_EQ(player->GetLiveCount(), 0);
  EXPECT_FALSE(om::Channel::GetChannel(0)->IsPlaying());
  player->OnSoundCue(cueData);  // a late second report
  EXPECT_EQ(target->cues.size(), 1u);

  // Ends the frame, since long was already started in it and would otherwise be ignored.
  Frame();
  player->PlayId(L"long", L"nobody", 1);
  player->OnSoundCue(om::Channel::GetChannel(0)->GetCueData());
  EXPECT_TRUE(Logged(L"Cue target not found! SFX is trying to cue nobody"));
  // A target name that is not found costs only the cue; the request is released all the same.
  EXPECT_EQ(player->GetLiveCount(), 0);
}

TEST_F(SoundPlayerEngineTest, TargetsMayStopOrReplayFromTheirCue) {
  // A target that stops everything when the first request completes: the
  // completing request is released once, the others without cues.
  {
    SoundPlayer* player = MakePlayer({0, 1}, SoundPlayer::SPQM_BACK, 0, L"A");
    player->PlayId(L"long", L"target", 1);
    player->PlayId(L"long2", L"target", 1);
    player->PlayId(L"short", L"target", 1);
    // One cycle fills every free channel from the queue: long and long2 start, and short stays
    // waiting.
    Frame();
    ASSERT_EQ(player->CountBusy(), 2);
    // StopAll runs while OnSoundCue is still completing a request, so the player must cope with
    // its lists changing during the cue.
    target->onCue = [player] { player->StopAll(); };
    player->OnSoundCue(om::Channel::GetChannel(0)->GetCueData());
    EXPECT_EQ(target->cues.size(), 1u);
    EXPECT_EQ(player->GetLiveCount(), 0);
    Frames(80);
    EXPECT_EQ(target->cues.size(), 1u);
  }
  // A single-channel player whose target plays the next piece on it when the
  // time-out of the first runs out, and stops the completing id.
  {
    target->cues.clear();
    SoundPlayer* music = MakePlayer({2}, SoundPlayer::SPQM_INTERRUPT, 500, L"Music0");
    music->PlayId(L"long", L"target", 1);
    target->onCue = [music] {
      music->Stop(L"long");
      // The empty target name keeps the new request from running this handler again when it
      // completes.
      music->PlayId(L"long2", L"", 1);
    };
    Frame(600);
    EXPECT_EQ(target->cues.size(), 1u);
    EXPECT_EQ(IdOn(music, 0), L"long2");
    // Exactly one: long was released once, and stopping it from its own cue did not touch the
    // piece that replaced it.
    EXPECT_EQ(music->GetLiveCount(), 1);
  }
}

TEST_F(SoundPlayerEngineTest, StopReleasesOneRequestWithoutItsCue) {
  SoundPlayer* player = MakePlayer({0}, SoundPlayer::SPQM_BACK, 0);
  player->PlayId(L"long", L"target", 1);
  Frame();
  player->PlayId(L"short", L"target", 1);
  player->PlayId(L"short", L"target", 1);
  ASSERT_EQ(player->GetWaitingCount(), 2);
  // Both waiting requests have the same id, so only the pointer shows which is left: Stop takes
  // the first match.
  SoundData* second = player->GetWaitingList().data[1];
  player->Stop(L"short");
  ASSERT_EQ(player->GetWaitingCount(), 1);
  EXPECT_EQ(player->GetWaitingList().data[0], second);
  EXPECT_TRUE(Logged(L"SoundPlayer::Stop() - Stopping sound id = short, SoundData = "));
  player->Stop(L"long");
  EXPECT_EQ(player->CountBusy(), 0);
  player->StopChannel(7);
  EXPECT_TRUE(Logged(L"SoundPlayer::StopChannel() - Invalid channel: 7"));
  Frames(5);
  EXPECT_EQ(IdOn(player, 0), L"");  // the waiting short one started and ended
  // The one cue comes from the short request that played to its end; the two stopped ones gave
  // none.
  EXPECT_EQ(target->cues.size(), 1u);
}

TEST_F(SoundPlayerEngineTest, ForgottenTargetsAreNotCued) {
  SoundPlayer* player = MakePlayer({0}, SoundPlayer::SPQM_IF_FREE, 500);
  player->PlayId(L"long", L"target", 1);
  player->PlayId(L"long2", L"target", 1);  // no free channel: only timed
  // Forgetting reaches requests on a channel and those only timed. They still run out and are
  // released, but no longer name anyone to cue.
  player->ForgetCueTarget(L"target");
  Frame(600);
  EXPECT_TRUE(target->cues.empty());
  EXPECT_EQ(player->GetLiveCount(), 0);
}

TEST_F(SoundPlayerEngineTest, SettingEventsSetTheVolumeAtOnce) {
  SoundPlayer* player = MakePlayer({0}, SoundPlayer::SPQM_INTERRUPT, 0);
  player->PlayId(L"long", L"", 1);
  // The value is scaled by 128/1000 and cut to a whole number: 500 gives 64, and 71 gives 9.09, so
  // 9. The order of cases matters: code 7 is not the volume's, so its case expects the 128 set
  // just before it.
  struct Case {
    intptr_t code, value;
    int32_t volume;
  };
  // The cut-off: 71 gives 9, the least volume that plays; 70 gives 8, silent.
  for (const Case& c : {Case{100, 500, 64}, Case{100, 60, 0}, Case{100, 71, 9}, Case{100, 70, 0},
                        Case{100, 1000, 128}, Case{7, 500, 128}}) {
    om::Event event;
    event.SetType(sceneevent::kValueChanged);
    event.SetCode(c.code);
    event.SetData1(c.value);
    EXPECT_FALSE(player->HandleEvent(event));
    EXPECT_EQ(player->GetVolume(), c.volume) << c.code << " " << c.value;
    // Read without a frame in between, so the playing stream must change within HandleEvent. A
    // volume of 128 reaches it as 1.28.
    EXPECT_FLOAT_EQ(om::Channel::GetChannel(0)->GetStream()->getVolume(), c.volume / 100.0f);
  }
}

TEST_F(SoundPlayerEngineTest, PitchReachesPlayingAndLaterSounds) {
  SoundPlayer* player = MakePlayer({0, 1}, SoundPlayer::SPQM_BACK, 0);
  player->SetQueueMode(SoundPlayer::SPQM_INTERRUPT);
  player->PlayId(L"long", L"", 1);
  player->SetScale(1.5f);
  EXPECT_FLOAT_EQ(om::Channel::GetChannel(0)->GetStream()->getPitchShift(), 1.5f);
  player->SetQueueMode(SoundPlayer::SPQM_BACK);
  player->PlayId(L"long2", L"", 1);
  Frame();
  // Channel 0 is still busy with long, so the queued sound starts on channel 1 and takes the pitch
  // set before it was requested.
  EXPECT_EQ(IdOn(player, 1), L"long2");
  EXPECT_FLOAT_EQ(om::Channel::GetChannel(1)->GetStream()->getPitchShift(), 1.5f);
}

TEST_F(SoundPlayerEngineTest, AssigningAndUnassigningChannels) {
  SoundPlayer* player = MakePlayer({}, SoundPlayer::SPQM_INTERRUPT, 0);
  EXPECT_TRUE(player->AssignChannel(3));
  EXPECT_FALSE(player->AssignChannel(3));
  EXPECT_TRUE(Logged(L"SoundPlayer::AssignChannel() - Channel already assigned: 3"));
  EXPECT_FALSE(player->AssignChannel(-1));
  EXPECT_EQ(om::Channel::GetChannelCount(), 32);
  EXPECT_TRUE(player->AssignChannel(40));
  // Assigning an index past the end grows the shell's channels to index + 1, here from 32 to 41;
  // the refused -1 changed nothing.
  EXPECT_EQ(om::Channel::GetChannelCount(), 41);
  ASSERT_NE(player->ChannelByIndex(40), nullptr);
  EXPECT_EQ(player->ChannelByIndex(40)->channel, om::Channel::GetChannel(40));

  player->PlayId(L"long", L"target", 1);
  // ChannelByIndex takes the shell index, 3, while On takes the position in the player's list, 0;
  // both reach the same channel.
  EXPECT_EQ(player->ChannelByIndex(3)->soundData, On(player, 0));
  player->ListBusy();
  EXPECT_TRUE(Logged(L"Listing busy channels on SFX:"));
  // The busy list numbers channels by position in the player, so shell channel 3 appears as 0.
  EXPECT_TRUE(Logged(L" Channel 0 = 0x"));
  EXPECT_TRUE(player->AnyBusy());
  // Taking a busy channel away stops its sound and releases its request, without a cue.
  player->UnassignChannel(3);
  EXPECT_EQ(player->ChannelByIndex(3), nullptr);
  EXPECT_FALSE(player->AnyBusy());
  EXPECT_FALSE(om::Channel::GetChannel(3)->IsPlaying());
  player->UnassignChannel(3);
  EXPECT_TRUE(Logged(L"SoundPlayer::UnassignChannel() - Invalid channel: 3"));
  EXPECT_TRUE(target->cues.empty());
}

TEST_F(SoundPlayerEngineTest, TracesOnlyWithAnId) {
  SoundPlayer* player = MakePlayer({0}, SoundPlayer::SPQM_INTERRUPT, 0);
  player->SetID(0);
  player->PlayId(L"long", L"", 1);
  player->StopAll();
  // These checks must come before the id is set back to 1, because the traced calls below write
  // the same lines to the log.
  EXPECT_FALSE(Logged(L"SoundPlayer::Play("));
  EXPECT_FALSE(Logged(L"Sound done"));
  Frame();
  player->SetID(1);
  player->PlayId(L"long", L"", 1);
  // Copied before StopAll, which releases the request and leaves its pointer dead.
  const int32_t handle = On(player, 0)->handle;
  player->StopAll();
  EXPECT_TRUE(Logged(L"SoundPlayer::Play( " + std::to_wstring(handle) + L",  )"));
  EXPECT_TRUE(Logged(L"SoundPlayer::SoundStart() - long playing on channel 0"));
  EXPECT_TRUE(Logged(L"Sound done, resID = long, SoundData = 0x"));
}

// The player dies with one request in each state: long playing, short waiting and long2 only
// timed.
TEST_F(SoundPlayerEngineTest, DestroyingAPlayerReleasesEverythingAndItsChannels) {
  SoundPlayer* player = MakePlayer({0}, SoundPlayer::SPQM_BACK, 500);
  player->PlayId(L"long", L"target", 1);
  Frame();
  player->PlayId(L"short", L"target", 1);
  player->SetDefaults(5, 100, 500);
  player->PlayId(L"long2", L"target", 1);
  players.clear();
  // The channel outlives the player, so it must no longer hold it as the one to cue.
  EXPECT_EQ(om::Channel::GetChannel(0)->GetCue(), nullptr);
  EXPECT_FALSE(om::Channel::GetChannel(0)->IsPlaying());
  // 800 ms, past the 500 ms time-outs of all three requests.
  Frames(50);
  EXPECT_TRUE(target->cues.empty());
}

TEST_F(SoundPlayerEngineTest, ASecondThreadPlaysWhileTheMainThreadCycles) {
  // The time-out must not be 0: a request without a free channel would then complete inside PlayId
  // and cue the target from the loader thread, while the target's list has no lock.
  SoundPlayer* player = MakePlayer({0, 1, 2, 3}, SoundPlayer::SPQM_IF_FREE, 40);
  std::atomic<bool> done{false};
  std::thread loader([&] {
    for (int i = 0; i < 2000; ++i) {
      player->PlayId(i % 2 ? L"short" : L"short2", L"target", 1);
      player->PlayRandom(L"grp", L"", 1);
      if (i % 50 == 0) player->StopAll();
    }
    done = true;
  });
  int frames = 0;
  while (!done && frames < 100000) {
    Frame(5);
    ++frames;
  }
  loader.join();
  // 200 ms, well past the 40 ms time-out, so even requests that never had a channel complete. The
  // number of cues is left unchecked, since it depends on how the threads interleave.
  Frames(20, 10);
  EXPECT_EQ(player->GetLiveCount(), 0);
  EXPECT_EQ(player->GetTimedCount(), 0);
  EXPECT_EQ(player->CountBusy(), 0);
}

}  // namespace
