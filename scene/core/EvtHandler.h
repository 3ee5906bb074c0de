#pragma once
// The base of event handlers: small items attached to an owner with
// Item::AddHandler, which owns them. They are not children (never drawn), but
// they are cycled with the owner each frame and offered every event the owner
// dispatches. A handler turns the raw input that reaches its owner into state
// changes of the owner and into scene events posted through the root.
//
// A handler stops the handlers after it by marking the event handled, not by
// its answer.
#include "scene/core/Item.h"

class EvtHandler : public Item {
 public:
  EvtHandler();
  ~EvtHandler() override;

  bool IsA(int32_t classId) const override;
  // Ignores the event while the owner is invisible or disabled, and once it is
  // marked handled; otherwise key down (2) goes to OnKey, motion (4) to
  // OnMouseMove, button down (5) to OnMouseDown, button up (6) and the root's
  // double click (32) to OnMouseUp. Then the handler's own handlers.
  bool HandleEvent(om::Event& event) override;

  // Each empty here.
  virtual void OnKey(om::Event& event);
  virtual void OnMouseDown(om::Event& event);
  virtual void OnMouseUp(om::Event& event);
  virtual void OnEnter(om::Event& event);
  virtual void OnLeave(om::Event& event);
  virtual void OnMouseMove(om::Event& event);
};
