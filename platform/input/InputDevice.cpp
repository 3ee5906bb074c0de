/*
 * Implements a buffered keyboard device and the system object that creates it. A device needs
 * SetDataFormat before Acquire; the cooperative level and buffer size can also be changed only
 * while it is not acquired. While it is acquired, GetDeviceData drains the item queue from the
 * front, and Acquire and Unacquire both start from an empty queue. Each device is registered with
 * SystemKeyboard for its whole life and asks it for permission to acquire. Two globals serve all
 * objects: a live count and a single step that is set to fail.
 */
#include "platform/input/InputDevice.h"

#include "platform/input/SystemKeyboard.h"

namespace plat {
namespace {

int g_liveObjects = 0;
// Holds one step at a time; setting another replaces it.
InputFailStep g_failStep = InputFailStep::None;

// True once when the step was set to fail.
bool Fails(InputFailStep step) {
  // A different step leaves the setting in place, so it waits until its own step is reached.
  if (g_failStep != step) return false;
  g_failStep = InputFailStep::None;
  return true;
}

constexpr uint32_t kKeyboardFormatKind = 0x4B424431;  // "KBD1"

}  // namespace

// SetDataFormat compares only the kind, so a copy of this format is accepted too.
const InputDataFormat kInputKeyboardFormat = {kKeyboardFormatKind, 256};

int LiveInputObjects() { return g_liveObjects; }
void FailNextInputStep(InputFailStep step) { g_failStep = step; }
uint32_t GetKeyboardCodePage() { return 1252; }

// ---------------------------------------------------------------- InputDevice

InputDevice::InputDevice() : RefCounted(1) {
  ++g_liveObjects;
  SystemKeyboard::Register(this);
}

InputDevice::~InputDevice() {
  SystemKeyboard::Unregister(this);
  --g_liveObjects;
}

InputResult InputDevice::SetDataFormat(const InputDataFormat* format) {
  if (Fails(InputFailStep::SetDataFormat)) return INPUTERR_FAIL;
  // Tested before the format, so an acquired device answers ACQUIRED even for a null pointer.
  // SetCooperativeLevel does it the other way round and checks its arguments first.
  if (_acquired) return INPUTERR_ACQUIRED;
  if (!format || format->kind != kInputKeyboardFormat.kind) return INPUTERR_INVALIDPARAM;
  _formatSet = true;
  return INPUT_OK;
}

InputResult InputDevice::SetCooperativeLevel(WindowHandle window, uint32_t flags) {
  if (Fails(InputFailStep::SetCooperativeLevel)) return INPUTERR_FAIL;
  const bool exclusive = flags & INPUTCOOP_EXCLUSIVE;
  const bool nonExclusive = flags & INPUTCOOP_NONEXCLUSIVE;
  const bool foreground = flags & INPUTCOOP_FOREGROUND;
  const bool background = flags & INPUTCOOP_BACKGROUND;
  // Exactly one flag of each pair is required; flags of 0 fail because both sides are false.
  if (exclusive == nonExclusive || foreground == background) return INPUTERR_INVALIDPARAM;
  if (exclusive && background) return INPUTERR_INVALIDPARAM;
  // Only foreground use needs a real window; with background any handle is stored.
  if (foreground && !IsWindow(window)) return INPUTERR_INVALIDPARAM;
  if (_acquired) return INPUTERR_ACQUIRED;
  _coopFlags = flags;
  _window = window;
  return INPUT_OK;
}

InputResult InputDevice::SetProperty(uint32_t property, uint32_t value) {
  if (Fails(InputFailStep::SetProperty)) return INPUTERR_FAIL;
  if (property != INPUTPROP_BUFFERSIZE) return INPUTERR_INVALIDPARAM;
  if (_acquired) return INPUTERR_ACQUIRED;
  // 0 is accepted and makes GetDeviceData answer NOTBUFFERED.
  _bufferSize = value;
  return INPUT_OK;
}

InputResult InputDevice::Acquire() {
  if (Fails(InputFailStep::Acquire)) return INPUTERR_FAIL;
  if (!_formatSet) return INPUTERR_INVALIDPARAM;
  // A repeated Acquire changes nothing, so items already waiting are kept.
  if (_acquired) return INPUT_FALSE;
  // 0 can only mean that no level was set, since SetCooperativeLevel refuses it. The default stays
  // stored even if the acquire is then refused.
  if (_coopFlags == 0) _coopFlags = INPUTCOOP_NONEXCLUSIVE | INPUTCOOP_BACKGROUND;
  if (!SystemKeyboard::MayAcquire(*this)) return INPUTERR_OTHERAPPHASPRIO;
  _acquired = true;
  _lost = false;
  _overflow = false;
  _typedSlot = -1;
  _items.clear();
  return INPUT_OK;
}

InputResult InputDevice::Unacquire() {
  // Returning early keeps a pending _lost, so GetDeviceData can still report it.
  if (!_acquired) return INPUT_FALSE;
  _acquired = false;
  _lost = false;
  _overflow = false;
  _typedSlot = -1;
  _items.clear();
  return INPUT_OK;
}

InputResult InputDevice::GetDeviceData(size_t itemSize, InputItem* items, uint32_t* count, uint32_t) {
  if (!count || itemSize != sizeof(InputItem)) return INPUTERR_INVALIDPARAM;
  if (!_acquired) {
    *count = 0;
    if (_lost) {
      // The loss is reported once; later calls answer NOTACQUIRED until the device is acquired
      // again.
      _lost = false;
      return INPUTERR_INPUTLOST;
    }
    return INPUTERR_NOTACQUIRED;
  }
  if (_bufferSize == 0) {
    *count = 0;
    return INPUTERR_NOTBUFFERED;
  }
  // Read and cleared together, so an overflow is reported by one call only. That call still hands
  // out its items, so BUFFEROVERFLOW is no reason to ignore them.
  const bool overflow = _overflow;
  _overflow = false;
  if (!items) {
    // Flush: with the "infinite" count everything goes.
    if (*count == 0xFFFFFFFFu) _items.clear();
    *count = 0;
    _typedSlot = -1;
    return overflow ? INPUT_BUFFEROVERFLOW : INPUT_OK;
  }
  uint32_t copied = 0;
  // *count is the room on entry and the number copied on return: with 10 items waiting and room
  // for 4, the oldest 4 go out and 6 stay in order.
  while (copied < *count && !_items.empty()) {
    items[copied++] = _items.front();
    _items.pop_front();
  }
  *count = copied;
  // The character of a key-down that was handed out can no longer join it.
  _typedSlot = -1;
  return overflow ? INPUT_BUFFEROVERFLOW : INPUT_OK;
}

size_t InputDevice::BufferedCount() const { return _items.size(); }

// ---------------------------------------------------------------- InputSystem

InputSystem::InputSystem() : RefCounted(1) { ++g_liveObjects; }
InputSystem::~InputSystem() { --g_liveObjects; }

InputResult InputSystem::CreateDevice(InputDeviceKind kind, InputDevice** device) {
  if (!device) return INPUTERR_INVALIDPARAM;
  *device = nullptr;
  // Comes after the null check, so a call without a target does not use up the step set to fail.
  if (Fails(InputFailStep::CreateDevice)) return INPUTERR_FAIL;
  if (kind != INPUTDEVICE_SYSKEYBOARD) return INPUTERR_INVALIDPARAM;
  *device = new InputDevice();
  return INPUT_OK;
}

InputResult CreateInputSystem(uint32_t version, InputSystem** out) {
  if (!out) return INPUTERR_INVALIDPARAM;
  *out = nullptr;
  if (Fails(InputFailStep::CreateSystem)) return INPUTERR_FAIL;
  // Only versions newer than INPUT_VERSION are refused; older ones get the same object.
  if (version > INPUT_VERSION) return INPUTERR_OLDVERSION;
  *out = new InputSystem();
  return INPUT_OK;
}

}  // namespace plat
