#pragma once
// Plays sound resources on a set of shell channels that the player has been
// given. Each play is a request (SoundData) that starts at once, stealing a
// channel if need be, or waits in a queue until one of the player's channels
// is free, as the request's queue mode says. A request can name an item to cue
// when it completes: when its channel reports the end of the sound, or when its
// time-out runs out, whichever comes first.
//
// The player is an Item, so that the scene root cycles it every frame (it must
// be added to the scene), and a channel cue listener, which is how its channels
// report the end of a sound. The game makes several players: the global one,
// g_pSoundPlayer, that the framework's widgets use, and its own music and voice
// players, each with channels of its own.
//
// Where each live request is: in the waiting queue; or on a channel (the
// channel's soundData is the request); or only in the time-out list (queue mode
// 5 without a free channel). A request on a channel is also in the time-out
// list when its time-out is not 0. A channel's cue data names its request by
// the request's serial number in decimal, looked up in the player's table of
// live requests; a number that names no live request is ignored, so a late or
// foreign cue never reaches a released request.
//
// A request holds its own reference to its sound (om::SoundPtr; om::Sound is
// counted): either one the sound resource keeps, or one the request made from
// the resource's file. Releasing the resource (ResourceManager::Release or
// ReleaseAll) while a request of it plays, waits in the queue or only times
// out therefore leaves the request's sound alive: it plays, starts from the
// queue, takes volume changes and completes as before, and the sound goes
// with its last request. The resource manager need not know about players.
//
// Threads: the game plays sounds from its loading thread too, so every public
// operation and the per-frame cycle hold the player's lock. It is recursive,
// because completing a request cues its target, which may play or stop sounds
// on this player again. The player's lock is taken before the resource
// manager's registry lock and before the channels' own lock, never after them.
//
// Trace lines (debug lines about each step) are written only when the player's
// id (Base::GetID) is not 0; warnings are always written.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "scene/core/FastVector.h"
#include "scene/core/Item.h"
#include "shell/audio/Channel.h"
#include "shell/audio/Sound.h"

class ResSound;
struct SoundData;

// One channel of a player (owned by the player).
struct ChannelData {
  om::Channel* channel = nullptr;
  int32_t index = 0;                 // the channel's index in the shell's table
  SoundData* soundData = nullptr;    // the request playing on it; null = free
};

// One request: made by a play operation, owned by the player from the moment
// SoundPlayer::Play takes it until it is released.
struct SoundData {
  std::wstring resID;
  std::wstring cueTarget;             // the item to cue on completion; empty = none
  ChannelData* channelData = nullptr;
  // The sound to play, with the request's own reference: one the resource
  // keeps, or one the request made (then this is its only reference).
  om::SoundPtr sound;
  bool ownsSound = false;             // the request made its sound
  // 2 or more repeat the sound until the request times out (the time-out is
  // loops times the time-out per loop); 1 or less play it once.
  int32_t loops = 1;
  int32_t queueMode = 0;
  int32_t timeoutPerLoop = 6000;      // milliseconds; 0 = no time-out
  int32_t dueTime = 0;                // the player's time at which the time-out fires
  // The serial number that names the request in its channel's cue data (0
  // until SoundPlayer::Play takes the request).
  int32_t handle = 0;
};

class SoundPlayer : public Item, public om::ChannelCueListener {
 public:
  // Queue modes.
  static constexpr int32_t SPQM_INTERRUPT = 0;  // at once; with no free channel the
                                                // first channel's request is released
  static constexpr int32_t SPQM_REQUEUE = 1;    // at once; the first channel's request
                                                // goes back to the head of the queue
  static constexpr int32_t SPQM_FRONT = 2;      // at the head of the waiting queue
  static constexpr int32_t SPQM_BACK = 3;       // at the end of the waiting queue
  static constexpr int32_t SPQM_UNIQUE = 4;     // at the end, unless that id plays or waits
  static constexpr int32_t SPQM_IF_FREE = 5;    // at once when a channel is free, else it
                                                // only times out

  SoundPlayer();
  // StopAll (no cues), then the channel entries are deleted.
  ~SoundPlayer() override;

  // 18, 1 and 0.
  bool IsA(int32_t classId) const override;

  virtual int32_t GetQueueMode();
  virtual int32_t GetVolume();
  // Stores any value; a request made with an unknown mode is released.
  virtual void SetQueueMode(int32_t mode);
  // The setting id whose value-changed events set the volume.
  virtual void SetCategory(int32_t category);
  // The pitch shift of the player's channels (1.0 = normal speed), applied at
  // once to the channels that play and to every sound started later.
  virtual void SetScale(float pitch);
  // Gives the player a shell channel, growing the shell's table when it is
  // too small. False when the table cannot grow, when the index is negative
  // or when the player has that channel already.
  virtual bool AssignChannel(int32_t index);
  // No request cues that item any more.
  virtual void ForgetCueTarget(const std::wstring& name);
  // Channels of the player with a request.
  virtual int32_t CountBusy();
  virtual void ListBusy();
  virtual bool AnyBusy();
  // Takes a new request (the player owns it from now on) and plays, queues,
  // times or releases it by its queue mode. fileName is opened for the
  // request's own sound when it has none.
  virtual void Play(SoundData* request, std::wstring fileName);

