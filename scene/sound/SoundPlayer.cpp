/*
 * Plays sound requests on a set of assigned channels, queues those that must wait and ends each
 * one by a cue, a time-out or a stop. Play takes over a request, gives it a handle in the live
 * table and either starts it through SoundStart or puts it in the waiting list, from which Cycle
 * feeds free channels. A request ends through Complete, which cues its target, or through
 * SoundDone, which does not; both detach it from channel, lists and table before deleting it. The
 * lock is taken again in nested calls, so it must be re-entrant; helpers such as Register, Detach
 * and Complete rely on the caller holding it.
 */
#include "scene/sound/SoundPlayer.h"

#include <climits>
#include <cwchar>

#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "shell/audio/Sound.h"
#include "shell/input/Event.h"
#include "shell/util/DebugStream.h"

SoundPlayer* g_pSoundPlayer = nullptr;

namespace {

// Wrap-safe: true when time a is later than time b.
bool Later(int32_t a, int32_t b) {
  // The subtraction is unsigned, so it may wrap: a = -2147483643 and b = 2147483647 differ by 6,
  // and a counts as later. It holds while the two times are less than half the clock's range
  // apart.
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) > 0;
}

// The longest time-out, so that due times still compare correctly around the
// wrap of the clock.
constexpr int64_t kMaxDelay = 0x3FFFFFFF;

void RemoveFrom(FastVector<SoundData*>& list, SoundData* request) {
  // Repeats until nothing is removed, so no second entry is left pointing at a request that is
  // about to be deleted.
  while (list.Remove(request)) {
  }
}

}  // namespace

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer() {
  Guard guard(_lock);
  // Requests go before the channel entries, because detaching a request still reads the entry it
  // plays on. No cue targets are told.
  StopAll();
  _channels.DeleteAll();
}

bool SoundPlayer::IsA(int32_t classId) const {
  return classId == classid::kSoundPlayer || Item::IsA(classId);
}

// --- settings ----------------------------------------------------------------

int32_t SoundPlayer::GetQueueMode() {
  Guard guard(_lock);
  return _queueMode;
}

int32_t SoundPlayer::GetVolume() {
  Guard guard(_lock);
  return _volume;
}

void SoundPlayer::SetQueueMode(int32_t mode) {
  Guard guard(_lock);
  _queueMode = mode;
}

void SoundPlayer::SetCategory(int32_t category) {
  Guard guard(_lock);
  _category = category;
}

void SoundPlayer::SetScale(float pitch) {
  Guard guard(_lock);
  _pitch = pitch;
  // Reaches the channels as they are now; SoundStart applies the stored pitch again for each new
  // stream.
  for (ChannelData* entry : _channels) entry->channel->SetPitch(pitch);
}

void SoundPlayer::SetDefaults(int32_t mode, int32_t volume, int32_t timeoutPerLoop) {
  Guard guard(_lock);
  // A value outside its range leaves that setting unchanged, so a caller can pass -1 to keep one.
  // The mode check relies on SPQM_INTERRUPT and SPQM_IF_FREE being the lowest and highest modes.
  if (mode >= SPQM_INTERRUPT && mode <= SPQM_IF_FREE) _queueMode = mode;
  if (volume >= 0 && volume <= 100) _volume = volume;
  if (timeoutPerLoop >= 0) _cueTimeout = timeoutPerLoop;
}

void SoundPlayer::SetVolume(int32_t volume) {
  Guard guard(_lock);
  _volume = volume;
  for (ChannelData* entry : _channels) {
    // Idle channels are passed over: the stored volume reaches their next sound in SoundStart.
    if (!entry->soundData) continue;
    if (entry->soundData->sound) entry->soundData->sound->ApplyVolume(volume);
    entry->channel->SetVolume(volume);
  }
}

bool SoundPlayer::HandleEvent(om::Event& event) {
  Guard guard(_lock);
  if (event.GetType() == sceneevent::kValueChanged && event.Code() == _category) {
    // The product is formed in 64 bits so that it cannot overflow. With a scale of 100, a value of
    // 500 gives volume 50, while 80 gives 8, which the next line turns into silence, as it does
    // negative results. The event still goes on to Item afterwards.
    int64_t volume = static_cast<int64_t>(_volumeScale) * event.Data1() / 1000;
    if (volume < 9) volume = 0;
    if (volume > INT32_MAX) volume = INT32_MAX;
    SetVolume(static_cast<int32_t>(volume));
  }
  return Item::HandleEvent(event);
}

// --- channels ----------------------------------------------------------------

