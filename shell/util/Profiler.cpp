/*
 * Turns readings of the high-resolution counter into a text report of frame rate, section costs
 * and samples. Init comes first, as GetTime gives 0 until the frequency is set. A frame then runs
 * BeginFrame, Begin and End around the measured work, AddSample as needed, and Update, which
 * rebuilds the report from what was gathered. A sample added after Update is cleared by the next
 * BeginFrame before it is reported.
 */
#include "shell/util/Profiler.h"

#include <cstdio>

#include "platform/system/Time.h"
#include "shell/util/DebugStream.h"
#include "shell/util/FatalError.h"
#include "shell/util/StringUtil.h"

namespace om {

namespace {

// printf-style formatting of numbers only (the "C" locale is never changed).
template <typename... Args>
std::wstring Format(const char* format, Args... args) {
  // The longest finite float under "%f" takes 47 characters (sign, 39 digits, point, six
  // decimals), so it fits; snprintf cuts longer text.
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return ToWide(buffer);
}

}  // namespace

Profiler::Profiler() { _report.reserve(512); }

Profiler::~Profiler() = default;

void Profiler::AddSection(const std::wstring& name) {
  Section section;
  section.name = name;
  _sections.push_back(section);
}

float Profiler::GetTime() {
  if (_frequency <= 0.0) return 0.0f;
  const int64_t ticks = plat::QueryPerformanceCounter() - _counterStart;
  return static_cast<float>(static_cast<double>(ticks) / _frequency);
}

void Profiler::BeginFrame() {
  _frameStart = GetTime();
  // Drops a Begin left open by the last frame; total stays, since it spans the whole period.
  for (Section& section : _sections) {
    section.start = 0.0f;
    section.begun = false;
  }
  _samples.clear();
}

void Profiler::Begin(int section) {
  if (section < 0 || section >= static_cast<int>(_sections.size())) return;
  _sections[section].start = GetTime();
  _sections[section].begun = true;
}

void Profiler::Update() {
  const float now = GetTime();
  ++_framesInSecond;
  ++_framesInPeriod;
  _frameTime = now - _frameStart;

  if (now - _lastFpsTime >= 1.0f) {
    _lastFpsTime = now;
    _fps = _framesInSecond;
    _framesInSecond = 0;
  }

  const float elapsed = now - _periodStart;
  if (elapsed >= _periodLength) {
    for (Section& section : _sections) {
      // A total of 0.1 s over 0.5 s and 30 frames gives share 20 and average 0.00333 s, reported
      // as "3.333 : 20.0". Neither divisor can be 0: elapsed has reached the period length and
      // this frame is already counted.
      section.share = section.total / elapsed * 100.0f;
      section.average = section.total / static_cast<float>(_framesInPeriod);
      section.total = 0.0f;
    }
    _periodStart = now;
    _framesInPeriod = 0;
  }

  _report.clear();
  _report += Format("FPS = %i", _fps);
  for (const Section& section : _sections) {
    _report += L"\n";
    _report += section.name;
    _report += Format(" = %.3f : %.1f", static_cast<double>(section.average * 1000.0f),
                      static_cast<double>(section.share));
  }
  for (const Sample& sample : _samples) {
    _report += L"\n";
    _report += sample.label;
    _report += L" = ";
    _report += sample.value;
  }
}

void Profiler::End(int section) {
  if (section < 0 || section >= static_cast<int>(_sections.size())) return;
  Section& s = _sections[section];
  if (!s.begun) return;
  // Several Begin/End pairs in one frame add up, while a second Begin without End restarts the
  // measurement.
  s.total += GetTime() - s.start;
  s.start = 0.0f;
  s.begun = false;
}

void Profiler::Init() {
  const int64_t frequency = plat::QueryPerformanceFrequency();
  if (frequency <= 0) FatalError(L"Profiler::Init() - No high-resolution performance counter.");
  _frequency = static_cast<double>(frequency);
  _counterStart = plat::QueryPerformanceCounter();
  AddSection(L"test");
}

void Profiler::SetEnabled(bool enabled) { _enabled = enabled; }

void Profiler::AddSample(const std::wstring& label, float value) {
  _samples.push_back({label, Format("%f", static_cast<double>(value))});
}

void Profiler::AddSample(const std::wstring& label, int value) {
  _samples.push_back({label, Format("%i", value)});
}

void Profiler::AddSample(const std::wstring& label, const std::wstring& value) {
  _samples.push_back({label, value});
}

}  // namespace om
