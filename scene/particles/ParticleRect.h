#pragma once
// The scene item that shows particle effects. It owns any number of emitters,
// each under an integer key and running one effect of the particle library.
// Its draw pass moves every emitter to the item's position, advances it by the
// item time that passed since the previous draw and draws its particles, so
// the effects run at the drawing rate and only while the item is drawn (a
// hidden item, or one under a hidden ancestor, stands still; the first draw
// after that hands over the whole time that passed as one step).
//
// The particles live in the parent's frame: they get the parent's render state
// unchanged, so the item's own alpha, scale and rotation do not apply to them.
// The item draws nothing of its own and no children.
//
// The game makes one per effect instance: StartEffect(0, id), position,
// priority, name, SetTimescale with the game speed, then added to the scene;
// it removes the item once FindEmitter(0) reports the finished state (4).
#include <cstdint>
#include <map>

#include "scene/core/SurfaceActor.h"

class ParticleEmitter;

class ParticleRect : public SurfaceActor {
 public:
  ParticleRect();
  // Deletes every emitter (and with it its particles).
  ~ParticleRect() override;

  // 91, then SurfaceActor's.
  bool IsA(int32_t classId) const override;
  // What a SurfaceActor reads.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void Draw(const RenderState& parentState) override;

  // The emitter under the key (made when there is none), bound to the effect.
  // An emitter that exists is only rebound: its state, age and particles stay.
  ParticleEmitter* StartEffect(int32_t key, int32_t effectId);
  // The emitter under the key, or null.
  ParticleEmitter* FindEmitter(int32_t key) const;
  // Every emitter's time scale, when the scale is above 0.0001 (0 does not
  // pause the effects).
  void SetTimescale(float scale);

  int32_t GetLastTime() const { return _lastTime; }

 private:
  std::map<int32_t, ParticleEmitter*> _emitters;
  int32_t _lastTime = 0;
};
