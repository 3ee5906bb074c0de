#pragma once
// One of the player's fighting bugs: a plain record in the application's bug
// list. This holds the fields that walking the paths uses; the bug runtime
// adds the rest of the record.
#include <cstdint>

#include "game/core/data/StableList.h"

struct Bug {
  // Kinds that always walk (they never follow a sign onto a fliers' path).
  static constexpr int32_t kStinkBug = 0;
  static constexpr int32_t kSuperStinkBug = 3;
  // The kind of a record never used.
  static constexpr int32_t kUnused = 8;

  float x = 0.0f;  // screen pixels
  float y = 0.0f;
  int32_t kind = kUnused;
  float progress = 0.0f;  // arc length on its path; it decreases as the bug walks
  int32_t path = 0;       // index of the level path it walks
  RecordHandle engagedEnemy;  // the enemy it fights (a handle into the enemy list)
};
