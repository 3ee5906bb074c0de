#pragma once
// The last logical mouse position the window saw; (0, 0) before the first
// mouse message. The window procedure stores it with SetMousePosition.
#include "shell/util/Point.h"

namespace om {

Point GetMousePosition();
void SetMousePosition(const Point& position);

}  // namespace om