bool SoundPlayer::AssignChannel(int32_t index) {
  Guard guard(_lock);
  if (index < 0) {
    // A negative index would shrink the shell's table instead of growing it.
    om::DebugStream() << L"SoundPlayer::AssignChannel() - Invalid channel: " << index;
    return false;
  }
  // The table is sized by count, so index 3 needs at least 4 channels. It is grown only when too
  // short.
  if (om::Channel::GetChannelCount() <= index && !om::Channel::Allocate(index + 1)) return false;
  if (ChannelByIndex(index)) {
    om::DebugStream() << L"SoundPlayer::AssignChannel() - Channel already assigned: " << index;
    return false;
  }
  auto* entry = new ChannelData{om::Channel::GetChannel(index), index, nullptr};
  if (!_channels.Add(entry)) {
    delete entry;
    return false;
  }
  return true;
}

void SoundPlayer::UnassignChannel(int32_t index) {
  Guard guard(_lock);
  ChannelData* entry = ChannelByIndex(index);
  if (!entry) {
    om::DebugStream() << L"SoundPlayer::UnassignChannel() - Invalid channel: " << index;
    return;
  }
  // Ends the playing request first, since it holds a pointer to the entry deleted below.
  StopChannel(index);
  _channels.Remove(entry);
  delete entry;
}

ChannelData* SoundPlayer::ChannelByIndex(int32_t index) {
  Guard guard(_lock);
  for (ChannelData* entry : _channels)
    if (entry->index == index) return entry;
  return nullptr;
}

ChannelData* SoundPlayer::FindOpenChannel() {
  Guard guard(_lock);
  for (ChannelData* entry : _channels)
    if (!entry->soundData) return entry;
  // What a null result leads to is the caller's choice: Play takes over the first channel, or for
  // SPQM_IF_FREE plays nothing, and SoundStart leaves the request where it is.
  om::DebugStream() << GetName()
                    << L" SoundPlayer::FindOpenChannel() - No free channels, will interrupt a "
                       L"playing channel.";
  return nullptr;
}

int32_t SoundPlayer::CountBusy() {
  Guard guard(_lock);
  int32_t busy = 0;
  for (ChannelData* entry : _channels)
    if (entry->soundData) ++busy;
  return busy;
}

bool SoundPlayer::AnyBusy() { return CountBusy() > 0; }

void SoundPlayer::ListBusy() {
  Guard guard(_lock);
  om::DebugStream() << L"Listing busy channels on " << GetName() << L":";
  // The number printed is the position in this player's list, which can differ from the channel
  // index given to AssignChannel.
  for (int32_t i = 0; i < _channels.count; ++i) {
    if (SoundData* request = _channels.data[i]->soundData)
      om::DebugStream() << L" Channel " << i << L" = " << static_cast<const void*>(request);
  }
}

// --- the live table ------------------------------------------------------------

bool SoundPlayer::Register(SoundData* request) {
  // Refuses a request that is live already. The pointer is compared too, because a handle left in
  // the request may meanwhile belong to another one.
  if (request->handle != 0) {
    auto found = _live.find(request->handle);
    if (found != _live.end() && found->second == request) return false;
  }
  // Handles run from _nextHandle upwards, skip 0 and those still live, and go from INT32_MAX back
  // to 1. Cues carry this number instead of a pointer, so a late cue for a deleted request
  // normally finds nothing.
  int32_t handle = _nextHandle;
  while (handle == 0 || _live.count(handle)) handle = handle == INT32_MAX ? 1 : handle + 1;
  _nextHandle = handle == INT32_MAX ? 1 : handle + 1;
  request->handle = handle;
  _live[handle] = request;
  return true;
}

SoundData* SoundPlayer::FindRequest(int32_t handle) {
  Guard guard(_lock);
  auto found = _live.find(handle);
  return found == _live.end() ? nullptr : found->second;
}

// Takes the request out of everything that refers to it, without deleting it or cueing anyone.
void SoundPlayer::Detach(SoundData* request) {
  if (ChannelData* entry = request->channelData) {
    // A request can name a channel before the channel names it (Play sets channelData, SoundStart
    // sets soundData later), so the stream is stopped only when it is this request's own.
    if (entry->soundData == request) {
      entry->channel->Stop();
      entry->soundData = nullptr;
    }
    request->channelData = nullptr;
  }
  RemoveFrom(_waiting, request);
  RemoveFrom(_timed, request);
  auto found = _live.find(request->handle);
  if (found != _live.end() && found->second == request) _live.erase(found);
}

void SoundPlayer::Destroy(SoundData* request) {
  // The request's reference goes with it; a sound it made goes too.
  delete request;
}

// --- requests ------------------------------------------------------------------

