#pragma once
// Press, release, click and double click of the owner, and the key
// equivalents of buttons. A press over the owner presses it; a release over a
// pressed owner clicks it (Item::OnClick, or Item::OnDoubleClick for the
// root's double click) with the mouse button; both mark the event handled.
// A plain button (not a toggle, not selected) is un-pressed on every release,
// so pressing on it and releasing elsewhere neither clicks nor leaves it
// pressed. An owner is a button when it answers the button's class id (13);
// its toggle flag and key equivalents come from Item::GetToggle and
// Item::GetKeyEquivalent.
#include <cstdint>

#include "scene/core/RollOverHandler.h"

class ButtonHandler : public RollOverHandler {
 public:
  ButtonHandler();
  ~ButtonHandler() override;

  bool IsA(int32_t classId) const override;
  // A button owner whose key equivalent matches the key symbol (never 0) posts
  // a click (24) with its click id and data 0; the event is not marked handled.
  void OnKey(om::Event& event) override;
  void OnMouseDown(om::Event& event) override;
  void OnMouseUp(om::Event& event) override;
};
