#pragma once
// One playable sound: a file name, a volume and the decoded samples. The file
// is decoded once; every play opens a fresh stream of it on a channel.
#include <cstdint>
#include <string>

#include "platform/audio/SampleSource.h"

namespace om {

class ChannelCueListener;

class Sound {
 public:
  // name: relative to the working directory or absolute, "\" or "/". Unless
  // deferLoad, the file is loaded at once.
  Sound(const std::wstring& name, bool deferLoad);
  virtual ~Sound();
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

}  // namespace om
