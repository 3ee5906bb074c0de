/*
 * Finds, restarts and tests the cel cycler on a unit's actor; Run and Ended both rely on Of, which
 * picks this class out of the actor's modifiers.
 */
#include "game/core/units/AnimationCycler.h"

#include "scene/core/Actor.h"
#include "scene/core/ClassIds.h"

AnimationCycler* AnimationCycler::Of(Actor* actor) {
  if (!actor) return nullptr;
  FastVector<Modifier*>& modifiers = actor->GetModifiers();
  for (int32_t i = 0; i < modifiers.count; ++i) {
    if (auto* cycler = dynamic_cast<AnimationCycler*>(modifiers.data[i])) return cycler;
  }
  return nullptr;
}

void AnimationCycler::Run(Actor* actor, int32_t duration, int32_t cycleType, int32_t loops) {
  if (!actor) return;
  if (AnimationCycler* cycler = Of(actor)) {
    cycler->Restart(duration, cycleType, loops);
    return;
  }
  // The first Run clears the actor's other modifiers, so any that should stay must be added
  // afterwards.
  actor->DeleteAllModifiers();
  actor->AddModifier(new AnimationCycler(duration, cycleType, loops), nullptr);
}

bool AnimationCycler::Ended(Actor* actor) {
  if (!actor) return true;
  if (AnimationCycler* cycler = Of(actor)) return cycler->Stopped();
  // A plain cycler counts as running for as long as it is attached.
  return actor->FindModifierByClass(classid::kCycler) == nullptr;
}
