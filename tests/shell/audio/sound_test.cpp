/*
 * Checks om::Sound together with the om::Channel pool that plays it: loading in the constructor or
 * later, the channel that Play picks, the cue at the end, volume, file names and loading on two
 * threads. The tests write small files, build a Sound from them, play it and read the outcome back
 * from the Channel objects. A cue does not arrive by itself: a test first advances time past the
 * sound's length and then calls Channel::CheckSoundEndCues, which passes the sound's name to the
 * recorder.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/system/Files.h"
#include "tests/support/ShellAudioFixture.h"

namespace {

using om::Channel;
using om::Sound;
using testsupport::CueRecorder;

class SoundTest : public testsupport::ShellAudioTest {};

TEST_F(SoundTest, LoadsAtOnceAndPlaysOnTheFirstFreeChannelWithItsNameAsCueData) {
  Sound sound(LevelFile("beep.wav", 100, 0.5f), false);
  EXPECT_TRUE(sound.IsLoaded());
  EXPECT_EQ(sound.GetVolume(), 100);
  // Channel 0 is taken directly, so Play has to pass over it and return 1.
  ASSERT_TRUE(Channel::GetChannel(0)->Play(&sound, 1, 0, nullptr, L""));
  CueRecorder cue;
  EXPECT_EQ(sound.Play(0, &cue), 1);
  EXPECT_TRUE(Channel::GetChannel(1)->IsPlaying());
  EXPECT_EQ(Channel::GetChannel(1)->GetCueData(), sound.GetName());
  Advance(200);
  Channel::CheckSoundEndCues();
  EXPECT_EQ(cue.cues, (std::vector<std::wstring>{sound.GetName()}));

  // With true as the second argument the constructor leaves the file alone until Load is called.
  Sound deferred(LevelFile("later.wav", 100, 0.5f), true);
  EXPECT_FALSE(deferred.IsLoaded());
  deferred.Load();
  EXPECT_TRUE(deferred.IsLoaded());
}

TEST_F(SoundTest, MissingFileLeavesNoSourceAndPlayTriesAgain) {
  const std::wstring name = om::ToWide(dir.File("late.wav"));
  Sound sound(name, false);
  EXPECT_FALSE(sound.IsLoaded());
  EXPECT_EQ(sound.GetVolume(), 100);
  EXPECT_TRUE(Logged(L"Sound::Load() - Cannot find " + name));

  // The file appears only after the failed load. Play loads again when there is no source, so the
  // same object recovers.
  ASSERT_TRUE(testsupport::WriteLevelWav(dir.File("late.wav"), 100, 0.5f));
  EXPECT_EQ(sound.Play(0, nullptr), 0);
  EXPECT_TRUE(sound.IsLoaded());
  EXPECT_TRUE(Channel::GetChannel(0)->IsPlaying());
}

TEST_F(SoundTest, UndecodableFileFailsOnItsChannelAndCuesAtTheNextCheck) {
  ASSERT_TRUE(dir.Write("noise.ogg", std::string(500, '\x5a')));
  Sound sound(om::ToWide(dir.File("noise.ogg")), false);
  EXPECT_FALSE(sound.IsLoaded());
  EXPECT_TRUE(Logged(L"Sound::Load() - Cannot decode "));
  CueRecorder cue;
  // Emptied here so that the failure line found below must come from Play and not from the
  // constructor.
  ClearLog();
  EXPECT_EQ(sound.Play(0, &cue), 0);  // the channel's index, though nothing plays
  EXPECT_TRUE(Logged(L"   Failed."));
  EXPECT_FALSE(Channel::GetChannel(0)->IsPlaying());
  // A play that failed still owes its cue, so code that waits for the end of the sound is not left
  // waiting.
  Channel::CheckSoundEndCues();
  EXPECT_EQ(cue.cues, (std::vector<std::wstring>{sound.GetName()}));
}

TEST_F(SoundTest, WithEveryChannelBusyItPlaysOnTheSpare) {
  Sound sound(LevelFile("loop.wav", 100, 0.5f), false);
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(Channel::GetChannel(i)->Play(&sound, 1, 0, nullptr, L""));
  EXPECT_EQ(sound.Play(0, nullptr), -1);
  Channel* spare = Channel::GetChannel(-1);
  EXPECT_EQ(spare->GetIndex(), -1);
  EXPECT_TRUE(spare->IsPlaying());
  ASSERT_TRUE(spare->GetStream());
  // Holding the first stream keeps it alive, so the new stream cannot get the same address and the
  // comparison below means something.
  plat::audio::OutputStreamPtr first(spare->GetStream());
  EXPECT_EQ(sound.Play(0, nullptr), -1);
  EXPECT_NE(spare->GetStream(), first.get());  // each play replaces the spare's stream
  first = nullptr;
  Advance(200);
  EXPECT_FALSE(spare->IsPlaying());
  EXPECT_EQ(Channel::GetChannelCount(), 32);
}

TEST_F(SoundTest, VolumeIsReadWhenAChannelPlaysIt) {
  Sound sound(LevelFile("soft.wav", 1000, 0.5f), false);
  sound.SetVolume(40);
  EXPECT_EQ(sound.GetVolume(), 40);
  ASSERT_EQ(sound.Play(0, nullptr), 0);
  // Volume 40 out of 100 reaches the stream as 0.4.
  EXPECT_EQ(Channel::GetChannel(0)->GetStream()->getVolume(), 0.4f);
  sound.ApplyVolume(80);  // the playing channel keeps its level
  EXPECT_EQ(sound.GetVolume(), 80);
  EXPECT_EQ(Channel::GetChannel(0)->GetStream()->getVolume(), 0.4f);
  ASSERT_EQ(sound.Play(0, nullptr), 1);
  EXPECT_EQ(Channel::GetChannel(1)->GetStream()->getVolume(), 0.8f);
}

TEST_F(SoundTest, NamesKeepTheirFullLengthAndMatchAnyCaseAndSeparator) {
  const std::string longName(150, 'n');
  ASSERT_TRUE(testsupport::WriteLevelWav(dir.File(longName + ".wav"), 10, 0.5f));
  Sound longSound(om::ToWide(dir.File(longName + ".wav")), false);
  EXPECT_TRUE(longSound.IsLoaded());
  EXPECT_EQ(longSound.GetName(), om::ToWide(dir.File(longName + ".wav")));

  ASSERT_TRUE(plat::MakeDirectories(dir.File("Sounds")));
  ASSERT_TRUE(testsupport::WriteLevelWav(dir.File("Sounds/Beep.wav"), 10, 0.5f));
  testsupport::ScopedChdir here(dir.Path());
  // The disk holds Sounds/Beep.wav. The lookup bridges case and backslash, while GetName returns
  // the name as it was asked for.
  Sound relative(L"SOUNDS\\beep.WAV", false);
  EXPECT_TRUE(relative.IsLoaded());
  EXPECT_EQ(relative.GetName(), L"SOUNDS\\beep.WAV");

  Sound wide(L"Sounds\\Beep\u0142.wav", false);  // no byte-for-byte file name
  EXPECT_FALSE(wide.IsLoaded());
}

TEST_F(SoundTest, SoundsLoadedOnTwoThreadsAtOnceOpenTheirOwnFiles) {
  std::vector<std::wstring> names;
  // Lengths run from 10 to 17, so a Sound that opened another one's file shows up in getLength.
  for (int i = 0; i < 8; ++i) names.push_back(LevelFile("t" + std::to_string(i) + ".wav", 10 + i, 0.5f));
  std::vector<std::unique_ptr<Sound>> a(8), b(8);
  std::thread first([&] {
    for (int i = 0; i < 8; ++i) a[i] = std::make_unique<Sound>(names[i], false);
  });
  std::thread second([&] {
    // Runs backwards so that the two threads are mostly busy with different files. Each thread
    // fills only its own vector, and both are read after the joins.
    for (int i = 7; i >= 0; --i) b[i] = std::make_unique<Sound>(names[i], false);
  });
  first.join();
  second.join();
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(a[i]->IsLoaded());
    ASSERT_TRUE(b[i]->IsLoaded());
    EXPECT_EQ(a[i]->GetSource()->getLength(), 10 + i);
    EXPECT_EQ(b[i]->GetSource()->getLength(), 10 + i);
  }
}

}  // namespace
