#pragma once
// A pausable time base for the owner's subtree: Item::GetTime finds the
// nearest clock handler on the item or its ancestors, and the scene root
// carries one (the scene's base clock). It owns a GameTime, running from
// construction, and counts nested pauses: the time runs again only when as
// many resumes as pauses have come.
//
// Pausing other clocks goes through the scene root's posted events: a clock
// event (type 33) names the sending handler in data1 (pointer-wide), and every
// clock handler in the scene sees it during the drain. Codes 1 and 2 (pause,
// resume) act on the handlers that lie below the sender, codes 3 and 4 on
// those that do not; the sender never reacts to its own event.
#include <cstdint>

#include "scene/core/EvtHandler.h"
#include "scene/core/GameTime.h"

class ClockHandler : public EvtHandler {
 public:
  ClockHandler();
  ~ClockHandler() override;

  bool IsA(int32_t classId) const override;
  // The GameTime's time.
  int32_t GetTime() override;
  // Clock events from other handlers (see above); then the handler's own
  // handlers. Unlike the other handlers it does not look at the owner's
  // visible and enabled flags.
  bool HandleEvent(om::Event& event) override;
  // Posts a clock event with code 3 (pause) or 4 (resume); does not pause
  // itself.
  void PauseAllOtherClocks(bool pause) override;
  // Pauses or resumes itself at once, then posts a clock event with code 1
  // (pause) or 2 (resume).
  void PauseTime(bool pause) override;

  // True: one more pause (the GameTime is paused every time). False: one
  // fewer; at 0 (never below) the GameTime runs again.
  virtual void Pause(bool pause);

  int32_t GetPauseCount() const { return _pauseCount; }
  GameTime& GetGameTime() { return _time; }

  // Whether this handler lies below the handler that sent a clock event: its
  // owner is the sender's owner or lies in the sender's owner's subtree. A
  // sender that no longer exists has no subtree.
  bool IsBelow(const void* sender) const;
  // Whether the pointer names a clock handler that still exists.
  static bool IsLive(const void* handler);

 private:
  GameTime _time{0};
  int32_t _pauseCount = 0;
};
