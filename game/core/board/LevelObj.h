#pragma once
// A fixed thing of a level that is neither a path nor a unit: a flower bed, a
// flower connector, a bug house, a sign or a decoration. The level owns its
// objects and deletes them through the virtual destructor. The kinds build on
// this base; here are the fields the board and the paths use.
#include <cstdint>

struct Bug;
struct Enemy;
struct Junction;

class LevelObj {
 public:
  enum Kind : int32_t { kPlain = 0, kSign = 1, kBugHouse = 2, kFlowerBed = 3, kFlowerConnector = 4 };

  explicit LevelObj(int32_t kind = kPlain) : kind(kind) {}
  LevelObj(const LevelObj&) = delete;
  LevelObj& operator=(const LevelObj&) = delete;
  virtual ~LevelObj() = default;

  // The object under the screen point, or null.
  virtual LevelObj* OnClick(const float point[2]);
  // Called when the object stops being the selection.
  virtual void Refresh() {}
  // A kind-specific change.
  virtual void Adjust(int32_t) {}
  virtual int32_t OnBugArrives(Bug*, Junction*, int32_t) { return 0; }
  // Non-zero when the object took the enemy that reached the junction through
  // option `option`.
  virtual int32_t OnEnemyArrives(Enemy*, Junction*, int32_t) { return 0; }

  int32_t kind = kPlain;
  float x = 0.0f;  // screen pixels
  float y = 0.0f;
  float radius = 0.0f;
  int32_t priority = 0;
  int32_t animationSpeed = 0;  // cycle duration of a looping picture, milliseconds
};
