#pragma once
// One particle: a small actor that carries its own motion (position, velocity,
// acceleration from linear forces, random kicks) and the key curves that
// change its angle, scale, opacity, colour and shear over its life. It shows
// one cel of its effect's sprite sheet, centred on its position. Particles are
// not children of any item: their emitter owns, moves and draws them, in the
// coordinate frame of the particle rectangle's parent (y downward).
//
// Times are milliseconds; velocities pixels per millisecond (Spawn takes them
// per second). Class queries answer as a SurfaceActor.
#include <cstdint>

#include "scene/core/SurfaceActor.h"
#include "scene/particles/ParticleCurve.h"

class ResAnim;
struct ForceSlot;
struct ParticleTemplate;

class Particle : public SurfaceActor {
 public:
  Particle();
  ~Particle() override;

  // Every number 0, no animation, not animated or coloured, curves restarted.
  void Reset();
  // Starts a life at (x, y) with a velocity in pixels per second, from the
  // template: lifespan and mass with their spreads (a mass below 1 counts as
  // 1), the template's curves restarted, the frame rate.
  void Spawn(float x, float y, float vx, float vy, const ParticleTemplate& kind);
  void ApplyForce(const ForceSlot& force);
  // Ages the particle by the elapsed time; true when it has died. In the step
  // that reaches its lifespan it does not move.
  bool Update(float elapsedMs);
  // Sprites only: the current cel, scaled and rotated about its centre, sheared
  // about the position; opacity = alpha curve x inherited opacity; colour from
  // the colour curves, white without them.
  void Draw(const RenderState& parentState) override;
  // Translate(-w/2,-h/2) x Scale x RotateZ x Translate(w/2,h/2) x
  // Translate(-origin) x Shear x Translate(position).
  virtual om::Matrix BuildTransform();
  // Asks the processor to fetch what Update reads (the motion and curves), or
  // everything Draw reads, ahead of the call: the emitter walks its particles
  // in order and fetches a few ahead.
  void PrefetchMotion() const;
  void PrefetchAll() const;

  void SetAnimation(ResAnim* animation) { _animation = animation; }
  ResAnim* GetAnimation() const { return _animation; }
  int32_t GetSprite() const { return _sprite; }
  int32_t GetLifespan() const { return _lifespan; }
  int32_t GetAge() const { return _age; }
  int32_t GetMass() const { return _mass; }
  float GetPositionX() const { return _x; }
  float GetPositionY() const { return _y; }
  float GetVelocityX() const { return _vx; }
  float GetVelocityY() const { return _vy; }
  float GetAccelerationX() const { return _ax; }
  float GetAccelerationY() const { return _ay; }
  float GetSpinRate() const { return _spinRate; }
  float GetSpin() const { return _spin; }
  float GetFrameClock() const { return _frameClock; }
  float GetKickForce() const { return _kickForce; }
  int32_t GetKickFrequency() const { return _kickFrequency; }
  bool IsColoured() const { return _coloured; }
  const ParticleCurve& GetAngleCurve() const { return _angle; }
  const ParticleCurve& GetScaleCurve() const { return _scale; }
  const ParticleCurve& GetAlphaCurve() const { return _alphaCurve; }
  const ParticleCurve& GetShearXCurve() const { return _shearX; }

 private:
  // BuildTransform for a picture of w x h.
  om::Matrix ComposeTransform(float w, float h) const;

  // What Update and Draw read every frame, together: the motion, the clocks
  // and the curves; then what only spawning and drawing set up.
  int32_t _lifespan = 0;
  int32_t _age = 0;
  int32_t _mass = 0;
  float _vx = 0.0f, _vy = 0.0f;
  float _ax = 0.0f, _ay = 0.0f;
  float _spinRate = 0.0f, _spin = 0.0f;
  float _x = 0.0f, _y = 0.0f;
  float _kickForce = 0.0f;
  int32_t _kickFrequency = 0;
  bool _animated = false;
  bool _coloured = false;
  float _frameRate = 0.0f;   // cels per ms
  float _frameClock = 0.0f;  // cels since birth
  ParticleCurve _angle, _scale, _alphaCurve;
  ParticleCurve _red, _green, _blue;
  ParticleCurve _shearX, _shearY;
  int32_t _sprite = 0;
  int32_t _animationLoop = 0;
  ResAnim* _animation = nullptr;
};