  // Requests by resource id (SoundPlayerRequests.cpp). An empty cue target
  // cues nobody. An id the resource manager cannot load, and a group of no
  // sounds, play nothing.
  //
  // The resource's first sound.
  virtual void PlayId(std::wstring id, const std::wstring& cueTarget, int32_t loops);
  // Member 1 of a group.
  virtual void PlayFirst(std::wstring id, const std::wstring& cueTarget, int32_t loops);
  // The member after the one played last, wrapping to member 1; member 1 when
  // none was played yet.
  virtual void PlayNext(std::wstring id, const std::wstring& cueTarget, int32_t loops);
  // Member number (1..count); another number plays nothing.
  virtual void PlayIndex(std::wstring id, int32_t number, const std::wstring& cueTarget,
                         int32_t loops);
  virtual void PlayRandom(std::wstring id, const std::wstring& cueTarget, int32_t loops);
  // A random member not played since the group's used list was last emptied.
  virtual void PlayRandomUnique(std::wstring id, const std::wstring& cueTarget, int32_t loops);

  // mode 0..5, volume 0..100, time-out 0 or more; values outside these
  // ranges leave their field as it is.
  virtual void SetDefaults(int32_t mode, int32_t volume, int32_t timeoutPerLoop);
  // Any value, applied at once to the sounds on the player's channels.
  virtual void SetVolume(int32_t volume);
  // Releases one request of that id (on a channel first, else waiting),
  // without its cue.
  virtual void Stop(std::wstring id);
  // Releases every request, without cues.
  virtual void StopAll();
  // Releases the request on that channel, without its cue.
  virtual void StopChannel(int32_t index);
  virtual void UnassignChannel(int32_t index);
  // Enters the request in the time-out list (unless its time-out is 0): due
  // at the player's time + loops x time-out per loop, after the entries due no
  // later. A request is never in the list twice.
  virtual void EnqueueTimed(SoundData* request);
  virtual ChannelData* ChannelByIndex(int32_t index);
  // The first of the player's channels without a request, in assignment order.
  virtual ChannelData* FindOpenChannel();
  // Releases the request without its cue: stops its channel, takes it out of
  // every list and deletes it (dropping its reference to its sound).
  virtual void SoundDone(SoundData* request);
  // Starts the request on its channel, else on the first free one; with none
  // it stays where it is. A sound that cannot be played releases the request
  // without its cue.
  virtual void SoundStart(SoundData* request);

  // "Play" (attributes "id", "cue", "loops") and "PlayRandom" ("id"): true
  // even for an empty id. Other names go to Item::HandleCommand.
  bool HandleCommand(const std::wstring& name, XmlData* element) override;
  // Completes the live request whose serial number is data: cues its target
  // (type 2, data the channel index, -1 when it never had a channel), then
  // releases it. Any other number is ignored.
  void Cue(Item* sender, int32_t type, int32_t data) override;
  // Item::Cycle, then the time-outs that are due, then waiting requests onto
  // free channels; ends the frame's list of started ids.
  void Cycle() override;
  // A value-changed event of the player's category sets the volume
  // (_volumeScale x value / 1000; below 9 becomes 0); then Item::HandleEvent.
  bool HandleEvent(om::Event& event) override;
  // A channel of the player has gone quiet (main thread, once per end).
  void OnSoundCue(const std::wstring& cueData) override;

  // For tests and diagnostics.
  int32_t GetTimeout() const { return _cueTimeout; }
  float GetScale() const { return _pitch; }
  int32_t GetWaitingCount() const { return _waiting.count; }
  int32_t GetTimedCount() const { return _timed.count; }
  int32_t GetLiveCount() const { return static_cast<int32_t>(_live.size()); }
  // The live request of that serial number, or null.
  SoundData* FindRequest(int32_t handle);
  const FastVector<ChannelData*>& GetChannelList() const { return _channels; }
  const FastVector<SoundData*>& GetWaitingList() const { return _waiting; }

 private:
  using Guard = std::lock_guard<std::recursive_mutex>;

  bool Tracing() const { return GetID() != 0; }
  // Gives the request a serial number and enters it in the live table; false
  // when it is live already.
  bool Register(SoundData* request);
  // Stops the request's channel (dropping its cue) and frees it, and takes the
  // request out of the waiting queue, the time-out list and the live table.
  void Detach(SoundData* request);
  // Deletes the request, dropping its reference to its sound (it must be
  // detached).
  static void Destroy(SoundData* request);
  // Cues the request's target, then releases it. Detached first, so a target
  // that stops or plays sounds from its cue cannot release it twice.
  void Complete(SoundData* request);
  // False when the queue could not grow (the request is then released).
  bool InsertWaiting(SoundData* request, bool atHead);
  // Builds the request for the member (1-based) of the resource and hands it
  // to Play; operation names the group operation for its trace, null for
  // PlayId (which opens a plain sound's own file when none is kept).
  void PlayMember(ResSound* resource, const std::wstring& id, int32_t member,
                  const wchar_t* operation, const std::wstring& cueTarget, int32_t loops);
  // The resource for a group operation, or null when nothing more is to be
  // done: the id cannot be loaded, or it names a plain sound, which is then
  // played as PlayId plays it, after a warning.
  ResSound* GroupFor(const std::wstring& id, const wchar_t* operation,
                     const std::wstring& cueTarget, int32_t loops);
  // The resource to play for the id, or null (then nothing is played).
  ResSound* LoadResource(const std::wstring& id);

  int32_t _volumeScale = 128;
  FastVector<SoundData*> _timed{10};
  FastVector<ChannelData*> _channels{10};
  int32_t _cueTimeout = 6000;
  FastVector<SoundData*> _waiting{10};
  int32_t _queueMode = SPQM_INTERRUPT;
  int32_t _category = 100;
  int32_t _volume = 100;
  float _pitch = 1.0f;
  std::vector<std::wstring> _startedThisFrame;

  // Live requests by serial number; numbers run from 1, skip 0 and any still
  // in use.
  std::unordered_map<int32_t, SoundData*> _live;
  int32_t _nextHandle = 1;
  std::recursive_mutex _lock;
};

// The framework's global player (the widgets' sounds); null until the game's
// factory makes it.
extern SoundPlayer* g_pSoundPlayer;
