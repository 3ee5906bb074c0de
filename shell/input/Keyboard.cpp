/*
 * Sets up a buffered keyboard device for a window and turns its key changes into event records.
 * InitInput or InitInputForWindow creates the device, PollKeyboard drains it, and ShutdownInput
 * releases it. For each change PollKeyboard maps the scan code to a key symbol, updates the shared
 * modifier state and queues a key-down or key-up record. Until the device exists, PollKeyboard
 * answers false and queues nothing, so Event objects can be constructed before input is set up.
 */
#include "shell/input/Keyboard.h"

#include <array>

#include "platform/input/InputDevice.h"
#include "shell/display/Display.h"
#include "shell/input/Event.h"
#include "shell/input/MousePosition.h"
#include "shell/util/DebugStream.h"

namespace om {
namespace {

// Sizes both the device's buffer and the array PollKeyboard reads into, so one call can take a
// full buffer.
constexpr uint32_t kBufferedItems = 16;

plat::InputSystem* g_inputSystem = nullptr;
plat::InputDevice* g_keyboard = nullptr;
int32_t g_modifiers = 0;

// The device is released before the system that created it. Clearing the pointers lets a later
// init start afresh and makes a second call do nothing.
void ReleaseKeyboard() {
  if (g_keyboard) {
    g_keyboard->Unacquire();
    g_keyboard->Release();
    g_keyboard = nullptr;
  }
  if (g_inputSystem) {
    g_inputSystem->Release();
    g_inputSystem = nullptr;
  }
}

// Scan code -> SDL 1.2 key symbol.
struct KeyPair {
  uint8_t scanCode;
  int16_t symbol;
};

// Left and right keys differ in the high bit of the scan code: 0x1D is 306, left Ctrl, and 0x9D is
// 305, right Ctrl. A scan code above 0xDD would fall outside the table built from this list and
// stop the compilation.
constexpr KeyPair kKeys[] = {
    {0x01, 27},
    {0x02, 49}, {0x03, 50}, {0x04, 51}, {0x05, 52}, {0x06, 53}, {0x07, 54}, {0x08, 55}, {0x09, 56},
    {0x0A, 57}, {0x0B, 48},
    {0x0C, 45}, {0x0D, 61}, {0x0E, 8}, {0x0F, 9},
    {0x10, 113}, {0x11, 119}, {0x12, 101}, {0x13, 114}, {0x14, 116},
    {0x15, 121}, {0x16, 117}, {0x17, 105}, {0x18, 111}, {0x19, 112},
    {0x1A, 91}, {0x1B, 93}, {0x1C, 13}, {0x1D, 306},
    {0x1E, 97}, {0x1F, 115}, {0x20, 100}, {0x21, 102}, {0x22, 103},
    {0x23, 104}, {0x24, 106}, {0x25, 107}, {0x26, 108},
    {0x27, 59}, {0x28, 39}, {0x29, 96}, {0x2A, 304}, {0x2B, 92},
    {0x2C, 122}, {0x2D, 120}, {0x2E, 99}, {0x2F, 118}, {0x30, 98}, {0x31, 110}, {0x32, 109},
    {0x33, 44}, {0x34, 46}, {0x35, 47}, {0x36, 303},
    {0x37, 268}, {0x38, 308}, {0x39, 32}, {0x3A, 301},
    {0x3B, 282}, {0x3C, 283}, {0x3D, 284}, {0x3E, 285}, {0x3F, 286},
    {0x40, 287}, {0x41, 288}, {0x42, 289}, {0x43, 290}, {0x44, 291},
    {0x45, 300}, {0x46, 302},
    {0x47, 263}, {0x48, 264}, {0x49, 265}, {0x4A, 269},
    {0x4B, 260}, {0x4C, 261}, {0x4D, 262}, {0x4E, 270},
    {0x4F, 257}, {0x50, 258}, {0x51, 259}, {0x52, 256}, {0x53, 266},
    {0x56, 60},
    {0x57, 292}, {0x58, 293}, {0x64, 294}, {0x65, 295}, {0x66, 296},
    {0x8D, 272}, {0x9C, 271}, {0x9D, 305},
    {0xB5, 267}, {0xB7, 316}, {0xB8, 307}, {0xC5, 19},
    {0xC7, 278}, {0xC8, 273}, {0xC9, 280}, {0xCB, 276}, {0xCD, 275},
    {0xCF, 279}, {0xD0, 274}, {0xD1, 281}, {0xD2, 277}, {0xD3, 127},
    {0xDB, 310}, {0xDC, 309}, {0xDD, 319},
};

// Spreads the pairs into an array indexed by scan code. Codes not listed, such as 0x54, keep the
// symbol 0.
constexpr std::array<int16_t, 222> MakeKeyTable() {
  std::array<int16_t, 222> table{};
  for (const KeyPair& pair : kKeys) table[pair.scanCode] = pair.symbol;
  return table;
}

constexpr std::array<int16_t, 222> kKeyTable = MakeKeyTable();

}  // namespace

bool InitInput(Display* display) {
  if (!display) return false;
  if (g_inputSystem || g_keyboard) return true;
  return InitInputForWindow(display->GetWindow(), display->GetCursorHandler());
}

bool InitInputForWindow(plat::WindowHandle window, MessageHandler hook) {
  // Once input is set up, a further call succeeds but its window and hook are ignored; the first
  // ones stay until ShutdownInput.
  if (g_inputSystem || g_keyboard) return true;
  if (!window) return false;
  g_mainWindow = window;
  g_messageHook = hook;

  // The chain stops at the first failure, so each step can rely on the object the step before it
  // made.
  if (plat::InputFailed(plat::CreateInputSystem(plat::INPUT_VERSION, &g_inputSystem)) ||
      plat::InputFailed(g_inputSystem->CreateDevice(plat::INPUTDEVICE_SYSKEYBOARD, &g_keyboard)) ||
      plat::InputFailed(g_keyboard->SetDataFormat(&plat::kInputKeyboardFormat)) ||
      plat::InputFailed(
          g_keyboard->SetCooperativeLevel(window, plat::INPUTCOOP_NONEXCLUSIVE | plat::INPUTCOOP_FOREGROUND)) ||
      plat::InputFailed(g_keyboard->SetProperty(plat::INPUTPROP_BUFFERSIZE, kBufferedItems))) {
    // A half-made keyboard would pass for a ready one at the next call.
    DebugStream() << "InitInput() - the keyboard could not be set up";
    ReleaseKeyboard();
    return false;
  }
  // Acquiring may fail while the window is inactive; the poll tries again.
  g_keyboard->Acquire();

  // Starts from an empty queue: events posted before the setup are dropped.
  Event::ClearQueue();
  SetMousePosition(Point(0, 0));
  return true;
}

// Can be called without a keyboard, since ReleaseKeyboard tests each pointer. Events still waiting
// in the queue are dropped.
bool ShutdownInput() {
  g_mainWindow = nullptr;
  Event::ClearQueue();
  ReleaseKeyboard();
  return true;
}

bool PollKeyboard() {
  if (!g_keyboard) return false;
  plat::InputItem items[kBufferedItems];
  // Goes in as the room in items and comes back as the number of changes read.
  uint32_t count = kBufferedItems;
  const plat::InputResult result = g_keyboard->GetDeviceData(sizeof(plat::InputItem), items, &count, 0);
  if (plat::InputFailed(result)) {
    // The window lost the focus: the releases of keys held then will not come.
    if (result == plat::INPUTERR_INPUTLOST) ReleaseHeldModifiers();
    plat::InputResult again;
    // Tries again only while the answer is that input is lost; any other result, success or
    // failure, ends the loop. Keys are read at the next poll.
    do {
      again = g_keyboard->Acquire();
    } while (again == plat::INPUTERR_INPUTLOST);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const plat::InputItem& item = items[i];
    // A scan code without a symbol gives 0, and its record is still queued with the scan code in
    // f3.
    const int32_t symbol = ScanCodeToKey(item.offset);
    EventRecord record;
    record.f3 = item.offset;
    record.f4 = symbol;
    // Bit 0x80 marks a press. The modifiers are updated before the record is queued, so the press
    // of Left Shift already carries its own bit and its release no longer does.
    if (item.data & 0x80) {
      record.type = kEventKeyDown;
      record.f2 = 1;
      record.f5 = UpdateModifiers(symbol, true);
      wchar_t out[2] = {0, 0};
      // With no character f6 is 0, which makes Event::GetParam(5) answer the key symbol instead.
      record.f6 = KeyToChar(item.offset, item.typed, out) == 1 ? out[0] : 0;
    } else {
      record.type = kEventKeyUp;
      record.f5 = UpdateModifiers(symbol, false);
    }
    Event::PushRecord(record);
  }
  // An overflow is not handled as a failed read: the changes that were read are queued first, and
  // the held modifiers are cleared afterwards. A modifier still held down then counts as up until
  // its next press is reported.
  if (result == plat::INPUT_BUFFEROVERFLOW) {
    // Key changes were lost, among them perhaps the release of a modifier.
    DebugStream() << "PollKeyboard() - keyboard buffer overflow";
    ReleaseHeldModifiers();
  }
  return true;
}

int32_t ScanCodeToKey(uint32_t scanCode) {
  // 221 (0xDD) is the last index of the 222-entry table.
  if (scanCode < 1 || scanCode > 221) return 0;
  return kKeyTable[scanCode];
}

int32_t UpdateModifiers(int32_t keySymbol, bool pressed) {
  int32_t bit = 0;
  switch (keySymbol) {
    case 300:  // num lock
    case 301:  // caps lock
      // Lock keys toggle on the press alone. Their release answers 0, not the current state, so
      // its key-up record has no modifier bits even while Shift is held.
      if (!pressed) return 0;
      g_modifiers ^= keySymbol == 300 ? kModNum : kModCaps;
      return g_modifiers;
    case 303: bit = kModRShift; break;
    case 304: bit = kModLShift; break;
    case 305: bit = kModRCtrl; break;
    case 306: bit = kModLCtrl; break;
    case 307: bit = kModRAlt; break;
    case 308: bit = kModLAlt; break;
    case 309: bit = kModRMeta; break;
    case 310: bit = kModLMeta; break;
    case 313: bit = kModMode; break;
    default: return g_modifiers;
  }
  if (pressed) {
    g_modifiers |= bit;
  } else {
    g_modifiers &= ~bit;
  }
  // Left and right keys have separate bits, so releasing one Shift leaves the other in force.
  return g_modifiers;
}

int32_t GetModifiers() { return g_modifiers; }
void SetModifiers(int32_t modifiers) { g_modifiers = modifiers; }
void ReleaseHeldModifiers() { g_modifiers &= ~kModHeldKeys; }

uint32_t GetKeyboardCodePage() { return plat::GetKeyboardCodePage(); }

// The character comes ready-made with the device item, so the scan code is not used. When the
// answer is 0, out is not written; the caller has to initialise it.
int32_t KeyToChar(uint32_t, wchar_t typed, wchar_t out[2]) {
  if (typed == 0 || typed > 0xFFFF) return 0;
  out[0] = typed;
  out[1] = 0;
  return 1;
}

}  // namespace om
