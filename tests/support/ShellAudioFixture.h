#pragma once
// A fixture for the shell's audio tests (header only: it needs the shell
// library, which only the shell's tests and those above link). It opens the
// shell's device (the null device, since tests run headless), fills the
// channel table, captures the debug output and makes small sound files.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundFile.h"
#include "platform/system/Debug.h"
#include "shell/audio/AudioDevice.h"
#include "shell/audio/Channel.h"
#include "shell/audio/Sound.h"
#include "shell/util/StringUtil.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// Remembers every cue it is given; onCue (when set) runs after recording.
class CueRecorder : public om::ChannelCueListener {
 public:
  void OnSoundCue(const std::wstring& cueData) override {
    cues.push_back(cueData);
    if (onCue) onCue(cueData);
  }
  std::vector<std::wstring> cues;
  std::function<void(const std::wstring&)> onCue;
};

class ShellAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetDebugSink([this](const std::wstring& text) {
      std::lock_guard<std::mutex> guard(_logLock);
      _log += text;
      _log += L'\n';
    });
    ASSERT_TRUE(om::OpenAudioDevice());
    null = plat::audio::AsNullDevice(om::GetAudioDevice());
    ASSERT_TRUE(null && null->clock() == plat::audio::NullAudioDevice::Clock::Manual)
        << "tests run headless (THORNWALL_HEADLESS=1), on the null device's manual clock";
    ASSERT_TRUE(om::Channel::Allocate(0));
    ASSERT_TRUE(om::Channel::Allocate(32));
    om::Channel::GetChannel(99)->Stop();  // the spare channel
    ClearLog();
  }

  void TearDown() override {
    om::Channel::Allocate(0);
    plat::SetDebugSink(nullptr);
  }

  // Lets the frames pass on the device, waits for their stop events, and
  // answers the mix (interleaved stereo).
  std::vector<float> Advance(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    null->advance(frames, out.data());
    EXPECT_TRUE(om::GetAudioDevice()->flushEvents());
    return out;
  }

  // A mono float WAV file at 44.1 kHz, every sample at the level.
  std::wstring LevelFile(const std::string& name, int frames, float level) {
    EXPECT_TRUE(WriteLevelWav(dir.File(name), frames, level));
    return om::ToWide(dir.File(name));
  }
  std::wstring SamplesFile(const std::string& name, const std::vector<float>& samples) {
    EXPECT_TRUE(plat::audio::WriteSoundFile(dir.File(name), samples.data(),
                                            static_cast<int>(samples.size()), 1, 44100,
                                            plat::audio::SoundFileType::WavFloat));
    return om::ToWide(dir.File(name));
  }
  std::unique_ptr<om::Sound> LevelSound(int frames, float level) {
    return std::make_unique<om::Sound>(
        LevelFile("level" + std::to_string(_files++) + ".wav", frames, level), false);
  }

  std::wstring Log() {
    std::lock_guard<std::mutex> guard(_logLock);
    return _log;
  }
  bool Logged(const std::wstring& line) { return Log().find(line) != std::wstring::npos; }
  void ClearLog() {
    std::lock_guard<std::mutex> guard(_logLock);
    _log.clear();
  }

  TempDir dir;
  plat::audio::NullAudioDevice* null = nullptr;

 private:
  std::mutex _logLock;
  std::wstring _log;
  int _files = 0;
};

}  // namespace testsupport
