#pragma once
// Probes for the widget tests: a handler that records the scene events that
// reach it, a sound player that records the plays asked of it, a display that
// records whole and partial surface draws, and key records with a character.
#include <cstdint>
#include <string>
#include <vector>

#include "scene/core/EvtHandler.h"
#include "scene/sound/SoundPlayer.h"
#include "shell/input/Event.h"
#include "tests/support/RecordingDisplay.h"

namespace widgetprobes {

// Records every event of the listed types (all types when none are listed);
// takes nothing.
class EventLog : public EvtHandler {
 public:
  struct Seen {
    int32_t type;
    intptr_t code, data1, data2;
    bool operator==(const Seen&) const = default;
  };
  explicit EventLog(std::vector<int32_t> types = {}) : _types(std::move(types)) {}
  bool HandleEvent(om::Event& e) override {
    const int32_t t = e.GetType();
    bool wanted = _types.empty();
    for (int32_t w : _types) wanted = wanted || w == t;
    if (wanted) seen.push_back({t, e.Code(), e.Data1(), e.Data2()});
    return false;
  }
  std::vector<Seen> seen;

 private:
  std::vector<int32_t> _types;
};

// Stands in g_pSoundPlayer while it lives.
class PlayRecorder : public SoundPlayer {
 public:
  PlayRecorder() : _saved(g_pSoundPlayer) { g_pSoundPlayer = this; }
  ~PlayRecorder() override { g_pSoundPlayer = _saved; }
  PlayRecorder(const PlayRecorder&) = delete;
  PlayRecorder& operator=(const PlayRecorder&) = delete;
  void PlayId(std::wstring id, const std::wstring& cue, int32_t loops) override {
    plays.push_back(id + L"|" + cue + L"|" + std::to_wstring(loops));
  }
  std::vector<std::wstring> plays;

 private:
  SoundPlayer* _saved;
};

// The RecordingDisplay with the partial draws (source and target) and the
// viewports it was given (an empty rectangle for the full screen).
class PartRecorder : public testsupport::RecordingDisplay {
 public:
  struct Part {
    om::Rect src, dst;
  };
  void DrawSurfacePart(const om::Rect& src, const om::Rect& dst, const om::RefPtr<om::Surface>&) override {
    parts.push_back({src, dst});
  }
  void SetViewport(const om::Rect* r) override { viewports.push_back(r ? *r : om::Rect()); }
  void FillRect(const om::Rect& r) override { fills.push_back(r); }
  std::vector<Part> parts;
  std::vector<om::Rect> viewports;
  std::vector<om::Rect> fills;
};

// A key press with its key symbol and the character typed (0: none).
inline om::Event KeyPress(int32_t symbol, int32_t character) {
  om::Event e;
  om::EventRecord r;
  r.type = om::kEventKeyDown;
  r.f2 = 1;
  r.f4 = symbol;
  r.f6 = character;
  e.SetRecord(r);
  return e;
}

}  // namespace widgetprobes
