#pragma once
// A decoration tied to the level's flower bed (a hedge, a row of plants): it
// wilts through one picture loop per threshold the bed's health falls to, and
// vanishes with two effects when the health falls to its invisible threshold.
#include <cstdint>

#include "game/core/combat/EffectEvent.h"
#include "game/core/data/GrowArray.h"
#include "game/core/board/LevelObj.h"

class XmlData;

class FlowerConnector : public LevelObj {
 public:
  // No connector reads more wilt thresholds.
  static constexpr int32_t kMaxWilts = 64;

  // A template.
  FlowerConnector();
  // A level's connector: the template's effects and thresholds, its own
  // "invisible" (below -1: the template's) and "wilt0", "wilt1", ... (read
  // until one is absent or -1) after the template's.
  FlowerConnector(const FlowerConnector& from, XmlData& element, LevelObjBuild& build);

  // The template's "invisible", "fx1" and "fx2".
  void ReadTemplate(XmlData& element);

  // The bed's health in percent: visible above the invisible threshold (both
  // effects start when it has just vanished); the picture loop is the number
  // of wilt thresholds at or above p.
  void Adjust(int32_t p) override;

  int32_t invisible = 0;  // percent
  GrowArray<int32_t> wilts;
  EffectEvent fx1;
  EffectEvent fx2;
};
