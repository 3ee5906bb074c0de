#pragma once
// A placed plant or lawn ornament: a record of the application's defense list
// (a StableList: records never move while they live). The record builds and
// owns its actors in the level's object tree ("Game Objects Tree"), and runs
// its state machine once per frame: build countdown, ramp-up, attack,
// ramp-down, with aimed shots or instant hits.
//
// Links to other records are checked handles: the target enemy (looked up
// every frame), the record's own handle (a shot's shooter, the selection).
#include <cstdint>
#include <string>

#include "game/core/data/StableList.h"

class Actor;
class HealthBar;
struct DefenseType;
struct Enemy;
struct UnitLevelStats;

enum DefenseKind : int32_t {
  kNoDefense = 0,
  kGnome = 1,
  kCherub = 2,
  kFlamingo = 3,
  kSunflower = 4,
  kDigitalis = 5,
  kCactus = 6,
  kSuperGnome = 7,
  kCupid = 8,
  kSuperFlamingo = 9,
  kFlamingoCompanion = 10,
  kSuperSunflower = 11,
  kPoisonPlant = 12,
  kSneezingCactus = 13,
};

enum class DefenseState : int32_t { Idle, Building, RampUp, Attacking, RampDown };

struct Defense {
  static constexpr int32_t kPips = 4;
  static constexpr int32_t kGrowthThreshold = 100;
  static constexpr int32_t kGrowthBarHeight = 4;
  // Lab upgrades the defenses ask for.
  static constexpr uint32_t kGadgetRangeBit = 0x10;
  static constexpr uint32_t kGadgetDamageBit = 0x20;
  static constexpr uint32_t kInstantGadgetsBit = 0x40;
  static constexpr uint32_t kPlantRangeBit = 0x1000;
  static constexpr uint32_t kPlantDamageBit = 0x2000;
  // Lab upgrades of the upgrades, growth and salvage.
  static constexpr uint32_t kSuperFlamingoBit = 0x1;
  static constexpr uint32_t kSuperGnomeBit = 0x2;
  static constexpr uint32_t kCupidBit = 0x4;
  static constexpr uint32_t kGadgetDiscountBit = 0x8;
  static constexpr uint32_t kGadgetSalvageBit = 0x80;
  static constexpr uint32_t kSneezingCactusBit = 0x100;
  static constexpr uint32_t kPoisonPlantBit = 0x200;
  static constexpr uint32_t kSuperSunflowerBit = 0x400;
  static constexpr uint32_t kPlantDiscountBit = 0x800;
  static constexpr uint32_t kStrongFertilizerBit = 0x4000;
  static constexpr uint32_t kMulchBit = 0x8000;
  // Challenge rules: no growth between waves, no buds, no gadget upgrades.
  static constexpr int32_t kRuleNoGrowth = 21;
  static constexpr int32_t kRuleNoBuds = 22;
  static constexpr int32_t kRuleNoGadgetUpgrade = 23;
  static constexpr int32_t kGrowthPerWave = 25;
  static constexpr int32_t kGrowthPerFertilizer = 50;
  static constexpr int32_t kTopLevel = 3;
  // Enemy kinds that digitalis and the poison plant never hit.
  static constexpr int32_t kCentipedeBody = 19;
  static constexpr int32_t kMillipedeBody = 21;
  // Cycler loops of a looping animation.
  static constexpr int32_t kLoopForever = 2147483647;

