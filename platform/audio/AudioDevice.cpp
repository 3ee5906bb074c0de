/*
 * Opens audio devices by name and passes their public calls on to a shared Mixer, which does the
 * mixing and runs the event thread. The base class starts that thread when it is built and stops
 * it when it is destroyed. On a null device time passes either through advance(), on the caller's
 * thread, or through a clock thread that mixes into nothing. OpenDevice reads the parameters
 * before it looks at the name, so a bad rate or clock gives null for every kind of device.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/audio/Mixer.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/system/Debug.h"
#include "platform/system/System.h"

namespace plat::audio {

AudioDevice::AudioDevice(std::string name, int sampleRate)
    : _name(std::move(name)), _mixer(std::make_shared<Mixer>(sampleRate)) {
  _mixer->startEvents();
}

AudioDevice::~AudioDevice() {
  // The event thread holds a shared pointer to the mixer, so the mixer could not be destroyed
  // while that thread still waits for events.
  _mixer->stopEvents();
  // Streams can keep the mixer alive after the device, so the callback references are dropped here
  // instead of with the mixer.
  _mixer->clearCallbacks();
}

int AudioDevice::getSampleRate() const { return _mixer->sampleRate(); }

void AudioDevice::registerCallback(Callback* callback) { _mixer->registerCallback(callback); }

void AudioDevice::unregisterCallback(Callback* callback) { _mixer->unregisterCallback(callback); }

void AudioDevice::clearCallbacks() { _mixer->clearCallbacks(); }

bool AudioDevice::flushEvents(int timeoutMs) { return _mixer->flushEvents(timeoutMs); }

// Lets time pass at the pace of a sound card, mixing into nothing.
struct NullAudioDevice::ClockThread {
  std::mutex lock;
  std::condition_variable wake;
  bool stop = false;
  std::thread thread;

  explicit ClockThread(std::shared_ptr<Mixer> mixer) {
    thread = std::thread([this, mixer] {
      using Clock = std::chrono::steady_clock;
      const Clock::time_point start = Clock::now();
      int64_t mixed = 0;
      std::unique_lock<std::mutex> guard(lock);
      // Gives false after each 10 ms without a stop, which runs one round of mixing, and true once
      // stop is set.
      while (!wake.wait_for(guard, std::chrono::milliseconds(10), [this] { return stop; })) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        // Counted from the start instead of per round, so late wake-ups and rounding do not add
        // up: 10000 microseconds at 44100 Hz make 441 frames due in total.
        const int64_t due = elapsed * mixer->sampleRate() / 1000000;
        // The lock guards only the stop flag; releasing it lets the destructor set the flag during
        // a long mix.
        guard.unlock();
        while (mixed < due) {
          const int frames = static_cast<int>(std::min<int64_t>(due - mixed, 4096));
          mixer->mix(nullptr, frames);
          mixed += frames;
        }
        guard.lock();
      }
    });
  }

  ~ClockThread() {
    {
      std::lock_guard<std::mutex> guard(lock);
      stop = true;
    }
    wake.notify_all();
    thread.join();
  }
};

NullAudioDevice::NullAudioDevice(int sampleRate, Clock clock)
    : AudioDevice("null", sampleRate), _clock(clock) {
  if (_clock == Clock::RealTime) _clockThread = std::make_unique<ClockThread>(mixer());
}

// The clock thread is joined as this class's member goes, before the base destructor stops the
// events. The destructor is defined here because ClockThread is incomplete in the header.
NullAudioDevice::~NullAudioDevice() = default;

void NullAudioDevice::advance(int frames, float* out) {
  if (_clock != Clock::Manual) return;
  mixer()->mix(out, frames);
}

void NullAudioDevice::setPlayHook(std::function<void()> hook) {
  mixer()->setPlayHook(std::move(hook));
}

NullAudioDevice* AsNullDevice(AudioDevice* device) { return dynamic_cast<NullAudioDevice*>(device); }

namespace {

struct DeviceParameters {
  int rate = 44100;
  bool realTime = false;
  bool valid = true;
};

// "rate=48000,clock=realtime": unknown keys are ignored, bad values refused.
DeviceParameters ParseParameters(const char* text) {
  DeviceParameters result;
  std::string all = text ? text : "";
  size_t begin = 0;
  // The last item ends at the text's size, so begin becomes size + 1 and the loop stops. Empty
  // text gives one empty item, which has no '=' and is skipped.
  while (begin <= all.size()) {
    size_t end = all.find(',', begin);
    if (end == std::string::npos) end = all.size();
    std::string item = all.substr(begin, end - begin);
    size_t eq = item.find('=');
    if (eq != std::string::npos) {
      std::string key = item.substr(0, eq), value = item.substr(eq + 1);
      if (key == "rate") {
        char* stop = nullptr;
        long rate = std::strtol(value.c_str(), &stop, 10);
        // Text after the number, as in "48000x", leaves stop short of the terminator and is
        // refused. A later good value does not make the result valid again.
        if (value.empty() || *stop || rate < 8000 || rate > 192000)
          result.valid = false;
        else
          result.rate = static_cast<int>(rate);
      } else if (key == "clock") {
        if (value == "realtime")
          result.realTime = true;
        else if (value == "manual")
          result.realTime = false;
        else
          result.valid = false;
      }
    }
    begin = end + 1;
  }
  return result;
}

}  // namespace

AudioDevicePtr OpenDevice(const char* name, const char* parameters) {
  const std::string device = name ? name : "";
  const DeviceParameters params = ParseParameters(parameters);
  if (!params.valid) return nullptr;
  if (device == "null") {
    return AudioDevicePtr(new NullAudioDevice(
        params.rate, params.realTime ? NullAudioDevice::Clock::RealTime
                                     : NullAudioDevice::Clock::Manual));
  }
  if (device == "sdl") return OpenSdlDevice(params.rate);
  if (device == "autodetect" || device.empty()) {
    if (IsHeadless()) return AudioDevicePtr(new NullAudioDevice(params.rate, NullAudioDevice::Clock::Manual));
    if (AudioDevicePtr sdl = OpenSdlDevice(params.rate)) return sdl;
    DebugOutput(L"Audio: no sound device could be opened; playing into silence.\n");
    // The console line appears once per process, while the debug line above is written at each
    // failed attempt.
    static std::once_flag told;
    std::call_once(told, [] { ConsoleLine("Thornwall: no sound card could be opened; playing without sound."); });
    return AudioDevicePtr(new NullAudioDevice(params.rate, NullAudioDevice::Clock::RealTime));
  }
  return nullptr;
}

}  // namespace plat::audio
