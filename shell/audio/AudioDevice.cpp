#include "shell/audio/AudioDevice.h"

#include "shell/audio/Channel.h"

namespace om {
namespace {

// Both references live until the process ends (never destroyed, so no audio
// thread outlives what it uses).
plat::audio::AudioDevicePtr& Device() {
  static auto* device = new plat::audio::AudioDevicePtr();
  return *device;
}
plat::audio::RefPtr<MyStopCallback>& StopCallbackRef() {
  static auto* callback = new plat::audio::RefPtr<MyStopCallback>();
  return *callback;
}

}  // namespace

bool OpenAudioDevice() {
  Device() = nullptr;
  Device() = plat::audio::OpenDevice("autodetect", "");
  if (!Device()) return false;
  StopCallbackRef() = new MyStopCallback;
  Device()->registerCallback(StopCallbackRef().get());
  return true;
}

plat::audio::AudioDevice* GetAudioDevice() { return Device().get(); }

void MyStopCallback::streamStopped(plat::audio::StopEvent* event) {
  if (!event) return;
  Channel::StreamStopped(event->getOutputStream(),
                         event->getReason() == plat::audio::StopEvent::STREAM_ENDED);
}

}  // namespace om
