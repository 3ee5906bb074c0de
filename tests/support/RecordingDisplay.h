#pragma once
// A display that records the colour, additive colour, world transform and
// blend mode each surface draw was made with, for tests of what the scene
// hands the display. Header-only.
#include <cstdint>
#include <vector>

#include "tests/support/StubDisplay.h"

namespace testsupport {

struct DrawRecord {
  om::Rect rect;
  uint32_t color;     // 0xAARRGGBB
  uint32_t addColor;  // 0xAARRGGBB
  om::Matrix world;
  int blend;
};

class RecordingDisplay : public StubDisplay {
 public:
  void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override {
    color = (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    ++colorCalls;
  }
  void SetAddColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override {
    addColor = (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
  }
  void SetBlendMode(int mode) override { blend = mode; }
  void SetWorldTransform(const om::Matrix& m) override { world = m; }
  void DrawSurface(const om::Rect& dst, const om::RefPtr<om::Surface>&) override {
    draws.push_back({dst, color, addColor, world, blend});
  }
  uint32_t color = 0, addColor = 0;
  int blend = -1, colorCalls = 0;
  om::Matrix world;
  std::vector<DrawRecord> draws;
};

}  // namespace testsupport
