// The game's tuning values, texts and sounds in the running game, from the
// shipped content: the tuning element of cfg/Resources.xml, the text table,
// every cue of xml/audio.XML with a sound that decodes, the loading theme
// during loading and the menu's music crossfading in when the main menu
// comes, on both loading paths.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "game/core/data/GameAudio.h"
#include "game/core/app/TWScript.h"
#include "game/core/data/TextTable.h"
#include "game/core/app/Thornwall.h"
#include "scene/resources/ResSound.h"
#include "scene/resources/ResourceManager.h"
#include "scene/sound/SoundPlayer.h"
#include "shell/audio/Sound.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

GameHarness::Settings Settings(bool threaded) {
  GameHarness::Settings s;
  s.threaded = threaded;
  s.splash = false;
  return s;
}

// The id playing on the player's first channel.
std::wstring Playing(SoundPlayer& player) {
  const auto& channels = player.GetChannelList();
  if (channels.count == 0 || !channels.data[0]->soundData) return L"";
  return channels.data[0]->soundData->resID;
}

TEST(GameSounds, TheShippedTuningAndTextsAreRead) {
  GameHarness game(Settings(false));
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  const Thornwall& app = *game.Game();
  const MiscSettings& misc = app.GetMiscSettings();
  EXPECT_EQ(misc.profileVersion, 1);
  EXPECT_EQ(misc.mouseFudgeFactorSquared, 64);
  EXPECT_EQ(misc.drawOrderOverlays, 1000);
  EXPECT_EQ(misc.highlightColor, om::Color(96, 96, 96, 255));
  EXPECT_FLOAT_EQ(misc.difficulty[2].speed, 1.0f);
  EXPECT_GT(misc.difficulty[4].health, misc.difficulty[0].health);
  EXPECT_EQ(app.GetStatBarLayout().SegmentPosition(StatBarLayout::kDamage, 15), om::Point(457, 544));
  // The bar is full when the loader's steps are done.
  EXPECT_EQ(app.GetLoadItemsExpected(), app.GetLoadItemsDone());
  // Normal difficulty while no profile is current.
  EXPECT_FLOAT_EQ(app.ScaleBySpeedScalar(30.0f), 30.0f);
  EXPECT_FLOAT_EQ(app.ScaleByScoreScalar(100.0f, 4), 100.0f * misc.difficulty[4].score);

  ASSERT_NE(g_pTextTable, nullptr);
  EXPECT_EQ(g_pTextTable->GetText(L"tt_play"), L"Out to the garden: choose a level and play.");
  EXPECT_FALSE(g_pTextTable->GetText(L"locked_challenge").empty());
  EXPECT_FALSE(game.Logged(L"TuningValues::Load()"));
}

TEST(GameSounds, EveryCueHasASoundThatPlays) {
  GameHarness game(Settings(false));
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  ASSERT_NE(g_pGameAudio, nullptr);
  const std::vector<AudioEntry> cues = g_pGameAudio->Cues();
  ASSERT_GE(cues.size(), 40u);
  for (const char* id : {"sf_loadTheme", "sf_mainTheme", "sf_lsMusic", "mainTheme", "sf_coin", "sf_waveOver",
                         "sf_flowerHit", "sf_enemyDeath", "sf_testVoice", "sfxClick"}) {
    EXPECT_TRUE(g_pGameAudio->FindCue(std::wstring(id, id + std::strlen(id)))) << id;
  }
  for (const AudioEntry& cue : cues) {
    SCOPED_TRACE(cue.id);
    // An effect looped 0 times would be cut off by the effect player's
    // time-out in the next frame.
    EXPECT_GE(cue.loops, 1);
    ResSound* sound = g_pResourceManager->LoadSound(cue.id);
    ASSERT_NE(sound, nullptr);
    if (cue.kind == AudioEntry::kSoundEffect) {
      EXPECT_GE(sound->GetCount(), 2);  // a group of takes
    }
    for (int32_t i = 0; i < sound->GetCount(); ++i) {
      ASSERT_NE(sound->GetSound(i), nullptr);
      EXPECT_TRUE(sound->GetSound(i)->IsLoaded());
    }
  }
}

TEST(GameSounds, TheLoadingThemeGivesWayToTheMenusMusic) {
  for (bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "synchronous");
    GameHarness game(Settings(threaded));
    ASSERT_TRUE(game.Start());
    ASSERT_NE(g_pGameAudio, nullptr);
    // The players stand in the scene, on the last four channels and below.
    EXPECT_EQ(g_pGameAudio->MusicPlayer(0).GetName(), L"Music0");
    EXPECT_EQ(g_pGameAudio->VoicePlayer().GetChannelList().data[0]->index, 31);
    EXPECT_EQ(g_pSoundPlayer->GetName(), L"SFX");

    bool heardLoadingTheme = false;
    // The loading thread decodes the sounds and pictures meanwhile: the
    // frames wait a little for it (a busy machine may take many of them).
    for (int i = 0; i < 60000 && game.State() != TWScript::kMainMenu; ++i) {
      ASSERT_EQ(game.RunFrames(1), 1);
      if (game.State() == TWScript::kLoading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      for (int p = 0; p < 2; ++p) heardLoadingTheme |= Playing(g_pGameAudio->MusicPlayer(p)) == L"sf_loadTheme";
    }
    ASSERT_EQ(game.State(), TWScript::kMainMenu);
    EXPECT_TRUE(heardLoadingTheme || threaded);  // a quick loader may end before a frame shows it
    EXPECT_EQ(g_pGameAudio->CurrentMusicId(), L"sf_mainTheme");
    EXPECT_EQ(Playing(g_pGameAudio->MusicPlayer(g_pGameAudio->CurrentMusicPlayer())), L"sf_mainTheme");
    // The crossfade of 1.5 s ends with the loading theme gone.
    game.RunFrames(150);
    EXPECT_EQ(g_pGameAudio->OutgoingMusicPlayer(), -1);
    EXPECT_EQ(Playing(g_pGameAudio->MusicPlayer(1 - g_pGameAudio->CurrentMusicPlayer())), L"");
    EXPECT_EQ(Playing(g_pGameAudio->MusicPlayer(g_pGameAudio->CurrentMusicPlayer())), L"sf_mainTheme");
  }
}

}  // namespace
