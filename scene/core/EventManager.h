#pragma once
// Classifies events for the dispatch through the item tree (Item::DispatchEvent).
#include "scene/core/Base.h"

namespace om {
class Event;
}

class EventManager : public Base {
 public:
  bool IsA(int32_t classId) const override;

  // Key down or up (types 2 and 3).
  virtual bool IsKeyEvent(om::Event& event);
  // Whether a modal item takes the event when its own subtree did not: every
  // type except quit (7), click (24), the scene notifications 26 to 31 and 33
  // to 37 and the toggle notice (41), which pass on so that click ids, clock,
  // hover and drag notices still reach the game's listener while a dialog is
  // open.
  virtual bool IsBlockedByModal(om::Event& event);
  // Mouse motion, button down and up, and the root's double click (4, 5, 6, 32).
  virtual bool IsMouseEvent(om::Event& event);
};
