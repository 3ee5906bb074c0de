// The options screen's commands: the volume sliders and steps, the check
// boxes (full screen, subtitles, advanced graphics, tutorials) and the way
// back. Volumes are whole numbers 0 to 128 in the option list; a slider's
// value arrives as 0 to 1000.
#include <cmath>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/GameAudio.h"
#include "scene/core/ClassIds.h"
#include "scene/widgets/SliderKnob.h"
#include "shell/config/OptionList.h"
#include "shell/util/StringUtil.h"

namespace {

// Option ids of the option list.
constexpr int32_t kMusicVolumeOption = 0;
constexpr int32_t kSoundVolumeOption = 1;
constexpr int32_t kVoiceVolumeOption = 2;
constexpr int32_t kFullScreenOption = 3;
constexpr int32_t kHighDetailOption = 4;
// The top of the volume scale; the fixed-volume buttons store it too.
constexpr int32_t kMaxVolume = 128;
// Below this a volume is silence.
constexpr float kSilence = 9.0f;

constexpr const wchar_t* kSampleEffect = L"sf_spittingFire";
constexpr const wchar_t* kSampleVoice = L"sf_testVoice";

// The volume of a slider value 0 to 1000: the bottom end of the track is
// silence, and a knob past the track's end gives the scale's top.
int32_t SliderVolume(float v) {
  if (!(v >= kSilence)) v = 0.0f;
  const int32_t volume = static_cast<int32_t>(std::trunc(v * 128.0f / 1000.0f + 0.5f));
  return std::min(volume, kMaxVolume);
}

// The check marks of the options screen show the choice: a toggle button
// by its selected state, any other item by its visibility.
void ShowCheckMark(Item* menu, const wchar_t* name, bool on) {
  Item* mark = menu ? menu->FindChild(name) : nullptr;
  if (!mark) return;
  if (mark->GetToggle()) {
    mark->SetSelected(on);
  } else {
    mark->SetVisible(on);
  }
}

}  // namespace

float Thornwall::StoredVolume(int32_t option) {
  om::OptionList* options = GetOptions();
  return options ? static_cast<float>(om::StringToFloat(options->GetValue(option))) : 0.0f;
}

Item* Thornwall::MenuItems() { return _script ? &_script->GetMenu().GetTree() : nullptr; }

// Sets a category's volume; false when it already was that.
bool Thornwall::ApplyVolume(int32_t category, int32_t option, int32_t volume) {
  if (!g_pGameAudio) return false;
  if (static_cast<float>(volume) == StoredVolume(option)) return false;
  g_pGameAudio->SetAudioVolume(category, volume);
  return true;
}

void Thornwall::PlaySample(int32_t category) {
  if (!g_pGameAudio || g_pGameAudio->IsAudioPlaying(category)) return;
  g_pGameAudio->PlayAudio(category == GameAudio::kVoice ? kSampleVoice : kSampleEffect);
}

void Thornwall::SetMusicVolumeFromSlider(float value) {
  ApplyVolume(GameAudio::kMusic, kMusicVolumeOption, SliderVolume(value));
}

void Thornwall::SetSoundVolumeFromSlider(float value) {
  if (ApplyVolume(GameAudio::kEffects, kSoundVolumeOption, SliderVolume(value))) PlaySample(GameAudio::kEffects);
}

void Thornwall::SetVoiceVolumeFromSlider(float value) {
  if (ApplyVolume(GameAudio::kVoice, kVoiceVolumeOption, SliderVolume(value))) PlaySample(GameAudio::kVoice);
}

void Thornwall::RefreshVolumeSliders(bool music, bool sound, bool) {
  Item* menu = MenuItems();
  if (!menu) return;
  const auto place = [&](const wchar_t* name, int32_t option) {
    Item* item = menu->FindChild(name);
    if (!item || !item->IsA(classid::kSliderKnob)) return;
    static_cast<SliderKnob*>(item)->SetValue((StoredVolume(option) + 0.5f) / 128.0f, false);
  };
  if (music) place(L"musicSlider", kMusicVolumeOption);
  if (sound) place(L"soundSlider", kSoundVolumeOption);
}

