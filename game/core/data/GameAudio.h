#pragma once
// The game's sounds, played by cue id ("sf_coin", "sf_loadTheme") through one
// process-wide object. xml\audio.XML says what each id is: a sound effect,
// music or other (voice), how often it loops and, for music, whether it fades
// over from the piece before. GameAudio owns three sound players: two for
// music (one piece fades out on one while the next fades in on the other) and
// one for voice; sound effects go through the framework's global player
// (g_pSoundPlayer). It also applies the three volume options to the players
// and stores them in the option list.
//
// Channels (n = the shell's channel count, 32): the global player gets 0 to
// n - 4, the music players n - 3 and n - 2, the voice player n - 1.
//
// Volume categories: 0 sound effects (option 1, "soundsVolume"), 1 music
// (option 0, "musicVolume"), any other value voice (option 2, "voiceVolume").
// The options hold the volume as text as it was given: 0 to 128 from the
// options screen, or more (the fixed-volume commands write 150 and 160). A
// player's volume is one function of that value everywhere (at start-up,
// when a volume is set, and as the base of the music crossfade):
//   PlayerVolume(v) = trunc(v × 100 / 128 + 0.5), held to 0..100
// so the option scale's top, 128, is the players' full volume 100, and
// larger values play at full volume, never louder.
//
// xml\audio.XML is read twice: first as a resource list (its "sound" elements
// declare the sound resources), then each child of its root element as one
// cue: "id" (text, empty), "type" ("sfx" the default, "music", any other text
// is voice), "loops" (the loop count handed to the player, 0), "blendTime"
// (seconds of crossfade, 0; the cue crossfades when it is above 0). One
// element serves both readings:
//   <sound id="sf_coin" file="sounds/sfx/coin.ogg" group="3" type="sfx" loops="1"/>
//
// Threads: the loading thread calls LoadAudioXml and PlayAudio; everything
// else runs on the main thread (the thread that made the object). A PlayAudio
// call from another thread is handed to the main thread, which plays it in
// its next UpdateMusicFade (every frame), or before its own next PlayAudio,
// whichever comes first: the plays keep the order in which they were asked.
// The cue list is guarded, so a lookup never meets it half filled.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class SoundPlayer;

namespace om {
class OptionList;
}

// One cue of xml\audio.XML.
struct AudioEntry {
  enum Kind { kSoundEffect = 0, kMusic = 1, kOther = 2 };

  std::wstring id;
  int32_t kind = kSoundEffect;
  bool crossfade = false;
  int32_t loops = 0;
  float blendTime = 0.0f;  // seconds
};

class GameAudio {
 public:
  static constexpr const wchar_t* kFile = L"xml\\audio.XML";
  static constexpr int32_t kDefaultChannelCount = 32;
  static constexpr int32_t kPlayerPriority = 0x7FFFFFFF;
  static constexpr int32_t kEffectsTimeout = 30000;  // ms per loop
  enum Category { kEffects = 0, kMusic = 1, kVoice = 2 };

  // Makes the music and voice players (tests hand in players that record
  // what they are asked).
  using PlayerMaker = std::function<std::unique_ptr<SoundPlayer>()>;

  // Makes the three players and gives the channels to them and to the global
  // player (when it exists). The calling thread is the main thread.
  explicit GameAudio(int32_t channelCount = kDefaultChannelCount, PlayerMaker maker = PlayerMaker());
  // Takes the players it made out of the scene.
  ~GameAudio();
  GameAudio(const GameAudio&) = delete;
  GameAudio& operator=(const GameAudio&) = delete;

  // Puts the global player ("SFX"), the music players ("Music0", "Music1")
  // and the voice player ("gpVoice") into the scene root, at the top draw
  // order, with their queue modes, time-outs and volumes from the options.
  void InitAudioPlayers();
  // Reads the file once (a later call does nothing): declares its sounds,
  // then reads its cues. False when the file could not be read.
  bool LoadAudioXml(const std::wstring& file = kFile);
  // Plays the cue; an id that is not a cue plays nothing.
  void PlayAudio(const std::wstring& id);
  void StopAudio(int32_t category);
  bool IsAudioPlaying(int32_t category);
  // Stores the volume as text in the category's option and sets the
  // category's players to PlayerVolume(volume).
  void SetAudioVolume(int32_t category, int32_t volume);
  // Every frame with the wall-clock frame time (seconds): first the plays
  // handed over from other threads, then the crossfade's step.
  void UpdateMusicFade(float seconds);

  // See the top of this file.
  static int32_t PlayerVolume(double optionValue);

  // The option list the volumes are read from and stored in; the running
  // application's unless set (tests set their own).
  void SetOptions(om::OptionList* options) { _options = options; }

  // State, for the game's screens and for tests.
  SoundPlayer& MusicPlayer(int32_t index) { return *_music[index & 1]; }
  SoundPlayer& VoicePlayer() { return *_voice; }
  int32_t CurrentMusicPlayer() const { return _currentMusic; }
  int32_t OutgoingMusicPlayer() const { return _outgoingMusic; }
  const std::wstring& CurrentMusicId() const { return _currentMusicId; }
  float FadeDuration() const { return _fadeDuration; }
  float FadeElapsed() const { return _fadeElapsed; }
  bool IsLoaded() const { return _loaded; }
  size_t CueCount();
  // A copy of the cue list, and the first cue of the id.
  std::vector<AudioEntry> Cues();
  std::optional<AudioEntry> FindCue(const std::wstring& id);

 private:
  om::OptionList* Options() const;
  // The option's text read as a number.
  double OptionValue(int32_t option) const;
  // Ends a crossfade at once: both music players at the music volume.
  void EndFade();
  void RunHandedOver();

  std::unique_ptr<SoundPlayer> _music[2];
  std::unique_ptr<SoundPlayer> _voice;
  int32_t _currentMusic = 0;
  int32_t _outgoingMusic = -1;
  std::wstring _currentMusicId;
  float _fadeDuration = 0.0f;
  float _fadeElapsed = 0.0f;
  std::vector<AudioEntry> _cues;

  std::mutex _lock;  // the cue list and the handed-over plays
  std::vector<std::wstring> _handedOver;
  std::atomic<bool> _loaded{false};
  std::thread::id _mainThread;
  om::OptionList* _options = nullptr;
};

// The process's game audio; null before CreateApplication makes it.
extern GameAudio* g_pGameAudio;
