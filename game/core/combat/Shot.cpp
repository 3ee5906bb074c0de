/*
 * Carries a projectile from its start to its aim and keeps its pictures in step. Init works out
 * the velocity, builds the images in the object layer and starts the effects; after that Move
 * advances the position and UpdateTrail places the images by it. DeleteImages has to run before
 * the record is dropped or filled again, because the record holds plain pointers and does not free
 * them by itself.
 */
#include "game/core/combat/Shot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/units/ProjectileType.h"
#include "scene/core/Actor.h"
#include "scene/modifiers/Cycler.h"
#include "scene/resources/ResAnim.h"

namespace {

constexpr float kStreakSpeed = 4.0f;
constexpr float kStreakSpacing = 18.0f;
constexpr int32_t kLoopForever = 2147483647;

// One pass of the projectile's cels in milliseconds at the game speed; 0
// when the picture does not move.
int32_t CycleMs(const ProjectileType& kind, float gameSpeed) {
  // The negated comparison turns away NaN as well as 0 and negative speeds, so the division below
  // has a positive divisor.
  if (kind.animation == nullptr || kind.animation->GetCelCount() < 2 || !(gameSpeed > 0.0f)) return 0;
  const double ms = static_cast<double>(kind.animationDuration) * 1000.0 / gameSpeed;
  if (!(ms >= 1.0)) return 0;
  // The cap keeps the cast inside int32_t. For example, a duration of 0.5 at game speed 2 gives
  // 250 ms.
  return ms >= 2.0e9 ? 2000000000 : static_cast<int32_t>(ms);
}

om::Point Truncated(float px, float py) { return om::Point(static_cast<int32_t>(px), static_cast<int32_t>(py)); }

}  // namespace

void Shot::InitFromDefense(const ProjectileType* kind, const float from[2], const float to[2],
                           const UnitLevelStats* levelStats, RecordHandle shooter, int32_t shooterKind,
                           float scale) {
  Init(kind, from, to, levelStats, shooter, shooterKind, RecordHandle(), scale);
}

void Shot::InitFromBug(const ProjectileType* kind, const float from[2], const float to[2],
                       const UnitLevelStats* levelStats, RecordHandle shootingBug, float scale) {
  Init(kind, from, to, levelStats, RecordHandle(), 0, shootingBug, scale);
}

void Shot::Init(const ProjectileType* kind, const float from[2], const float to[2], const UnitLevelStats* levelStats,
                RecordHandle shooter, int32_t shooterKind, RecordHandle shootingBug, float scale) {
  x = from[0];
  y = from[1];
  targetX = to[0];
  targetY = to[1];
  projectile = kind;
  stats = levelStats;
  defense = shooter;
  // The kind counts only together with a defense handle; a bug's shot keeps 0.
  defenseKind = shooter.IsNull() ? 0 : shooterKind;
  bug = shootingBug;
  damageScale = scale;
  flyingSlot = -1;
  actorCount = 0;
  // The old pointers are overwritten, not deleted, so a record that is used again needs
  // DeleteImages first.
  std::fill(std::begin(actors), std::end(actors), nullptr);
  const float dx = targetX - x;
  const float dy = targetY - y;
  const float d = std::sqrt(dx * dx + dy * dy);
  const float speed = kind ? kind->speed : 0.0f;
  // The test for d keeps a shot that starts on its aim from dividing by zero.
  if (d > 0.0f && speed > 0.0f && std::isfinite(d)) {
    vx = dx / d * speed;
    vy = dy / d * speed;
  } else {
    vx = vy = 0.0f;
  }

  Thornwall* game = g_pThornwall;
  // The flight data is complete at this point, so such a shot still moves and lands; with
  // actorCount 0 the image methods do nothing.
  if (game == nullptr || kind == nullptr) return;
  int32_t count = 1;
  if (game->GetGameSpeed() == kStreakSpeed && game->GetHighDetail()) {
    // A flight of 100 pixels gives 100 / 18 = 5.6, so 5 images. The limit of 8 is applied before
    // the cast, so a huge distance cannot overflow the integer.
    count = std::clamp(static_cast<int32_t>(std::min(d / kStreakSpacing, 8.0f)), 1, kMaxActors);
  }
  // The two minus signs cancel out: a shot with vx 0 and positive vy gets 90 degrees.
  const double degrees = std::atan2(-vy, vx) * -180.0 / std::numbers::pi;
  const int32_t order = game->GetMiscSettings().drawOrderObjectsOffset;
  const int32_t cycleMs = CycleMs(*kind, game->GetGameSpeed());
  for (int32_t i = 0; i < count; ++i) {
    Actor* image = new Actor();
    image->SetName(kind->name);
    image->SetPriority(order);
    image->SetAnimRes(kind->animation, 0, 0);
    image->SetOrigin(kind->centre);
    image->SetPivot(kind->centre);
    image->SetRotation(degrees);
    // With 4 images t is 0, 0.25, 0.5 and 0.75, so none is placed on the aim itself, and the
    // alphas below are 63, 85, 127 and 255.
    const float t = static_cast<float>(i) / static_cast<float>(count);
    image->SetPosition(Truncated(x + t * dx, y + t * dy));
    if (count > 1) image->SetAlpha(255 / (count - i));
    if (cycleMs > 0) image->AddModifier(new Cycler(cycleMs, L"", 1, kLoopForever), nullptr);
    game->GetObjectLayer().AddChild(image);
    actors[i] = image;
  }
  actorCount = count;
  game->SpawnEffect(kind->fire, actors[0]);
  const int32_t slot = game->SpawnEffect(kind->flying, actors[0]);
  // Only a looping effect has its slot remembered; for any other the slot is not kept and the
  // field says none.
  flyingSlot = kind->flying.loop ? slot : -1;
}

bool Shot::Move(float dt) {
  const float nx = x + vx * dt;
  const float ny = y + vy * dt;
  const bool still = vx == 0.0f && vy == 0.0f;
  // At x 95 with aim 100, vx 200 and dt 0.05, nx is 105: the rest is -5 against a positive
  // velocity, so the shot has arrived and is put back on 100. On an axis without movement both
  // signs stay positive, so the other axis decides.
  const bool arrived = still || std::signbit(targetX - nx) != std::signbit(vx) ||
                       std::signbit(targetY - ny) != std::signbit(vy);
  x = arrived ? targetX : nx;
  y = arrived ? targetY : ny;
  return arrived;
}

void Shot::UpdateTrail(float gameSpeed) {
  if (actorCount <= 0) return;
  if (actorCount > 1) {
    if (gameSpeed == kStreakSpeed) return;
    // Image 0 survives because the effects were started on it; it was the faintest of the streak,
    // hence the full alpha below.
    for (int32_t i = 1; i < actorCount; ++i) {
      actors[i]->DeleteAllModifiers();
      if (Item* parent = actors[i]->GetParent()) parent->DetachChild(actors[i]);
      delete actors[i];
      actors[i] = nullptr;
    }
    actorCount = 1;
    actors[0]->SetAlpha(255);
  }
  actors[0]->SetPosition(Truncated(x, y));
}

// Calling this again is harmless, since the count is 0 afterwards. The effect in flyingSlot is not
// touched here.
void Shot::DeleteImages() {
  for (int32_t i = 0; i < actorCount; ++i) {
    if (actors[i] == nullptr) continue;
    actors[i]->DeleteAllModifiers();
    if (Item* parent = actors[i]->GetParent()) parent->DetachChild(actors[i]);
    delete actors[i];
    actors[i] = nullptr;
  }
  actorCount = 0;
}
