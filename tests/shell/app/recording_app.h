#pragma once
// An application that writes down what the shell asks of it, for the main
// loop tests. The record outlives the application (the run deletes it).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/app/Application.h"
#include "shell/app/PausableClock.h"
#include "shell/input/Event.h"

namespace apptest {

struct Record {
  std::vector<std::string> calls;          // in order; events as "Event:<type>"
  std::vector<om::EventRecord> events;     // every record HandleEvent got
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
};

inline om::EventRecord Rec(int32_t type, intptr_t f1 = 0, intptr_t f2 = 0) {
  om::EventRecord r;
  r.type = type;
  r.f1 = f1;
  r.f2 = f2;
  return r;
}

class RecordingApp : public om::Application {
 public:
  explicit RecordingApp(Record& record) : _r(record) {}
  ~RecordingApp() override { _r.calls.push_back("~"); }

  // Test hooks.
  std::optional<int32_t> initResult;  // answered by Init instead of the base's
  int32_t initFlags = 0;              // handed to the base Init
  bool quitOnClose = true;            // a quit record (the close box) quits with 1
  std::function<void(RecordingApp&, om::Event&)> onEvent;  // after the base
  std::function<void(RecordingApp&)> onStartup;

  void LoadSettings() override {
    _r.calls.push_back("LoadSettings");
    om::Application::LoadSettings();
  }
  int32_t Init(int32_t a, int32_t b, int32_t flags) override {
    _r.calls.push_back("Init");
    if (initResult) return *initResult;
    return om::Application::Init(a, b, flags | initFlags);
  }
  bool CheckSystem() override {
    _r.calls.push_back("CheckSystem");
    return om::Application::CheckSystem();
  }
  void PreInit() override { _r.calls.push_back("PreInit"); }
  void Startup() override {
    _r.calls.push_back("Startup");
    if (onStartup) onStartup(*this);
  }
  void Update() override {
    _r.calls.push_back("Update");
    om::Application::Update();
  }
  void Render() override { _r.calls.push_back("Render"); }
  void HandleEvent(om::Event& event) override {
    _r.calls.push_back("Event:" + std::to_string(event.GetType()));
    _r.events.push_back(event.Record());
    om::Application::HandleEvent(event);
    if (quitOnClose && event.GetType() == om::kEventQuit) Quit(1);
    if (onEvent) onEvent(*this, event);
  }
  void Shutdown() override { _r.calls.push_back("Shutdown"); }
  void ShowExitMessage(int32_t code) override {
    _r.calls.push_back("ShowExitMessage:" + std::to_string(code));
    om::Application::ShowExitMessage(code);
  }

 private:
  Record& _r;
};

// The scene clock as the shell sees it: the pauses it was given.
struct FakeSceneClock : om::PausableClock {
  std::vector<bool> pauses;
  void PauseTime(bool pause) override { pauses.push_back(pause); }
};

// The calls after the first occurrence of `from` (inclusive).
inline std::vector<std::string> CallsFrom(const Record& r, const std::string& from) {
  for (size_t i = 0; i < r.calls.size(); ++i) {
    if (r.calls[i] == from) return std::vector<std::string>(r.calls.begin() + static_cast<long>(i), r.calls.end());
  }
  return {};
}

}  // namespace apptest
