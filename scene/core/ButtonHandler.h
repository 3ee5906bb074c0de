#pragma once
// Press, release, click and double click of the owner, and the key
// equivalents of buttons. A press over the owner presses it; a release over a
// pressed owner clicks it (Item::OnClick, or Item::OnDoubleClick for the
// root's double click) with the mouse button; both mark the event handled.
// A plain button (not a toggle, not selected) is un-pressed on every release,
// so pressing on it and releasing elsewhere neither clicks nor leaves it
// pressed.
#include <cstdint>

#include "scene/core/RollOverHandler.h"

// What a ButtonHandler asks of an owner that is a button (class id 13): the
// button implements this beside its Actor base.
class ButtonControl {
 public:
  virtual ~ButtonControl() = default;
  // A toggle button keeps its selected state between clicks.
  virtual bool GetToggle() const = 0;
  // Key symbol i (0, 1 or 2) that clicks the button; 0 for none.
  virtual int32_t GetKeyEquivalent(int32_t index) const = 0;
};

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
