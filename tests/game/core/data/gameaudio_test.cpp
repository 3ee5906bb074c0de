// Game audio over recording players: the channels and defaults of the four
// players, the cue list of xml\audio.XML, what each kind of cue plays, the
// music's no-restart rule, blend 0 and the crossfade at fixed frame times,
// the volume function at start and when a volume is set, and a play from the
// loading thread. Then once over real players on the null audio device.
#include "game/core/data/GameAudio.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/system/Debug.h"
#include "scene/core/RootItem.h"
#include "scene/resources/ResourceManager.h"
#include "shell/config/OptionList.h"
#include "tests/scene/sound/SoundPlayerFixture.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/ShellFileTest.h"

namespace {

using testsupport::RecordingSoundPlayer;
using testsupport::SoundCallLog;
using Lines = std::vector<std::wstring>;

// The cues cover the cases one by one: an entry without type or loops, music with no blendTime,
// with 0 and with a positive one, a type in other letter case, and sf_coin twice with different
// types. The tests count on nine elements and on these blend times, so an added element changes
// CueCount and a changed blendTime changes the expected fade volumes.
const char* const kCues =
    "<audio>"
    "<sound id='sf_coin' file='sounds/coin.ogg' group='3' type='sfx' loops='1'/>"
    "<sound id='sf_plain' file='sounds/plain.ogg'/>"
    "<sound id='sf_loadTheme' file='sounds/load.ogg' type='music' loops='2'/>"
    "<sound id='sf_mainTheme' file='sounds/menu.ogg' type='music' loops='2' blendTime='2'/>"
    "<sound id='sf_lsMusic' file='sounds/ls.ogg' type='music' loops='2' blendTime='1.5'/>"
    "<sound id='sf_victoryTheme' file='sounds/win.ogg' type='music' loops='1' blendTime='0'/>"
    "<sound id='sf_testVoice' file='sounds/voice.ogg' type='voice' loops='1'/>"
    "<sound id='sf_odd' file='sounds/odd.ogg' type='SFX' blendTime='-1'/>"
    "<sound id='sf_coin' file='sounds/other.ogg' type='music'/>"
    "</audio>";

// Holds one GameAudio whose four players write their calls as text lines into one shared log, so a
// test can compare the order of calls across players. The effects player is the fixture's own and
// is reached through g_pSoundPlayer; the other three come from the factory given to the
// constructor.
class GameAudioTest : public testsupport::PlainFileTest {
 protected:
  void SetUp() override {
    testsupport::PlainFileTest::SetUp();
    _savedRoot = g_pRootItem;
    _savedManager = g_pResourceManager;
    _savedSfx = g_pSoundPlayer;
    // LoadAudioXml declares its file with the resource manager, and the started players hang under
    // the root item, so both globals must point at live objects before a test calls into the
    // audio.
    g_pRootItem = &root;
    g_pResourceManager = &manager;
    g_pSoundPlayer = &sfx;
    options.SetFileName(L"options.cfg");
    options.Load();
    // Three different values, so that a player started from another player's option shows up: 128
    // becomes player volume 100, 64 becomes 50 and 100 becomes 78.
    options.SetValue(om::OptionList::kMusicVolume, L"128");
    options.SetValue(om::OptionList::kSoundsVolume, L"64");
    options.SetValue(om::OptionList::kVoiceVolume, L"100");
    ASSERT_TRUE(work.Write("xml/audio.XML", kCues));
    const wchar_t* const labels[] = {L"Music0", L"Music1", L"Voice"};
    int made = 0;
    // The factory captures labels and made by reference, and both end with SetUp, so it may run
    // only while the constructor does. The order of its calls decides the labels: the two music
    // players, then voice. A fourth call would read past the array.
    audio = std::make_unique<GameAudio>(32, [&]() -> std::unique_ptr<SoundPlayer> {
      return std::make_unique<RecordingSoundPlayer>(labels[made++], log);
    });
    audio->SetOptions(&options);
  }

