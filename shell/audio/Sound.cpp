#include "shell/audio/Sound.h"

#include <new>

#include "platform/system/Files.h"
#include "shell/audio/Channel.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

namespace om {

Sound::Sound(const std::wstring& name, bool deferLoad) : _name(name) {
  if (!deferLoad) Load();
}

Sound::~Sound() = default;

std::wstring Sound::GetName() const { return _name; }

int32_t Sound::GetVolume() const { return _volume; }

void Sound::Load() {
  if (_source) return;
  try {
    // Byte for byte; a name with characters beyond 255 narrows to nothing,
    // so it opens no file rather than some other one.
    const std::string file = ToNarrow(_name);
    if (!file.empty()) _source = plat::audio::OpenSampleSource(file.c_str());
    if (!_source) {
      DebugStream() << "Sound::Load() - "
                    << (!file.empty() && plat::FileExists(file) ? "Cannot decode " : "Cannot find ")
                    << _name;
    }
  } catch (const std::bad_alloc&) {
    // The file name or the debug line could not be made.
    _source = nullptr;
    DebugOut(L"Sound::Load() - out of memory");
  }
  ApplyVolume(_volume);
}

bool Sound::IsLoaded() const { return static_cast<bool>(_source); }

void Sound::SetVolume(int32_t volume) { _volume = volume; }

void Sound::ApplyVolume(int32_t volume) { SetVolume(volume); }

int32_t Sound::Play(int32_t loop, ChannelCueListener* cue) {
  try {
    if (!_source) Load();
    Channel* channel = Channel::GetChannel(-1);
    const int32_t index = channel->GetIndex();
    channel->Play(this, loop, 0, cue, _name);  // the copy of the name may fail
    return index;
  } catch (const std::bad_alloc&) {
    DebugOut(L"Sound::Play() - out of memory");
    return -1;
  }
}

}  // namespace om
