/*
 * Gives the look-changing modifiers the Cycler's machinery under a separate class id, with a
 * checked way to reach the owner as an Actor.
 */
#include "scene/modifiers/Deformer.h"

#include "scene/core/Actor.h"

Deformer::Deformer(int32_t duration, const std::wstring& cueName, int32_t cycleType, int32_t loops)
    : Cycler(duration, cueName, cycleType, loops) {}

Deformer::Deformer(XmlData* xml) : Cycler(xml) {}

bool Deformer::IsA(int32_t classId) const {
  return classId == classid::kDeformer || Modifier::IsA(classId);
}

Actor* Deformer::OwnerActor() const {
  Item* owner = GetOwner();
  // The class id test is what makes the static_cast valid.
  return owner && owner->IsA(classid::kActor) ? static_cast<Actor*>(owner) : nullptr;
}