  void TearDown() override {
    // GameAudio goes first, while the log, the options and the globals it was set up with still
    // stand. The effects player is a member of the fixture, so it is taken off the root by hand;
    // the parent is tested because not every test calls InitAudioPlayers.
    audio.reset();
    if (sfx.GetParent()) sfx.GetParent()->DetachChild(&sfx);
    g_pRootItem = _savedRoot;
    g_pResourceManager = _savedManager;
    g_pSoundPlayer = _savedSfx;
    testsupport::PlainFileTest::TearDown();
  }

  // The cast holds because the factory in SetUp makes nothing but RecordingSoundPlayer objects; a
  // factory that returned another type would make it undefined.
  RecordingSoundPlayer& Music(int i) { return static_cast<RecordingSoundPlayer&>(audio->MusicPlayer(i)); }
  RecordingSoundPlayer& Voice() { return static_cast<RecordingSoundPlayer&>(audio->VoicePlayer()); }

  // Loaded, started, and the log emptied.
  void Ready() {
    audio->InitAudioPlayers();
    ASSERT_TRUE(audio->LoadAudioXml());
    // InitAudioPlayers logs one SetDefaults line for each player. Taking them here leaves the next
    // Take with only what the test itself caused.
    log.Take();
  }

  RootItem root;
  ResourceManager manager;
  // Stands before the players that write to it: members are destroyed in reverse order, so the log
  // outlives them.
  SoundCallLog log;
  RecordingSoundPlayer sfx{L"SFX", log};
  om::OptionList options;
  std::unique_ptr<GameAudio> audio;

