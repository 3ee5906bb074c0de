// The options screen's commands in the running game: volumes from the
// sliders and the step buttons, the fixed-volume buttons, the knobs placed
// from the stored volumes (and every volume surviving the knob), the check
// boxes and when the profile's options reach its file, and the way back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/GameAudio.h"
#include "scene/core/RootItem.h"
#include "scene/resources/XmlData.h"
#include "scene/widgets/Button.h"
#include "scene/widgets/SliderKnob.h"
#include "shell/config/OptionList.h"
#include "tests/support/GameHarness.h"
#include "tests/support/RecordingSoundPlayer.h"

namespace {

using testsupport::GameHarness;

class OptionsScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
    App().SetCurrentProfile(-1);
  }

  Thornwall& App() { return *game.Game(); }
  std::wstring Option(int32_t id) { return App().GetOptions()->GetValue(id); }
  void SetOption(int32_t id, int32_t value) { App().GetOptions()->SetValue(id, std::to_wstring(value)); }

  // A knob on a track of the length, in the menu's items.
  SliderKnob* AddKnob(const wchar_t* name, int32_t clickId, int32_t track) {
    auto* knob = new SliderKnob();
    g_pRootItem->AddCreatedItem(knob);
    App().MenuItems()->AddChild(knob);
    XmlData element;
    const std::string xml = "<k clickID='" + std::to_string(clickId) + "' confines='200,300," + std::to_string(track) +
                            ",0' position='200,300'/>";
    EXPECT_TRUE(element.Parse(xml.c_str(), L""));
    knob->ApplyProperties(&element, knob);
    knob->SetName(name);
    game.RunFrames(1);
    return knob;
  }
  Item* AddMark(const wchar_t* name) {
    auto* mark = new Item();
    g_pRootItem->AddCreatedItem(mark);
    mark->SetName(name);
    App().MenuItems()->AddChild(mark);
    return mark;
  }

  GameHarness game{GameHarness::Quick()};
};

TEST_F(OptionsScreen, SlidersAndStepsGiveVolumesOnTheScale) {
  struct Case {
    float slider;
    int32_t volume;
  };
  for (const Case& c : {Case{8, 0}, Case{9, 1}, Case{500, 64}, Case{1000, 128}, Case{1500, 128}}) {
    SetOption(0, 77);
    SetOption(1, 77);
    SetOption(2, 77);
    App().SetMusicVolumeFromSlider(c.slider);
    App().SetSoundVolumeFromSlider(c.slider);
    App().SetVoiceVolumeFromSlider(c.slider);
    EXPECT_EQ(Option(0), std::to_wstring(c.volume)) << c.slider;
    EXPECT_EQ(Option(1), std::to_wstring(c.volume)) << c.slider;
    EXPECT_EQ(Option(2), std::to_wstring(c.volume)) << c.slider;
  }
  struct Step {
    int32_t from;
    float step;
    int32_t to;
  };
  for (const Step& s : {Step{14, -10, 0}, Step{0, 10, 10}, Step{125, 10, 128}, Step{60, -10, 50}, Step{150, 10, 128}}) {
    SetOption(0, s.from);
    SetOption(1, s.from);
    SetOption(2, s.from);
    App().StepMusicVolume(s.step);
    App().StepSoundVolume(s.step);
    App().StepVoiceVolume(s.step);
    EXPECT_EQ(Option(0), std::to_wstring(s.to)) << s.from;
    EXPECT_EQ(Option(1), std::to_wstring(s.to)) << s.from;
    EXPECT_EQ(Option(2), std::to_wstring(s.to)) << s.from;
  }
  // The fixed volumes are the scale's top.
  App().CmdMusicVolume();
  App().CmdSoundVolume();
  EXPECT_EQ(Option(0), L"128");
  EXPECT_EQ(Option(1), L"128");
}

// A knob stands on whole pixels: on a track shorter than 171 pixels volume
// 1 comes back as 0 (below the silence step), so the screen's tracks are
// longer.
TEST_F(OptionsScreen, KnobsShowTheStoredVolumesAndEveryVolumeSurvivesThem) {
  SliderKnob* music = AddKnob(L"musicSlider", 200, 200);
  SliderKnob* sound = AddKnob(L"soundSlider", 201, 256);
  SetOption(0, 64);
  SetOption(1, 32);
  App().RefreshVolumeSliders(true, true, true);
  EXPECT_NEAR(music->GetValue(), 64.5f / 128.0f, 1.0f / 200.0f);
  EXPECT_NEAR(sound->GetValue(), 32.5f / 128.0f, 1.0f / 256.0f);
  game.RunFrames(1);  // the knobs' own events change nothing
  EXPECT_EQ(Option(0), L"64");
  EXPECT_EQ(Option(1), L"32");

  for (int32_t volume = 0; volume <= 128; ++volume) {
    SCOPED_TRACE(volume);
    SetOption(0, volume);
    SetOption(1, volume);
    App().RefreshVolumeSliders(true, true, false);
    game.RunFrames(1);
    // The player takes hold of the knobs without moving them.
    music->NotifyValue();
    sound->NotifyValue();
    game.RunFrames(1);
    EXPECT_EQ(Option(0), std::to_wstring(volume));
    EXPECT_EQ(Option(1), std::to_wstring(volume));
  }
  // A step moves only its own knob.
  SetOption(0, 20);
  SetOption(1, 20);
  App().RefreshVolumeSliders(true, true, false);
  const float soundBefore = sound->GetValue();
  App().StepMusicVolume(10);
  EXPECT_NEAR(music->GetValue(), 30.5f / 128.0f, 1.0f / 200.0f);
  EXPECT_EQ(sound->GetValue(), soundBefore);
}