bool SoundPlayer::InsertWaiting(SoundData* request, bool atHead) {
  if (!_waiting.Add(request)) {
    om::DebugStream() << L"SoundPlayer::Play() - the waiting queue cannot grow, "
                      << request->resID << L" dropped";
    // This deletes the request; after a false result the caller must not touch it.
    SoundDone(request);
    return false;
  }
  if (atHead) {
    // Add has put the request at the end; shifting makes room at the front. C added to [A, B]
    // gives [A, B, C], then [A, A, B], then [C, A, B].
    for (int32_t i = _waiting.count - 1; i > 0; --i) _waiting.data[i] = _waiting.data[i - 1];
    _waiting.data[0] = request;
  }
  return true;
}

// Owns the request from here on: the paths that reject it also delete it, except when it is live
// already, and then the running one carries on. The caller must not use the pointer afterwards,
// since even a successful call may have deleted it.
void SoundPlayer::Play(SoundData* request, std::wstring fileName) {
  Guard guard(_lock);
  if (!request) return;
  if (!Register(request)) {
    om::DebugStream() << L"SoundPlayer::Play() - request " << request->handle
                      << L" is playing already";
    return;
  }
  if (Tracing())
    om::DebugStream() << L"SoundPlayer::Play( " << request->handle << L", " << fileName << L" )";

  // A sound started directly since the last Cycle is not started twice, whatever the queue mode.
  // The second request is dropped without a cue.
  for (const std::wstring& started : _startedThisFrame) {
    if (started == request->resID) {
      SoundDone(request);
      if (Tracing()) om::DebugStream() << L"sound ignored";
      return;
    }
  }

  bool start = false;
  switch (request->queueMode) {
    case SPQM_INTERRUPT:
    case SPQM_REQUEUE: {
      if (_channels.IsEmpty()) {
        om::DebugStream() << GetName() << L" SoundPlayer::Play() - no channels, "
                          << request->resID << L" not played";
        SoundDone(request);
        return;
      }
      ChannelData* channel = FindOpenChannel();
      if (!channel) {
        // The first channel in the list is the one that gives way. Its soundData cannot be null
        // here: the list is not empty and FindOpenChannel found no entry without a request.
        channel = _channels.data[0];
        SoundData* previous = channel->soundData;
        if (request->queueMode == SPQM_INTERRUPT) {
          SoundDone(previous);
        } else {
          // Back to the head of the queue, to start again from its beginning
          // on the next free channel and be timed afresh from then on.
          channel->channel->Stop();
          // Both links are cut before the request is queued: the channel is about to get a new
          // owner, and with channelData null SoundStart will look for a free channel when the old
          // request's turn comes.
          channel->soundData = nullptr;
          previous->channelData = nullptr;
          RemoveFrom(_timed, previous);
          InsertWaiting(previous, true);
        }
      }
      request->channelData = channel;
      start = true;
      break;
    }
    case SPQM_FRONT:
    case SPQM_BACK:
      // Nothing starts here even if a channel is free; Cycle does that.
      if (!InsertWaiting(request, request->queueMode == SPQM_FRONT)) return;
      break;
    case SPQM_UNIQUE: {
      // Looks at the playing requests first and then at the waiting ones; a match in either drops
      // the new request without a cue.
      for (ChannelData* entry : _channels) {
        if (entry->soundData && entry->soundData->resID == request->resID) {
          SoundDone(request);
          if (Tracing()) om::DebugStream() << L"SPQM_UNIQUE - was playing, not added";
          return;
        }
      }
      for (SoundData* waiting : _waiting) {
        if (waiting->resID == request->resID) {
          SoundDone(request);
          if (Tracing()) om::DebugStream() << L"SPQM_UNIQUE - in queue, not added";
          return;
        }
      }
      if (!InsertWaiting(request, false)) return;
      if (Tracing()) om::DebugStream() << L"SPQM_UNIQUE - added";
      break;
    }
    case SPQM_IF_FREE: {
      ChannelData* channel = FindOpenChannel();
      if (channel) {
        request->channelData = channel;
        start = true;
        break;
      }
      if (request->timeoutPerLoop != 0) {
        EnqueueTimed(request);  // it makes no sound; it only times out
      } else {
        // Nothing would ever end it: it completes now, so a target waiting
        // for its cue is not left waiting.
        Complete(request);
      }
      return;
    }
    default:
      om::DebugStream() << L"SoundPlayer::Play() - unknown queue mode " << request->queueMode
                        << L", " << request->resID << L" not played";
      SoundDone(request);
      return;
  }
  if (!request->sound) {
    // Queued requests get their sound now as well, because SoundStart is not given the file name.
    // A sound the request brought along is kept and not marked as owned.
    request->sound = new om::Sound(fileName, false);
    request->ownsSound = true;
  }
  if (start) {
    _startedThisFrame.push_back(request->resID);
    SoundStart(request);
  }
}

