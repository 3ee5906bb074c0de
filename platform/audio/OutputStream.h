#pragma once
// One playing copy of a sample source on a device. Every operation may be
// called from any thread; the device's mixer reads the settings under its
// lock. Positions and lengths are in frames of the source.
#include <atomic>
#include <memory>

#include "platform/audio/AudioEvents.h"
#include "platform/audio/SampleSource.h"

namespace plat::audio {

class AudioDevice;
class Mixer;

class OutputStream final : public RefCounted {
 public:
  // Starts or continues playing from the current position.
  void play();
  // Stops, keeping the position (play continues from there). A stream that
  // was playing sends a stop event with the reason STOP_CALLED.
  void stop();
  bool isPlaying() const { return _playing.load(std::memory_order_acquire); }
  // Back to the first frame; a playing stream plays on from there.
  void reset();

  // A repeating stream starts again at the first frame when it reaches the
  // end, for ever; one that does not repeat stops there, goes back to the
  // first frame and sends STREAM_ENDED.
  void setRepeat(bool repeat);
  bool getRepeat() const;

  // Gain, 1.0 = as recorded. Values above 1 amplify; the device clamps the
  // sum of all streams to [-1, 1]. Negative or non-finite values mean 0.
  void setVolume(float volume);
  float getVolume() const;

  // Balance from -1 (left only) through 0 (both at full level) to 1 (right only).
  void setPan(float pan);
  float getPan() const;

  // Speed factor, 1.0 = normal (the pitch rises with the speed); kept within
  // 0.5 to 2.0.
  void setPitchShift(float shift);
  float getPitchShift() const;

  bool isSeekable() const { return true; }
  int getLength() const;
  // Clamped to 0..length.
  void setPosition(int position);
  int getPosition() const;

 private:
  friend class Mixer;
  friend RefPtr<OutputStream> OpenSound(AudioDevice*, SampleSource*, bool);

  OutputStream(std::shared_ptr<Mixer> mixer, SampleSource* source);
  ~OutputStream() override;

  // Mixer side, with the mixer's lock held: adds this stream's next frames
  // to out (interleaved stereo at the given device rate). True when a stream
  // that does not repeat reached its end during this call.
  bool mixInto(float* out, int frames, int deviceRate);

  std::shared_ptr<Mixer> _mixer;
  SampleSourcePtr _source;
  std::atomic<bool> _playing{false};
  // Guarded by the mixer's lock:
  double _position = 0.0;  // in source frames, with a fraction when resampling
  bool _repeat = false;
  float _volume = 1.0f;
  float _pan = 0.0f;
  float _pitch = 1.0f;
};

using OutputStreamPtr = RefPtr<OutputStream>;

// Opens a new stream at the first frame, stopped, on the device. The source
// is always held in memory, so streaming makes no difference. Null when the
// device or the source is null.
OutputStreamPtr OpenSound(AudioDevice* device, SampleSource* source, bool streaming = false);

}  // namespace plat::audio
