#pragma once
// The input of the headless window backend: a script of what the user does,
// pushed by tests (or a headless run) and played by the message pump. Each
// round of PeekMessage calls (one PumpMessages, one frame of the main loop)
// plays the entries up to the next Frames mark; entries after Frames(n) come
// n rounds later. WaitMessage moves on to the next entry at once (as if the
// program had slept until it came) and returns at once on an empty script.
//
// Positions are client coordinates of the main window in back-buffer pixels
// (signed: while the mouse is captured, they may lie outside the window).
// Key changes go to the keyboard devices (platform/input/InputDevice.h) as the
// window's key events would; the character a key types is given with it.
// The script may be filled before the window exists; entries that reach no
// window are dropped.
#include <cstddef>
#include <cstdint>

namespace plat::script {

enum class Button { Left = 1, Middle = 2, Right = 3 };

// The pointer moved to (x, y); outside the client area (and not captured) it
// has left the window.
void MoveMouse(int32_t x, int32_t y);
// The pointer left the window.
void LeaveWindow();
// A button went down or up at the last pointer position, or at (x, y).
void Press(Button button);
void Release(Button button);
void Press(Button button, int32_t x, int32_t y);
void Release(Button button, int32_t x, int32_t y);
// Press and release at (x, y), in the same round.
void Click(Button button, int32_t x, int32_t y);
// Wheel notches: positive away from the user.
void Wheel(int32_t notches);
// The window lost or got back the input focus (switching to another program).
void LoseFocus();
void GainFocus();
void Minimize();
void Restore();
// The close box.
void Close();
// A key (a KEY_* scan code) went down, typing the character `typed` (0: none),
// or came up.
void KeyDown(uint8_t scanCode, wchar_t typed = 0);
void KeyUp(uint8_t scanCode);
// Down and up.
void Tap(uint8_t scanCode, wchar_t typed = 0);
// The entries pushed after this come `rounds` rounds later (at least 1).
void Frames(int32_t rounds);

// Forgets every entry not yet played.
void Clear();
// Entries not yet played (Frames marks not counted).
size_t Pending();
// How many times WaitMessage ran on the headless backend.
int32_t Waits();
void ResetWaits();

}  // namespace plat::script
