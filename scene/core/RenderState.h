#pragma once
// The record the draw pass hands from parent to child, copied by value at every
// level; each item keeps a copy of the last one it was drawn with.
#include <cstdint>

#include "shell/util/Geometry.h"

namespace om {
class Display;
}

class RenderState {
 public:
  RenderState() = default;
  RenderState(const RenderState& other) = default;
  RenderState& operator=(const RenderState& other) = default;

  om::Point offset;         // screen offset of the parent's frame
  om::Point alignedOffset;  // what the item hit test subtracts from a screen point
  om::Display* display = nullptr;
  int32_t alpha = 255;      // accumulated opacity of the ancestors, 0 to 255
  om::Matrix transform;     // accumulated world transform (row vectors)
};
