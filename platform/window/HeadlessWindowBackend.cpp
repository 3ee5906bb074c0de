// The headless window backend and the script that feeds it.
#include <deque>

#include "platform/display/ScreenEnvironment.h"
#include "platform/window/InputScript.h"
#include "platform/window/WindowBackend.h"

namespace plat {
namespace {

// One step of the script: either an input to deliver or a mark that ends the round. rounds counts
// only for a mark, input only for the other kind.
struct ScriptEntry {
  bool isMark = false;  // a Frames mark
  int32_t rounds = 0;
  PlatformInput input;
};

struct Script {
  std::deque<ScriptEntry> entries;
  // Collect calls still to be answered with nothing.
  int32_t roundsToSkip = 0;
  int32_t waits = 0;
  // Updated when an entry is pushed, not when it is played.
  int32_t lastX = 0, lastY = 0;
};

Script& TheScript() {
  // Built on first use, so the script can be filled before a backend exists. It is shared by every
  // backend object and has no lock.
  static Script script;
  return script;
}

void Add(const PlatformInput& input) {
  ScriptEntry entry;
  entry.input = input;
  TheScript().entries.push_back(entry);
}

PlatformInput Make(PlatformInput::Kind kind) {
  PlatformInput input;
  input.kind = kind;
  return input;
}

// Stands in for a display: native window calls do nothing or report success, while input comes
// from the shared script.
class HeadlessWindowBackend final : public WindowBackend {
 public:
  bool IsReal() const override { return false; }

  DesktopInfo Desktop() override {
    const ScreenEnvironment env = GetScreenEnvironment();
    DesktopInfo info;
    info.width = env.desktopWidth;
    info.height = env.desktopHeight;
    info.widthMm = env.physicalWidthMm;
    info.heightMm = env.physicalHeightMm;
    return info;
  }

  bool CreateNative(WindowObject&) override { return true; }
  void DestroyNative(WindowObject&) override {}
  void Show(WindowObject&, bool) override {}
  void ApplyPlacement(WindowObject&) override {}
  void SetTitle(WindowObject&) override {}
  void SetIcon(WindowObject&, const std::string&) override {}
  void Capture(bool) override {}
  void ShowSystemCursor(bool) override {}
  bool CursorPosition(WindowObject&, int32_t& x, int32_t& y) override {
    x = TheScript().lastX;
    y = TheScript().lastY;
    return true;
  }

  // Plays one round. With A, Frames(2), B the first call delivers A and sets roundsToSkip to 1,
  // the second delivers nothing, and the third delivers B.
  void Collect(std::deque<PlatformInput>& out) override {
    Script& s = TheScript();
    if (s.roundsToSkip > 0) {
      --s.roundsToSkip;
      return;
    }
    while (!s.entries.empty()) {
      const ScriptEntry entry = s.entries.front();
      s.entries.pop_front();
      if (entry.isMark) {
        // The call that meets the mark already ends one round, hence the minus one; Frames(1)
        // leaves nothing to skip.
        s.roundsToSkip = entry.rounds - 1;
        return;
      }
      out.push_back(entry.input);
    }
  }

  void Wait() override {
    // Delivers nothing itself: it drops the pending skip and the marks at the front, so that the
    // next Collect starts with an input. Marks behind that input stay.
    Script& s = TheScript();
    ++s.waits;
    // Time passes until the next entry is due.
    s.roundsToSkip = 0;
    while (!s.entries.empty() && s.entries.front().isMark) s.entries.pop_front();
  }

  bool Present(WindowObject&, const WindowImage&) override { return true; }
};

}  // namespace

std::unique_ptr<WindowBackend> MakeHeadlessWindowBackend() { return std::make_unique<HeadlessWindowBackend>(); }

namespace script {

void MoveMouse(int32_t x, int32_t y) {
  PlatformInput input = Make(PlatformInput::PointerMove);
  input.x = x;
  input.y = y;
  // Recorded at once so that a Press or Release pushed next without a position lands here.
  TheScript().lastX = x;
  TheScript().lastY = y;
  Add(input);
}

void LeaveWindow() { Add(Make(PlatformInput::PointerLeave)); }

namespace {
void AddButton(PlatformInput::Kind kind, Button button, int32_t x, int32_t y) {
  PlatformInput input = Make(kind);
  input.button = static_cast<int32_t>(button);
  input.x = x;
  input.y = y;
  TheScript().lastX = x;
  TheScript().lastY = y;
  Add(input);
}
}  // namespace

void Press(Button button, int32_t x, int32_t y) { AddButton(PlatformInput::ButtonDown, button, x, y); }

void Release(Button button, int32_t x, int32_t y) { AddButton(PlatformInput::ButtonUp, button, x, y); }

void Press(Button button) { Press(button, TheScript().lastX, TheScript().lastY); }
void Release(Button button) { Release(button, TheScript().lastX, TheScript().lastY); }

void Click(Button button, int32_t x, int32_t y) {
  // No mark lies between the two, so one Collect call delivers both.
  Press(button, x, y);
  Release(button, x, y);
}

void Wheel(int32_t notches) {
  PlatformInput input = Make(PlatformInput::Wheel);
  // The sign carries over, so negative notches give a negative delta.
  input.delta = notches * WHEEL_NOTCH;
  Add(input);
}

void LoseFocus() { Add(Make(PlatformInput::FocusLost)); }
void GainFocus() { Add(Make(PlatformInput::FocusGained)); }
void Minimize() { Add(Make(PlatformInput::Minimized)); }
void Restore() { Add(Make(PlatformInput::Restored)); }
void Close() { Add(Make(PlatformInput::CloseRequested)); }

void KeyDown(uint8_t scanCode, wchar_t typed) {
  PlatformInput input = Make(PlatformInput::KeyDown);
  input.scanCode = scanCode;
  input.typed = typed;
  Add(input);
}

void KeyUp(uint8_t scanCode) {
  PlatformInput input = Make(PlatformInput::KeyUp);
  input.scanCode = scanCode;
  Add(input);
}

void Tap(uint8_t scanCode, wchar_t typed) {
  // The character goes with the key going down; the release carries none.
  KeyDown(scanCode, typed);
  KeyUp(scanCode);
}

void Frames(int32_t rounds) {
  ScriptEntry entry;
  entry.isMark = true;
  // Raised to at least 1 so that the rounds - 1 in Collect cannot go negative.
  entry.rounds = rounds < 1 ? 1 : rounds;
  TheScript().entries.push_back(entry);
}

void Clear() {
  // Only the entries and the running skip are dropped; the last pointer position and the wait
  // count survive, the latter until ResetWaits.
  TheScript().entries.clear();
  TheScript().roundsToSkip = 0;
}

size_t Pending() {
  size_t count = 0;
  for (const auto& entry : TheScript().entries) {
    // Marks are left out, so a script holding nothing but marks counts as 0.
    if (!entry.isMark) ++count;
  }
  return count;
}

int32_t Waits() { return TheScript().waits; }
void ResetWaits() { TheScript().waits = 0; }

}  // namespace script
}  // namespace plat
