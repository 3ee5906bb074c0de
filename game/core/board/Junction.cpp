#include "game/core/board/Junction.h"

#include "game/core/units/Bug.h"
#include "game/core/units/Enemy.h"
#include "game/core/board/Level.h"
#include "game/core/board/LevelObj.h"
#include "platform/system/Random.h"

const uint8_t kBranchStartTable[kBranchStartCount] = {
    0,  15, 25, 4,  21, 31, 0,  8,  18, 28, 21, 4,  8,  15, 25, 0,  0,  31, 18, 31, 21, 28, 15, 0,  4,
    18, 28, 25, 21, 31, 18, 4,  21, 31, 25, 4,  28, 25, 25, 18, 15, 8,  0,  8,  28, 8,  15, 31, 21, 15};

namespace {

// A path stays this far from its own end for a unit to leave it there.
constexpr float kEndMargin = 1.1f;
constexpr float kStartMargin = 0.1f;
// An option this near the start of its path is where that path begins: a bug
// walking backwards onto it would leave it at once.
constexpr float kSwitchStartMargin = 5.0f;

}  // namespace

int32_t Junction::CheckPass(Level& level, Enemy& enemy, float previousProgress) {
  for (int32_t i = 0; i < optionCount && i < kMaxOptions; ++i) {
    const JunctionOption& option = options[i];
    if (option.path != enemy.path) continue;
    if (!(previousProgress < option.position && enemy.progress >= option.position)) continue;
    for (int32_t link = 0; link < linkCount && link < kMaxLinks; ++link) {
      LevelObj* object = level.GetObject(linkedObject);
      if (object != nullptr && object->OnEnemyArrives(&enemy, this, i) != 0) return kTaken;
    }
    if (type == kBranch) return ChooseBranch(level, enemy);
  }
  return kNothing;
}

int32_t Junction::ChooseBranch(Level& level, Enemy& enemy) {
  if (optionCount == 0) return kStays;
  const int32_t count = optionCount < kMaxOptions ? optionCount : kMaxOptions;
  bool eligible[kMaxOptions] = {false, false};
  int32_t eligibleCount = 0;
  int32_t preferred = -1;
  const uint8_t admits = enemy.flying ? Path::kFliers : Path::kCrawlers;
  for (int32_t i = 0; i < count; ++i) {
    const Path* path = level.GetPath(options[i].path);
    if (path == nullptr) continue;
    bool ok = (path->flags & admits) != 0;
    if (options[i].path == enemy.path)
      ok = ok && enemy.progress >= kStartMargin && enemy.progress <= path->Length() - kEndMargin;
    else
      ok = ok && options[i].position <= path->Length() - kEndMargin;
    eligible[i] = ok;
    if (ok) ++eligibleCount;
    if ((path->flags & 3) == admits) preferred = i;  // a path reserved to the enemy's kind
  }
  if (eligibleCount == 0) return kStays;

  if (preferred < 0) preferred = level.BranchPreference(enemy.branchCursor);

  int32_t chosen = -1;
  if (preferred >= 0 && preferred < count && eligible[preferred]) {
    chosen = preferred;
  } else {
    const int32_t rank = plat::Rand() % eligibleCount;
    for (int32_t i = 0, seen = 0; i < count; ++i) {
      if (!eligible[i]) continue;
      if (seen++ == rank) {
        chosen = i;
        break;
      }
    }
    if (chosen < 0) chosen = 0;
  }
  if (options[chosen].path == enemy.path) return kStays;
  // The distance already walked past the junction carries over.
  const int32_t other = count == kMaxOptions ? 1 - chosen : chosen;
  enemy.progress = options[chosen].position + (enemy.progress - options[other].position);
  enemy.path = options[chosen].path;
  return kSwitched;
}

int32_t Junction::CheckSwitch(Level& level, Bug& bug, float previousProgress) {
  for (int32_t i = 0; i < optionCount && i < kMaxOptions; ++i) {
    const JunctionOption& option = options[i];
    if (option.path != bug.path) continue;
    if (bug.progress <= option.position && option.position < previousProgress && type == kBranch)
      return FollowSwitch(level, bug);
  }
  return kNothing;
}

int32_t Junction::FollowSwitch(Level& level, Bug& bug) {
  // The loader gives every branch junction two options; one that has fewer
  // has nowhere to send the bug.
  if (optionCount < kMaxOptions) return kStays;
  const int32_t s = currentSwitch ? 1 : 0;
  int32_t k = options[s].position > kSwitchStartMargin ? s : 1 - s;
  const Path* path = level.GetPath(options[k].path);
  const bool walker = bug.kind == Bug::kStinkBug || bug.kind == Bug::kSuperStinkBug;
  if (walker && (path == nullptr || (path->flags & Path::kCrawlers) == 0)) k = 1 - k;
  if (options[k].path == bug.path) return kStays;
  bug.path = options[k].path;
  bug.progress = options[k].position;
  return kSwitched;
}
