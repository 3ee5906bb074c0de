/*
 * Turns cue ids into plays on a small set of sound players. The constructor makes the players and
 * shares out the channels, InitAudioPlayers puts them into the scene with their volumes, and
 * LoadAudioXml fills the cue list in which PlayAudio looks up an id to choose the player. For
 * music, PlayAudio may start a crossfade, which UpdateMusicFade advances and finishes and
 * StopAudio breaks off. One lock guards the cue list and the ids handed over by other threads; the
 * music state has none and belongs to the main thread.
 */
#include "game/core/data/GameAudio.h"

#include <algorithm>
#include <cmath>

#include "scene/core/RootItem.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "scene/sound/SoundPlayer.h"
#include "shell/app/Application.h"
#include "shell/config/OptionList.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

GameAudio* g_pGameAudio = nullptr;

namespace {

// The option that holds a category's volume.
int32_t OptionOf(int32_t category) {
  if (category == GameAudio::kEffects) return om::OptionList::kSoundsVolume;
  if (category == GameAudio::kMusic) return om::OptionList::kMusicVolume;
  return om::OptionList::kVoiceVolume;
}

void PutInScene(SoundPlayer& player, const std::wstring& name) {
  player.SetName(name);
  player.SetPriority(GameAudio::kPlayerPriority);
  // The parent check lets InitAudioPlayers run again without adding a player twice.
  if (g_pRootItem && !player.GetParent()) g_pRootItem->AddChild(&player);
}

AudioEntry ReadCue(XmlMutableData& xml) {
  AudioEntry entry;
  xml.GetString(L"id", entry.id, L"");
  std::wstring type;
  xml.GetString(L"type", type, L"sfx");
  entry.kind = type == L"sfx" ? AudioEntry::kSoundEffect : type == L"music" ? AudioEntry::kMusic : AudioEntry::kOther;
  xml.GetInt(L"loops", entry.loops, 0);
  xml.GetFloat(L"blendTime", entry.blendTime, 0.0f);
  // Set for a cue of any type, but PlayAudio looks at it for music only.
  entry.crossfade = entry.blendTime > 0.0f;
  return entry;
}

}  // namespace

GameAudio::GameAudio(int32_t channelCount, PlayerMaker maker) : _mainThread(std::this_thread::get_id()) {
  if (!maker) maker = [] { return std::make_unique<SoundPlayer>(); };
  for (std::unique_ptr<SoundPlayer>& player : _music) player = maker();
  _voice = maker();
  // At least 4 channels are assumed, so that the global player gets one (channel 0) beside the two
  // for music and the one for voice.
  const int32_t n = std::max(channelCount, 4);
  if (g_pSoundPlayer) {
    for (int32_t channel = 0; channel <= n - 4; ++channel) g_pSoundPlayer->AssignChannel(channel);
  }
  _music[0]->AssignChannel(n - 3);
  _music[1]->AssignChannel(n - 2);
  _voice->AssignChannel(n - 1);
}

GameAudio::~GameAudio() {
  // The scene refers to these players by plain pointer, and the members are destroyed after this
  // body, so they have to leave the scene first.
  for (SoundPlayer* player : {_music[0].get(), _music[1].get(), _voice.get()}) {
    if (Item* parent = player->GetParent()) parent->DetachChild(player);
  }
  if (g_pGameAudio == this) g_pGameAudio = nullptr;
}

om::OptionList* GameAudio::Options() const {
  if (_options) return _options;
  om::Application* app = om::GetApp();
  return app ? app->GetOptions() : nullptr;
}

double GameAudio::OptionValue(int32_t option) const {
  om::OptionList* options = Options();
  // Without an option list the value is 0, which PlayerVolume turns into silence.
  return options ? om::StringToFloat(options->GetValue(option)) : 0.0;
}

int32_t GameAudio::PlayerVolume(double optionValue) {
  // Not above 0 (NaN included) is silence.
  if (!(optionValue > 0.0)) return 0;
  // 64 gives 50.5, cut to 50; 150 gives 117, held to 100. The limit is applied before the cast, so
  // a huge value cannot overflow the integer.
  const double volume = std::trunc(optionValue * 100.0 / 128.0 + 0.5);
  return static_cast<int32_t>(std::min(volume, 100.0));
}

