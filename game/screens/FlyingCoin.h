#pragma once
// A decorative coin thrown by a dying pest: a plain record in the game's coin
// list (Thornwall::GetCoins) with one actor in the object layer, owned by the
// record. The game step updates every coin each frame and destroys and
// removes the ones that are done. The coin carries no value.
//
// Main thread only.
#include <cstdint>

class Actor;

struct FlyingCoin {
  // A coin's life, milliseconds.
  static constexpr int32_t kLifeMs = 5000;

  float x = 0.0f;  // ground position, screen pixels
  float y = 0.0f;
  float vx = 0.0f;  // ground velocity, pixels per second
  float vy = 0.0f;
  Actor* actor = nullptr;  // owned; null when none
  float z = 0.0f;          // height above the ground, pixels
  float vz = 0.0f;         // up is positive
  int32_t spinPeriod = 0;  // milliseconds per turn at game speed 1
  int32_t life = kLifeMs;  // milliseconds left
  bool done = false;       // finished: waits for removal
  bool bounced = false;

  // One step of dt seconds of game time. The flight (rise, fall, bounce and
  // fade) joins the coins' thrower; until then the coin only lives out its
  // life and is done at its end.
  void Update(float dt);
  // Takes the actor out of its parent and deletes it.
  void Destroy();
};
