#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/system/Debug.h"
#include "platform/system/Latin1.h"

namespace plat::audio {
namespace {

// Guards SDL's audio subsystem: its set-up, the choice of driver and the
// devices open on it.
std::mutex g_sdlLock;
int g_openDevices = 0;

// What SDL's audio thread reads: the mixer, set once the device object exists.
struct FillTarget {
  std::atomic<Mixer*> mixer{nullptr};
};

void SDLCALL Fill(void* user, Uint8* stream, int length) {
  Mixer* mixer = static_cast<FillTarget*>(user)->mixer.load(std::memory_order_acquire);
  const int frames = length / static_cast<int>(2 * sizeof(float));
  if (!mixer || frames <= 0) {
    std::memset(stream, 0, static_cast<size_t>(length));
    return;
  }
  mixer->mix(reinterpret_cast<float*>(stream), frames);
}

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice(SDL_AudioDeviceID id, int rate, std::unique_ptr<FillTarget> target)
      : AudioDevice("sdl", rate), _id(id), _target(std::move(target)) {
    _target->mixer.store(mixer().get(), std::memory_order_release);
    SDL_PauseAudioDevice(_id, 0);
  }

 private:
  ~SdlAudioDevice() override {
    std::lock_guard<std::mutex> guard(g_sdlLock);
    SDL_CloseAudioDevice(_id);  // waits for a running fill to finish
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    --g_openDevices;
  }

  SDL_AudioDeviceID _id;
  std::unique_ptr<FillTarget> _target;
};

SDL_AudioDeviceID TryOpen(int rate, FillTarget* target, SDL_AudioSpec& have) {
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Fill;
  want.userdata = target;
  SDL_zero(have);
  // Format and channels are converted by SDL when the hardware differs; the
  // rate may change, since the mixer resamples to any rate.
  return SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
}

}  // namespace

AudioDevicePtr OpenSdlDevice(int sampleRate) {
  std::lock_guard<std::mutex> guard(g_sdlLock);
  // The sound libraries behind SDL print their own errors when there is no
  // card or server; those lines belong in the debug log, not the terminal.
  const LibraryStderrToLog quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  auto target = std::make_unique<FillTarget>();
  SDL_AudioSpec have;
  SDL_AudioDeviceID id = TryOpen(sampleRate, target.get(), have);
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  // SDL does not move on to the next driver when the one it initialised
  // cannot open a device (a sound server library without a server, a card
  // that is busy), so try the others here. Switching drivers would close the
  // devices of the current one, hence only while none of ours is open.
  if (id == 0 && !(chosen && *chosen) && g_openDevices == 0) {
    const std::string first = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    for (int i = 0; id == 0 && i < SDL_GetNumAudioDrivers(); ++i) {
      const char* driver = SDL_GetAudioDriver(i);
      if (!driver || first == driver || !std::strcmp(driver, "dummy") ||
          !std::strcmp(driver, "disk"))
        continue;
      if (SDL_AudioInit(driver) == 0) id = TryOpen(sampleRate, target.get(), have);
    }
  }
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  ++g_openDevices;
  const std::wstring driver = Latin1ToWide(SDL_GetCurrentAudioDriver());
  DebugOutput(L"Audio: SDL driver " + driver + L", " + std::to_wstring(have.freq) + L" Hz\n");
  return AudioDevicePtr(new SdlAudioDevice(id, have.freq, std::move(target)));
}

bool IsSdlAudioDriverAvailable(const char* driver) {
  if (!driver) return false;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const char* name = SDL_GetAudioDriver(i);
    if (name && !std::strcmp(name, driver)) return true;
  }
  return false;
}

}  // namespace plat::audio
