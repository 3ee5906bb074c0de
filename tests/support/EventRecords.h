#pragma once
// Builds the shell's input records for scene tests: mouse motion (type 4),
// button down and up (5 and 6) in logical coordinates, and key down (2).
#include <cstdint>

#include "shell/input/Event.h"

namespace testsupport {

inline om::Event MouseEvent(int32_t type, int32_t x, int32_t y, int32_t button = 1) {
  om::Event e;
  om::EventRecord r;
  r.type = type;
  if (type == 4) {
    r.f3 = x;
    r.f4 = y;
  } else {
    r.f2 = button;
    r.f3 = type == 5 ? 1 : 0;
    r.f4 = x;
    r.f5 = y;
  }
  e.SetRecord(r);
  return e;
}

inline om::Event KeyDownEvent(int32_t symbol) {
  om::Event e;
  om::EventRecord r;
  r.type = 2;
  r.f2 = 1;
  r.f4 = symbol;
  e.SetRecord(r);
  return e;
}

}  // namespace testsupport
