#include "shell/audio/Channel.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "shell/audio/AudioDevice.h"
#include "shell/audio/Sound.h"
#include "shell/util/DebugStream.h"

namespace om {
namespace {

// The channel table and the spare channel live until the process ends.
std::vector<Channel*>& Table() {
  static auto* table = new std::vector<Channel*>();
  return *table;
}

// Guards the table's changes and every channel's stream, flags, cue and
// settings. The stop callback holds it on the audio event thread while it
// looks a stream up and writes the flags, so it never sees half a change;
// sounds may also be played from the loading thread. It is never held while
// a listener is called, and it is taken before the mixer's lock.
std::mutex& StateLock() {
  static auto* lock = new std::mutex();
  return *lock;
}
using Guard = std::lock_guard<std::mutex>;

std::atomic<Channel*> g_spare{nullptr};

float StreamVolume(int32_t volume) {
  return static_cast<float>((static_cast<double>(volume) * 100) / 10000.0);
}

}  // namespace

void ChannelCueListener::OnSoundCue(const std::wstring&) {}

Channel::Channel(int32_t index) : _index(index) {}

Channel::~Channel() = default;

bool Channel::IsIdle() const { return !_playing && !_paused && !_pausedByAll; }

bool Channel::TakeCue(ChannelCueListener*& listener, std::wstring& data) {
  listener = _cue;
  data = std::move(_cueData);
  _cue = nullptr;
  _cueData.clear();
  return listener != nullptr;
}

Channel* Channel::Spare() {
  Channel* spare = g_spare.load(std::memory_order_acquire);
  if (!spare) {
    Guard guard(StateLock());
    spare = g_spare.load(std::memory_order_acquire);
    if (!spare) {
      spare = new Channel(-1);
      g_spare.store(spare, std::memory_order_release);
    }
  }
  return spare;
}

bool Channel::Allocate(int32_t channelCount) {
  try {
    DebugOut(L"Channel::Allocate( channelCount = " + std::to_wstring(channelCount) + L" )");
    std::vector<Channel*>& table = Table();
    for (;;) {
      Channel* removed = nullptr;
      {
        Guard guard(StateLock());
        if (static_cast<int64_t>(table.size()) <= channelCount) break;
        removed = table.back();
        table.pop_back();
      }
      delete removed;  // outside the lock: it releases the channel's stream
    }
    while (static_cast<int64_t>(table.size()) < channelCount) {
      auto added = std::make_unique<Channel>(static_cast<int32_t>(table.size()));
      Guard guard(StateLock());
      table.push_back(added.get());
      added.release();  // the table owns it now
    }
    return true;
  } catch (const std::bad_alloc&) {
    // A channel or a table slot that could not be made; the table keeps the
    // channels it has.
    DebugOut(L" WARNING: Exception in Allocate.");
    return false;
  }
}

int32_t Channel::GetChannelCount() { return static_cast<int32_t>(Table().size()); }

Channel* Channel::GetChannel(int32_t index) {
  try {
    std::vector<Channel*>& table = Table();
    if (index == -1) {
      for (;;) {
        Channel* found = nullptr;
        ChannelCueListener* listener = nullptr;
        std::wstring data;
        {
          Guard guard(StateLock());
          for (Channel* channel : table) {
            if (channel->IsIdle()) {
              found = channel;
              break;
            }
          }
          if (found && !found->TakeCue(listener, data)) return found;
        }
        if (found) {
          // The cue is cleared before its listener hears it, so a listener
          // that plays on this very channel keeps its new cue; the channel
          // is then busy, and the search goes on.
          listener->OnSoundCue(data);
          Guard guard(StateLock());
          if (found->IsIdle()) return found;
          continue;
        }
        if (static_cast<int32_t>(table.size()) >= kMaxChannels) return Spare();
        Allocate(static_cast<int32_t>(table.size()) + 1);
      }
    }
    if (index >= 0 && index < static_cast<int32_t>(table.size())) return table[index];
    DebugOut(L"Channel::GetChannel( channel = " + std::to_wstring(index) +
             L" ) - Invalid channel number");
    return Spare();
  } catch (const std::bad_alloc&) {
    // The texts of the search (a cue's data, the debug lines) could not be
    // made.
    DebugOut(L" WARNING: Exception in GetChannel.");
    return Spare();
  }
}

void Channel::CheckSoundEndCues() {
  std::vector<Channel*>& table = Table();
  // By index: a listener may change the table.
  for (size_t i = 0; i < table.size(); ++i) {
    ChannelCueListener* listener = nullptr;
    std::wstring data;
    {
      Guard guard(StateLock());
      Channel* channel = table[i];
      if (!channel->IsIdle() || !channel->TakeCue(listener, data)) continue;
    }
    DebugOut(L"Channel::CheckSoundEndCues() - Channel " + std::to_wstring(i) +
             L" (0x%08x) general cue");
    // Cleared before the call, so a listener that plays on the same channel
    // again keeps its new cue for that sound.
    listener->OnSoundCue(data);
  }
}

void Channel::PauseAll() {
  std::vector<Channel*>& table = Table();
  for (size_t i = 0; i < table.size(); ++i) {
    Channel* channel = table[i];
    // Idle channels are left alone, so they stay free for later plays.
    {
      Guard guard(StateLock());
      if (!channel->IsPlaying()) continue;
      channel->_pausedByAll = true;
    }
    channel->Pause();
  }
}

void Channel::ResumeAll() {
  std::vector<Channel*>& table = Table();
  for (size_t i = 0; i < table.size(); ++i) {
    Channel* channel = table[i];
    {
      Guard guard(StateLock());
      if (!channel->_pausedByAll) continue;
      // Stopped, played again or ended since PauseAll: no longer paused, so
      // starting its stream would replay a sound nobody asked for.
      if (!channel->_paused) {
        channel->_pausedByAll = false;
        continue;
      }
    }
    channel->Resume();
    Guard guard(StateLock());
    channel->_pausedByAll = false;
  }
}

bool Channel::Expire(int32_t) {
  Stop();
  return true;
}

bool Channel::FadeIn(Sound* sound, int32_t, int32_t, int32_t, ChannelCueListener* cue,
                     std::wstring cueData) {
  try {
    DebugOut(L" Channel::FadeIn()");
    plat::audio::OutputStreamPtr stream;
    if (Restart(cue, std::move(cueData))) DebugOut(L"Channel::_cue is overwritten");
    plat::audio::AudioDevice* device = GetAudioDevice();
    if (sound && device) stream = plat::audio::OpenSound(device, sound->GetSource(), false);
    if (!stream) {
      DebugOut(L"   Failed.");
      return false;
    }
    {
      Guard guard(StateLock());
      _stream = stream;
      _playing = true;
    }
    DebugOut(L"   Playing " + sound->GetName() + L" on channel " + std::to_wstring(_index));
    return true;
  } catch (const std::bad_alloc&) {
    DebugOut(L" WARNING: FadeIn.");
    return false;
  }
}

bool Channel::FadeOut(int32_t) {
  Stop();
  return true;
}

int32_t Channel::GetIndex() const { return _index; }

bool Channel::IsPaused() const { return _paused; }

bool Channel::IsPlaying() const { return _playing; }

bool Channel::Pan(int32_t left, int32_t right) {
  float pan = static_cast<float>(right) / 255.0f - static_cast<float>(left) / 255.0f;
  if (pan < -1.0f) pan = -1.0f;
  if (pan > 1.0f) pan = 1.0f;
  Guard guard(StateLock());
  _pan = pan;
  if (_stream) _stream->setPan(_pan);
  return true;
}

bool Channel::Pause() {
  Guard guard(StateLock());
  if (_stream) {
    _position = _stream->getPosition();
    _stream->stop();
  }
  _paused = true;
  _playing = false;
  return true;
}

bool Channel::Play(Sound* sound, int32_t loop, int32_t, ChannelCueListener* cue,
                   std::wstring cueData) {
  try {
    DebugOut(L"Channel::Play()");
    if (Restart(cue, std::move(cueData))) DebugOut(L"Channel::_cue is overwritten");
    plat::audio::AudioDevice* device = GetAudioDevice();
    plat::audio::OutputStreamPtr stream;
    if (sound && device) stream = plat::audio::OpenSound(device, sound->GetSource(), false);
    if (!stream) {
      DebugOut(L"   Failed.");
      return false;
    }
    {
      Guard guard(StateLock());
      stream->reset();
      stream->setVolume(StreamVolume(sound->GetVolume()));
      stream->setPan(_pan);
      if (loop > 0) stream->setRepeat(true);
      _stream = stream;
      _playing = true;
    }
    // The flag is set before the stream starts: a sound that ends at once
    // reports its end after this, and the channel then turns idle.
    stream->play();
    DebugOut(L"   Playing " + sound->GetName() + L" on channel " + std::to_wstring(_index));
    return true;
  } catch (const std::bad_alloc&) {
    DebugOut(L" WARNING: Exception in Channel Play.");
    return false;
  }
}

bool Channel::Resume() {
  Guard guard(StateLock());
  _paused = false;
  _playing = true;
  if (_stream) {
    _position = 0;
    _stream->play();
  }
  return true;
}

bool Channel::Stop() {
  Guard guard(StateLock());
  _cue = nullptr;
  if (_stream) {
    _stream->stop();
    _stream->reset();
  }
  _paused = false;
  _playing = false;
  return true;
}

int32_t Channel::GetPosition() const {
  Guard guard(StateLock());
  return _position;
}

void Channel::SetCue(ChannelCueListener* cue) {
  Guard guard(StateLock());
  _cue = cue;
}

ChannelCueListener* Channel::GetCue() const {
  Guard guard(StateLock());
  return _cue;
}

void Channel::SetVolume(int32_t volume) {
  Guard guard(StateLock());
  if (_stream) _stream->setVolume(StreamVolume(volume));
}

plat::audio::OutputStream* Channel::GetStream() const {
  Guard guard(StateLock());
  return _stream.get();
}

void Channel::SetPitch(float pitch) {
  Guard guard(StateLock());
  if (_stream) _stream->setPitchShift(pitch);
}

std::wstring Channel::GetCueData() const {
  Guard guard(StateLock());
  return _cueData;
}

bool Channel::IsPausedByAll() const {
  Guard guard(StateLock());
  return _pausedByAll;
}

bool Channel::Restart(ChannelCueListener* cue, std::wstring cueData) {
  plat::audio::OutputStreamPtr old;
  Guard guard(StateLock());
  const bool overwritten = _cue != nullptr;
  _cue = cue;
  _cueData = std::move(cueData);
  _paused = false;
  _playing = false;
  old = std::move(_stream);
  return overwritten;
}

void Channel::StreamStopped(plat::audio::OutputStream* stream, bool ended) {
  // A stop that was asked for changes nothing: whoever called stop has set
  // the flags it wants (paused, or idle). Only the natural end of a channel's
  // current stream, still stopped now, makes the channel idle.
  if (!ended || !stream) return;
  Guard guard(StateLock());
  if (stream->isPlaying()) return;  // started again (Resume) since it ended
  Channel* found = nullptr;
  for (Channel* channel : Table()) {
    if (channel->_stream.get() == stream) {
      found = channel;
      break;
    }
  }
  Channel* spare = g_spare.load(std::memory_order_acquire);
  if (!found && spare && spare->_stream.get() == stream) found = spare;
  if (!found) return;
  found->_paused = false;
  found->_playing = false;
}

}  // namespace om