void SoundPlayer::SoundStart(SoundData* request) {
  Guard guard(_lock);
  if (!request) return;
  ChannelData* channel = request->channelData;
  // Requests started by Play have their channel already; those from the waiting list get the first
  // free one here.
  if (!channel) channel = FindOpenChannel();
  if (!channel) return;
  request->channelData = channel;
  if (Tracing())
    om::DebugStream() << L"SoundPlayer::SoundStart() - " << request->resID
                      << L" playing on channel " << channel->index;
  // Timed before the stream starts; if Play fails below, Detach takes it off the time-out list
  // again.
  EnqueueTimed(request);
  if (request->sound) request->sound->ApplyVolume(_volume);
  // Any positive loop repeats without end, until the request times out.
  const int32_t loop = request->loops > 1 ? request->loops - 1 : 0;
  // The handle travels as decimal text, the form OnSoundCue turns back into a number. A request
  // with 3 loops passes 2 here, one with 0 or 1 passes 0.
  if (!channel->channel->Play(request->sound.get(), loop, 0, nullptr,
                              std::to_wstring(request->handle))) {
    // The channel stays free and the target is not told.
    channel->channel->Stop();
    request->channelData = nullptr;
    Detach(request);
    Destroy(request);
    return;
  }
  channel->channel->SetCue(this);
  // Leaves the queue only once the stream runs; for a request that never waited this does nothing.
  RemoveFrom(_waiting, request);
  channel->soundData = request;
  // Every stream gets the player's pitch, also those started from the queue.
  channel->channel->SetPitch(_pitch);
}

void SoundPlayer::EnqueueTimed(SoundData* request) {
  Guard guard(_lock);
  // A zero time-out per loop means that the request is never timed and ends by its channel's cue
  // or a stop.
  if (!request || request->timeoutPerLoop == 0) return;
  // A request is in the list at most once, so timing it again moves it to its new place.
  RemoveFrom(_timed, request);
  // The time-out covers all loops: 3 loops of 2000 at time 10000 are due at 16000.
  int64_t delay = static_cast<int64_t>(request->loops) * request->timeoutPerLoop;
  if (delay > kMaxDelay) delay = kMaxDelay;
  if (delay < -kMaxDelay) delay = -kMaxDelay;
  request->dueTime = static_cast<int32_t>(static_cast<uint32_t>(GetTime()) +
                                          static_cast<uint32_t>(static_cast<int32_t>(delay)));
  // Keeps the list sorted by due time, which Cycle relies on. 16000 goes between 12000 and 20000;
  // equal times stay in order of arrival, and with no later entry the request goes to the end.
  int32_t at = _timed.count;
  for (int32_t i = 0; i < _timed.count; ++i) {
    if (Later(_timed.data[i]->dueTime, request->dueTime)) {
      at = i;
      break;
    }
  }
  if (!_timed.Add(request)) {
    om::DebugStream() << L"SoundPlayer::EnqueueTimed() - the time-out list cannot grow";
    return;
  }
  for (int32_t i = _timed.count - 1; i > at; --i) _timed.data[i] = _timed.data[i - 1];
  _timed.data[at] = request;
}

// Ends a request silently, for stops and rejections; Complete is the way that tells the target.
void SoundPlayer::SoundDone(SoundData* request) {
  Guard guard(_lock);
  if (!request) return;
  Detach(request);
  if (Tracing())
    om::DebugStream() << L"Sound done, resID = " << request->resID << L", SoundData = "
                      << static_cast<const void*>(request);
  Destroy(request);
}

// --- stopping ------------------------------------------------------------------

void SoundPlayer::Stop(std::wstring id) {
  Guard guard(_lock);
  for (ChannelData* entry : _channels) {
    if (entry->soundData && entry->soundData->resID == id) {
      SoundDone(entry->soundData);
      return;
    }
  }
  for (SoundData* request : _waiting) {
    if (request->resID == id) {
      Detach(request);
      if (Tracing())
        om::DebugStream() << L"SoundPlayer::Stop() - Stopping sound id = " << id
                          << L", SoundData = " << static_cast<const void*>(request);
      Destroy(request);
      return;
    }
  }
}

void SoundPlayer::StopChannel(int32_t index) {
  Guard guard(_lock);
  ChannelData* entry = ChannelByIndex(index);
  if (!entry) {
    om::DebugStream() << L"SoundPlayer::StopChannel() - Invalid channel: " << index;
    return;
  }
  if (entry->soundData) SoundDone(entry->soundData);
}

