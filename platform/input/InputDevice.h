#pragma once
// The buffered keyboard, shaped after the system's input-device interface:
// an input system object makes the keyboard device; the device is given a data
// format, a cooperative level for a window and a buffer size, is acquired, and
// then hands out the key changes that arrived since the last read.
//
// - The buffer holds transitions only: a key held down gives one item, never
//   repeats. Each item names the key by its scan code (KEY_* in
//   platform/input/ScanCodes.h) and has bit 7 of its data set when pressed.
// - At most the buffer size items are kept; items arriving while it is full
//   are lost, and the next read answers INPUT_BUFFEROVERFLOW (a success) with
//   the items that were kept.
// - Foreground level: the device can be acquired only while its window is the
//   active window, and it is unacquired (its buffer emptied) when the window
//   loses the focus; the first read after that answers INPUTERR_INPUTLOST, the
//   following ones INPUTERR_NOTACQUIRED, and Acquire answers
//   INPUTERR_OTHERAPPHASPRIO until the window is active again.
// - A key-down item also carries the character that the key typed (the
//   system's text input, with its keyboard layout and dead keys), or 0.
//
// Main thread only. Objects are reference-counted (platform/system/
// RefCounted.h) and handed out with a count of 1; Release deletes at 0.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/system/RefCounted.h"
#include "platform/window/Window.h"

namespace plat {

using InputResult = int32_t;
constexpr InputResult InputCode(uint32_t value) { return static_cast<InputResult>(value); }

constexpr InputResult INPUT_OK = 0;
constexpr InputResult INPUT_FALSE = 1;             // nothing to do (already acquired)
constexpr InputResult INPUT_BUFFEROVERFLOW = 1;    // read succeeded, items were lost
constexpr InputResult INPUTERR_INVALIDPARAM = InputCode(0x80070057u);
constexpr InputResult INPUTERR_NOTINITIALIZED = InputCode(0x80070015u);
constexpr InputResult INPUTERR_ACQUIRED = InputCode(0x800700AAu);
constexpr InputResult INPUTERR_NOTACQUIRED = InputCode(0x8007000Cu);
constexpr InputResult INPUTERR_INPUTLOST = InputCode(0x8007001Eu);
constexpr InputResult INPUTERR_OTHERAPPHASPRIO = InputCode(0x80070005u);
constexpr InputResult INPUTERR_NOTBUFFERED = InputCode(0x80040207u);
constexpr InputResult INPUTERR_OLDVERSION = InputCode(0x8007047Eu);
constexpr InputResult INPUTERR_FAIL = InputCode(0x80004005u);

constexpr bool InputSucceeded(InputResult r) { return r >= 0; }
constexpr bool InputFailed(InputResult r) { return r < 0; }

// The interface version the program is written for.
constexpr uint32_t INPUT_VERSION = 0x0800;

// Cooperative level flags.
constexpr uint32_t INPUTCOOP_EXCLUSIVE = 0x1;
constexpr uint32_t INPUTCOOP_NONEXCLUSIVE = 0x2;
constexpr uint32_t INPUTCOOP_FOREGROUND = 0x4;
constexpr uint32_t INPUTCOOP_BACKGROUND = 0x8;

// Device properties.
constexpr uint32_t INPUTPROP_BUFFERSIZE = 1;

// The kinds of device the input system makes.
enum InputDeviceKind : uint32_t { INPUTDEVICE_SYSKEYBOARD = 1 };

// The data format: the standard keyboard (256 keys, one byte each).
struct InputDataFormat {
  uint32_t kind = 0;
  uint32_t dataSize = 0;
};
extern const InputDataFormat kInputKeyboardFormat;

// One buffered change.
struct InputItem {
  uint32_t offset = 0;     // the key's scan code
  uint32_t data = 0;       // bit 7 set: pressed
  uint32_t timeStamp = 0;  // tick count
  uint32_t sequence = 0;   // rising over all items of the process
  uintptr_t appData = 0;
  wchar_t typed = 0;       // key down only: the UTF-16 character typed, or 0
};

class InputDevice : public RefCounted {
 public:

  // INPUTERR_ACQUIRED while acquired; INPUTERR_INVALIDPARAM for a null or foreign format.
  InputResult SetDataFormat(const InputDataFormat* format);
  // Exactly one of EXCLUSIVE/NONEXCLUSIVE and one of FOREGROUND/BACKGROUND;
  // foreground needs a window. The keyboard cannot be taken exclusively in the
  // background.
  InputResult SetCooperativeLevel(WindowHandle window, uint32_t flags);
  // INPUTPROP_BUFFERSIZE: the number of items kept (0 = unbuffered).
  InputResult SetProperty(uint32_t property, uint32_t value);
  InputResult Acquire();
  InputResult Unacquire();
  // Copies up to *count items (each itemSize == sizeof(InputItem)) in arrival
  // order into items and removes them from the buffer; *count becomes the
  // number copied. items null with *count 0xFFFFFFFF empties the buffer.
  InputResult GetDeviceData(size_t itemSize, InputItem* items, uint32_t* count, uint32_t flags);

  bool IsAcquired() const { return _acquired; }
  size_t BufferedCount() const;

 private:
  friend class SystemKeyboard;
  friend class InputSystem;
  InputDevice();
  ~InputDevice() override;

  bool _formatSet = false;
  uint32_t _coopFlags = 0;
  WindowHandle _window = nullptr;
  uint32_t _bufferSize = 0;
  bool _acquired = false;
  bool _lost = false;
  bool _overflow = false;
  // Index of the last key-down item while the character it typed may still
  // follow; -1 otherwise.
  long _typedSlot = -1;
  std::deque<InputItem> _items;
};

class InputSystem : public RefCounted {
 public:
  InputResult CreateDevice(InputDeviceKind kind, InputDevice** device);

 private:
  friend InputResult CreateInputSystem(uint32_t version, InputSystem** out);
  InputSystem();
  ~InputSystem() override;
};

// Makes the input system object; INPUTERR_OLDVERSION for a version above ours.
InputResult CreateInputSystem(uint32_t version, InputSystem** out);

// The number of input system objects and devices alive (for checks and tests).
int LiveInputObjects();

// Test hooks: the next call of the named step fails with INPUTERR_FAIL (once).
enum class InputFailStep { None, CreateSystem, CreateDevice, SetDataFormat, SetCooperativeLevel, SetProperty, Acquire };
void FailNextInputStep(InputFailStep step);

// The code page of the keyboard's text (the characters are already UTF-16;
// this names the page the system would use for 8-bit text).
uint32_t GetKeyboardCodePage();

}  // namespace plat
