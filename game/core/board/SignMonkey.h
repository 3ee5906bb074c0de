#pragma once
// A sign at a branch junction: clicking it sets which way the player's bugs
// go there. Its picture shows one loop per switch.
#include <cstdint>

#include "game/core/board/LevelObj.h"

class SignMonkey : public LevelObj {
 public:
  static constexpr uint8_t kNoJunction = 255;

  // A template.
  SignMonkey();
  // A level's sign: "pathnode" (the junction; outside the level's junctions
  // it is none), "connect" (the first switch), "anim0" and "anim1" (the
  // picture loop of each switch), then its first switch applied.
  SignMonkey(const LevelObj& from, XmlData& element, LevelObjBuild& build);

  // When hit: the next switch of its junction (back to 0 after the last
  // option), with "sf_signSwitch". Answers itself whenever hit.
  LevelObj* OnClick(const float point[2]) override;
  // Switch n: below the junction's option count the picture and the
  // junction's switch follow.
  void Adjust(int32_t n) override;

  uint8_t junction = kNoJunction;
  uint8_t currentSwitch = 0;
  int32_t anim[2] = {0, 0};

 private:
  void Apply(int32_t n, Junction* junctions, int32_t count);
};
