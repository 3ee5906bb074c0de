#pragma once
// One playable sound: a file name, a volume and the decoded samples. The file
// is decoded once; every play opens a fresh stream of it on a channel.
//
// Counted (plat::RefCounted, from 0): whoever keeps a sound beyond one call
// holds a plat::RefPtr<Sound> to it. A sound resource holds one reference to
// each sound it keeps, and each request of a sound player another, so a
// resource released while a request of it plays or waits leaves the sound to
// that request until it ends. A sound that nobody counts (made on the stack or
// in a unique_ptr) is deleted by its owner as before; it must never be handed
// to a RefPtr.
#include <cstdint>
#include <string>

#include "platform/audio/SampleSource.h"
#include "platform/system/RefCounted.h"

namespace om {

class ChannelCueListener;

class Sound : public plat::RefCounted {
 public:
  // name: relative to the working directory or absolute, "\" or "/". Unless
  // deferLoad, the file is loaded at once.
  Sound(const std::wstring& name, bool deferLoad);
  ~Sound() override;
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  virtual std::wstring GetName() const;
  virtual int32_t GetVolume() const;
  // Opens the file unless it is open already. May run on any one thread at a
  // time (the loading thread loads sounds while the main thread plays others).
  virtual void Load();
  virtual bool IsLoaded() const;
  // 0..100 (not checked); channels that play the sound already keep theirs.
  virtual void SetVolume(int32_t volume);
  virtual void ApplyVolume(int32_t volume);
  // Plays on the first free channel; its index, or -1 for the spare channel.
  virtual int32_t Play(int32_t loop, ChannelCueListener* cue);

  // The decoded samples (null when the file could not be opened).
  plat::audio::SampleSource* GetSource() const { return _source.get(); }

 private:
  std::wstring _name;
  int32_t _volume = 100;
  plat::audio::SampleSourcePtr _source;
};

using SoundPtr = plat::RefPtr<Sound>;

}  // namespace om
