#pragma once
// The event types the scene framework adds to the shell's (types 1 to 9 and
// 24 come from shell/input/Event.h). Posted events carry code (Event::Code,
// parameter 16, f1), data1 (Event::Data1, 17, f2) and data2 (Event::Data2, 18,
// f3); the "passes a modal item" column is EventManager::IsBlockedByModal.
#include <cstdint>

namespace sceneevent {

constexpr int32_t kClick = 24;            // code click id, data1 mouse button (0: key)
constexpr int32_t kDoubleClick = 25;      // code click id, data1 mouse button
constexpr int32_t kValueChanged = 26;     // code click id, data1 0..1000, data2 0 user / -1 code
constexpr int32_t kHoverOn = 30;          // code click id
constexpr int32_t kHoverOff = 31;         // code click id
constexpr int32_t kRootDoubleClick = 32;  // made by the root from a button release
constexpr int32_t kClock = 33;            // code 1..4, data1 the sending ClockHandler
constexpr int32_t kInputFocus = 35;       // code the edit field's click id
constexpr int32_t kDragBegin = 36;        // data1 the dragged item, data2 its click id
constexpr int32_t kDrop = 37;             // data1 the dragged item, data2 its click id
constexpr int32_t kTextChanged = 38;      // code the edit field's click id
constexpr int32_t kWheelUp = 39;          // made by the root from a button-4 press
constexpr int32_t kWheelDown = 40;        // made by the root from a button-5 press
constexpr int32_t kToggleChanged = 41;    // code click id, data1 the new selected state

// Codes of kClock.
constexpr int32_t kClockPauseBelow = 1;
constexpr int32_t kClockResumeBelow = 2;
constexpr int32_t kClockPauseOthers = 3;
constexpr int32_t kClockResumeOthers = 4;

}  // namespace sceneevent

namespace om {
class Event;
class Point;
}  // namespace om

namespace sceneevent {

// The pointer position of a motion, button or double-click event: the root's
// double click (32) keeps the fields of the button release it was made from,
// but the shell reads positions only for its own types 4 to 6, so the scene
// reads them here.
om::Point PointerPosition(const om::Event& event);

}  // namespace sceneevent
