#pragma once
// The software mouse pointer: an actor that a MoveWithCursor modifier keeps on
// the mouse position every frame, confined to (-100, -100, 1000, 1000), so
// that it can reach 100 pixels beyond the screen's left and top edges. While
// it is attached to a parent the hardware cursor is hidden; detached (or
// deleted while attached) it is shown again.
#include "scene/core/Actor.h"

class CursorActor : public Actor {
 public:
  CursorActor();
  // Leaves its parent first, so that the hardware cursor comes back.
  ~CursorActor() override;

  bool IsA(int32_t classId) const override;
  void OnAdded() override;    // hides the hardware cursor
  void OnRemoved() override;  // shows it again
};
