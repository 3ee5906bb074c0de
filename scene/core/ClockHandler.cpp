#include "scene/core/ClockHandler.h"

#include <unordered_set>

#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "shell/input/Event.h"
#include "shell/util/DebugStream.h"

namespace {

// The clock handlers that exist, so that a clock event whose sender was
// deleted before the event was dispatched is never followed to it.
std::unordered_set<const void*>& LiveHandlers() {
  static std::unordered_set<const void*> live;
  return live;
}

}  // namespace

ClockHandler::ClockHandler() {
  _time.Start();
  LiveHandlers().insert(this);
}

ClockHandler::~ClockHandler() { LiveHandlers().erase(this); }

bool ClockHandler::IsA(int32_t classId) const {
  return classId == classid::kClockHandler || EvtHandler::IsA(classId);
}

int32_t ClockHandler::GetTime() { return static_cast<int32_t>(_time.GetTime()); }

bool ClockHandler::IsLive(const void* handler) {
  return handler && LiveHandlers().count(handler) != 0;
}

// "Below the sender" is decided in the item tree through the owners: the
// handlers themselves have no parent (AddHandler gives them an owner only),
// so asking whether the handler descends from the sender would answer no for
// every handler, and a dialog that pauses all other clocks would also pause
// the clocks it opens inside itself. Testing the owners instead makes codes 1
// and 2 reach the clocks in the sender's subtree and codes 3 and 4 those
// outside it, so such a dialog keeps its own clocks running.
bool ClockHandler::IsBelow(const void* sender) const {
  if (!IsLive(sender)) return false;
  const Item* senderOwner = static_cast<const ClockHandler*>(sender)->GetOwner();
  const Item* owner = GetOwner();
  if (!owner || !senderOwner) return false;
  return owner == senderOwner || owner->IsDescendantOf(const_cast<Item*>(senderOwner));
}

void ClockHandler::Pause(bool pause) {
  if (pause) {
    ++_pauseCount;
    _time.Pause();
    return;
  }
  --_pauseCount;
  if (_pauseCount < 1) {
    _pauseCount = 0;
    _time.Start();
  }
}

void ClockHandler::PauseTime(bool pause) {
  om::DebugStream() << L"ClockHandler::PauseTime";
  Pause(pause);
  if (g_pRootItem) {
    g_pRootItem->PostEvent(sceneevent::kClock, pause ? sceneevent::kClockPauseBelow : sceneevent::kClockResumeBelow,
                           reinterpret_cast<intptr_t>(this), 0, L"", L"", L"");
  }
}

void ClockHandler::PauseAllOtherClocks(bool pause) {
  om::DebugStream() << L"ClockHandler::PauseAllOtherClocks";
  if (g_pRootItem) {
    g_pRootItem->PostEvent(sceneevent::kClock,
                           pause ? sceneevent::kClockPauseOthers : sceneevent::kClockResumeOthers,
                           reinterpret_cast<intptr_t>(this), 0, L"", L"", L"");
  }
}

bool ClockHandler::HandleEvent(om::Event& event) {
  if (event.GetType() == sceneevent::kClock) {
    const void* sender = reinterpret_cast<const void*>(event.Data1());
    if (sender != this) {
      om::DebugStream() << L"ClockHandler::HandleEvent";
      switch (event.Code()) {
        case sceneevent::kClockPauseBelow:
        case sceneevent::kClockResumeBelow:
          if (IsBelow(sender)) Pause(event.Code() == sceneevent::kClockPauseBelow);
          break;
        case sceneevent::kClockPauseOthers:
        case sceneevent::kClockResumeOthers:
          if (!IsBelow(sender)) Pause(event.Code() == sceneevent::kClockPauseOthers);
          break;
        default: break;
      }
    }
  }
  return Item::HandleEvent(event);
}
