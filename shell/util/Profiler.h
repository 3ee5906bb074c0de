#pragma once
// Frame profiler: frames per second, the time spent in named sections of each
// frame and labelled values reported per frame, gathered into a short text
// report that the display draws over the frame when the profiler is enabled.
#include <cstdint>
#include <string>
#include <vector>

namespace om {

class Profiler {
 public:
  struct Section {
    std::wstring name;
    float total = 0.0f;    // seconds accumulated in the current period
    float start = 0.0f;    // seconds; 0 when not running
    bool begun = false;    // Begin was called and End not yet
    float share = 0.0f;    // percent of the last period
    float average = 0.0f;  // seconds per frame in the last period
  };
  struct Sample {
    std::wstring label;
    std::wstring value;
  };

  Profiler();
  virtual ~Profiler();

  // Appends a section with all its values 0; its index is its position.
  virtual void AddSection(const std::wstring& name);
  // Seconds since Init, from the high-resolution counter.
  virtual float GetTime();
  // Frame start = now; every section's start = 0; samples cleared.
  virtual void BeginFrame();
  virtual void Begin(int section);
  // When enabled: the display draws the report (shell/display/ProfilerDraw.cpp).
  virtual void Draw();
  // Once per frame: counts the frame, updates FPS, shares and averages, and
  // rebuilds the report.
  virtual void Update();
  // Adds the time since Begin to the section; a section not begun adds nothing.
  virtual void End(int section);
  // Reads the counter and adds section 0, "test" (the application's Update).
  virtual void Init();
  virtual void SetEnabled(bool enabled);
  virtual void AddSample(const std::wstring& label, float value);  // "%f"
  virtual void AddSample(const std::wstring& label, int value);    // "%i"
  virtual void AddSample(const std::wstring& label, const std::wstring& value);
  void AddSample(const std::wstring& label, double value) {
    AddSample(label, static_cast<float>(value));
  }
  void AddSample(const std::wstring& label, const wchar_t* value) {
    AddSample(label, std::wstring(value ? value : L""));
  }

  bool IsEnabled() const { return _enabled; }
  const std::wstring& GetReport() const { return _report; }
  int32_t GetFps() const { return _fps; }
  float GetFrameTime() const { return _frameTime; }
  const std::vector<Section>& GetSections() const { return _sections; }
  const std::vector<Sample>& GetSamples() const { return _samples; }

 private:
  std::vector<Section> _sections;
  std::vector<Sample> _samples;
  std::wstring _report;
  double _frequency = 0.0;
  int64_t _counterStart = 0;
  float _frameStart = 0.0f;
  float _frameTime = 0.0f;
  float _periodStart = 0.0f;
  float _periodLength = 0.5f;
  uint32_t _framesInPeriod = 0;
  float _lastFpsTime = 0.0f;
  int32_t _fps = 0;
  int32_t _framesInSecond = 0;
  bool _enabled = false;
};

}  // namespace om
