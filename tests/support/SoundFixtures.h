#pragma once
// Small sound files and stop-event recorders for the audio tests.
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioEvents.h"
#include "platform/audio/SoundFile.h"

namespace testsupport {

// Writes a float WAV file of the given number of frames, every sample of
// every channel at the given level (levels survive a float file exactly, so
// mixed samples can be compared exactly). False when it could not be written.
bool WriteLevelWav(const std::string& path, int frames, float level, int channels = 1,
                   int sampleRate = 44100);

// A sine tone (0.5 amplitude) in any of the writable file types.
bool WriteTone(const std::string& path, int frames, float hz, plat::audio::SoundFileType type,
               int channels = 1, int sampleRate = 44100);

// Records the stop events a device delivers, with the thread they came on.
class StopRecorder : public plat::audio::StopCallback {
 public:
  struct Entry {
    plat::audio::OutputStream* stream;
    plat::audio::StopEvent::Reason reason;
    std::thread::id thread;
  };
  void streamStopped(plat::audio::StopEvent* event) override;
  std::vector<Entry> Entries();
  void Clear();

 private:
  std::mutex _lock;
  std::vector<Entry> _entries;
};

}  // namespace testsupport
