#pragma once
// What the level and its objects ask of the game around them: the layer their
// actors join, draw orders, sounds, the difficulty's scalars, owned lab
// upgrades, the profile's shop items, the enemy counter, effects and what
// happens to an enemy that reaches a flower bed. Every answer here is that of
// a level on its own (tests, tools); the application gives the game's.
#include <cstdint>
#include <string>

class Actor;
class Item;
struct EffectEvent;
struct Enemy;

class LevelHost {
 public:
  virtual ~LevelHost() = default;

  // "Game Objects Tree", the parent of the level's actors; null keeps them in
  // no tree.
  virtual Item* ObjectLayer() { return nullptr; }
  virtual int32_t DrawOrderObjectsOffset() { return 100; }
  virtual int32_t DrawOrderOverlays() { return 1000; }
  // A sound or music cue through game audio.
  virtual void PlayAudio(const std::wstring&) {}
  // The factor of the lab upgrade of that bit when it is owned; false when it
  // is not.
  virtual bool UpgradeFactor(uint32_t, float&) { return false; }
  // The current difficulty's health scalar, and value x its speed scalar.
  virtual float HealthScalar() { return 1.0f; }
  virtual float ScaleBySpeedScalar(float value) { return value; }
  // One more enemy of the level (a head or a single enemy of a wave).
  virtual void CountLevelEnemy() {}
  // The shop items a level allows join the current profile's unlocked items.
  virtual void UnlockShopItems(uint32_t) {}
  // A replayed level offers every item the profile has unlocked: true, with
  // that mask, when the current level is below the profile's highest.
  virtual bool ReplayAllowMask(uint32_t&) { return false; }
  // Whether the radius display (which shows the bug houses' level bars) is on.
  virtual bool RadiusDisplayOn() { return false; }
  // Starts the effect at the actor.
  virtual void StartEffect(const EffectEvent&, Actor&) {}
  // An enemy reached a flower bed, which took it: its Flower effect, the
  // segments of a head, and its removal from the field.
  virtual void EnemyReachedBed(Enemy&) {}
  // One more item of the loading bar.
  virtual void StepLoadProgress() {}
};
