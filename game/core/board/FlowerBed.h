#pragma once
// A flower bed: what the enemies try to reach. Its health is the sum of its
// flowers' health; an enemy that reaches it eats from the last living flower,
// healing fills the first flowers that are not full. Its picture shows one
// loop per flower lost; a vertical bar beside the field shows its health, and
// the connectors it collected wilt with it.
#include <cstdint>

#include "game/core/data/GrowArray.h"
#include "game/core/board/LevelObj.h"
#include "scene/widgets/ProgressBar.h"

class XmlData;

class FlowerBed : public LevelObj {
 public:
  static constexpr int32_t kMaxFlowers = 89;
  // The lab upgrade that multiplies the HP of every flower.
  static constexpr uint32_t kFlowerHpUpgrade = 0x1000000;
  // No flower holds more; a larger "flowerHP" is held here.
  static constexpr int32_t kMaxFlowerHp = 1000000;

  // A template.
  FlowerBed();
  // A level's bed: linked to the junction "connect" when that junction has
  // no linked object yet; "flowerHP", "startingflowers", "maxflowers",
  // "recovery" (negative: the template's), "invisible" (below -1: the
  // template's), its health display at ("barX", "barY"). Refuses the level
  // when the HP per flower is not above 0 or "maxflowers" is outside 1..89;
  // more starting flowers than "maxflowers" are held at "maxflowers".
  FlowerBed(const FlowerBed& from, XmlData& element, LevelObjBuild& build);
  ~FlowerBed() override;

  // The template's "startingflowers", "maxflowers", "recovery", "invisible".
  void ReadTemplate(XmlData& element);

  // The totals from the flowers' HP (times the lab's factor when owned); the
  // starting flowers full, the others empty.
  void InitHealth();
  // A change of health: damage from the last living flower down, healing from
  // the first flower that is not full, held to 0 and the maximum; the level's
  // total follows by what really changed. Then the picture, the bar, the
  // visibility and the connectors follow.
  void Adjust(int32_t delta) override;
  // The lab's flower upgrade bought during the level.
  void AddFlowerHp(int32_t delta);
  // Takes the enemy: its attackFlower is the damage.
  int32_t OnEnemyArrives(Enemy* enemy, Junction* junction, int32_t option) override;
  // The list indices of every connector of the level.
  void CollectConnectors();
  void Attach(Item* layer) override;

  Actor background;
  ProgressBar bar;
  int32_t flowerHp[kMaxFlowers] = {};
  int32_t hpPerFlower = 0;
  int32_t current = 0;
  int32_t maximum = 0;
  int32_t living = 0;  // flowers with HP left; "startingflowers" at first
  int32_t maxFlowers = 0;
  int32_t recovery = 0;
  int32_t invisible = 0;  // percent
  bool alive = false;
  GrowArray<int32_t> connectors;

 private:
  // Picture loop, bar and visibility from the totals, then the connectors.
  void ShowHealth();
};
