/*
 * Drives a keyed set of emitters from the item's draw pass. StartEffect makes or rebinds an
 * emitter, and Draw turns the item time since the last call into one step for all of them.
 */
#include "scene/particles/ParticleRect.h"

#include "scene/particles/ParticleEmitter.h"

ParticleRect::ParticleRect() { SetName(L"ParticleRect"); }

ParticleRect::~ParticleRect() {
  for (auto& entry : _emitters) delete entry.second;
  _emitters.clear();
}

bool ParticleRect::IsA(int32_t classId) const {
  return classId == classid::kParticleRect || SurfaceActor::IsA(classId);
}

bool ParticleRect::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  return SurfaceActor::ParseAttribute(name, value);
}

ParticleEmitter* ParticleRect::StartEffect(int32_t key, int32_t effectId) {
  // A reference into the map: a new key starts as null, and the assignment below stores the
  // emitter in place.
  ParticleEmitter*& emitter = _emitters[key];
  if (!emitter) emitter = new ParticleEmitter();
  emitter->Init(effectId);
  return emitter;
}

ParticleEmitter* ParticleRect::FindEmitter(int32_t key) const {
  auto found = _emitters.find(key);
  return found == _emitters.end() ? nullptr : found->second;
}

void ParticleRect::SetTimescale(float scale) {
  // Written as a negation so that NaN is refused too. Call this after StartEffect, whose Init puts
  // the template's scale back.
  if (!(scale > 0.0001f)) return;
  for (auto& entry : _emitters) entry.second->SetTimeScale(scale);
}

void ParticleRect::Draw(const RenderState& parentState) {
  const int32_t now = GetTime();
  // Item times are wrap-safe: the difference is taken modulo 2^32.
  const int32_t step = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(_lastTime));
  _lastTime = now;
  for (auto& entry : _emitters) {
    ParticleEmitter* emitter = entry.second;
    emitter->SetPosition(GetPosition());
    if (GetVisible()) {
      // With no time passed, the particles are drawn where they stand.
      if (step > 0) emitter->Update(step);
      emitter->DrawParticles(parentState);
    }
  }
}
