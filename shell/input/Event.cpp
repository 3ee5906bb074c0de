/*
 * Holds the process-wide queue of event records and the Event object through which they are
 * posted, taken out and read. Records are appended at the back by Push, PushRecord and the motion
 * helpers, and Poll moves the front one into the Event. Constructing an Event runs PollKeyboard,
 * which may itself append key records. Poll does not pump window messages, so PumpMessages has to
 * run before it for new window input to be seen. The wake counter lets Poll report something while
 * the queue is empty.
 */
#include "shell/input/Event.h"

#include <deque>

#include "platform/window/Window.h"
#include "shell/input/Keyboard.h"
#include "shell/input/MousePosition.h"
#include "shell/util/DebugStream.h"

namespace om {
namespace {

// The queue is made on first use, so code that runs during static initialisation can already post
// to it.
std::deque<EventRecord>& Queue() {
  static std::deque<EventRecord> queue;
  return queue;
}

bool IsPositionType(int32_t type) {
  return type == kEventMouseMotion || type == kEventButtonDown || type == kEventButtonUp;
}

}  // namespace

int32_t g_wakeCount = 0;

// ---------------------------------------------------------------- EventQueue

void EventQueue::Push(const EventRecord& record) { Queue().push_back(record); }

// When the queue is empty, out is left untouched.
bool EventQueue::TakeFront(EventRecord& out) {
  auto& queue = Queue();
  if (queue.empty()) return false;
  out = queue.front();
  queue.pop_front();
  return true;
}

size_t EventQueue::Size() { return Queue().size(); }

void EventQueue::Clear() { Queue().clear(); }

EventRecord EventQueue::At(size_t i) {
  const auto& queue = Queue();
  return i < queue.size() ? queue[i] : EventRecord();
}

// ---------------------------------------------------------------- Event

Event::Event() { PollKeyboard(); }

Event::~Event() = default;

// Button records keep the position in f4 and f5, motion records in f3 and f4, so the fields move
// down by one. A release at (120, 45) has f4 = 120 and f5 = 45 and becomes a motion with f3 = 120
// and f4 = 45.
void Event::PushReleaseMotion() {
  if (_record.type != kEventButtonUp) return;
  EventRecord motion;
  motion.type = kEventMouseMotion;
  motion.f1 = _record.f1;
  motion.f2 = _record.f3;
  motion.f3 = _record.f4;
  motion.f4 = _record.f5;
  EventQueue::Push(motion);
}

bool Event::IsHandled() const { return _handled; }

// Parameter ids:
//   0, 16, 41  f1 (gain; user code)          1, 12, 17  f2 (state; button; first datum)
//   2, 18      f3 (scan code; second datum)  3          f4 (key symbol)
//   4, 9       f5 (modifiers; x change)      10         f6 (y change)
//   5          f6, or f4 when f6 is 0 (the character, else the key symbol)
//   6, 13      x: f3 for motion, f4 for buttons, else 0
//   7, 14      y: f4 for motion, f5 for buttons, else 0
//   any other  -1
intptr_t Event::GetParam(int32_t id) const {
  const EventRecord& r = _record;
  switch (id) {
    case 0: case 16: case 41: return r.f1;
    case 1: case 12: case 17: return r.f2;
    case 2: case 18: return r.f3;
    case 3: return r.f4;
    case 4: case 9: return r.f5;
    // Arrow keys and key releases, for example, can come without a character. The answer is then
    // the key symbol, such as 273 for scan code 0xC8.
    case 5: return r.f6 != 0 ? r.f6 : r.f4;
    case 6: case 13:
      if (r.type == kEventMouseMotion) return r.f3;
      if (r.type == kEventButtonDown || r.type == kEventButtonUp) return r.f4;
      return 0;
    case 7: case 14:
      if (r.type == kEventMouseMotion) return r.f4;
      if (r.type == kEventButtonDown || r.type == kEventButtonUp) return r.f5;
      return 0;
    case 10: return r.f6;
    default: return -1;
  }
}

void Event::SetParam(int32_t id, intptr_t value) {
  EventRecord& r = _record;
  switch (id) {
    case 0: case 16: case 41: r.f1 = value; return;
    case 1: case 12: case 17: r.f2 = value; return;
    case 2: case 18: r.f3 = value; return;
    case 3: r.f4 = value; return;
    case 4: case 9: r.f5 = value; return;
    // Writes f6 only. Setting 0 therefore does not make GetParam(5) answer 0: it falls back to the
    // key symbol in f4.
    case 5: r.f6 = value; return;
    case 6: case 13:
      if (r.type == kEventMouseMotion) r.f3 = value;
      if (r.type == kEventButtonDown || r.type == kEventButtonUp) r.f4 = value;
      return;
    case 7: case 14:
      if (r.type == kEventMouseMotion) r.f4 = value;
      if (r.type == kEventButtonDown || r.type == kEventButtonUp) r.f5 = value;
      return;
    case 10: r.f6 = value; return;
    default: return;
  }
}

Point Event::GetPoint(int32_t id) const {
  const EventRecord& r = _record;
  switch (id) {
    case 8: case 15:
      if (r.type == kEventMouseMotion) return Point(static_cast<int32_t>(r.f3), static_cast<int32_t>(r.f4));
      // Motion has returned above, so only the two button types reach this test.
      if (IsPositionType(r.type)) return Point(static_cast<int32_t>(r.f4), static_cast<int32_t>(r.f5));
      return Point(0, 0);
    // Id 11 reads f5 and f6 whatever the type. They are a movement only in a motion record; in a
    // button record f5 is the y position.
    case 11: return Point(static_cast<int32_t>(r.f5), static_cast<int32_t>(r.f6));
    default: return Point(0, 0);
  }
}

// Uses the same type-dependent fields as GetPoint, so a position set here reads back unchanged.
// The type must be set first: for types without a position, ids 8 and 15 change nothing.
void Event::SetPoint(int32_t id, const Point& point) {
  EventRecord& r = _record;
  switch (id) {
    case 8: case 15:
      if (r.type == kEventMouseMotion) {
        r.f3 = point.x;
        r.f4 = point.y;
      } else if (IsPositionType(r.type)) {
        r.f4 = point.x;
        r.f5 = point.y;
      }
      return;
    case 11:
      r.f5 = point.x;
      r.f6 = point.y;
      return;
    default: return;
  }
}

int32_t Event::Type() const { return _record.type; }

int32_t Event::GetType() const { return _record.type; }

std::wstring Event::GetString(int32_t i) const {
  if (i < 0 || i > 2) return std::wstring();
  return _strings[i];
}

void Event::SetString(int32_t i, const std::wstring& text) {
  if (i < 0 || i > 2) return;
  _strings[i] = text;
}

void Event::PumpMessages(bool wait) { plat::PumpMessages(wait); }

// The count is taken before the front record is removed, so it includes that record. With 3
// records and 2 wakes the answer is 5, 2 records remain and the next call answers 2. With no
// record and no wake the answer is 0 and the previous record stays in place, so callers must test
// the answer before using the record.
int32_t Event::Poll() {
  const auto n = static_cast<int32_t>(EventQueue::Size());
  if (n != 0) {
    EventQueue::TakeFront(_record);
  } else if (g_wakeCount != 0) {
    // Only a wake: nothing new to hand on, so no stale record either.
    _record = EventRecord();
  }
  const int32_t result = n + g_wakeCount;
  g_wakeCount = 0;
  return result;
}

void Event::Push() { EventQueue::Push(_record); }

void Event::SetType(int32_t type) { _record.type = type; }

// Poll and SetRecord replace the record but not this flag or the strings, so a reused Event keeps
// both until they are set again.
void Event::SetHandled(bool handled) { _handled = handled; }

void Event::PushRecord(const EventRecord& record) { EventQueue::Push(record); }

void Event::ClearQueue() { EventQueue::Clear(); }

// Adds no record: several wakes before one Poll are reported together in its answer.
void Event::Wake() { ++g_wakeCount; }

void Event::PushMotionAtCursor() {
  const Point at = GetMousePosition();
  EventRecord motion;
  motion.type = kEventMouseMotion;
  motion.f3 = at.x;
  motion.f4 = at.y;
  EventQueue::Push(motion);
}

}  // namespace om
