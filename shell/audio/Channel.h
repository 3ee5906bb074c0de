#pragma once
// Sound channels: each plays one sound at a time through one output stream of
// the audio device, can be paused and resumed in place, panned and given a
// volume, and can carry a cue that is handed back once, on the main thread,
// after the channel has gone quiet. The operations are meant for the main
// thread but are safe from any thread (the loading thread plays sounds too);
// the table itself is sized at start-up only.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/audio/OutputStream.h"

namespace om {

class Sound;
class MyStopCallback;

// Told, through CheckSoundEndCues or GetChannel(-1), when a channel that
// carried it has stopped.
class ChannelCueListener {
 public:
  virtual ~ChannelCueListener() = default;
  virtual void OnSoundCue(const std::wstring& cueData);
};

class Channel {
 public:
  // Most channels the table grows to by itself (GetChannel(-1)).
  static constexpr int32_t kMaxChannels = 32;

  explicit Channel(int32_t index);
  virtual ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // Main thread. Grows or shrinks the table to exactly channelCount channels.
  static bool Allocate(int32_t channelCount);
  static int32_t GetChannelCount();
  // The channel of that index. -1 asks for a free one (the first that is
  // neither playing nor paused; its pending cue is fired first), growing the
  // table up to kMaxChannels. Never null: a bad index, or no free channel,
  // gives the spare channel (index -1, outside the table).
  static Channel* GetChannel(int32_t index);
  // Once per frame: fires the cue of every channel that has stopped.
  static void CheckSoundEndCues();
  // Pauses the channels that are playing and marks them; ResumeAll resumes
  // the marked ones that are still paused (not stopped, played again or
  // ended since) and clears every mark.
  static void PauseAll();
  static void ResumeAll();

  virtual bool Expire(int32_t ignored);
  // Opens the sound's stream without starting it.
  virtual bool FadeIn(Sound* sound, int32_t ignored1, int32_t ignored2, int32_t ignored3,
                      ChannelCueListener* cue, std::wstring cueData);
  virtual bool FadeOut(int32_t ignored);
  virtual int32_t GetIndex() const;
  virtual bool IsPaused() const;
  virtual bool IsPlaying() const;
  // left, right: 0..255 each; the pan is right/255 - left/255, kept for later plays.
  virtual bool Pan(int32_t left, int32_t right);
  virtual bool Pause();
  // Plays the sound from its start; any positive loop repeats without end.
  // True when a stream was opened.
  virtual bool Play(Sound* sound, int32_t loop, int32_t ignored, ChannelCueListener* cue,
                    std::wstring cueData);
  virtual bool Resume();
  // Stops and rewinds; the cue is dropped without being told.
  virtual bool Stop();
  virtual int32_t GetPosition() const;
  virtual void SetCue(ChannelCueListener* cue);
  virtual ChannelCueListener* GetCue() const;
  // 0..100 (more amplifies) on the current stream only.
  virtual void SetVolume(int32_t volume);

  // The current stream (null before the first Play and after a failed one),
  // valid until the channel plays again.
  plat::audio::OutputStream* GetStream() const;
  // The pitch shift of the current stream (1.0 = normal speed).
  void SetPitch(float pitch);
  std::wstring GetCueData() const;
  bool IsPausedByAll() const;

 private:
  friend class MyStopCallback;

  // Neither playing, paused nor held by PauseAll (with the lock held).
  bool IsIdle() const;
  // Moves the cue out, leaving none; false when there was none (with the
  // lock held).
  bool TakeCue(ChannelCueListener*& listener, std::wstring& data);
  // Play's and FadeIn's first steps: the new cue, both flags cleared, the old
  // stream released. True when a cue was overwritten. Takes the lock itself.
  bool Restart(ChannelCueListener* cue, std::wstring cueData);
  static Channel* Spare();
  // The stop callback (audio event thread).
  static void StreamStopped(plat::audio::OutputStream* stream, bool ended);

  std::atomic<bool> _paused{false};
  std::atomic<bool> _playing{false};
  int32_t _position = 0;
  bool _pausedByAll = false;
  int32_t _index;
  ChannelCueListener* _cue = nullptr;
  std::wstring _cueData;
  plat::audio::OutputStreamPtr _stream;
  float _pan = 0.0f;
};

}  // namespace om
