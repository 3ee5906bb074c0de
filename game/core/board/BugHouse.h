#pragma once
// A bug house: the player builds it, upgrades it through four levels and a
// super form, and releases fighting bugs from it. The first three objects of
// every level are its bug houses, of the Stink Bug, Dragonfly and Ladybug
// kinds. Four small bars above the house show its level.
#include <cstdint>
#include <string>

#include "game/core/combat/EffectEvent.h"
#include "game/core/board/LevelObj.h"

class XmlMutableData;

class BugHouse : public LevelObj {
 public:
  static constexpr int32_t kBars = 4;
  enum State : uint8_t { kNotBuilt = 0, kBuilt = 1, kSuper = 2 };
  enum Event : int32_t { kCreate = 0, kDestroy = 1, kSpawn = 2, kUpgrade = 3 };

  // A template.
  BugHouse();
  // A level's house: the template's effects and four hidden level bars
  // "levelBar" in a row above the house, bar 0 lit.
  BugHouse(const BugHouse& from, XmlData& element, LevelObjBuild& build);
  ~BugHouse() override;

  // The template's effect events: each child's "event" names the event it
  // fills; another name is skipped with a note.
  void ReadTemplate(XmlMutableData& element, std::vector<std::string>& notes);

  // Hides the level bars unless the radius display is on.
  void Refresh() override;
  // A built house under the point becomes the selection: its panel, a
  // click sound, the level bars. Null when not built or not hit.
  LevelObj* OnClick(const float point[2]) override;

  // The lab upgrades the houses ask for: the discount, and each super form.
  static constexpr uint32_t kDiscountBit = 0x100000;
  static constexpr uint32_t kSuperBit = 0x10000;  // << base kind
  // The challenge rules: each super form (13, 15, 17) and any upgrade.
  static constexpr int32_t kSuperRule = 13;  // + 2 x base kind
  static constexpr int32_t kUpgradeRule = 26;

  // The price of the next step: the build, the next level, the super form
  // (only when the challenge allows it and the lab's super upgrade is
  // owned), 0 when there is none; discounted.
  int32_t GetUpgradeCost() const;
  // The price of one release at the house's level, discounted.
  int32_t GetSummonCost() const;
  // The challenge allows upgrades, there is a next step and the money
  // covers it.
  bool CanAffordUpgrade() const;
  // The next step, paid (the caller checked the price).
  void Upgrade();
  // Pays a release and puts its bugs into free bug records, one after
  // another by the kind's interval; nothing is paid when no record is free,
  // and a release takes only the records there are.
  void SpawnBugs();
  // Back to not built with its base kind; the refund, half of what was
  // invested (the caller adds it to the money).
  int32_t Salvage();
  void Attach(Item* layer) override;
  // Each bar is visible when shown and the house is built; bar i is lit for
  // i up to the house's level.
  void ShowLevelIndicators(bool show);
  // 0 not built, 1 to 4 built at level rank - 1, 5 to 8 super at level
  // rank - 5.
  int32_t GetRank() const;
  // The state, level and kind of a rank (see GetRank); a rank outside 0 to 8
  // is held there. The summon button, the picture, the level bars and the
  // sum invested (undiscounted, along the way to the rank) follow.
  void SetRank(int32_t rank);

  uint8_t state = kNotBuilt;
  uint8_t houseLevel = 0;  // 0 to 3
  std::wstring name;       // the template's "name" (templates only)
  int32_t bugKind = 0;     // 0 Stink Bug, 1 Dragonfly, 2 Ladybug, 3 to 5 their super forms
  int32_t invested = 0;
  int32_t bugsOnField = 0;
  EffectEvent events[4];  // Create, Destroy, Spawn, Upgrade
  Actor bars[kBars];
};