void GameAudio::InitAudioPlayers() {
  // The thread that calls this becomes the one on which PlayAudio plays directly.
  _mainThread = std::this_thread::get_id();
  if (g_pSoundPlayer) {
    PutInScene(*g_pSoundPlayer, L"SFX");
    g_pSoundPlayer->SetDefaults(SoundPlayer::SPQM_IF_FREE, PlayerVolume(OptionValue(om::OptionList::kSoundsVolume)),
                                kEffectsTimeout);
  }
  for (int32_t i = 0; i < 2; ++i) {
    PutInScene(*_music[i], L"Music" + std::to_wstring(i));
    _music[i]->SetDefaults(SoundPlayer::SPQM_INTERRUPT, PlayerVolume(OptionValue(om::OptionList::kMusicVolume)), 0);
  }
  PutInScene(*_voice, L"gpVoice");
  _voice->SetDefaults(SoundPlayer::SPQM_INTERRUPT, PlayerVolume(OptionValue(om::OptionList::kVoiceVolume)), 0);
}

bool GameAudio::LoadAudioXml(const std::wstring& file) {
  // The flag is raised before the reading begins, so only one caller ever reads. A later call
  // returns true at once, even if that reading is still going on or has failed.
  if (_loaded.exchange(true)) return true;
  if (g_pResourceManager) g_pResourceManager->LoadResourceList(file);
  XmlMutableData xml;
  if (!xml.Open(file)) {
    om::DebugStream() << L"GameAudio::LoadAudioXml() - could not read " << file << L": the game plays no sounds";
    return false;
  }
  std::vector<AudioEntry> cues;
  if (xml.GoToFirstChild()) {
    do {
      cues.push_back(ReadCue(xml));
    } while (xml.GoToNextSibling());
  }
  // The file was read into a local list, so the lock is held only for this append and lookups do
  // not wait for the reading.
  std::lock_guard<std::mutex> guard(_lock);
  _cues.insert(_cues.end(), cues.begin(), cues.end());
  return true;
}

size_t GameAudio::CueCount() {
  std::lock_guard<std::mutex> guard(_lock);
  return _cues.size();
}

std::vector<AudioEntry> GameAudio::Cues() {
  std::lock_guard<std::mutex> guard(_lock);
  return _cues;
}

// Returns a copy, which stays valid after the lock is released. Of several cues with one id the
// first in the list wins.
std::optional<AudioEntry> GameAudio::FindCue(const std::wstring& id) {
  std::lock_guard<std::mutex> guard(_lock);
  for (const AudioEntry& entry : _cues) {
    if (entry.id == id) return entry;
  }
  return std::nullopt;
}

void GameAudio::PlayAudio(const std::wstring& id) {
  if (std::this_thread::get_id() != _mainThread) {
    std::lock_guard<std::mutex> guard(_lock);
    _handedOver.push_back(id);
    return;
  }
  // Plays handed over earlier come first, so that the loading theme never
  // follows the menu's music when both are asked in one frame.
  RunHandedOver();
  const std::optional<AudioEntry> entry = FindCue(id);
  if (!entry) return;
  if (entry->kind == AudioEntry::kSoundEffect) {
    if (g_pSoundPlayer) g_pSoundPlayer->PlayRandom(id, L"", entry->loops);
    return;
  }
  if (entry->kind != AudioEntry::kMusic) {
    _voice->PlayId(id, L"", entry->loops);
    return;
  }
  // Music: the piece that is current is never started again.
  if (id == _currentMusicId) return;
  // A fade needs a piece that is still sounding; after silence the new one starts at once in the
  // other branch. If a fade is already running, the player that was fading out takes the new
  // piece.
  if (entry->crossfade && _music[_currentMusic]->AnyBusy()) {
    _outgoingMusic = _currentMusic;
    _currentMusic = 1 - _currentMusic;
    SoundPlayer& incoming = *_music[_currentMusic];
    // The incoming piece starts silent; the fade's steps raise it.
    incoming.SetVolume(0);
    incoming.PlayId(id, L"", entry->loops);
    _fadeDuration = entry->blendTime;
    _fadeElapsed = 0.0f;
  } else {
    // This also clears the current id and gives both players their full music volume back after a
    // fade, so it has to come before the new play and before the id is set below.
    StopAudio(kMusic);
    _music[_currentMusic]->PlayId(id, L"", entry->loops);
  }
  // The id stays when the piece has played out, so asking for it again does nothing until
  // StopAudio(kMusic) or another piece has replaced it.
  _currentMusicId = id;
}

