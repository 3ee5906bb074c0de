#pragma once
// Lets the user drag the owner with the mouse: a press on the owner grabs it,
// moving the pointer while it is pressed by at least the drag threshold (5
// pixels by default: a click that jitters is no drag) starts the drag, and the
// release drops it. While dragging, a MoveWithCursor modifier holds the
// owner's position on the pointer inside the confines; the drop snaps the
// position to a grid of the snap step laid from the confines' top-left.
// Posts a drag begin (36) when a drag starts and a drop (37) on every release
// of a pressed owner, also when no drag began: code the event type, data1 the
// owner, data2 its click id.
//
// The owner must be an actor (the modifier moves actors); another owner is
// never grabbed. The handler never clicks its owner. The mover belongs to the
// owner's modifier list: the drop deletes it only while the owner still holds
// it (a RemoveFromScene of the owner during the drag deletes it first).
#include <cstdint>

#include "scene/core/ButtonHandler.h"
#include "shell/util/Geometry.h"

class MoveWithCursor;

class DragHandler : public ButtonHandler {
 public:
  static constexpr int32_t kDefaultDragThreshold = 5;

  DragHandler();
  ~DragHandler() override;

  bool IsA(int32_t classId) const override;
  // "confines" (x,y,w,h), "confineToScreen" (bool text), "snapTo" (int);
  // others go to Item.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  // An owner that is no actor is taken, with a debug line: it stays undraggable.
  void SetOwner(Item* owner) override;
  void OnMouseDown(om::Event& event) override;
  void OnMouseUp(om::Event& event) override;
  void OnMouseMove(om::Event& event) override;

  virtual const om::Rect& GetConfines() const { return _confines; }
  virtual bool GetConfineToScreen() const { return _confineToScreen; }
  virtual int32_t GetSnapTo() const { return _snapStep; }
  virtual void SetConfines(const om::Rect& confines) { _confines = confines; }
  virtual void SetConfineToScreen(bool confine) { _confineToScreen = confine; }
  virtual void SetSnapTo(int32_t step) { _snapStep = step; }
  virtual void SetDragThreshold(int32_t threshold) { _dragThreshold = threshold; }
  // Ends a drag (snapped, mover removed) and posts the drop.
  virtual void Drop(om::Event& event);
  // With confine to screen the confines become the screen area left for the
  // owner (for good); then the mover is attached and the drag begin posted.
  virtual void BeginDrag(om::Event& event);

  int32_t GetDragThreshold() const { return _dragThreshold; }
  bool IsDragging() const { return _mover != nullptr; }
  const om::Point& GetGrabPoint() const { return _grabPoint; }
  // The drop position for a coordinate p on the grid of step s laid from c:
  // c + s * ((p - c + s/2 + 1) / s), the divisions truncating toward zero;
  // p itself when s is 1 or less. Saturates to the int range.
  static int32_t SnapCoordinate(int32_t p, int32_t c, int32_t s);

 private:
  // The owner when it can be dragged (an enabled actor), else null.
  Item* DraggableOwner();

  int32_t _dragThreshold = kDefaultDragThreshold;
  om::Rect _confines{0, 0, 800, 600};
  bool _confineToScreen = false;
  om::Point _grabPoint;
  MoveWithCursor* _mover = nullptr;  // in the owner's modifier list while set
  int32_t _snapStep = 1;
};
