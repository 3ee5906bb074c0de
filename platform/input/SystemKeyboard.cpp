/*
 * Turns key changes into numbered items and puts a copy into the buffer of each acquired device
 * that has room. One process-wide state holds the registered devices, the keys held, the active
 * window and the item counter. KeyChanged notes in each device which item is the newest key-down,
 * and a following Typed fills in its character; a focus change empties the buffers of devices that
 * may not stay acquired.
 */
#include "platform/input/SystemKeyboard.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "platform/input/InputDevice.h"
#include "platform/system/Time.h"

namespace plat {
namespace {

struct KeyboardState {
  std::vector<InputDevice*> devices;
  std::bitset<256> down;
  WindowHandle active = nullptr;
  uint32_t sequence = 0;
};

KeyboardState& State() {
  static KeyboardState state;
  return state;
}

}  // namespace

void SystemKeyboard::KeyChanged(uint8_t scanCode, bool down) {
  KeyboardState& s = State();
  if (scanCode == 0 || s.down.test(scanCode) == down) return;
  s.down.set(scanCode, down);
  InputItem item;
  item.offset = scanCode;
  item.data = down ? 0x80 : 0x00;
  item.timeStamp = GetTickCount();
  item.sequence = ++s.sequence;
  for (InputDevice* device : s.devices) {
    if (!device->_acquired) continue;
    // Cleared for releases and lost items too, so that a later character cannot land on an older
    // key.
    device->_typedSlot = -1;
    // With a buffer size of 8, the ninth unread item is dropped and flagged.
    if (device->_items.size() >= device->_bufferSize) {
      device->_overflow = true;
      continue;
    }
    device->_items.push_back(item);
    if (down) device->_typedSlot = static_cast<long>(device->_items.size()) - 1;
  }
}

void SystemKeyboard::Typed(wchar_t unit) {
  // wchar_t can be wider than 16 bits, so larger values are turned away as well.
  if (unit == 0 || unit > 0xFFFF || (unit >= 0xD800 && unit <= 0xDFFF)) return;
  for (InputDevice* device : State().devices) {
    const long slot = device->_typedSlot;
    device->_typedSlot = -1;
    if (!device->_acquired || slot < 0 || slot >= static_cast<long>(device->_items.size())) continue;
    InputItem& item = device->_items[static_cast<size_t>(slot)];
    if (item.typed == 0) item.typed = unit;
  }
}

void SystemKeyboard::SetActiveWindow(WindowHandle window) {
  KeyboardState& s = State();
  // Keys held when the focus moves are let go of elsewhere (as SDL's window
  // resets its keyboard then): a key pressed after the focus came back is a
  // new press.
  if (window != s.active) s.down.reset();
  s.active = window;
  for (InputDevice* device : s.devices) {
    if (device->_acquired && !MayAcquire(*device)) {
      device->_acquired = false;
      device->_lost = true;
      device->_overflow = false;
      device->_typedSlot = -1;
      device->_items.clear();
    }
  }
}

WindowHandle SystemKeyboard::ActiveWindow() { return State().active; }

bool SystemKeyboard::IsKeyDown(uint8_t scanCode) { return State().down.test(scanCode); }

void SystemKeyboard::Reset() {
  State().down.reset();
  // SetActiveWindow leaves the held keys alone when the active window is already null, hence the
  // separate reset above.
  SetActiveWindow(nullptr);
}

void SystemKeyboard::Register(InputDevice* device) { State().devices.push_back(device); }

void SystemKeyboard::Unregister(InputDevice* device) {
  auto& devices = State().devices;
  devices.erase(std::remove(devices.begin(), devices.end(), device), devices.end());
}

bool SystemKeyboard::MayAcquire(const InputDevice& device) {
  if (device._coopFlags & INPUTCOOP_BACKGROUND) return true;
  // Without the null test, a device with no window would match the state in which no window is
  // active.
  return device._window != nullptr && device._window == State().active;
}

}  // namespace plat
