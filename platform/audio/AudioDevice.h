#pragma once
// Audio devices: where the streams are mixed and heard. Every device mixes
// to stereo float at its own sample rate and delivers the stop events of its
// streams on an event thread of its own.
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioEvents.h"
#include "platform/audio/OutputStream.h"
#include "platform/audio/RefCounted.h"
#include "platform/audio/SampleSource.h"

namespace plat::audio {

class Mixer;

class AudioDevice : public RefCounted {
 public:
  // "sdl" or "null".
  const char* getName() const { return _name.c_str(); }
  int getSampleRate() const;
  int getChannelCount() const { return 2; }

  // Callbacks are kept (with a reference) until unregistered or the device
  // goes; each is called, on the event thread, for the events of its type.
  void registerCallback(Callback* callback);
  void unregisterCallback(Callback* callback);
  void clearCallbacks();

  // Waits until every event queued so far has been delivered to the
  // callbacks. False on time-out or when called from inside a callback.
  bool flushEvents(int timeoutMs = 5000);

  // The device's mixer (used by OpenSound).
  const std::shared_ptr<Mixer>& mixer() const { return _mixer; }

 protected:
  AudioDevice(std::string name, int sampleRate);
  ~AudioDevice() override;

 private:
  std::string _name;
  std::shared_ptr<Mixer> _mixer;
};

using AudioDevicePtr = RefPtr<AudioDevice>;

// A device without sound hardware. With the manual clock (the default) time
// passes only through advance(), so tests decide exactly how far every
// stream has played; with the real-time clock a thread of its own lets time
// pass as a sound card would.
class NullAudioDevice final : public AudioDevice {
 public:
  enum class Clock { Manual, RealTime };
  NullAudioDevice(int sampleRate, Clock clock);

  Clock clock() const { return _clock; }
  // Mixes the next frames (interleaved stereo, clamped to [-1, 1]) into out,
  // which holds 2 * frames floats, or into nothing when out is null. Stop
  // events go to the event thread; flushEvents() waits for their delivery.
  // Does nothing on a device with the real-time clock.
  void advance(int frames, float* out = nullptr);

  // Test hook: runs right after any stream of this device was started by
  // play(), on the thread that called play(), with no audio lock held (so
  // it may advance the clock and wait for events at the most awkward moment
  // for the caller). An empty function removes it.
  void setPlayHook(std::function<void()> hook);

 private:
  ~NullAudioDevice() override;
  struct ClockThread;
  Clock _clock;
  std::unique_ptr<ClockThread> _clockThread;
};

// Opens a device by name:
//   "autodetect" (or "")  headless: the null device with the manual clock;
//                         otherwise an SDL audio device, or when none can be
//                         opened the null device with the real-time clock.
//   "sdl"                 an SDL audio device (SDL_AUDIODRIVER is honoured),
//                         headless or not; null when none can be opened.
//   "null"                the null device.
// Parameters, comma-separated: "rate=N" (the sample rate asked for, 8000 to
// 192000; default 44100) and, for "null", "clock=manual" or "clock=realtime".
// Null for an unknown name.
AudioDevicePtr OpenDevice(const char* name = "", const char* parameters = "");

// The null device behind a device pointer, or null when it is another kind.
NullAudioDevice* AsNullDevice(AudioDevice* device);

// True when SDL was built with the named audio driver ("disk", "alsa"...).
bool IsSdlAudioDriverAvailable(const char* driver);

}  // namespace plat::audio
