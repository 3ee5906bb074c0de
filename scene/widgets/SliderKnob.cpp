/*
 * Translates between the knob's place on its track and a value from 0 to 1. Dragging and SetValue
 * meet in OnMovedByCursor, which derives the value from the position and posts it as an event. The
 * track is the drag handler's confines, which must be set before a value means anything.
 */
#include "scene/widgets/SliderKnob.h"

#include "scene/core/DragHandler.h"
#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "scene/sound/SoundPlayer.h"
#include "shell/util/StringUtil.h"

SliderKnob::SliderKnob() {
  // Not clicked like a button: the drag handler takes the button handler's
  // place.
  DeleteAllHandlers();
  _dragHandler = new DragHandler();
  AddHandler(_dragHandler);
}

SliderKnob::~SliderKnob() = default;

bool SliderKnob::IsA(int32_t classId) const { return classId == classid::kSliderKnob || Actor::IsA(classId); }

bool SliderKnob::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"horizontal") {
    SetHorizontal(om::StringToBool(value));
    return true;
  }
  return Button::ParseAttribute(name, value);
}

float SliderKnob::GetValue() const { return _value; }
void SliderKnob::SetHorizontal(bool horizontal) { _horizontal = horizontal; }

void SliderKnob::OnMovedByCursor(bool user) {
  const om::Rect& c = _dragHandler->GetConfines();
  const om::Point p = GetPosition();
  // A track without length has no places to tell apart: value 0.
  if (_horizontal) {
    _value = c.width != 0 ? static_cast<float>(p.x - c.x) / static_cast<float>(c.width) : 0.0f;
  } else {
    // Vertical tracks count upward: the bottom is 0 and the top is 1. On a height of 200, a knob
    // 50 below the top has value 0.75.
    _value = c.height != 0 ? 1.0f - static_cast<float>(p.y - c.y) / static_cast<float>(c.height) : 0.0f;
  }
  // Events carry whole thousandths: 0.75 is sent as 750, which a ProgressBar with the same id
  // shows as 75 percent.
  const intptr_t data1 = om::TruncToInt(static_cast<double>(_value) * 1000.0);
  // The last argument tells listeners who made the change: 0 for the user, -1 for the program.
  if (g_pRootItem) g_pRootItem->PostEvent(sceneevent::kValueChanged, _clickID, data1, user ? 0 : -1);
}

void SliderKnob::SetValue(float value, bool user) {
  // Compared before _value is overwritten, so setting the same value again makes no sound.
  if (user && value != _value && g_pSoundPlayer && !GetClickSound().empty())
    g_pSoundPlayer->PlayId(GetClickSound(), L"", 1);
  // Provisional: OnMovedByCursor derives the value again from the whole-pixel place. With no snap,
  // 0.25 on a width of 30 lands on pixel 7 and ends as about 0.233.
  _value = value;
  const om::Rect& c = _dragHandler->GetConfines();
  const int32_t halfSnap = _dragHandler->GetSnapTo() / 2;
  om::Point p = GetPosition();
  if (_horizontal) {
    p.x = c.x + om::TruncToInt(c.width * static_cast<double>(value)) + halfSnap;
  } else {
    p.y = c.y + c.height - (om::TruncToInt(c.height * static_cast<double>(value)) + halfSnap);
  }
  SetPosition(p);
  OnMovedByCursor(user);
}

// Posts the value for the present place as a user change, without moving the knob or playing the
// sound.
void SliderKnob::NotifyValue() { OnMovedByCursor(true); }
