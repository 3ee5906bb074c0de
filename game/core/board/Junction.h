#pragma once
// A junction: a point where paths meet. An enemy that crosses one of its
// option positions may be handed to the linked level object (a flower bed) or,
// at a branch junction, switch paths by a branch choice; the player's bugs,
// walking backwards, follow the switch that a sign sets.
#include <cstdint>

class Level;
struct Bug;
struct Enemy;

struct JunctionOption {
  uint8_t path = 0;      // path index
  float position = 0.0f;  // arc length on that path
};

// 50 start indices into the level's branch string, handed in turn to the
// enemies whose branch cursor is -14; the level keeps the shared cursor.
constexpr int32_t kBranchStartCount = 50;
extern const uint8_t kBranchStartTable[kBranchStartCount];

struct Junction {
  static constexpr int32_t kBranch = 1;  // the type of a branch junction
  static constexpr int32_t kMaxOptions = 2;
  static constexpr int32_t kMaxLinks = 1;

  // Results of the checks.
  enum Result : int32_t { kNothing = 0, kStays = 1, kSwitched = 2, kTaken = 3 };

  int32_t type = 0;  // 1 branch; other values only hand enemies to linked objects
  JunctionOption options[kMaxOptions];
  uint8_t linkedObject = 0;  // index in the level's object list
  uint8_t optionCount = 0;   // 0 to 2
  uint8_t linkCount = 0;     // 0 or 1
  uint8_t currentSwitch = 0;  // 0 or 1, set by a sign

  // An enemy that crossed an option position on its path during this step
  // (previous < position <= progress): the linked object may take it (3);
  // at a branch junction the branch choice follows (1 stays, 2 switched);
  // else 0.
  int32_t CheckPass(Level& level, Enemy& enemy, float previousProgress);
  // 1 the enemy stays on its path, 2 it switched to another one.
  int32_t ChooseBranch(Level& level, Enemy& enemy);
  // A bug that crossed an option position walking backwards
  // (progress <= position < previous) at a branch junction follows the switch.
  int32_t CheckSwitch(Level& level, Bug& bug, float previousProgress);
  // 1 stays, 2 switched.
  int32_t FollowSwitch(Level& level, Bug& bug);
};
