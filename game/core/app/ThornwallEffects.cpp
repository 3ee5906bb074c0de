// The application's pool of running particle effects.
#include <cstdint>

#include "game/core/app/Thornwall.h"
#include "scene/particles/ParticleEmitter.h"
#include "scene/particles/ParticleRect.h"

// Runs particle effects in a fixed set of slots, each holding one effect with its priority and
// age. A spawn asks FindEffectSlot for a place, kills whatever is there and puts the new effect on
// the object layer; the index it returns is the caller's reference, or -1 when nothing was
// spawned. UpdateEffectSlots ages the running effects and frees the finished ones, and the ages
// decide which effect yields when the slots are full.
int32_t Thornwall::FindEffectSlot(int32_t priority) {
  int32_t candidate = -1;
  float candidateAge = -1.0f;
  for (int32_t i = 0; i < kEffectSlots; ++i) {
    const EffectSlot& slot = _effectSlots[i];
    // A free slot ends the search even if a candidate was found before it.
    if (!slot.effect) return i;
    if (slot.priority < priority || (slot.priority == priority && slot.age > candidateAge)) {
      // A lower priority is taken at once; of equal ones the oldest.
      if (slot.priority < priority) {
        candidate = i;
        candidateAge = 1e30f;  // nothing of equal priority replaces it
        continue;
      }
      candidate = i;
      candidateAge = slot.age;
    }
  }
  // Still -1 when every slot holds a higher priority. With priorities 3, 1, 3 and a request of 3,
  // slot 1 is given up whatever the ages.
  return candidate;
}

namespace {

ParticleRect* NewEffect(int32_t effectId) {
  ParticleRect* effect = new ParticleRect();
  effect->StartEffect(0, effectId);
  return effect;
}

}  // namespace

int32_t Thornwall::SpawnEffect(const EffectEvent& event, Actor* owner) {
  // Low detail uses its own effect id; a negative id means no effect at that detail.
  const int32_t id = _highDetail ? event.id : event.lowId;
  if (id < 0) return -1;
  const int32_t index = FindEffectSlot(event.priority);
  if (index < 0) return -1;
  KillEffectSlot(index);
  EffectSlot& slot = _effectSlots[index];
  ParticleRect* effect = NewEffect(id);
  const om::Point offset(event.offsetX, event.offsetY);
  // With an owner, the offset and draw order are relative to it as it stands now; without one they
  // are absolute.
  if (owner) {
    effect->SetPosition(owner->GetPosition() + offset);
    effect->SetPriority(owner->GetPriority() + event.drawOrderOffset);
  } else {
    effect->SetPosition(offset);
    effect->SetPriority(event.drawOrderOffset);
  }
  effect->SetName(L"Particle Effect");
  effect->SetTimescale(_gameSpeed);
  _objectLayer.AddChild(effect);
  slot.effect = effect;
  slot.age = 0.0f;
  slot.priority = event.priority;
  return index;
}

int32_t Thornwall::SpawnEffectById(int32_t effectId, int32_t priority) {
  if (effectId < 0) return -1;
  const int32_t index = FindEffectSlot(priority);
  if (index < 0) return -1;
  KillEffectSlot(index);
  EffectSlot& slot = _effectSlots[index];
  slot.effect = NewEffect(effectId);
  _objectLayer.AddChild(slot.effect);
  slot.age = 0.0f;
  slot.priority = priority;
  return index;
}

void Thornwall::KillEffectSlot(int32_t index) {
  // Callers may pass the -1 of a failed spawn.
  if (index < 0 || index >= kEffectSlots) return;
  EffectSlot& slot = _effectSlots[index];
  if (!slot.effect) return;
  // Detached before the delete, so the parent is not left with a dangling child.
  if (Item* parent = slot.effect->GetParent()) parent->DetachChild(slot.effect);
  delete slot.effect;
  slot.effect = nullptr;
}

bool Thornwall::EffectSlotHolds(int32_t index, int32_t priority) const {
  // Slots are reused, so the priority must match as well as the slot being in use.
  return index >= 0 && index < kEffectSlots && _effectSlots[index].effect &&
         _effectSlots[index].priority == priority;
}

void Thornwall::UpdateEffectSlots(float dt) {
  for (int32_t i = 0; i < kEffectSlots; ++i) {
    EffectSlot& slot = _effectSlots[i];
    if (!slot.effect) continue;
    // Emitter 0 alone decides when the effect is over.
    const ParticleEmitter* main = slot.effect->FindEmitter(0);
    if (!main || main->GetState() >= ParticleEmitter::kFinished) {
      KillEffectSlot(i);
    } else {
      slot.age += dt;
    }
  }
}

void Thornwall::ClearEffectSlots() {
  for (int32_t i = 0; i < kEffectSlots; ++i) KillEffectSlot(i);
}
