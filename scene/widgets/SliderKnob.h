#pragma once
// A draggable knob whose place along its track is a value from 0 to 1. The
// track is the confines of the knob's drag handler: along x for a horizontal
// knob (left end 0), along y for a vertical one (bottom end 0). Every change
// of place, by a drag (each frame of it) or by SetValue, posts a value-changed
// event (26): code the click id, data1 the value times 1000 (truncated), data2
// 0 when the user made the change and -1 when code did.
//
// The knob is a Button only by its pictures and click sound: its button
// handler is replaced by the drag handler, so it is never clicked, and it
// does not answer the button class id. A track of length 0 has value 0.
// Values outside 0..1 are kept: the knob then sits past the track.
#include <cstdint>
#include <string>

#include "scene/widgets/Button.h"

class DragHandler;

class SliderKnob : public Button {
 public:
  SliderKnob();
  ~SliderKnob() override;

  // 46 and Actor's (11, 1, 0), not Button's 13.
  bool IsA(int32_t classId) const override;
  // "horizontal" (bool text); the rest go to Button.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  // The value from the knob's place, then the value-changed event.
  void OnMovedByCursor(bool user) override;

  virtual float GetValue() const;
  virtual void SetHorizontal(bool horizontal);
  // Plays the click sound when the user changed the value, places the knob on
  // the track and reports the value from its new place.
  virtual void SetValue(float value, bool user);
  // Reports the value as a user change.
  virtual void NotifyValue();

  bool IsHorizontal() const { return _horizontal; }
  DragHandler* GetDragHandler() const { return _dragHandler; }

 private:
  bool _horizontal = true;
  float _value = 0.0f;
  DragHandler* _dragHandler = nullptr;  // in the handler list, which owns it
};
