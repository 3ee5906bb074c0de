#pragma once
// The kinds of the player's bugs, read once from xml\Bugs.XML into a table of
// eight records indexed by kind: the stink bug, dragonfly and ladybug (0 to
// 2), their super forms (3 to 5), the widow (6, the super weapon) and the
// dragonfly's fireball (7, a data record that kind 4 breathes with). The bug
// runtime, the bug houses, the widow's placement and the HUD read the table;
// nothing writes it after loading.
//
// The widow actor is a second picture of the widow that goes down with it
// onto its spot: made by the loader, put (hidden) into the object layer when
// a level is set up, deleted with the application.
#include <cstdint>
#include <string>

#include "game/core/units/UnitLevelStats.h"
#include "shell/util/Geometry.h"

class Actor;
class ResAnim;
class UnitReader;
class XmlData;
struct AreaEffectType;

struct BugType {
  static constexpr int32_t kKinds = 8;
  static constexpr int32_t kAnimations = 7;
  static constexpr int32_t kFirePoints = 16;
  static constexpr int32_t kEvents = 4;
  static constexpr int32_t kLevels = 4;

  enum Kind : int32_t {
    kStinkBug = 0,
    kDragonfly = 1,
    kLadybug = 2,
    kSuperStinkBug = 3,
    kSuperfly = 4,
    kSuperLadybug = 5,
    kWidow = 6,
    kFireball = 7,
  };
  enum Animation : int32_t { kMove = 0, kIdle = 1, kAttack = 2, kAirAttack = 3, kTakeOff = 4, kLand = 5, kDie = 6 };
  enum Event : int32_t { kSpawnEvent = 0, kAttackEvent = 1, kFireEvent = 2, kDieEvent = 3 };

  BugType();
  ~BugType();

  std::wstring name;
  std::wstring namertag;  // name category of released bugs; empty gives none
  UnitLevelStats stats[kLevels];
  const AreaEffectType* areaEffectSmall[kLevels] = {};  // the death cloud
  const AreaEffectType* areaEffectLarge[kLevels] = {};  // with the lab's cloud upgrade
  int32_t bugCost[kLevels] = {};                         // price of one release
  int32_t spawnNumber[kLevels] = {1, 1, 1, 1};           // bugs released at once
  int32_t maxDeployed[kLevels] = {1, 1, 1, 1};           // a release waits while this many are out
  float spawnInterval[kLevels] = {1.0f, 1.0f, 1.0f, 1.0f};  // seconds between the bugs of a release
  om::Point centre[kAnimations];
  om::Point firePoint[kFirePoints];  // muzzle offset per row of cels
  EffectEvent events[kEvents];
  ResAnim* animation[kAnimations] = {};
  float animationDuration[kAnimations] = {};  // seconds for one row of cels
  bool loop[kAnimations] = {};
  ResAnim* shadow = nullptr;
  int32_t fireFrame = 0;
  float startDirection = 0.0f;  // radians, the facing of the first row of cels
  float walkSpeed = 0.0f;       // pixels per second at which the move animation plays at its own pace
  int32_t damageBarMax1 = 0;
  int32_t damageBarMax2 = 0;
  int32_t slowBarMax = 0;
  int32_t rangeBarMax1 = 0;
  int32_t rangeBarMax2 = 0;
  int32_t firePointCount = 0;  // fire points read so far
};

// The table, indexed by kind 0 to 7.
BugType* BugTypes();
// Kind's record; kind 0's for a kind outside 0 to 7.
BugType& GetBugType(int32_t kind);
// The kind an element's "name" selects (exact letter case), -1 for none.
int32_t BugKindOfName(const std::wstring& name);
// The animation index a name selects ("move", "Air Attack", ...), -1 for none.
int32_t BugAnimationIndex(const std::wstring& name);

// Reads xml\Bugs.XML once per process (later calls do nothing): its
// projectiles into the application's list, its clouds into the area-effect
// templates, and the widow actor; steps the load bar before each image. A
// missing or broken file leaves the table empty. Always true. On a loading
// thread asked to stop (om::Thread::StopRequested) it stops at the next
// picture or unit and leaves the table empty and unread.
bool LoadBugTypes();
// The reading itself, on a document whose root is current: resets every
// record's pictures, events and clouds and empties the cloud templates first.
// False when it stopped early on a stop request (the table then holds only
// part of the file).
bool ReadBugTypes(XmlData& document, UnitReader& reader);
// Empties the table and forgets the load (tests); the widow actor stays.
void ResetBugTypes();

// The widow actor (null before the loader made it).
extern Actor* g_wmdActor;
// Makes the widow actor when there is none (the loader; tests).
void CreateWmdActor();
// Adds the widow actor, hidden, to the object layer; nothing without it.
void AttachWmdActor();
// Deletes the widow actor; nothing without it.
void DeleteWmdActor();
