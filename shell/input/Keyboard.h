#pragma once
// Keyboard input: the buffered keyboard device (platform/input/InputDevice.h)
// turned into key records with SDL 1.2 key symbols, modifier bits and the
// character each key typed. Every Event constructor polls it.
#include <cstdint>

#include "platform/window/Window.h"
#include "shell/input/WindowProc.h"

namespace om {

class Display;

// SDL 1.2 modifier bits, as key records carry them.
constexpr int32_t kModLShift = 0x0001;
constexpr int32_t kModRShift = 0x0002;
constexpr int32_t kModLCtrl = 0x0040;
constexpr int32_t kModRCtrl = 0x0080;
constexpr int32_t kModLAlt = 0x0100;
constexpr int32_t kModRAlt = 0x0200;
constexpr int32_t kModLMeta = 0x0400;
constexpr int32_t kModRMeta = 0x0800;
constexpr int32_t kModNum = 0x1000;
constexpr int32_t kModCaps = 0x2000;
constexpr int32_t kModMode = 0x4000;
// The bits of keys that are held (all but the two locks).
constexpr int32_t kModHeldKeys = kModLShift | kModRShift | kModLCtrl | kModRCtrl | kModLAlt | kModRAlt |
                                 kModLMeta | kModRMeta | kModMode;

// Sets up keyboard input for the display's window: the main window and the
// message hook (the display's cursor handler) for the window procedure, then
// the keyboard device (non-exclusive, foreground, 16 buffered items),
// acquired. Empties the event queue and sets the last mouse position to
// (0, 0). True when the device is ready (or was already); false without a
// display or window, or when the device could not be set up, in which case
// whatever was made for it is released again.
bool InitInput(Display* display);
// The same for a given window and hook (the part after asking the display).
bool InitInputForWindow(plat::WindowHandle window, MessageHandler hook);
// Forgets the main window, empties the event queue, releases the keyboard
// device. Always true.
bool ShutdownInput();
// Appends a record for each key change buffered since the last poll. False
// when there is no keyboard or its buffer cannot be read (while the window is
// inactive: it is then acquired again when possible).
bool PollKeyboard();

// The SDL 1.2 key symbol of a keyboard scan code; 0 for codes outside 1 to 221
// and those without one.
int32_t ScanCodeToKey(uint32_t scanCode);
// Changes the modifier state for a key change and answers it.
int32_t UpdateModifiers(int32_t keySymbol, bool pressed);
// The current modifier state; SetModifiers replaces it (for tests and restarts).
int32_t GetModifiers();
void SetModifiers(int32_t modifiers);
// Clears the bits of held modifier keys, keeping the locks: their releases
// will not arrive (the window lost the focus, or the buffer overflowed).
void ReleaseHeldModifiers();

// The code page of the keyboard's text.
uint32_t GetKeyboardCodePage();
// 1 and the character in out[0] (out[1] = 0) when the key typed exactly one
// character; 0 otherwise (none, or a dead key). `typed` is what the keyboard
// reported with the key-down.
int32_t KeyToChar(uint32_t scanCode, wchar_t typed, wchar_t out[2]);

}  // namespace om