void SoundPlayer::StopAll() {
  Guard guard(_lock);
  // Stops what the channels play but leaves them assigned, so the player can be used again.
  for (int32_t i = 0; i < _channels.count; ++i) StopChannel(_channels.data[i]->index);
  // Each request once, wherever it still is (waiting, or only timed).
  while (!_waiting.IsEmpty()) SoundDone(_waiting.data[0]);
  while (!_timed.IsEmpty()) SoundDone(_timed.data[0]);
}

void SoundPlayer::ForgetCueTarget(const std::wstring& name) {
  Guard guard(_lock);
  // Every live request: also those that only wait for their time-out, which
  // would otherwise still look the name up when it runs out.
  for (auto& [handle, request] : _live)
    if (request->cueTarget == name) request->cueTarget.clear();
}

// --- completion ----------------------------------------------------------------

void SoundPlayer::OnSoundCue(const std::wstring& cueData) {
  Guard guard(_lock);
  const wchar_t* text = cueData.c_str();
  wchar_t* end = nullptr;
  const long long value = std::wcstoll(text, &end, 10);
  // Text without a leading number and values that do not fit a handle are rejected here; anything
  // after the digits is ignored, so "12x" is read as 12.
  if (end == text || value < INT32_MIN || value > INT32_MAX) {
    om::DebugStream() << L"SoundPlayer::OnSoundCue() - not a request: " << cueData;
    return;
  }
  Cue(nullptr, 0, static_cast<int32_t>(value));
}

void SoundPlayer::Cue(Item* /*sender*/, int32_t /*type*/, int32_t data) {
  Guard guard(_lock);
  SoundData* request = FindRequest(data);
  // Expected when a request has already ended in another way, such as by its time-out, before its
  // channel's cue arrives.
  if (!request) {
    if (Tracing()) om::DebugStream() << L"SoundPlayer::Cue() - no live request " << data;
    return;
  }
  if (Tracing())
    om::DebugStream() << L"SoundPlayer::Cue() - pData = " << static_cast<const void*>(request);
  Complete(request);
}

void SoundPlayer::Complete(SoundData* request) {
  // Read before Detach clears the link. The target receives it as cue data, or -1 when the request
  // had no channel.
  const int32_t channelIndex = request->channelData ? request->channelData->index : -1;
  // Detached before the target is cued, so the target may play, stop or stop all from its cue: it
  // finds the channel free and cannot reach this request to delete it a second time.
  Detach(request);
  if (!request->cueTarget.empty()) {
    Item* target = g_pRootItem ? g_pRootItem->FindDescendant(request->cueTarget) : nullptr;
    if (target) {
      om::DebugStream() << L"--> " << GetName() << L" is cuing " << target->GetName();
      target->Cue(this, 2, channelIndex);
    } else {
      om::DebugStream() << L"Cue target not found! " << GetName() << L" is trying to cue "
                        << request->cueTarget;
    }
  }
  if (Tracing())
    om::DebugStream() << L"Sound done, resID = " << request->resID << L", SoundData = "
                      << static_cast<const void*>(request);
  Destroy(request);
}

void SoundPlayer::Cycle() {
  Guard guard(_lock);
  Item::Cycle();

  // The requests due now; those that cues enter meanwhile wait for the next
  // cycle, so a target that replays a sound from its cue cannot hold the
  // frame up.
  const int32_t now = GetTime();
  // Handles are kept instead of pointers, because a cue sent for one request may delete another
  // that is also due.
  std::vector<int32_t> due;
  for (SoundData* request : _timed) {
    // The list is sorted, so nothing after the first later entry is due. A time equal to now
    // counts as due.
    if (Later(request->dueTime, now)) break;
    due.push_back(request->handle);
  }
  for (int32_t handle : due) {
    SoundData* request = FindRequest(handle);
    // A live request may have left the time-out list meanwhile, for instance when a cue's
    // SPQM_REQUEUE sound sent it back to the queue; it must not be completed then.
    if (request && _timed.Contains(request)) Complete(request);
  }

  // Each free channel makes one attempt with the head of the queue. SoundStart removes that head
  // whether it plays or fails, so the next free channel sees the following request.
  for (int32_t i = 0; i < _channels.count && !_waiting.IsEmpty(); ++i)
    if (!_channels.data[i]->soundData) SoundStart(_waiting.data[0]);

  // Cleared last, so sounds played from the cues above still count as the same frame as those
  // played since the previous cycle.
  _startedThisFrame.clear();
}
