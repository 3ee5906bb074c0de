/*
 * Turns elapsed time into bursts and particle motion. Update runs the states and the burst timer,
 * lets NextBurst emit through Emit, then moves the live particles, fresh ones included, by the
 * same scaled step and hands the dead to the pool. Emit reuses a pooled particle before it makes
 * one in the last block. The blocks own the particles; the live list and the pool hold plain
 * pointers, and a particle belongs in just one of the two.
 */
#include "scene/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "scene/particles/Particle.h"
#include "scene/particles/ParticleLibrary.h"
#include "scene/particles/ParticleRandom.h"

namespace {

// The float value of pi that directions use, taken as a double.
constexpr double kPi = static_cast<double>(3.1415927f);

// How many particles ahead the loops ask for the next ones' memory.
constexpr size_t kPrefetchAhead = 4;

}  // namespace

ParticleEmitter::ParticleEmitter() = default;

ParticleEmitter::~ParticleEmitter() {
  // Clearing the two lists frees no particle. Only the first `used` places of a block hold
  // constructed ones, so that many are destroyed, while the allocator must get back the full size
  // it gave.
  _live.clear();
  _pool.clear();
  std::allocator<Particle> allocator;
  for (Block& block : _blocks) {
    std::destroy_n(block.begin, block.used);
    allocator.deallocate(block.begin, block.size);
  }
}

void ParticleEmitter::Init(int32_t effectId) {
  _effectId = effectId;
  const EffectTemplate* effect = GetTemplate();
  std::copy(std::begin(effect->forces), std::end(effect->forces), std::begin(_forces));
  _timeScale = effect->timeScale;
}

EffectTemplate* ParticleEmitter::GetTemplate() const { return ParticleLibrary::Instance().GetTemplate(_effectId); }

void ParticleEmitter::Update(int32_t elapsedMs) {
  if (_state >= kFinished) return;
  // Particles move by the fractional s, age and burst timer by its floor: 16 ms at scale 1.1 gives
  // s = 17.6 and step 17.
  const float s = _timeScale * static_cast<float>(elapsedMs);
  const int32_t entry = _state;
  const int32_t step = particles::FloorToInt(s);
  if (_state == kNew) {
    _state = kEmitting;
    _age = 0;
  } else {
    _age = particles::SaturatingAdd(_age, step);
  }
  if (entry == kNew || entry == kEmitting) {
    const int32_t lifespan = GetTemplate()->lifespan;
    if (lifespan > 0 && _age > lifespan) _state = kStopping;  // this call still emits
    // One burst at most per call, however long the step. With the timer at 30 and s = 40,
    // NextBurst may draw 100, and the next line leaves 60.
    if (static_cast<float>(_burstTimer) < s) NextBurst();
    _burstTimer = particles::ClampToInt(int64_t(_burstTimer) - step);
  }
  // Dead particles move to the pool; the later ones move up in order.
  size_t kept = 0;
  const size_t count = _live.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kPrefetchAhead < count) _live[i + kPrefetchAhead]->PrefetchMotion();
    Particle* particle = _live[i];
    if (particle->Update(s)) {
      ReturnToPool(particle);
    } else {
      // kept never passes i, so a survivor overwrites only entries already visited: dead A, live
      // B, live C become B, C.
      _live[kept++] = particle;
    }
  }
  _live.resize(kept);
  if (_live.empty() && _state == kStopping) _state = kFinished;
}

void ParticleEmitter::NextBurst() {
  const EffectTemplate* effect = GetTemplate();
  // Base 100 with deviation 20 gives 100 + (0 to 39) - 20, so 80 to 119.
  _burstTimer = particles::Spread(effect->emitRateBase, effect->emitRateDeviation);
  const int32_t count = particles::Spread(effect->emitSizeBase, effect->emitSizeDeviation);
  Emit(0, count);
}

void ParticleEmitter::Emit(int32_t slot, int32_t count) {
  if (count < 1 || slot < 0 || slot >= EffectTemplate::kParticleSlots) return;
  const EffectTemplate& effect = *GetTemplate();
  const ParticleTemplate& kind = effect.particles[slot];
  // A regular emitter spreads each burst over its points: none counts as one.
  const int32_t points = std::max(1, effect.emitPoints);
  for (int32_t i = 0; i < count; ++i) {
    float x = static_cast<float>(_position.x);
    float y = static_cast<float>(_position.y);
    const float speed = particles::Spread(effect.emitSpeedBase, effect.emitSpeedDeviation);
    const float mx = particles::Spread(effect.velocityBaseX, effect.velocityDeviationX);
    const float my = particles::Spread(effect.velocityBaseY, effect.velocityDeviationY);
    float vx = 0.0f, vy = 0.0f;
    bool directed = true;
    double theta = 0.0;
    if (effect.emitterKind == EffectTemplate::kRadial) {
      // Tenths of a degree over the full circle, -180.0 to 179.9: a draw of 900 gives 90.0, then
      // -90 degrees.
      const double degrees = static_cast<double>(plat::Rand() % 3600) / 10.0;
      theta = (degrees - 180.0) * kPi / 180.0;
    } else if (effect.emitterKind == EffectTemplate::kRegular) {
      // Particle i sits i steps round from the reference direction: with 4 points, i = 1 adds 90
      // degrees and i = 4 is back at the first point.
      theta = std::atan2(-static_cast<double>(_directionY), static_cast<double>(_directionX)) +
              (360.0 / points * i + effect.initialOffset) * kPi / 180.0;
    } else {
      directed = false;
    }
    if (directed) {
      const float c = static_cast<float>(std::cos(theta));
      const float sn = static_cast<float>(std::sin(theta));
      vx = speed * c * mx;
      vy = speed * sn * my;
      if (effect.radius > 0.0f) {
        x += effect.radius * c;
        y += effect.radius * sn;
      }
    }
    Particle* particle = TakeFromPool();
    if (!particle) {
      // The pool is empty here, so the live count equals the number of particles made, and this
      // test bounds the total.
      if (static_cast<int64_t>(_live.size()) >= effect.poolSize) return;  // the burst ends here
      if (_blocks.empty() || _blocks.back().used == _blocks.back().size) {
        // A new block: the rest of the pool size (with the pool empty, every
        // particle made so far is live).
        const size_t size = static_cast<size_t>(
            std::clamp<int64_t>(int64_t(effect.poolSize) - int64_t(_live.size()), 1, kMaxBlock));
        // A pool size of 10000 filled without reuse gives blocks of 4096, 4096 and 1808. Growing
        // _blocks moves only the Block records, so particle pointers stay valid.
        _blocks.push_back(Block{std::allocator<Particle>().allocate(size), size, 0});
        _made += size;
      }
      Block& block = _blocks.back();
      particle = new (block.begin + block.used) Particle();
      ++block.used;
    }
    particle->Spawn(x, y, vx, vy, kind);
    if (kind.sprite == 1) particle->SetAnimation(effect.animation);
    for (const ForceSlot& force : _forces) particle->ApplyForce(force);
    _live.push_back(particle);
  }
}

void ParticleEmitter::DrawParticles(const RenderState& state) {
  const size_t count = _live.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kPrefetchAhead < count) _live[i + kPrefetchAhead]->PrefetchAll();
    _live[i]->Draw(state);
  }
}

Particle* ParticleEmitter::TakeFromPool() {
  if (_pool.empty()) return nullptr;
  Particle* particle = _pool.front();
  _pool.pop_front();
  return particle;
}

void ParticleEmitter::ReturnToPool(Particle* particle) { _pool.push_back(particle); }
