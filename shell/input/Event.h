#pragma once
// Input and application events. Everything the window procedure, the keyboard
// and the application report reaches the program as an EventRecord in one
// process-wide queue; the main loop takes them out one at a time through an
// Event object. The scene framework uses the same Event class for the events
// it posts inside the scene, which also carry up to three strings.
//
// Main thread only (the window procedure runs inside PumpMessages).
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/util/Point.h"

namespace om {

// Record types made by the shell. Types 1 to 6 follow SDL 1.2's numbering, as
// does the user event (24) that the scene framework uses for its own types.
enum EventType : int32_t {
  kEventNone = 0,         // the null record
  kEventActive = 1,       // f1 gain (1 gained, 0 lost), f2 state bits
  kEventKeyDown = 2,      // f2 1, f3 scan code, f4 key symbol, f5 modifiers, f6 character
  kEventKeyUp = 3,        // f2 0, f3 scan code, f4 key symbol, f5 modifiers
  kEventMouseMotion = 4,  // f3 x, f4 y, f5 x change, f6 y change
  kEventButtonDown = 5,   // f2 button, f3 1, f4 x, f5 y
  kEventButtonUp = 6,     // f2 button, f3 0, f4 x, f5 y
  kEventQuit = 7,         // the window's close box
  kEventPaused = 8,
  kEventResumed = 9,
  kEventUser = 24,
};

// State bits of an activation record.
constexpr int32_t kActiveMouse = 1;       // the pointer entered or left the window
constexpr int32_t kActiveInputFocus = 2;  // the window got or lost the keyboard
constexpr int32_t kActiveApplication = 4;  // the application was activated or not

// Mouse buttons in button records.
constexpr int32_t kButtonLeft = 1;
constexpr int32_t kButtonMiddle = 2;
constexpr int32_t kButtonRight = 3;
constexpr int32_t kButtonWheelUp = 4;
constexpr int32_t kButtonWheelDown = 5;

// One event: a type and six parameters. The parameters are pointer-wide, so
// that events carrying an object keep it whole; the shell's own values fit in
// 32 bits. Fields a type does not use are 0.
struct EventRecord {
  int32_t type = 0;
  intptr_t f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0, f6 = 0;

  bool operator==(const EventRecord& o) const {
    return type == o.type && f1 == o.f1 && f2 == o.f2 && f3 == o.f3 && f4 == o.f4 && f5 == o.f5 && f6 == o.f6;
  }
  bool operator!=(const EventRecord& o) const { return !(*this == o); }
};

// The queue: records in arrival order, appended at the back and taken from the
// front, without a size limit.
class EventQueue {
 public:
  static void Push(const EventRecord& record);
  // False when empty; otherwise the front record is moved into out.
  static bool TakeFront(EventRecord& out);
  static size_t Size();
  static void Clear();
  // A copy of the record at index i (0 = front); the null record past the end.
  static EventRecord At(size_t i);
};

// Raised by Event::Wake; Poll adds it to its answer and sets it back to 0.
extern int32_t g_wakeCount;

// An event: one record, a handled flag and three strings. Read the fields
// through the named accessors below; the parameter ids (GetParam, SetParam,
// GetPoint, SetPoint) stay for callers that keep ids in data.
//
// Constructing an Event (not copying one) polls the buffered keyboard: every
// `om::Event e;` may append key records to the queue.
class Event {
 public:
  // Zeroes the record, clears the flag and the strings, then polls the
  // buffered keyboard once (PollKeyboard), so that every new event appends the
  // key changes that arrived since the last one.
  Event();
  Event(const Event& other) = default;
  Event& operator=(const Event& other) = default;
  virtual ~Event();

