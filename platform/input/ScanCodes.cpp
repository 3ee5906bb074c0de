/*
 * Two translations that take SDL's view of a key to the terms of the buffered keyboard. One goes
 * by SDL scancode, which names a key's place on the board, and gives the KEY_* code; the other
 * goes by SDL key code, which follows the active layout, and gives the control character typed.
 * Both are plain lookups that keep no state and do not use each other, so they can be called in
 * any order.
 */
#include "platform/input/ScanCodes.h"

#include <SDL.h>

namespace plat {

// The keyboard layout has no say here: the key labelled A on a French keyboard arrives as
// SDL_SCANCODE_Q and becomes KEY_Q (0x10). The largest code, KEY_APPS (0xDD), still fits the
// uint8_t returned.
uint8_t ScanCodeFromSdl(int sdlScancode) {
  switch (sdlScancode) {
    case SDL_SCANCODE_ESCAPE: return KEY_ESCAPE;
    case SDL_SCANCODE_1: return KEY_1;
    case SDL_SCANCODE_2: return KEY_2;
    case SDL_SCANCODE_3: return KEY_3;
    case SDL_SCANCODE_4: return KEY_4;
    case SDL_SCANCODE_5: return KEY_5;
    case SDL_SCANCODE_6: return KEY_6;
    case SDL_SCANCODE_7: return KEY_7;
    case SDL_SCANCODE_8: return KEY_8;
    case SDL_SCANCODE_9: return KEY_9;
    // Zero sits after nine in the key row, so it is 0x0B, while the digits 1 to 9 are their value
    // plus 1.
    case SDL_SCANCODE_0: return KEY_0;
    case SDL_SCANCODE_MINUS: return KEY_MINUS;
    case SDL_SCANCODE_EQUALS: return KEY_EQUALS;
    case SDL_SCANCODE_BACKSPACE: return KEY_BACK;
    case SDL_SCANCODE_TAB: return KEY_TAB;
    // Letters need a case each: SDL numbers them alphabetically, while the scan codes run along
    // the key rows. A and B are neighbours in SDL but 0x1E and 0x30 here, so no fixed offset would
    // do.
    case SDL_SCANCODE_Q: return KEY_Q;
    case SDL_SCANCODE_W: return KEY_W;
    case SDL_SCANCODE_E: return KEY_E;
    case SDL_SCANCODE_R: return KEY_R;
    case SDL_SCANCODE_T: return KEY_T;
    case SDL_SCANCODE_Y: return KEY_Y;
    case SDL_SCANCODE_U: return KEY_U;
    case SDL_SCANCODE_I: return KEY_I;
    case SDL_SCANCODE_O: return KEY_O;
    case SDL_SCANCODE_P: return KEY_P;
    case SDL_SCANCODE_LEFTBRACKET: return KEY_LBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET: return KEY_RBRACKET;
    case SDL_SCANCODE_RETURN: return KEY_RETURN;
    case SDL_SCANCODE_LCTRL: return KEY_LCONTROL;
    case SDL_SCANCODE_A: return KEY_A;
    case SDL_SCANCODE_S: return KEY_S;
    case SDL_SCANCODE_D: return KEY_D;
    case SDL_SCANCODE_F: return KEY_F;
    case SDL_SCANCODE_G: return KEY_G;
    case SDL_SCANCODE_H: return KEY_H;
    case SDL_SCANCODE_J: return KEY_J;
    case SDL_SCANCODE_K: return KEY_K;
    case SDL_SCANCODE_L: return KEY_L;
    case SDL_SCANCODE_SEMICOLON: return KEY_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE: return KEY_APOSTROPHE;
    case SDL_SCANCODE_GRAVE: return KEY_GRAVE;
    case SDL_SCANCODE_LSHIFT: return KEY_LSHIFT;
    // This key and the next case give the same code, so SystemKeyboard keeps a single held state
    // for the two.
    case SDL_SCANCODE_BACKSLASH: return KEY_BACKSLASH;
    // The key left of return on ISO keyboards sits where the backslash key is.
    case SDL_SCANCODE_NONUSHASH: return KEY_BACKSLASH;
    case SDL_SCANCODE_Z: return KEY_Z;
    case SDL_SCANCODE_X: return KEY_X;
    case SDL_SCANCODE_C: return KEY_C;
    case SDL_SCANCODE_V: return KEY_V;
    case SDL_SCANCODE_B: return KEY_B;
    case SDL_SCANCODE_N: return KEY_N;
    case SDL_SCANCODE_M: return KEY_M;
    case SDL_SCANCODE_COMMA: return KEY_COMMA;
    case SDL_SCANCODE_PERIOD: return KEY_PERIOD;
    case SDL_SCANCODE_SLASH: return KEY_SLASH;
    case SDL_SCANCODE_RSHIFT: return KEY_RSHIFT;
    case SDL_SCANCODE_KP_MULTIPLY: return KEY_MULTIPLY;
    case SDL_SCANCODE_LALT: return KEY_LALT;
    case SDL_SCANCODE_SPACE: return KEY_SPACE;
    case SDL_SCANCODE_CAPSLOCK: return KEY_CAPSLOCK;
    case SDL_SCANCODE_F1: return KEY_F1;
    case SDL_SCANCODE_F2: return KEY_F2;
    case SDL_SCANCODE_F3: return KEY_F3;
    case SDL_SCANCODE_F4: return KEY_F4;
    case SDL_SCANCODE_F5: return KEY_F5;
    case SDL_SCANCODE_F6: return KEY_F6;
    case SDL_SCANCODE_F7: return KEY_F7;
    case SDL_SCANCODE_F8: return KEY_F8;
    case SDL_SCANCODE_F9: return KEY_F9;
    case SDL_SCANCODE_F10: return KEY_F10;
    case SDL_SCANCODE_NUMLOCKCLEAR: return KEY_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK: return KEY_SCROLLLOCK;
    // Keypad keys get these codes whatever the state of num lock. The codes run along the rows of
    // the pad, from 0x47 for 7 to 0x53 for the decimal point.
    case SDL_SCANCODE_KP_7: return KEY_NUMPAD7;
    case SDL_SCANCODE_KP_8: return KEY_NUMPAD8;
    case SDL_SCANCODE_KP_9: return KEY_NUMPAD9;
    case SDL_SCANCODE_KP_MINUS: return KEY_SUBTRACT;
    case SDL_SCANCODE_KP_4: return KEY_NUMPAD4;
    case SDL_SCANCODE_KP_5: return KEY_NUMPAD5;
    case SDL_SCANCODE_KP_6: return KEY_NUMPAD6;
    case SDL_SCANCODE_KP_PLUS: return KEY_ADD;
    case SDL_SCANCODE_KP_1: return KEY_NUMPAD1;
    case SDL_SCANCODE_KP_2: return KEY_NUMPAD2;
    case SDL_SCANCODE_KP_3: return KEY_NUMPAD3;
    case SDL_SCANCODE_KP_0: return KEY_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD: return KEY_DECIMAL;
    case SDL_SCANCODE_NONUSBACKSLASH: return KEY_OEM_102;
    case SDL_SCANCODE_F11: return KEY_F11;
    case SDL_SCANCODE_F12: return KEY_F12;
    case SDL_SCANCODE_F13: return KEY_F13;
    case SDL_SCANCODE_F14: return KEY_F14;
    case SDL_SCANCODE_F15: return KEY_F15;
    // The INTERNATIONAL numbers do not rise with the scan codes: 2, 1, 4, 5, 3 give 0x70, 0x73,
    // 0x79, 0x7B, 0x7D.
    case SDL_SCANCODE_INTERNATIONAL2: return KEY_KANA;
    case SDL_SCANCODE_INTERNATIONAL1: return KEY_ABNT_C1;
    case SDL_SCANCODE_INTERNATIONAL4: return KEY_CONVERT;
    case SDL_SCANCODE_INTERNATIONAL5: return KEY_NOCONVERT;
    case SDL_SCANCODE_INTERNATIONAL3: return KEY_YEN;
    case SDL_SCANCODE_KP_EQUALS: return KEY_NUMPADEQUALS;
    // A second key of the same sort has the first one's code plus 0x80: keypad enter is 0x9C
    // against 0x1C for return, right control 0x9D against 0x1D for the left.
    case SDL_SCANCODE_KP_ENTER: return KEY_NUMPADENTER;
    case SDL_SCANCODE_RCTRL: return KEY_RCONTROL;
    case SDL_SCANCODE_KP_DIVIDE: return KEY_DIVIDE;
    case SDL_SCANCODE_PRINTSCREEN: return KEY_SYSRQ;
    case SDL_SCANCODE_RALT: return KEY_RALT;
    case SDL_SCANCODE_PAUSE: return KEY_PAUSE;
    case SDL_SCANCODE_HOME: return KEY_HOME;
    // The same step of 0x80 parts the cursor keys from the keypad: up is 0xC8, keypad 8 is 0x48.
    case SDL_SCANCODE_UP: return KEY_UP;
    case SDL_SCANCODE_PAGEUP: return KEY_PRIOR;
    case SDL_SCANCODE_LEFT: return KEY_LEFT;
    case SDL_SCANCODE_RIGHT: return KEY_RIGHT;
    case SDL_SCANCODE_END: return KEY_END;
    case SDL_SCANCODE_DOWN: return KEY_DOWN;
    case SDL_SCANCODE_PAGEDOWN: return KEY_NEXT;
    case SDL_SCANCODE_INSERT: return KEY_INSERT;
    case SDL_SCANCODE_DELETE: return KEY_DELETE;
    case SDL_SCANCODE_LGUI: return KEY_LWIN;
    case SDL_SCANCODE_RGUI: return KEY_RWIN;
    case SDL_SCANCODE_APPLICATION: return KEY_APPS;
    // No key has code 0, as the lowest is KEY_ESCAPE at 1, so 0 is free to mean unknown;
    // SystemKeyboard::KeyChanged drops it.
    default: return 0;
  }
}

// The named keys are settled first and whatever alt says; only the letters below look at it.
wchar_t ControlCharacterFromSdl(int32_t sdlKeycode, bool control, bool alt) {
  switch (sdlKeycode) {
    case SDLK_BACKSPACE: return control ? 127 : 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return control ? 10 : 13;
    case SDLK_ESCAPE: return 27;
    default: break;
  }
  // The key codes of a to z are their character values, 97 to 122 without a gap, so control with C
  // gives 99 - 97 + 1 = 3 and control with Z gives 26.
  if (control && !alt && sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
    return static_cast<wchar_t>(sdlKeycode - SDLK_a + 1);
  return 0;
}

}  // namespace plat