  float x = 0.0f;  // screen pixels
  float y = 0.0f;
  float homeX = 0.0f;  // where a move began
  float homeY = 0.0f;
  const UnitLevelStats* stats = nullptr;
  const DefenseType* type = nullptr;
  Actor* levelPips[kPips] = {};
  HealthBar* growthBar = nullptr;  // plants: the growth meter
  Actor* body = nullptr;
  Actor* budActor = nullptr;  // plants "Plant Bud", cherub "Puddle"
  Actor* iconActor = nullptr;  // plants "Fertilizer", gadgets "Stopwatch"
  // The placement-radius ring ("DefensePlacementRadii"): cel 1 while a spot
  // being tested is too near, cel 0 otherwise. May be null.
  Actor* radiusActor = nullptr;
  RecordHandle target;  // the enemy aimed at
  int32_t kind = kNoDefense;
  int32_t animation = 0;  // the animation index playing
  DefenseState state = DefenseState::Idle;
  std::wstring displayName;
  float range = 0.0f;  // with the lab range factor
  float rangeSquared = 0.0f;
  float facing = 0.0f;     // radians, counter-clockwise from +x
  float fireTimer = 0.0f;  // seconds to the next attack; the build countdown
  int32_t shotsLeft = 0;   // attacks left in the burst
  int32_t savedValue = 0;
  int32_t level = 0;
  int32_t invested = 0;
  int32_t effectSlot = -1;  // the running attack effect
  int32_t growth = 0;
  int32_t growthMaximum = kGrowthThreshold;  // what the growth bar fills to
  bool fertilized = false;
  bool bud = false;
  bool shotReleased = false;
  bool fireSoundOn = false;
  // The record's own handle in the defense list.
  RecordHandle self;

  static bool IsPlantKind(int32_t kind);
  bool IsPlant() const { return IsPlantKind(kind); }
  bool IsGadget() const { return !IsPlantKind(kind); }

  // Builds the actors and sets the record up as a new defense of the kind.
  void Create(int32_t newKind);
  void SetKind(int32_t newKind);
  void StartBuild();
  // One frame with the scaled frame time, seconds.
  void Update(float dt);
  void SetAnimState(int32_t anim);
  void SetSpeed(float speed);
  void ResetFireTimer();
  void FireProjectile(Enemy& enemy);
  void SetPosition(float px, float py);
  void FaceNearestPath();
  Defense* FindCompanion();
  void ShowLevelIndicators(bool show);
  // Within the stats' own attack range (without the lab factor).
  bool IsInBaseRange(const Enemy& enemy) const;
  float DistanceSquared(const Enemy& enemy) const;
  void DestroyActors();

  // The super kind a kind turns into from its top level, with the lab bit
  // and the challenge rule that allow it; false for kinds without one.
  struct SuperForm {
    int32_t kind;
    uint32_t labBit;
    int32_t rule;
  };
  static bool FindSuperForm(int32_t kind, SuperForm& form);
  // The price of the next step of a gadget and of a plant (0 for the other
  // family, and at the top level without the lab upgrade), discounted.
  int32_t GadgetUpgradeCost() const;
  int32_t PlantUpgradeCost() const;
  // Whether the upgrade button may be used (gadgets, with the money).
  bool CanUpgrade() const;
  // One step up, paid for a gadget: the next level, or the super kind at
  // level 0 from the top level; nothing when the payment is refused or no
  // step is left.
  void Upgrade();
  // A plant's fertilizer, once a wave: paid, growth (one level with the
  // stronger fertilizer), or the super kind from the top level.
  void Fertilize();
  // The end of a wave: gadgets ready at once, plants grow.
  void OnWaveEnd();
  // The refund of salvaging (gadgets) or mulching (plants); with perform the
  // defense is removed too (a superflamingo with its companion). The record
  // is gone when it returns with perform set.
  int32_t Salvage(bool perform);
  // The refund alone (what Salvage(false) answers).
  int32_t SalvageValue() const;

  // The body's animation is over (no cel cycle runs).
  bool AnimationEnded() const;

 private:
  // The tail of Update from the attack on (steps 3 to 8).
  void Attack(float dt);
  void StopAttack();
  // Ramp-down when the kind has one, else idle.
  void Rest();
  void InstantAttack(Enemy& first);
  float DamageScale(bool multiplyBud) const;
  int32_t AnimationDurationMs(float seconds, float gameSpeed) const;
  void StartCycler(Actor* actor, float seconds, bool loop, int32_t cycleType);
};