void Thornwall::ShowOptionChoices() {
  Item* menu = MenuItems();
  ShowCheckMark(menu, L"checkBoxWindow01", _fullScreenFlag);
  ShowCheckMark(menu, L"checkBoxWindow02", _subtitles);
  ShowCheckMark(menu, L"checkBoxWindow03", _highDetail);
  const Profile* current = CurrentProfile();
  ShowCheckMark(menu, L"checkBoxWindow04", current && current->tutorials != 0);
  RefreshVolumeSliders(true, true, true);
}

void Thornwall::StepVolume(int32_t category, int32_t option, float step) {
  float v = StoredVolume(option) + step;
  if (v < kSilence) v = 0.0f;
  if (v > static_cast<float>(kMaxVolume)) v = static_cast<float>(kMaxVolume);
  if (g_pGameAudio) g_pGameAudio->SetAudioVolume(category, static_cast<int32_t>(std::trunc(v + 0.5f)));
  RefreshVolumeSliders(category == GameAudio::kMusic, category == GameAudio::kEffects, false);
  if (category == GameAudio::kVoice) PlaySample(GameAudio::kVoice);
}

void Thornwall::StepMusicVolume(float step) { StepVolume(GameAudio::kMusic, kMusicVolumeOption, step); }
void Thornwall::StepSoundVolume(float step) { StepVolume(GameAudio::kEffects, kSoundVolumeOption, step); }
void Thornwall::StepVoiceVolume(float step) { StepVolume(GameAudio::kVoice, kVoiceVolumeOption, step); }

void Thornwall::CmdMusicVolume() {
  if (g_pGameAudio) g_pGameAudio->SetAudioVolume(GameAudio::kMusic, kMaxVolume);
  RefreshVolumeSliders(true, false, false);
}

void Thornwall::CmdSoundVolume() {
  if (g_pGameAudio) g_pGameAudio->SetAudioVolume(GameAudio::kEffects, kMaxVolume);
  RefreshVolumeSliders(false, true, false);
}

void Thornwall::CmdFullscreen() {
  _fullScreenFlag = !_fullScreenFlag;
  SetFullScreen(_fullScreenFlag);
  if (om::OptionList* options = GetOptions()) options->SetValue(kFullScreenOption, om::BoolToString(_fullScreenFlag));
  ShowCheckMark(MenuItems(), L"checkBoxWindow01", _fullScreenFlag);
}

void Thornwall::CmdAdvancedGfx() {
  _highDetail = !_highDetail;
  // The movie view takes its size from the flag.
  if (_script) _script->GetMoviePlayer().CenterMovie();
  if (om::OptionList* options = GetOptions()) options->SetValue(kHighDetailOption, om::BoolToString(_highDetail));
  ShowCheckMark(MenuItems(), L"checkBoxWindow03", _highDetail);
}

// A player's own option reaches the file at once in the main menu when no
// game is saved; otherwise with the profile's next save (a save now would
// drop the game in progress).
void Thornwall::SaveProfileOption() {
  Profile* current = CurrentProfile();
  if (current && GetState() == TWScript::kMainMenu && !current->HasSavedGame()) current->Save(false);
}

void Thornwall::CmdSubtitles() {
  _subtitles = !_subtitles;
  if (Profile* current = CurrentProfile()) {
    current->subtitles = current->subtitles ? 0 : 1;
    SaveProfileOption();
  }
  ShowCheckMark(MenuItems(), L"checkBoxWindow02", _subtitles);
}

void Thornwall::CmdToggleTut() {
  Profile* current = CurrentProfile();
  if (!current) return;
  current->tutorials = current->tutorials ? 0 : 1;
  SaveProfileOption();
  ShowCheckMark(MenuItems(), L"checkBoxWindow04", current->tutorials != 0);
}

void Thornwall::CmdOptionsBack() {
  if (GetState() == TWScript::kPaused) {
    ShowMenuScreen(MenuScreen::kInGameMenu);
  } else {
    ShowMenuScreen(MenuScreen::kMainMenu);
  }
  if (g_pGameAudio) {
    g_pGameAudio->StopAudio(GameAudio::kEffects);
    g_pGameAudio->StopAudio(GameAudio::kVoice);
  }
  if (om::OptionList* options = GetOptions()) options->Save();
}
