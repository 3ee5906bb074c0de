// The lingering clouds on the field: a copy of a template where a bug fell,
// its layers and effects, its damage every frame while it lasts, then its
// fade and removal.
#include <cstdint>

#include "game/core/app/Thornwall.h"
#include "game/core/combat/AreaEffect.h"
#include "scene/core/Actor.h"
#include "scene/modifiers/Cycler.h"
#include "scene/particles/ParticleRect.h"

namespace {

// Tied to the factor 510 in UpdateAreaEffects, which is 255 / 0.5: change one and the other has to
// follow, or the alpha no longer runs out as the fade ends.
constexpr float kFadeSeconds = 0.5f;

// Returns null when there is no animation, so either layer of an effect may be null and later code
// has to check.
Actor* NewLayer(Item& layer, ResAnim* animation, float x, float y, int32_t order, float seconds, float gameSpeed) {
  if (animation == nullptr) return nullptr;
  Actor* actor = new Actor();
  actor->SetName(L"Area Effect");
  actor->SetPriority(order);
  actor->SetAnimRes(animation, 0, 0);
  actor->SetOrigin(om::Point(actor->GetWidth() / 2, actor->GetHeight() / 2));
  actor->SetPosition(om::Point(static_cast<int32_t>(x), static_cast<int32_t>(y)));
  // With zero seconds or a game speed that isn't positive the layer gets no Cycler, which also
  // keeps the division below from a zero divisor.
  if (seconds != 0.0f && gameSpeed > 0.0f) {
    const double ms = static_cast<double>(seconds) * 1000.0 / gameSpeed;
    // Clamped before the cast, since converting a double outside the int32_t range is undefined. 2
    // seconds at speed 2 give 1000 ms.
    const int32_t duration = ms >= 2147483647.0 ? 2147483647 : ms <= 0.0 ? 0 : static_cast<int32_t>(ms);
    actor->AddModifier(new Cycler(duration, L"", 1, 1), static_cast<TimeShift*>(nullptr));
  }
  layer.AddChild(actor);
  return actor;
}

// Detaches before deleting so the parent keeps no dangling child, then nulls the caller's own
// pointer through the reference.
void DiscardLayer(Actor*& actor) {
  if (actor == nullptr) return;
  if (Item* parent = actor->GetParent()) parent->DetachChild(actor);
  actor->DeleteAllModifiers();
  delete actor;
  actor = nullptr;
}

}  // namespace

AreaEffectType* Thornwall::SpawnAreaEffect(const AreaEffectType& effect, float x, float y, Actor* at) {
  AreaEffectType& live = _areaEffects.Add(effect);
  live.x = x;
  live.y = y;
  live.done = false;
  live.timeLeft = effect.duration;
  live.layer1 = NewLayer(_objectLayer, effect.animation1, x, y, effect.drawOrder1, effect.animationDuration, _gameSpeed);
  live.layer2 = NewLayer(_objectLayer, effect.animation2, x, y, effect.drawOrder2, effect.animationDuration, _gameSpeed);
  SpawnEffect(effect.spawnEffect, at);
  const int32_t slot = SpawnEffect(effect.constantEffect, at);
  // Only a looping effect's slot is remembered for stopping at the fade; -1 means there is nothing
  // to stop.
  live.constantSlot = effect.constantEffect.loop ? slot : -1;
  return &live;
}

void Thornwall::RemoveAreaEffect(int32_t index) {
  if (index < 0 || index >= _areaEffects.Count()) return;
  AreaEffectType& effect = _areaEffects[index];
  // The layers go first, because the record holds the pointers to them.
  DiscardLayer(effect.layer1);
  DiscardLayer(effect.layer2);
  _areaEffects.RemoveAt(index);
}

void Thornwall::ClearAreaEffects() {
  while (!_areaEffects.Empty()) RemoveAreaEffect(_areaEffects.Count() - 1);
}

// The sign and size of timeLeft pick the stage: damage down to 0, fade until -0.5, then removal.
void Thornwall::UpdateAreaEffects(float dt) {
  for (int32_t i = 0; i < _areaEffects.Count();) {
    AreaEffectType& effect = _areaEffects[i];
    effect.timeLeft -= dt;
    if (effect.timeLeft >= 0.0f) {
      if (effect.damage != nullptr) {
        for (int32_t e = 0; e < _enemies.Count(); ++e) {
          if (!_enemies.IsLive(e)) continue;
          Enemy& enemy = _enemies[e];
          if (!enemy.active || enemy.dead) continue;
          const float dx = enemy.x - effect.x;
          const float dy = enemy.y - effect.y;
          // Squared distances are compared, so no root is needed; an enemy exactly on the edge is
          // hit.
          if (dx * dx + dy * dy <= effect.damage->splashRangeSquared) ApplyHit(*effect.damage, enemy, false, 1.0f);
        }
      }
    } else if (effect.timeLeft > -kFadeSeconds) {
      // Runs once, on the first frame of the fade.
      if (!effect.done) {
        effect.done = true;
        if (effect.constantSlot >= 0 && EffectSlotHolds(effect.constantSlot, effect.constantEffect.priority))
          KillEffectSlot(effect.constantSlot);
        effect.constantSlot = -1;
        const int32_t slot = SpawnEffectById(effect.doneEffect.id, effect.doneEffect.priority);
        if (slot >= 0 && _effectSlots[slot].effect != nullptr)
          _effectSlots[slot].effect->SetPosition(
              om::Point(static_cast<int32_t>(effect.x), static_cast<int32_t>(effect.y)));
      }
      // timeLeft is negative here: at -0.25 the product is 127.5, cut to 127, so alpha is 128.
      const int32_t alpha = 255 - static_cast<int32_t>(effect.timeLeft * -510.0f);
      if (effect.layer1 != nullptr) effect.layer1->SetAlpha(alpha);
      if (effect.layer2 != nullptr) effect.layer2->SetAlpha(alpha);
    } else {
      RemoveAreaEffect(i);
      // No increment, as another record may now sit at index i.
      continue;
    }
    ++i;
  }
}