  // For a button-up record: appends a motion record at the release position
  // with no change {4, f1, f3, f4, f5, 0, 0}; otherwise nothing.
  virtual void PushReleaseMotion();
  virtual bool IsHandled() const;
  // Parameters by id (see the table in the implementation); -1 for ids that
  // mean nothing.
  virtual intptr_t GetParam(int32_t id) const;
  // Positions by id: 8 and 15 the position of a motion or button record, 11
  // the pair (f5, f6); (0, 0) otherwise.
  virtual Point GetPoint(int32_t id) const;
  virtual int32_t Type() const;
  // String i (0, 1 or 2); empty for any other i.
  virtual std::wstring GetString(int32_t i) const;
  virtual int32_t GetType() const;
  // When wait is true, first sleeps until a window message arrives; then
  // every pending window message is dispatched to its window procedure.
  virtual void PumpMessages(bool wait);
  // Takes the next record: n = records queued; when n is not 0 the front one
  // is moved into this event. Answers n plus the wakes pending, and clears
  // the wakes. A poll that reports only wakes leaves the null record (type 0)
  // here, so that the record handled before is not handed on a second time.
  virtual int32_t Poll();
  // Appends a copy of the record to the queue.
  virtual void Push();
  virtual void SetType(int32_t type);
  virtual void SetHandled(bool handled);
  virtual void SetParam(int32_t id, intptr_t value);
  virtual void SetPoint(int32_t id, const Point& point);
  // Sets string i (0, 1 or 2); any other i is ignored.
  virtual void SetString(int32_t i, const std::wstring& text);

  // Named fields. Each answers what its parameter id answers (the id is named
  // beside it), so both forms read one table.
  // Activation records: gained (1) or lost (0), and the kActive* state bits.
  bool Gained() const { return GetParam(0) == 1; }                          // 0
  int32_t ActiveState() const { return static_cast<int32_t>(GetParam(1)); }  // 1
  // Button records: the kButton* button.
  int32_t Button() const { return static_cast<int32_t>(GetParam(12)); }  // 12
  // Motion and button records: the pointer position; (0, 0) for other types.
  Point Position() const { return GetPoint(15); }       // 15
  void SetPosition(const Point& point) { SetPoint(15, point); }
  // Motion records: the change since the last motion.
  Point MotionDelta() const { return GetPoint(11); }  // 11
  // Key records: the scan code, the key symbol, the modifier bits and the
  // typed character (the key symbol when no character came with it).
  int32_t ScanCode() const { return static_cast<int32_t>(GetParam(2)); }      // 2
  int32_t KeyCode() const { return static_cast<int32_t>(GetParam(3)); }       // 3
  int32_t KeyModifiers() const { return static_cast<int32_t>(GetParam(4)); }  // 4
  int32_t Character() const { return static_cast<int32_t>(GetParam(5)); }     // 5
  // Posted (scene and user) events: the code, which is the sender's click id
  // for the click, hover, value and focus events, and two data fields.
  intptr_t Code() const { return GetParam(16); }   // 16
  int32_t ClickId() const { return static_cast<int32_t>(GetParam(16)); }
  intptr_t Data1() const { return GetParam(17); }  // 17
  intptr_t Data2() const { return GetParam(18); }  // 18
  void SetCode(intptr_t code) { SetParam(16, code); }
  void SetData1(intptr_t value) { SetParam(17, value); }
  void SetData2(intptr_t value) { SetParam(18, value); }

  // True for the null record: a fresh event, or a poll that found only wakes.
  bool IsNull() const { return _record.type == kEventNone; }

  const EventRecord& Record() const { return _record; }
  void SetRecord(const EventRecord& record) { _record = record; }

  static void PushRecord(const EventRecord& record);
  static void ClearQueue();
  // Raises the wake counter: the main loop's poll reports an event once more
  // in this pass even when the queue is empty.
  static void Wake();
  // Appends {4, 0, 0, x, y, 0, 0} with the last mouse position the window saw.
  static void PushMotionAtCursor();

 private:
  EventRecord _record;
  bool _handled = false;
  std::wstring _strings[3];
};

}  // namespace om
