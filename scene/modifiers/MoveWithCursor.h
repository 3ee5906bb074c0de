#pragma once
// Holds its owner on the mouse cursor: every frame the owner's position is the
// last cursor position the window saw, held inside the confines (x..x+w,
// y..y+h, both ends included), and an Actor owner hears OnMovedByCursor(true).
// It never ends by itself: whoever added it removes it (the drag handler when
// a drag ends) or it goes with its owner.
//
// With useOffset the start records where the cursor grabbed the owner
// (offset); the motion does not apply it, so the owner's position itself
// follows the cursor.
#include <cstdint>

#include "scene/modifiers/Mover.h"

class MoveWithCursor : public Mover {
 public:
  // Duration 0, no cue, useOffset set, named "MoveWithCursor".
  explicit MoveWithCursor(const om::Rect& confines);
  // The Mover attributes, then "confines" (x,y,w,h, default "0,0,800,600")
  // and "useOffset" (default "yes").
  explicit MoveWithCursor(XmlData* xml);

  bool IsA(int32_t classId) const override;
  // "confines" (x,y,w,h) and "offset" (x,y); others go to Item.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void Update(double t, double e) override;
  // The Mover start; offset = the cursor in the owner's parent frame minus the
  // owner's position with useOffset, else (0,0).
  void Start() override;

  virtual om::Rect GetConfines() const { return _confines; }
  virtual void SetConfines(const om::Rect& confines) { _confines = confines; }
  virtual void SetOffset(const om::Point& offset) { _offset = offset; }
  virtual void SetUseOffset(bool useOffset) { _useOffset = useOffset; }
  const om::Point& GetOffset() const { return _offset; }

 private:
  om::Rect _confines;
  om::Point _offset;
  bool _useOffset = true;
};
