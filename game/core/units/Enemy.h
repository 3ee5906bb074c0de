#pragma once
// An enemy on the field: a plain record in the application's enemy list. This
// holds the fields that walking the paths uses; the enemy runtime adds the
// rest of the record.
#include <cstdint>

struct Enemy {
  // Branch cursor values besides an index into the level's branch string.
  static constexpr int32_t kBranchRandom = -1;
  static constexpr int32_t kBranchFromTable = -14;

  float x = 0.0f;  // screen pixels
  float y = 0.0f;
  float progress = 0.0f;  // arc length on its path
  int32_t path = 0;       // index of the level path it walks
  bool flying = false;
  // -1 random, -14 a start index from the branch start table, 0 or more an
  // index into the level's branch string.
  int32_t branchCursor = kBranchRandom;

  // What the wave builder writes (Level::LoadWave): the kind, the numbers of
  // the wave's "enemy" element after the wave scale and the speed scalar, and
  // the leader, the index in the enemy list of the head a body segment
  // follows (its own index otherwise).
  int32_t typeId = 0;
  float speed = 0.0f;  // pixels per second
  float hp = 0.0f;
  float maxHp = 0.0f;
  int32_t reward = 0;
  int32_t attackBug = 0;
  int32_t attackFlower = 0;
  bool boss = false;
  int32_t leader = -1;
  void SetType(int32_t id) { typeId = id; }
};
