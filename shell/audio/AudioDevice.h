#pragma once
// The shell's one audio device and the stop callback that keeps the channels'
// flags in step with their streams.
#include "platform/audio/AudioDevice.h"

namespace om {

// Opens the device ("autodetect": a sound card, else silence; headless the
// null device) and registers the stop callback, releasing any device of an
// earlier call. False when no device could be opened.
bool OpenAudioDevice();

// The device opened last (null before OpenAudioDevice). It is kept until the
// process ends. Tests reach the null device's clock through it.
plat::audio::AudioDevice* GetAudioDevice();

// Receives the device's stop events on the audio event thread and updates the
// flags of the channel whose stream stopped; it touches nothing else.
class MyStopCallback : public plat::audio::StopCallback {
 public:
  void streamStopped(plat::audio::StopEvent* event) override;
};

}  // namespace om
