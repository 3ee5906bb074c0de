/*
 * Keeps the latest logical mouse position in two atomics, with x and y each loaded and stored on
 * its own.
 */
#include "shell/input/MousePosition.h"

#include <atomic>
#include <cstdint>

namespace om {
namespace {
std::atomic<int32_t> g_mouseX{0};
std::atomic<int32_t> g_mouseY{0};
}  // namespace

Point GetMousePosition() { return Point(g_mouseX.load(), g_mouseY.load()); }

void SetMousePosition(const Point& position) {
  g_mouseX.store(position.x);
  g_mouseY.store(position.y);
}

}  // namespace om
