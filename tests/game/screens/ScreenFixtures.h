#pragma once
// What the screens' tests share: a page widget that records what it shows.
#include <cstdint>
#include <string>

#include "scene/core/Actor.h"

namespace screenfixtures {

// An actor that keeps the animation and loop asked for.
class Widget : public Actor {
 public:
  void SetAnim(const std::wstring& id, int32_t, int32_t) override { anim = id; }
  void SetLoop(int32_t l) override { loop = l; }
  std::wstring anim;
  int32_t loop = -100;
};

}  // namespace screenfixtures