 private:
  RootItem* _savedRoot = nullptr;
  ResourceManager* _savedManager = nullptr;
  SoundPlayer* _savedSfx = nullptr;
};

TEST_F(GameAudioTest, GivesTheChannelsAndStartsThePlayersFromTheOptions) {
  // The 32 channels are split from the top: 31 for voice, 30 and 29 for the two music players, and
  // the remaining 0 to 28 for effects. The check comes before InitAudioPlayers because the
  // channels are already given by then.
  std::vector<int32_t> effects;
  for (int32_t i = 0; i <= 28; ++i) effects.push_back(i);
  EXPECT_EQ(sfx.channels, effects);
  EXPECT_EQ(Music(0).channels, std::vector<int32_t>{29});
  EXPECT_EQ(Music(1).channels, std::vector<int32_t>{30});
  EXPECT_EQ(Voice().channels, std::vector<int32_t>{31});

  audio->InitAudioPlayers();
  // The option values 64, 128 and 100 through the one volume function.
  EXPECT_EQ(log.Take(), (Lines{L"SFX SetDefaults 5 50 30000", L"Music0 SetDefaults 0 100 0",
                               L"Music1 SetDefaults 0 100 0", L"Voice SetDefaults 0 78 0"}));
  // The labels in the log and the names of the items are separate things: the voice player logs as
  // Voice but must be named gpVoice.
  const std::pair<SoundPlayer*, const wchar_t*> named[] = {
      {&sfx, L"SFX"}, {&Music(0), L"Music0"}, {&Music(1), L"Music1"}, {&Voice(), L"gpVoice"}};
  for (const auto& [player, name] : named) {
    EXPECT_EQ(player->GetName(), name);
    EXPECT_EQ(player->GetParent(), &root) << name;
    EXPECT_EQ(player->GetPriority(), 0x7FFFFFFF) << name;
  }
  // Player 0 counts as current before any music has played, and -1 means that no player is fading
  // out.
  EXPECT_EQ(audio->CurrentMusicPlayer(), 0);
  EXPECT_EQ(audio->OutgoingMusicPlayer(), -1);
}

TEST_F(GameAudioTest, ReadsEachChildAsACueOnce) {
  ASSERT_TRUE(audio->LoadAudioXml());
  EXPECT_TRUE(audio->IsLoaded());
  // The second sf_coin is counted as well, although FindCue answers with the first.
  EXPECT_EQ(audio->CueCount(), 9u);
  // A cue crossfades only with a blend time above 0; absent, 0 and -1 all give false below. A
  // missing type reads as a sound effect and missing loops as 0.
  struct Expect {
    const wchar_t* id;
    int32_t kind, loops;
    float blend;
    bool crossfade;
  };
  const Expect expected[] = {
      {L"sf_coin", AudioEntry::kSoundEffect, 1, 0.0f, false},  // the first of two entries
      {L"sf_plain", AudioEntry::kSoundEffect, 0, 0.0f, false},
      {L"sf_mainTheme", AudioEntry::kMusic, 2, 2.0f, true},
      {L"sf_victoryTheme", AudioEntry::kMusic, 1, 0.0f, false},
      {L"sf_testVoice", AudioEntry::kOther, 1, 0.0f, false},
      {L"sf_odd", AudioEntry::kOther, 0, -1.0f, false},  // types compare exactly
  };
  for (const Expect& e : expected) {
    const std::optional<AudioEntry> cue = audio->FindCue(e.id);
    ASSERT_TRUE(cue) << e.id;
    EXPECT_EQ(cue->kind, e.kind) << e.id;
    EXPECT_EQ(cue->loops, e.loops) << e.id;
    EXPECT_FLOAT_EQ(cue->blendTime, e.blend) << e.id;
    EXPECT_EQ(cue->crossfade, e.crossfade) << e.id;
  }
  // The same file was declared as a resource list.
  ResID declared;
  EXPECT_TRUE(manager.FindDeclared(L"sf_loadTheme", declared));

  // The list is read only once: with the file rewritten, a second load keeps the nine cues and
  // does not learn sf_new.
  ASSERT_TRUE(work.Write("xml/audio.XML", "<audio><sound id='sf_new' file='x.ogg'/></audio>"));
  audio->LoadAudioXml();
  EXPECT_EQ(audio->CueCount(), 9u);
  EXPECT_FALSE(audio->FindCue(L"sf_new"));
}

TEST_F(GameAudioTest, AMissingFilePlaysNothing) {
  std::wstring text;
  // The sink writes into a local string, so it is taken away again before the test ends, and
  // straight after the load so that the text holds only the load's messages.
  plat::SetDebugSink([&](const std::wstring& line) { text += line + L"\n"; });
  EXPECT_FALSE(audio->LoadAudioXml(L"xml/none.XML"));
  plat::SetDebugSink(nullptr);
  EXPECT_NE(text.find(L"could not read xml/none.XML"), std::wstring::npos) << text;
  audio->InitAudioPlayers();
  log.Take();
  // SetUp did write an xml/audio.XML with sf_coin in it. Silence here shows that neither the
  // failed load nor PlayAudio falls back to that file.
  audio->PlayAudio(L"sf_coin");
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(GameAudioTest, EachKindPlaysOnItsPlayer) {
  Ready();
  audio->PlayAudio(L"sf_coin");         // an effect: a random member of its group
  audio->PlayAudio(L"sf_testVoice");    // voice
  audio->PlayAudio(L"sf_unknown");      // no cue: nothing
  audio->PlayAudio(L"SF_COIN");         // ids compare exactly
  // The last number in each line is the cue's loop count. Effects go out through PlayRandom, other
  // kinds through PlayId.
  EXPECT_EQ(log.Take(), (Lines{L"SFX PlayRandom sf_coin 1", L"Voice PlayId sf_testVoice 1"}));

  EXPECT_TRUE(audio->IsAudioPlaying(GameAudio::kEffects));
  EXPECT_FALSE(audio->IsAudioPlaying(GameAudio::kMusic));
  EXPECT_TRUE(audio->IsAudioPlaying(GameAudio::kVoice));
  EXPECT_TRUE(audio->IsAudioPlaying(7));  // any other category is voice
  audio->StopAudio(GameAudio::kEffects);
  audio->StopAudio(5);
  EXPECT_EQ(log.Take(), (Lines{L"SFX StopAll", L"Voice StopAll"}));
  EXPECT_FALSE(audio->IsAudioPlaying(GameAudio::kEffects));
  EXPECT_FALSE(audio->IsAudioPlaying(GameAudio::kVoice));
}

TEST_F(GameAudioTest, TheCurrentMusicIsNotStartedAgain) {
  Ready();
  audio->PlayAudio(L"sf_loadTheme");
  // Both music players are stopped even though neither was playing; the piece then starts on the
  // current one, player 0.
  EXPECT_EQ(log.Take(), (Lines{L"Music0 StopAll", L"Music1 StopAll", L"Music0 PlayId sf_loadTheme 2"}));
  EXPECT_EQ(audio->CurrentMusicId(), L"sf_loadTheme");
  EXPECT_TRUE(audio->IsAudioPlaying(GameAudio::kMusic));

  // The id alone decides: PlayAudio compares with the current music id and does not ask whether
  // the player still sounds. A piece that ended by itself must therefore be stopped or replaced
  // before it can start again.
  audio->PlayAudio(L"sf_loadTheme");
  // Not even after its player has fallen silent by itself.
  Music(0).End(L"sf_loadTheme");
  EXPECT_FALSE(audio->IsAudioPlaying(GameAudio::kMusic));
  audio->PlayAudio(L"sf_loadTheme");
  EXPECT_TRUE(log.Take().empty());

  audio->StopAudio(GameAudio::kMusic);
  EXPECT_EQ(audio->CurrentMusicId(), L"");
  audio->PlayAudio(L"sf_loadTheme");
  // The first two StopAll lines come from StopAudio, which also clears the current id; the next
  // two belong to the new play, which stops both players whatever their state.
  EXPECT_EQ(log.Take(), (Lines{L"Music0 StopAll", L"Music1 StopAll", L"Music0 StopAll", L"Music1 StopAll",
                               L"Music0 PlayId sf_loadTheme 2"}));
}

TEST_F(GameAudioTest, MusicWithoutBlendStopsBothPlayersFirst) {
  Ready();
  audio->PlayAudio(L"sf_loadTheme");
  log.Take();
  // A blend time of 0 cuts over even while the loading theme is playing. The piece reuses player
  // 0, so no second player takes part and nothing fades out.
  audio->PlayAudio(L"sf_victoryTheme");
  EXPECT_EQ(log.Take(), (Lines{L"Music0 StopAll", L"Music1 StopAll", L"Music0 PlayId sf_victoryTheme 1"}));
  EXPECT_EQ(audio->OutgoingMusicPlayer(), -1);
}

TEST_F(GameAudioTest, ACrossfadeWhileNothingPlaysStartsAtOnce) {
  Ready();
  // This cue has a blend time of 2, but with no music to fade from it takes the same path as a
  // piece without blend: no SetVolume 0, no second player, and a later update has nothing to do.
  audio->PlayAudio(L"sf_mainTheme");
  EXPECT_EQ(log.Take(), (Lines{L"Music0 StopAll", L"Music1 StopAll", L"Music0 PlayId sf_mainTheme 2"}));
  EXPECT_EQ(audio->OutgoingMusicPlayer(), -1);
  audio->UpdateMusicFade(0.5f);
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(GameAudioTest, CrossfadesAtFixedFrameTimes) {
  options.SetValue(om::OptionList::kMusicVolume, L"128");  // player volume 100
  Ready();
  audio->PlayAudio(L"sf_loadTheme");
  log.Take();
  audio->PlayAudio(L"sf_mainTheme");  // blend 2 s while the loading theme plays
  // The incoming player is set to 0 before it plays, so the new piece cannot be heard at full
  // volume for a moment. The outgoing player gets no call until the first update.
  EXPECT_EQ(log.Take(), (Lines{L"Music1 SetVolume 0", L"Music1 PlayId sf_mainTheme 2"}));
  EXPECT_EQ(audio->CurrentMusicPlayer(), 1);
  EXPECT_EQ(audio->OutgoingMusicPlayer(), 0);
  EXPECT_FLOAT_EQ(audio->FadeDuration(), 2.0f);

  audio->UpdateMusicFade(0.5f);
  // After 0.5 of 2 s the new piece is at a quarter, 25 of 100. The old one is expected at 74 and
  // not 75, so the outgoing volume must not be replaced by 100 minus the incoming one.
  EXPECT_EQ(log.Take(), (Lines{L"Music0 SetVolume 74", L"Music1 SetVolume 25"}));
  audio->UpdateMusicFade(0.5f);
  EXPECT_EQ(log.Take(), (Lines{L"Music0 SetVolume 49", L"Music1 SetVolume 50"}));
  audio->UpdateMusicFade(0.75f);
  // 1.75 of 2 s is 87.5 percent, expected as 88 for the new piece and 12 for the old.
  EXPECT_EQ(log.Take(), (Lines{L"Music0 SetVolume 12", L"Music1 SetVolume 88"}));
  audio->UpdateMusicFade(0.25f);  // 2 s reached: the old piece stops
  // The old player is stopped before its volume goes back to 100; the other order would let the
  // old piece sound at full volume. The reset leaves it ready for a piece that starts without a
  // fade.
  EXPECT_EQ(log.Take(), (Lines{L"Music0 StopAll", L"Music0 SetVolume 100", L"Music1 SetVolume 100"}));
  EXPECT_EQ(audio->OutgoingMusicPlayer(), -1);
  audio->UpdateMusicFade(0.5f);
  EXPECT_TRUE(log.Take().empty());

  // A change during a fade takes the incoming player as the outgoing one.
  audio->PlayAudio(L"sf_lsMusic");
  audio->UpdateMusicFade(0.75f);
  audio->PlayAudio(L"sf_mainTheme");
  // 0.75 s is half of this cue's 1.5 s, which gives 49 and 50. The next change then starts its
  // fade from zero with the players swapped: player 1, still fading out, is set to 0 and takes the
  // new piece, while player 0 begins to fade out.
  EXPECT_EQ(log.Take(), (Lines{L"Music0 SetVolume 0", L"Music0 PlayId sf_lsMusic 2", L"Music1 SetVolume 49",
                               L"Music0 SetVolume 50", L"Music1 SetVolume 0", L"Music1 PlayId sf_mainTheme 2"}));
  EXPECT_EQ(audio->OutgoingMusicPlayer(), 0);
  EXPECT_FLOAT_EQ(audio->FadeElapsed(), 0.0f);

  // Stopping the music ends the fade with it: both players back at full.
  audio->StopAudio(GameAudio::kMusic);
  EXPECT_EQ(log.Take(), (Lines{L"Music0 StopAll", L"Music1 StopAll", L"Music0 SetVolume 100",
                               L"Music1 SetVolume 100"}));
  EXPECT_EQ(audio->OutgoingMusicPlayer(), -1);
}

TEST_F(GameAudioTest, OneVolumeFunctionAtStartAndWhenAVolumeIsSet) {
  struct Case {
    double option;
    int32_t volume;
  };
  // The option runs to 128 and the player volume to 100: 64 * 100 / 128 is 50, and 100 gives 78.1,
  // expected as 78. An option of 1 gives 0.78 and must come out as 1, so simply cutting off the
  // fraction would fail. Values beyond either end are held at 0 and 100.
  const Case cases[] = {{-5, 0}, {0, 0}, {1, 1}, {9, 7}, {64, 50}, {100, 78}, {127, 99}, {128, 100}, {150, 100},
                        {160, 100}, {100000, 100}};
  for (const Case& c : cases) EXPECT_EQ(GameAudio::PlayerVolume(c.option), c.volume) << c.option;

  Ready();
  audio->SetAudioVolume(GameAudio::kEffects, 64);
  audio->SetAudioVolume(GameAudio::kMusic, 150);  // the fixed-volume command's value
  audio->SetAudioVolume(GameAudio::kVoice, 32);
  // The music category sets both music players. Only the player's side is held in range: 150
  // reaches the players as 100, while 32 becomes 25.
  EXPECT_EQ(log.Take(), (Lines{L"SFX SetVolume 50", L"Music0 SetVolume 100", L"Music1 SetVolume 100",
                               L"Voice SetVolume 25"}));
  // The options keep the values as given.
  EXPECT_EQ(options.GetValue(om::OptionList::kSoundsVolume), L"64");
  EXPECT_EQ(options.GetValue(om::OptionList::kMusicVolume), L"150");
  EXPECT_EQ(options.GetValue(om::OptionList::kVoiceVolume), L"32");

  // The stored 150 starts the players as the setting did.
  audio->InitAudioPlayers();
  EXPECT_EQ(log.Take(), (Lines{L"SFX SetDefaults 5 50 30000", L"Music0 SetDefaults 0 100 0",
                               L"Music1 SetDefaults 0 100 0", L"Voice SetDefaults 0 25 0"}));
  // And the crossfade runs up to the same volume.
  options.SetValue(om::OptionList::kMusicVolume, L"64");
  audio->PlayAudio(L"sf_loadTheme");
  audio->PlayAudio(L"sf_mainTheme");
  log.Take();
  audio->UpdateMusicFade(1.0f);
  // Option 64 means player volume 50, so halfway through the 2 s the pieces stand at 24 and 25.
  // The option was set directly, without SetAudioVolume, so the fade must take its top volume from
  // the options.
  EXPECT_EQ(log.Take(), (Lines{L"Music0 SetVolume 24", L"Music1 SetVolume 25"}));
  audio->UpdateMusicFade(1.0f);
  EXPECT_EQ(log.Take(), (Lines{L"Music0 StopAll", L"Music0 SetVolume 50", L"Music1 SetVolume 50"}));
}

TEST_F(GameAudioTest, APlayFromTheLoadingThreadIsPlayedOnTheMainThread) {
  Ready();
  std::thread loader([&] {
    audio->PlayAudio(L"sf_loadTheme");
    audio->PlayAudio(L"sf_coin");
  });
  loader.join();
  // The thread has been joined, so both calls have returned, yet no player was touched and no
  // music id set: they were only handed over.
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(audio->CurrentMusicId(), L"");

  audio->UpdateMusicFade(0.016f);
  // One update plays everything that was waiting, in the order in which it was handed over, and
  // the following update finds nothing left.
  EXPECT_EQ(log.Take(), (Lines{L"Music0 StopAll", L"Music1 StopAll", L"Music0 PlayId sf_loadTheme 2",
                               L"SFX PlayRandom sf_coin 1"}));
  EXPECT_EQ(audio->CurrentMusicId(), L"sf_loadTheme");
  audio->UpdateMusicFade(0.016f);
  EXPECT_TRUE(log.Take().empty());

  // A play on the main thread first plays what was handed over before it:
  // the menu's music crossfades from the loading theme, not the other way.
  audio->StopAudio(GameAudio::kMusic);
  log.Take();
  std::thread([&] { audio->PlayAudio(L"sf_loadTheme"); }).join();
  audio->PlayAudio(L"sf_mainTheme");
  // The waiting theme starts first, on player 0. The menu's cue then finds music playing and so
  // fades in on player 1; played the other way round, the loading theme, which has no blend, would
  // have cut it off.
  EXPECT_EQ(log.Take(), (Lines{L"Music0 StopAll", L"Music1 StopAll", L"Music0 PlayId sf_loadTheme 2",
                               L"Music1 SetVolume 0", L"Music1 PlayId sf_mainTheme 2"}));
  EXPECT_EQ(audio->CurrentMusicId(), L"sf_mainTheme");
}

// The same over real players: the null audio device on its manual clock.
class GameAudioDeviceTest : public testsupport::SoundPlayerTest {
 protected:
  void SetUp() override {
    SoundPlayerTest::SetUp();
    // Both tunes use the same long file, so the test tells them apart by id; file names serve only
    // to tell the members of the group apart.
    ASSERT_TRUE(dir.Write("audio.xml",
                          "<audio>"
                          "<sound id='sf_grp' file='snd/grp.wav' group='3' preload='yes' loops='1'/>"
                          "<sound id='sf_one' file='long.wav' preload='yes' loops='1'/>"
                          "<sound id='tune_a' file='long.wav' preload='yes' type='music' loops='2'/>"
                          "<sound id='tune_b' file='long.wav' preload='yes' type='music' loops='2' blendTime='1'/>"
                          "</audio>"));
    options.SetFileName(L"options.cfg");
    options.Load();
    options.SetValue(om::OptionList::kMusicVolume, L"128");
    options.SetValue(om::OptionList::kSoundsVolume, L"128");
    options.SetValue(om::OptionList::kVoiceVolume, L"128");
    // The effects player has to be in place before GameAudio is set up, since it gets its channels
    // without waiting for InitAudioPlayers.
    _savedSfx = g_pSoundPlayer;
    g_pSoundPlayer = &effects;
    audio = std::make_unique<GameAudio>();
    audio->SetOptions(&options);
    audio->InitAudioPlayers();
    ASSERT_TRUE(audio->LoadAudioXml(L"audio.xml"));
  }
  void TearDown() override {
    // Destroying GameAudio does not end the fixture's own effects player, so that one is detached
    // and stopped by hand before the base class tears down.
    audio.reset();
    if (effects.GetParent()) effects.GetParent()->DetachChild(&effects);
    effects.StopAll();
    g_pSoundPlayer = _savedSfx;
    SoundPlayerTest::TearDown();
  }

  SoundPlayer effects;
  om::OptionList options;
  std::unique_ptr<GameAudio> audio;

 private:
  SoundPlayer* _savedSfx = nullptr;
};

TEST_F(GameAudioDeviceTest, PlaysEffectsAndFadesMusicOnTheirChannels) {
  // Effects pick members of their group at random; each plays to its end.
  std::set<std::wstring> picked;
  // Two frames let each short sound end, so place 0 of the list shows the file just started.
  // Twelve plays have to reach all three members of the group.
  for (int i = 0; i < 12; ++i) {
    audio->PlayAudio(L"sf_grp");
    picked.insert(FileOn(&effects, 0));
    Frames(2);
  }
  EXPECT_EQ(picked.size(), 3u);
  audio->PlayAudio(L"sf_one");
  EXPECT_EQ(IdOn(&effects, 0), L"sf_one");
  Frames(2);
  EXPECT_TRUE(audio->IsAudioPlaying(GameAudio::kEffects));  // the loop count 1 is one whole play
  // Two frames were not enough to end the long file, but 72 in total are; the 80 frames further
  // down are therefore longer than one whole play.
  Frames(70);
  EXPECT_FALSE(audio->IsAudioPlaying(GameAudio::kEffects));

  audio->PlayAudio(L"tune_a");
  Frame();
  EXPECT_EQ(IdOn(&audio->MusicPlayer(0), 0), L"tune_a");
  EXPECT_EQ(audio->MusicPlayer(0).GetChannelList().data[0]->index, 29);
  audio->PlayAudio(L"tune_b");
  EXPECT_EQ(IdOn(&audio->MusicPlayer(1), 0), L"tune_b");
  EXPECT_EQ(audio->MusicPlayer(1).GetChannelList().data[0]->index, 30);
  // With a blend time of 1 s this is a quarter of the fade, so real players must show the same 74
  // and 25 as the recording ones.
  audio->UpdateMusicFade(0.25f);
  EXPECT_EQ(audio->MusicPlayer(0).GetVolume(), 74);
  EXPECT_EQ(audio->MusicPlayer(1).GetVolume(), 25);
  audio->UpdateMusicFade(0.75f);
  Frame();
  EXPECT_EQ(IdOn(&audio->MusicPlayer(0), 0), L"");
  EXPECT_EQ(IdOn(&audio->MusicPlayer(1), 0), L"tune_b");
  EXPECT_EQ(audio->MusicPlayer(1).GetVolume(), 100);
  // The looping piece goes on past its length.
  Frames(80);
  EXPECT_EQ(IdOn(&audio->MusicPlayer(1), 0), L"tune_b");
  audio->StopAudio(GameAudio::kMusic);
  EXPECT_FALSE(audio->IsAudioPlaying(GameAudio::kMusic));
}

}  // namespace