void GameAudio::EndFade() {
  if (_outgoingMusic < 0) return;
  _outgoingMusic = -1;
  const int32_t volume = PlayerVolume(OptionValue(om::OptionList::kMusicVolume));
  // In mid-fade both players stand at partial volumes, and the next piece may start on either.
  for (std::unique_ptr<SoundPlayer>& player : _music) player->SetVolume(volume);
}

void GameAudio::StopAudio(int32_t category) {
  if (category == kEffects) {
    if (g_pSoundPlayer) g_pSoundPlayer->StopAll();
  } else if (category == kMusic) {
    for (std::unique_ptr<SoundPlayer>& player : _music) player->StopAll();
    _currentMusicId.clear();
    // A fade in progress ends with the music it faded.
    EndFade();
  } else {
    _voice->StopAll();
  }
}

bool GameAudio::IsAudioPlaying(int32_t category) {
  if (category == kEffects) return g_pSoundPlayer && g_pSoundPlayer->AnyBusy();
  if (category == kMusic) return _music[0]->AnyBusy() || _music[1]->AnyBusy();
  return _voice->AnyBusy();
}

void GameAudio::SetAudioVolume(int32_t category, int32_t volume) {
  // The option keeps the value as given while the players get the scaled one: 64 is stored as "64"
  // and played at 50. A running crossfade reads the option again at its next step, so it follows
  // the change.
  if (om::OptionList* options = Options()) options->SetValue(OptionOf(category), std::to_wstring(volume));
  const int32_t playerVolume = PlayerVolume(volume);
  if (category == kEffects) {
    if (g_pSoundPlayer) g_pSoundPlayer->SetVolume(playerVolume);
  } else if (category == kMusic) {
    for (std::unique_ptr<SoundPlayer>& player : _music) player->SetVolume(playerVolume);
  } else {
    _voice->SetVolume(playerVolume);
  }
}

void GameAudio::RunHandedOver() {
  std::vector<std::wstring> ids;
  {
    std::lock_guard<std::mutex> guard(_lock);
    // The swap empties the queue and the block ends the lock before anything is played. Both are
    // needed: PlayAudio calls this method again, which must find the queue empty to stop, and it
    // takes the same non-recursive lock.
    ids.swap(_handedOver);
  }
  for (const std::wstring& id : ids) PlayAudio(id);
}

void GameAudio::UpdateMusicFade(float seconds) {
  RunHandedOver();
  if (_outgoingMusic < 0) return;
  const int32_t volume = PlayerVolume(OptionValue(om::OptionList::kMusicVolume));
  _fadeElapsed += seconds;
  // The last step stops the old piece and sets both players to the exact volume, so no rounding is
  // left over from the fade.
  if (_fadeElapsed >= _fadeDuration) {
    _music[_outgoingMusic]->StopAll();
    for (std::unique_ptr<SoundPlayer>& player : _music) player->SetVolume(volume);
    _outgoingMusic = -1;
    return;
  }
  // At volume 100, 0.5 s into a 2 s fade, f is 25: the old piece drops to 74 and the new one rises
  // to 25. The duration is above 0, because only cues with a positive blendTime start a fade.
  const double f = static_cast<double>(volume) * _fadeElapsed / _fadeDuration;
  _music[_outgoingMusic]->SetVolume(static_cast<int32_t>(std::trunc(volume - (f + 0.5))));
  _music[_currentMusic]->SetVolume(static_cast<int32_t>(std::trunc(f + 0.5)));
}
