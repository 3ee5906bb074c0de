#include "game/screens/FlyingCoin.h"

#include "scene/core/Actor.h"

void FlyingCoin::Update(float dt) {
  if (done) return;
  life -= static_cast<int32_t>(dt * 1000.0f);
  if (life <= 0) done = true;
}

void FlyingCoin::Destroy() {
  if (actor == nullptr) return;
  if (Item* parent = actor->GetParent()) parent->DetachChild(actor);
  actor->DeleteAllModifiers();
  delete actor;
  actor = nullptr;
}