TEST_F(OptionsScreen, TheSampleEffectPlaysOnlyInSilenceAndOnlyForAChange) {
  testsupport::SoundCallLog log;
  testsupport::RecordingSoundPlayer recorder(L"SFX", log);
  SoundPlayer* real = g_pSoundPlayer;
  g_pSoundPlayer = &recorder;
  SetOption(1, 50);
  App().SetSoundVolumeFromSlider(50.0f * 1000.0f / 128.0f);  // the stored volume
  App().SetSoundVolumeFromSlider(900);
  const std::vector<std::wstring> first = log.Take();
  const auto plays = [](const std::vector<std::wstring>& lines) {
    int n = 0;
    for (const std::wstring& line : lines) n += line.find(L"sf_spittingFire") != std::wstring::npos ? 1 : 0;
    return n;
  };
  EXPECT_EQ(plays(first), 1);
  // While it plays, moving the knob plays no other.
  App().SetSoundVolumeFromSlider(300);
  EXPECT_EQ(plays(log.Take()), 0);
  EXPECT_EQ(Option(1), L"38");
  g_pSoundPlayer = real;
}

TEST_F(OptionsScreen, CheckBoxesAndWhenTheProfileIsWritten) {
  Item* full = AddMark(L"checkBoxWindow01");
  Item* subtitles = AddMark(L"checkBoxWindow02");
  Item* detail = AddMark(L"checkBoxWindow03");
  Item* tutorials = AddMark(L"checkBoxWindow04");
  const bool wasFull = App().GetFullScreen();
  App().CmdFullscreen();
  EXPECT_EQ(App().GetFullScreen(), !wasFull);
  EXPECT_EQ(full->GetVisible(), !wasFull);
  EXPECT_EQ(Option(3), wasFull ? L"false" : L"true");
  const bool wasDetailed = App().GetHighDetail();
  App().CmdAdvancedGfx();
  EXPECT_EQ(detail->GetVisible(), !wasDetailed);
  EXPECT_EQ(Option(4), wasDetailed ? L"false" : L"true");

  // No profile: the application's flag only; the tutorials change nothing.
  const bool hadSubtitles = App().GetSubtitles();
  App().CmdSubtitles();
  EXPECT_EQ(App().GetSubtitles(), !hadSubtitles);
  EXPECT_EQ(subtitles->GetVisible(), !hadSubtitles);
  tutorials->SetVisible(true);
  App().CmdToggleTut();
  EXPECT_TRUE(tutorials->GetVisible());

  // In the main menu without a saved game the profile is written at once.
  Profile& p = App().GetProfile(2);
  p.slot = 2;
  p.SetName(L"Opt");
  App().SetCurrentProfile(2);
  const std::string file = game.DataHome() + "/Thornwall/profiles/profile2.dat";
  App().CmdToggleTut();
  EXPECT_EQ(p.tutorials, 0);
  EXPECT_FALSE(tutorials->GetVisible());
  EXPECT_EQ(p.saveCount, 1);
  App().CmdSubtitles();
  EXPECT_EQ(p.subtitles, 0);
  EXPECT_EQ(p.saveCount, 2);
  ASSERT_TRUE(std::filesystem::exists(file));
  // A toggle button shows the choice by its selected state.
  auto* box = new Button();
  g_pRootItem->AddCreatedItem(box);
  box->SetToggle(true);
  box->SetName(L"checkBoxWindow04");
  tutorials->SetName(L"old mark");
  App().MenuItems()->AddChild(box);
  App().CmdToggleTut();
  EXPECT_TRUE(box->GetSelected());
  EXPECT_TRUE(box->GetVisible());
  EXPECT_EQ(p.saveCount, 3);
  App().CmdToggleTut();
  EXPECT_FALSE(box->GetSelected());
  EXPECT_TRUE(box->GetVisible());

  // With a saved game (or paused in a level) it waits for the next save.
  p.SetSavedGame(true);
  p.savedGame.level = 0;
  App().CmdToggleTut();
  EXPECT_EQ(p.saveCount, 4);
  EXPECT_EQ(p.tutorials, 1);
}

TEST_F(OptionsScreen, OpeningTheScreenShowsTheChoicesAndChangesNoVolume) {
  Item* full = AddMark(L"checkBoxWindow01");
  Item* tutorials = AddMark(L"checkBoxWindow04");
  SliderKnob* sound = AddKnob(L"soundSlider", 201, 226);
  SetOption(1, 90);
  App().ShowOptionChoices();
  game.RunFrames(1);
  EXPECT_EQ(full->GetVisible(), App().GetFullScreen());
  EXPECT_FALSE(tutorials->GetVisible());  // no profile
  EXPECT_NEAR(sound->GetValue(), 90.5f / 128.0f, 1.0f / 226.0f);
  EXPECT_EQ(Option(1), L"90");
}

TEST_F(OptionsScreen, BackGoesToTheMainMenuStopsTheSamplesAndWritesTheOptions) {
  SetOption(0, 33);
  App().CmdOptionsBack();
  EXPECT_EQ(App().LastMenuScreen(), Thornwall::MenuScreen::kMainMenu);
  EXPECT_FALSE(g_pGameAudio->IsAudioPlaying(GameAudio::kVoice));
  om::OptionList reread;
  reread.SetFileName(App().GetOptions()->GetFileName());
  reread.Load();
  EXPECT_EQ(reread.GetValue(0), L"33");
}

}  // namespace
