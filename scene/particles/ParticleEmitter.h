#pragma once
// Runs one effect of the particle library: emits bursts of particles at timed
// intervals, keeps the living ones in emission order and the dead ones in a
// first-in first-out pool for reuse, moves them with the elapsed time and
// draws them. It never owns more particles than its effect's pool size. The
// effect's settings are read from the library's template whenever they are
// needed; only the forces and the time scale are copied (by Init). Particles
// are made in contiguous blocks, the rest of the pool size at once (at most
// kMaxBlock), so that the particles of a frame lie side by side in memory.
//
// States: 0 new, 1 emitting (from the first update), 3 no longer emitting (the
// effect's lifespan is over; the particles die out), 4 finished (no particle
// left). A finished emitter does nothing; its owner deletes it.
#include <cstdint>
#include <cstddef>
#include <deque>
#include <vector>

#include "scene/particles/EffectTemplate.h"
#include "shell/util/Point.h"

class Particle;
class RenderState;

class ParticleEmitter {
 public:
  enum State : int32_t { kNew = 0, kEmitting = 1, kStopping = 3, kFinished = 4 };

  static constexpr int32_t kMaxBlock = 4096;

  ParticleEmitter();
  // Frees every particle it made.
  ~ParticleEmitter();
  ParticleEmitter(const ParticleEmitter&) = delete;
  ParticleEmitter& operator=(const ParticleEmitter&) = delete;

  void SetPosition(const om::Point& position) { _position = position; }
  // Binds the emitter to an effect: its id, forces and time scale. State, age,
  // burst timer and particles stay as they are.
  void Init(int32_t effectId);
  EffectTemplate* GetTemplate() const;
  // Ages the emitter by the elapsed time (scaled), bursts when the burst
  // timer has run down, advances every live particle and retires the dead.
  void Update(int32_t elapsedMs);
  // The next burst timer and a burst of particles of kind 0.
  void NextBurst();
  // Emits up to count particles of the kind in that slot (none below 1); stops
  // early once the pool is used up.
  void Emit(int32_t slot, int32_t count);
  // Every live particle in emission order: newer ones over older ones.
  void DrawParticles(const RenderState& state);
  // The front of the pool, or null when it is empty.
  Particle* TakeFromPool();
  // The particle must be one of this emitter's.
  void ReturnToPool(Particle* particle);
  // How many particles the emitter has room for in its blocks.
  size_t GetBlockCapacity() const { return _made; }

  int32_t GetState() const { return _state; }
  int32_t GetEffectId() const { return _effectId; }
  float GetTimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale; }
  int32_t GetAge() const { return _age; }
  int32_t GetBurstTimer() const { return _burstTimer; }
  om::Point GetPosition() const { return _position; }
  const ForceSlot* GetForces() const { return _forces; }
  const std::vector<Particle*>& GetLiveParticles() const { return _live; }
  size_t GetPoolCount() const { return _pool.size(); }

 private:
  int32_t _state = kNew;
  int32_t _effectId = 0;
  ForceSlot _forces[EffectTemplate::kForceSlots];
  std::vector<Particle*> _live;
  std::deque<Particle*> _pool;
  // The blocks the particles live in. A particle is made in its place when
  // first needed, so making one costs what it always did (random numbers
  // included); the first `used` of a block are made.
  struct Block {
    Particle* begin = nullptr;
    size_t size = 0, used = 0;
  };
  std::vector<Block> _blocks;
  size_t _made = 0;
  om::Point _position;
  float _timeScale = 1.0f;
  float _directionX = 1.0f, _directionY = 0.0f;  // reference of regular emitters
  int32_t _age = 0;
  int32_t _burstTimer = 0;
};
