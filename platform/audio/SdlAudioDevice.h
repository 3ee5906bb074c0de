#pragma once
// The SDL backend of the audio devices (inside the audio layer only).
#include "platform/audio/AudioDevice.h"

namespace plat::audio {

// Opens an SDL audio device (stereo float at about the given rate). When the
// driver SDL settles on cannot open a device, the other drivers are tried in
// turn, unless SDL_AUDIODRIVER names one. Null when none opens.
AudioDevicePtr OpenSdlDevice(int sampleRate);

}  // namespace plat::audio
