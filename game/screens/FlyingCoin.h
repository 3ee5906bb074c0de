#pragma once
// A decorative coin thrown by a dying pest: a plain record in the game's coin
// list (Thornwall::GetCoins) with one spinning actor in the object layer,
// owned by the record. It flies up, falls back, bounces lower and lower with
// a clink on its first bounce, and fades out. The game step updates every
// coin each frame and destroys and removes the ones that are done. The coin
// carries no value and takes no input.
//
// Main thread only.
#include <cstdint>

class Actor;

struct FlyingCoin {
  // A coin's life, milliseconds, and the part of it over which it fades.
  static constexpr int32_t kLifeMs = 5000;
  static constexpr int32_t kFadeMs = 750;
  static constexpr float kGravity = 300.0f;  // pixels per second squared
  static constexpr float kBounce = 0.65f;    // speed kept by a bounce
  // A bounce whose upward speed is at most this starts the fade.
  static constexpr float kRestSpeed = 25.0f;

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
  // Game time not yet taken from life (below a millisecond), so that frames
  // shorter than a millisecond still age the coin.
  float lifeRemainder = 0.0f;

  // The actor "Flying Coin" (animation "flyingCoin", spinning) in the object
  // layer at the point, and a random throw: speed 75 to 149 px/s, upward
  // between 45 and 90 degrees, any direction on the ground.
  void Create(float px, float py, float height);
  // One step of dt seconds of game time; nothing at dt 0 or once done.
  void Update(float dt);
  // The spin re-timed for the game speed, keeping its phase.
  void SetSpeed(float gameSpeed);
  // Takes the actor out of its parent and deletes it with its modifiers.
  void Destroy();
};
