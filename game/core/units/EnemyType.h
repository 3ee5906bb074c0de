#pragma once
// The kinds of pest: a fixed table of 22 records, indexed by the type id that
// the waves name, filled once per run from xml\Enemies.XML. A kind holds the
// pictures and timed animations of its pests, its facing, its field-guide
// texts and its particle effects; the combat numbers (health, speed, reward,
// damage) come from the wave that makes each enemy.
//
// The loading thread fills the table (LoadEnemyTypes) before the main thread
// first uses it; nothing else writes it.
#include <cstdint>
#include <string>

#include "game/core/combat/EffectEvent.h"
#include "shell/util/Geometry.h"

class ResAnim;
class XmlData;

// One timed animation of a kind: its sheet (one row of cels per facing), the
// point of the picture that stands on the pest's position, and its length.
struct EnemyAnimation {
  ResAnim* image = nullptr;  // null: the slot has no picture
  om::Point origin;
  float duration = 0.0f;  // seconds for one pass: cels / fps
  bool loop = false;
};

class EnemyType {
 public:
  static constexpr int32_t kCount = 22;

  // Type ids.
  enum Id : int32_t {
    kBeetle = 0,
    kAnt = 1,
    kSlug = 2,
    kSnail = 3,
    kFireAnt = 4,
    kEarwig = 5,
    kScorpion = 6,
    kPrayingMantis = 7,
    kFlyingBeetle = 8,
    kFruitFly = 9,
    kGrasshopper = 10,
    kAntQueen = 11,
    kMoth = 12,
    kMothra = 13,
    kLocust = 14,
    kFlyingMantis = 15,
    kKingLocust = 16,
    kTopHatSnail = 17,
    kCentipede = 18,
    kCentipedeBody = 19,
    kMillipede = 20,
    kMillipedeBody = 21,
  };

  // Animation slots.
  enum Slot : int32_t {
    kWalk = 0,
    kFly = 1,
    kAttack = 2,
    kAttackFlying = 3,
    kDie = 4,
    kDieFlying = 5,
    kTakeOff = 6,
    kLand = 7,
    kCocoon = 8,
    kSlots = 9,
  };

  // Effect events.
  enum Event : int32_t { kAttackEvent = 0, kDieEvent = 1, kFlowerEvent = 2, kEvents = 3 };

  // Record id of the table; null outside 0 to 21.
  static EnemyType* Get(int32_t id);
  // The type id of a kind's name (the spellings a wave accepts,
  // enemykind::FromWaveName), or -1. The body segments (19, 21) are named
  // only with withBodies: a wave cannot ask for them, the kinds file
  // describes them.
  static int32_t IdOfName(const std::wstring& name, bool withBodies);
  // The slot of an animation name, or -1.
  static int32_t SlotOfName(const std::wstring& name);
  // The event of an effect's "event" name, or -1.
  static int32_t EventOfName(const std::wstring& name);
  // True for the body segments of the Centipede and the Millipede.
  static bool IsBody(int32_t id) { return id == kCentipedeBody || id == kMillipedeBody; }
  // True for their heads.
  static bool IsHead(int32_t id) { return id == kCentipede || id == kMillipede; }

  // The animation of slot s, or null outside 0 to 8.
  const EnemyAnimation* Animation(int32_t slot) const;
  // The slot that plays for `slot`: the slot itself, else its partner of the
  // walk/fly, attack and die pairs when that one has a picture; -1 when
  // neither has one.
  int32_t PlayableSlot(int32_t slot) const;

  std::wstring name;
  std::wstring publicName;
  EnemyAnimation animations[kSlots];
  EffectEvent events[kEvents];
  om::Point center;
  om::Point tvOffset{33, 30};
  ResAnim* selection = nullptr;  // the pest panel's picture
  ResAnim* shadow = nullptr;     // may be null
  ResAnim* portrait = nullptr;
  // Radians added to the path's angle to pick the picture's row:
  // -(startDirection - 90) x pi / 180.
  float angleOffset = 0.0f;
  float walkSpeed = 0.0f;  // the ground speed at which the walk plays at its own pace
  float grasshopperCooldown = 0.0f;  // seconds between jumps
  std::wstring descriptionTag;  // text key of the field-guide page
  std::wstring swf;
};

// Reads xml\Enemies.XML into the table once per run: before reading, every
// record's animation pictures and shadow are cleared and its three effect ids
// set to -1. The load bar advances once per registered picture. On a
// loading thread asked to stop (om::Thread::StopRequested) it stops at the
// next picture or kind and leaves the table empty and unread.
void LoadEnemyTypes();
// The reading itself, from the root element of a kinds file (every child one
// kind), whether or not the table was read before. Tests and the fuzz target
// call it; LoadEnemyTypes calls it once. False when it stopped early on a
// stop request (the table then holds only part of the file).
bool ReadEnemyTypes(XmlData& root);
// Tests only: the table as the program starts (every record empty) and the
// load-once flag down.
void ResetEnemyTypesForTests();
