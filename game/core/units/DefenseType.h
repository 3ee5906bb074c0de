#pragma once
// The kinds of defenses, read once from xml\Defenses.XML into a table of
// fourteen records indexed by kind (1 gnome to 13 sneezing cactus; 0 unused).
// The runtime and the HUD read the table; nothing writes it after loading.
#include <cstdint>
#include <string>

#include "game/core/units/UnitLevelStats.h"
#include "shell/util/Geometry.h"

class ResAnim;
class UnitReader;
class XmlData;

struct DefenseType {
  static constexpr int32_t kKinds = 14;
  static constexpr int32_t kAnimations = 7;
  static constexpr int32_t kFirePoints = 16;
  static constexpr int32_t kEvents = 6;
  static constexpr int32_t kLevels = 4;

  // Animation indices.
  enum Animation : int32_t { kIdle = 0, kSpawn = 1, kRampUp = 2, kRampDown = 3, kFire = 4, kReact = 5, kBud = 6 };
  // Particle-effect events.
  enum Event : int32_t { kSpawnEvent = 0, kPickUpEvent = 1, kDestroyEvent = 2, kFireEvent = 3, kUpgradeEvent = 4,
                         kBudEvent = 5 };

  DefenseType();
  ~DefenseType();

  std::wstring name;
  std::wstring namertag;  // name category of placed defenses; empty gives none
  std::wstring fireSFX;   // sound id played when the defense fires
  UnitLevelStats stats[kLevels];
  om::Point centre[kAnimations];
  om::Point budCentre[kAnimations];
  om::Point firePoint[kFirePoints];  // muzzle offset per facing row
  EffectEvent events[kEvents];
  ResAnim* animation[kAnimations] = {};
  ResAnim* budAnimation[kAnimations] = {};
  float animationDuration[kAnimations] = {};  // seconds
  bool loop[kAnimations] = {};
  ResAnim* image = nullptr;  // the kind's picture
  int32_t fireFrame = 0;     // the cel at which a shot leaves
  float startDirection = 0.0f;  // radians, the facing of the first row of cels
  int32_t damageBarMax1 = 0;
  int32_t damageBarMax2 = 0;
  int32_t slowBarMax = 0;
  int32_t rangeBarMax1 = 0;
  int32_t rangeBarMax2 = 0;
  // Fire points read so far.
  int32_t firePointCount = 0;

  // The shop's price of a new defense of the kind (its level-0 cost, with
  // the lab discount of its family) and the attack range it will have (with
  // the lab range factor of its family).
  static int32_t BuyCost(int32_t kind);
  static float BuyRange(int32_t kind);
  // trunc(data x price + 0.5): a lab discount applied to a price.
  static int32_t Discounted(float data, int32_t price);
};

// The table, indexed by kind 0 to 13.
DefenseType* DefenseTypes();
// Kind's record; kind 0's for a kind outside 0 to 13.
DefenseType& GetDefenseType(int32_t kind);

// The animation index a name selects ("idle", "Fire", "build", ...), -1 for
// none.
int32_t DefenseAnimationIndex(const std::wstring& name);

// Reads xml\Defenses.XML once per process (later calls do nothing), its
// projectiles into the application's list; steps the load bar before each
// image. A missing or broken file leaves the table empty. Always true.
// On a loading thread asked to stop (om::Thread::StopRequested) it stops at
// the next picture or unit and leaves the table empty and unread.
bool LoadDefenseTypes();
// The reading itself, on a document whose root is current: resets every
// record's pictures, fire points and events first. False when it stopped
// early on a stop request (the table then holds only part of the file).
bool ReadDefenseTypes(XmlData& document, UnitReader& reader);
// Empties the table and forgets the load (tests).
void ResetDefenseTypes();
