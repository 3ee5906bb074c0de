#pragma once
// A sound player that plays nothing and records what it is asked, one line
// per call, into a log it may share with other players so that the order
// across players shows: "Music0 PlayId sf_mainTheme 2", "SFX SetVolume 50".
// A played id counts as busy until Stop, StopAll or End (the test's way of
// letting a sound finish by itself). Header-only, so that the support library
// stays below the scene framework; the test links the scene.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "scene/sound/SoundPlayer.h"

namespace testsupport {

// The lines of every player that writes to it, in call order; safe from any
// thread.
class SoundCallLog {
 public:
  void Add(const std::wstring& line) {
    std::lock_guard<std::mutex> guard(_lock);
    _lines.push_back(line);
  }
  std::vector<std::wstring> Lines() {
    std::lock_guard<std::mutex> guard(_lock);
    return _lines;
  }
  // The lines so far, then the log is emptied.
  std::vector<std::wstring> Take() {
    std::lock_guard<std::mutex> guard(_lock);
    std::vector<std::wstring> lines;
    lines.swap(_lines);
    return lines;
  }

 private:
  std::mutex _lock;
  std::vector<std::wstring> _lines;
};

class RecordingSoundPlayer : public SoundPlayer {
 public:
  RecordingSoundPlayer(std::wstring label, SoundCallLog& log) : _label(std::move(label)), _log(log) {}

  void SetDefaults(int32_t mode, int32_t volume, int32_t timeout) override {
    Record(L"SetDefaults " + std::to_wstring(mode) + L" " + std::to_wstring(volume) + L" " + std::to_wstring(timeout));
    SoundPlayer::SetDefaults(mode, volume, timeout);
  }
  void SetVolume(int32_t volume) override {
    Record(L"SetVolume " + std::to_wstring(volume));
    _volumeSet = volume;
  }
  int32_t GetVolume() override { return _volumeSet >= 0 ? _volumeSet : SoundPlayer::GetVolume(); }
  bool AssignChannel(int32_t index) override {
    channels.push_back(index);
    return true;
  }
  void PlayId(std::wstring id, const std::wstring& cue, int32_t loops) override { Play(L"PlayId", id, cue, loops); }
  void PlayRandom(std::wstring id, const std::wstring& cue, int32_t loops) override {
    Play(L"PlayRandom", id, cue, loops);
  }
  void Stop(std::wstring id) override {
    Record(L"Stop " + id);
    End(id);
  }
  void StopAll() override {
    Record(L"StopAll");
    busy.clear();
  }
  bool AnyBusy() override { return !busy.empty(); }
  int32_t CountBusy() override { return static_cast<int32_t>(busy.size()); }

  // The sound ends by itself (nothing is recorded).
  void End(const std::wstring& id) {
    const auto at = std::find(busy.begin(), busy.end(), id);
    if (at != busy.end()) busy.erase(at);
  }

  // The channels given, in order, and the ids that play.
  std::vector<int32_t> channels;
  std::vector<std::wstring> busy;

 private:
  void Play(const wchar_t* operation, const std::wstring& id, const std::wstring& cue, int32_t loops) {
    Record(std::wstring(operation) + L" " + id + (cue.empty() ? L"" : L" cue=" + cue) + L" " + std::to_wstring(loops));
    busy.push_back(id);
  }
  void Record(const std::wstring& line) { _log.Add(_label + L" " + line); }

  int32_t _volumeSet = -1;
  std::wstring _label;
  SoundCallLog& _log;
};

}  // namespace testsupport
