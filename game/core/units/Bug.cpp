/*
 * Runs one bug from its release through walking, resting and fighting to its removal. Spawn takes
 * the kind's level stats and makes the sprites, Update then drives the states frame by frame, and
 * SetState starts the animation whose end several states wait for. Bugs walk their path from its
 * end to its start, so progress falls while that of the pests rises. Bug and pest refer to each
 * other by handles that are looked up at each use. Remove gives back the sprites, the name and the
 * place in the house. The widow bypasses these states and runs in FireWmd.
 */
#include "game/core/units/Bug.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/BugHouse.h"
#include "game/core/board/Level.h"
#include "game/core/combat/AreaEffect.h"
#include "game/core/combat/Shot.h"
#include "game/core/data/GameAudio.h"
#include "game/core/units/AnimationCycler.h"
#include "game/core/units/BugType.h"
#include "game/core/units/Enemy.h"
#include "game/core/units/ProjectileType.h"
#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"
#include "scene/modifiers/Cycler.h"
#include "scene/resources/ResAnim.h"
#include "shell/util/DebugStream.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr int32_t kForward = 1;
constexpr int32_t kBackward = 2;
constexpr int32_t kFaderMs = 1000;

Thornwall* Game() { return g_pThornwall; }

int32_t Trunc(float v) {
  // The negated test also catches NaN, for which both comparisons are false. Converting NaN or a
  // value beyond the int range would be undefined. Fractions are cut toward zero, so -5.7 becomes
  // -5.
  if (!(v > -2.0e9f && v < 2.0e9f)) return 0;
  return static_cast<int32_t>(v);
}

void PlayCue(const wchar_t* id) {
  if (g_pGameAudio) g_pGameAudio->PlayAudio(id);
}

void Discard(Item* item) {
  if (!item) return;
  // Detached before the delete, so the parent's list keeps no pointer to a deleted item.
  if (Item* parent = item->GetParent()) parent->DetachChild(item);
  delete item;
}

// Takes the item off the field but leaves it alive, as needed for the health bar of a dying bug
// and for the menu's fader.
void Detach(Item* item) {
  if (item && item->GetParent()) item->GetParent()->DetachChild(item);
}

void AttachToField(Item* item) {
  Thornwall* game = Game();
  // An item that already has a parent is left where it is, so the shared g_wmdActor can be passed
  // in again for a later widow.
  if (item && game && !item->GetParent()) game->GetObjectLayer().AddChild(item);
}

int32_t HeldMs(double ms) {
  // Negative values and NaN become 0; values past the int range are held at INT_MAX.
  if (!(ms >= 0.0)) return 0;
  return ms >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int32_t>(ms);
}

Cycler* RunningCycler(Actor* actor) {
  // Null also for an actor turning on a plain Cycler: it has not ended, but Of does not find it.
  if (!actor || AnimationCycler::Ended(actor)) return nullptr;
  return AnimationCycler::Of(actor);
}

// The house that releases bugs of the kind: level object kind mod 3 when it
// is a bug house, else null (with a debug line).
BugHouse* HouseOf(int32_t kind, const char* caller) {
  Thornwall* game = Game();
  if (!game || kind < 0 || kind > BugType::kSuperLadybug) return nullptr;
  LevelObj* object = game->GetLevel().GetObject(kind % 3);
  // The cast rests on the tag tested here, so the bug houses must stand among the level objects 0
  // to 2.
  if (object && object->kind == LevelObj::kBugHouse) return static_cast<BugHouse*>(object);
  om::DebugStream() << "Bug::" << caller << "() - level object " << kind % 3 << " is no bug house";
  return nullptr;
}

const Path* PathOf(int32_t index) {
  Thornwall* game = Game();
  return game ? game->GetLevel().GetPath(index) : nullptr;
}

// Distances along the path are not the curve's own parameter, so they are converted first.
void ArcPoint(const Path& path, float arc, float out[2]) { path.PointAt(out, path.LengthToParam(arc)); }

float AimAngle(float fromX, float fromY, float toX, float toY) {
  // Screen y grows downward, so it is negated to make angles run counterclockwise from the right.
  // A target 10 pixels straight above gives atan2(10, 0), a quarter turn.
  return static_cast<float>(std::atan2(-(toY - fromY), toX - fromX));
}

}  // namespace

Enemy* Bug::Target() const {
  Thornwall* game = Game();
  // Null when the handle no longer leads to a pest, so each caller has to test the result.
  return game ? game->GetEnemies().Get(target) : nullptr;
}

bool Bug::AnimationEnded() const { return AnimationCycler::Ended(body); }

float Bug::DamageScale() const {
  Thornwall* game = Game();
  return game && game->HasUpgrade(kDamageBit) ? game->LabUpgradeData(kDamageBit) : 1.0f;
}

void Bug::Spawn(int32_t newKind) {
  Thornwall* game = Game();
  if (!game) return;
  const MiscSettings& misc = game->GetMiscSettings();
  kind = std::clamp(newKind, 0, BugType::kKinds - 1);
  type = &GetBugType(kind);
  level = 0;
  // The level is taken from the house once, at release. The widow has no house and stays at level
  // 0.
  if (kind != kWidow) {
    if (const BugHouse* house = HouseOf(kind, "Spawn")) level = std::clamp<int32_t>(house->houseLevel, 0, 3);
  }
  stats = &type->stats[level];
  fireRange = 0.0f;
  if (kind == kSuperfly) {
    fireRange = GetBugType(BugType::kFireball).stats[level].attackRange;
    // The upgrade scales the range before it is squared: a range of 100 with a factor of 1.5
    // becomes 150, and 22500 squared.
    if (game->HasUpgrade(kFireRangeBit)) fireRange *= game->LabUpgradeData(kFireRangeBit);
  }
  fireRangeSquared = fireRange * fireRange;
  path = game->GetLevel().startPath;
  const Path* walked = PathOf(path);
  // Starts at the far end of the path. Without a path progress is 0, and the first step removes
  // the bug.
  progress = walked ? walked->Length() : 0.0f;
  hp = maxHp = stats->hp;
  speed = stats->speed;
  target.Reset();
  facing = cooldown = attackTimer = 0.0f;
  active = true;
  airborne = hold = fired = breathing = false;
  // Raised here and again in Remove, so a number noted earlier no longer matches the record.
  ++serial;

  body = new Actor();
  if (kind == kWidow) {
    spawnDelay = 0.0f;
    body->SetPriority(misc.drawOrderOverlays + 5);
    if (g_wmdActor) {
      g_wmdActor->SetPriority(misc.drawOrderOverlays + 4);
      g_wmdActor->SetVisible(true);
      g_wmdActor->SetPosition(om::Point(-5, -5));
      AttachToField(g_wmdActor);
    }
    // The widow's fall lasts one second, counted down in FireWmd.
    attackTimer = 1.0f;
  } else {
    healthBar = new HealthBar(&hp, &maxHp, om::Color(255, 0, 0, 255), om::Color(127, 255, 0, 255), om::Point(40, 6),
                              body, om::Point(-20, -25), HealthBar::kRight);
    healthBar->SetPriority(misc.drawOrderOverlays);
    // The caller sets spawnDelay before Spawn. While it is negative the bug waits unseen, and
    // Update shows it later.
    healthBar->SetVisible(spawnDelay >= 0.0f && game->GetStatusDisplay());
    AttachToField(healthBar);
    body->SetPriority(misc.drawOrderObjectsOffset);
  }
  body->SetName(type->name);
  body->SetVisible(spawnDelay >= 0.0f);
  AttachToField(body);
  if (type->shadow) {
    shadow = new Actor();
    shadow->SetAnimRes(type->shadow, 0, 0);
    if (om::RefPtr<om::Surface> cel = type->shadow->GetCel(0, 0)) {
      shadow->SetOrigin(om::Point(cel->GetWidth() / 2, cel->GetHeight() / 2));
    }
    shadow->SetPriority(misc.drawOrderShadows);
    shadow->SetVisible(spawnDelay >= 0.0f);
    AttachToField(shadow);
  }
  name.clear();
  // A name picked here is held until Remove releases it under the same category.
  if (!type->namertag.empty()) name = game->GetNames().PickName(type->namertag);
  // Comes last because the move animation needs the body, the stats and the speed set above.
  SetState(kMove);
}

void Bug::Update(float dt) {
  if (!active) return;
  Thornwall* game = Game();
  if (!game || !type || !stats) return;
  if (kind == kWidow) {
    FireWmd(dt);
    return;
  }
  // The delay counts up from a negative value: -0.5 with steps of 0.2 shows the bug in the third
  // frame. That frame only shows it, and walking starts with the next.
  if (spawnDelay < 0.0f) {
    spawnDelay += dt;
    if (spawnDelay < 0.0f) return;
    if (body) body->SetVisible(true);
    if (shadow) shadow->SetVisible(true);
    if (healthBar && game->GetStatusDisplay()) healthBar->SetVisible(true);
    return;
  }
  // Tested before the health, since a dying bug still has none and would otherwise restart its
  // death each frame and never be removed.
  if (state == kDie) {
    if (AnimationEnded()) Remove();
    return;
  }
  if (hp <= 0.0f) {
    if (kind == kStinkBug || kind == kSuperStinkBug) PlayCue(L"sf_stinkbugDie");
    if (kind == BugType::kDragonfly || kind == kSuperfly) PlayCue(L"sf_dragonflyDie");
    SetState(kDie);
    return;
  }
  // The bar reads both values through pointers, and handing them over each frame keeps them on
  // this record.
  if (healthBar) healthBar->SetSources(&hp, &maxHp);
  switch (state) {
    case kMove:
      // False means that the bug was removed and its sprites are gone, so nothing more may be done
      // with it.
      if (!MoveAlongPath(dt)) return;
      [[fallthrough]];
    case kIdle: {
      cooldown -= dt;
      attackTimer -= dt;
      // The strike timer holds back both searches, the one for a fight and the one for a fireball.
      if (attackTimer > 0.0f) return;
      if (Enemy* found = FindTarget()) {
        target = game->EnemyHandle(found);
        // A kind with neither a take-off nor a landing picture strikes in this same frame. The
        // others strike once their take-off has ended.
        if (!type->animation[BugType::kTakeOff] && !type->animation[BugType::kLand]) {
          SetState(kAttack);
          UpdateAttack(dt);
        } else {
          SetState(kTakeOff);
        }
        return;
      }
      if (kind == kSuperfly && cooldown <= 0.0f) TryFireballSearch();
      return;
    }
    case kAttack:
      attackTimer -= dt;
      cooldown -= dt;
      if (breathing) {
        FireballFrame(dt);
        return;
      }
      UpdateAttack(dt);
      return;
    case kTakeOff:
      if (AnimationEnded()) {
        // Set before the state changes, because SetState chooses the air attack by it.
        airborne = true;
        SetState(kAttack);
      }
      return;
    case kLand:
      if (AnimationEnded()) {
        airborne = false;
        Rest();
      }
      return;
    default:
      return;
  }
}

void Bug::Rest() { SetState(hold ? kIdle : kMove); }

bool Bug::TryFireballSearch() {
  Thornwall* game = Game();
  const BugType& fireball = GetBugType(BugType::kFireball);
  const UnitLevelStats& f = fireball.stats[level];
  // Without a projectile there is nothing to breathe (told at load).
  if (!f.projectile) return false;
  const float position[2] = {x, y};
  Enemy* found = game->FindFirstTarget(f, position, fireRangeSquared);
  if (!found) return false;
  target = game->EnemyHandle(found);
  // Set directly, because SetState would clear breathing and play the bug's own attack instead of
  // the fireball's.
  state = kAttack;
  breathing = true;
  fired = false;
  cooldown = f.rateOfFire;
  animation = BugType::kAttack;
  if (body) {
    if (ResAnim* picture = fireball.animation[BugType::kAttack]) {
      body->SetAnimRes(picture, body->GetLoop(), 0);
    }
    body->SetOrigin(fireball.centre[BugType::kAttack]);
    body->SetPivot(fireball.centre[BugType::kAttack]);
  }
  // Follows the new picture, since the row for an angle depends on how many rows that picture has.
  SetFacing(AimAngle(x, y, found->x, found->y));
  const float mod = stats->animSpeedMod > 0.0f ? stats->animSpeedMod : 1.0f;
  const float gameSpeed = game->GetGameSpeed() > 0.0f ? game->GetGameSpeed() : 1.0f;
  // A single forward pass, so that AnimationEnded tells FireballFrame when the breath is over. A
  // duration of 0.6 seconds with a level factor of 1.5 at game speed 2 takes 200 ms.
  AnimationCycler::Run(body, HeldMs(fireball.animationDuration[BugType::kAttack] * 1000.0 / (mod * gameSpeed)),
                       kForward, 1);
  return true;
}

void Bug::FireballFrame(float dt) {
  Enemy* aimed = Target();
  // A bug told to stop breathes in place; the others keep walking while they breathe.
  if (!hold && !MoveAlongPath(dt)) return;
  const BugType& fireball = GetBugType(BugType::kFireball);
  // Fires once, in the first frame whose cel has reached the fire frame, and only while the pest
  // still exists.
  if (!fired && aimed && body && body->GetCel() >= fireball.fireFrame) {
    FireFireball(*aimed);
    PlayCue(L"sf_dragonflyFire");
  }
  // A pest lost before the shot ends the breath at once. After the shot the animation plays to its
  // end.
  if (AnimationEnded() || (!fired && !aimed)) {
    breathing = false;
    Rest();
  }
}

void Bug::ReleaseTarget() {
  Thornwall* game = Game();
  if (Enemy* t = Target()) {
    // The claim is dropped only if it is this bug's own, as another bug may have engaged the pest
    // since.
    if (game && t->engagedBug == game->BugHandle(*this)) t->engagedBug.Reset();
  }
}

void Bug::UpdateAttack(float) {
  Thornwall* game = Game();
  const RecordHandle self = game->BugHandle(*this);
  const bool ladybug = kind == BugType::kLadybug || kind == BugType::kSuperLadybug;
  if (attackTimer <= 0.0f && cooldown <= 0.0f) {
    Enemy* t = Target();
    // With a target lock the same pest is struck again while it lives, is active and lies ahead.
    const bool keep = stats->targetLock && t && !t->dead && t->active && IsTargetAhead(*t);
    if (!keep) {
      // The claim is given up before the search, because FindTarget passes over engaged pests and
      // would skip this one.
      if (t && t->engagedBug == self) t->engagedBug.Reset();
      t = FindTarget();
    }
    // A ladybug passes over pests already slowed at least as much as it
    // slows them.
    if (ladybug) {
      // The slow value multiplies the pest's speed, so smaller is slower. With a slowMod of 0.5 a
      // pest at 0.4 is passed over and one at 1.0 is taken.
      if (t && keep && t->slow <= stats->slowMod) t = FindTarget();
      const float position[2] = {x, y};
      while (t && t->slow <= stats->slowMod) {
        // Goes on with the search that FindTarget has just begun, so no other search may come
        // between. The inner loop applies the same exclusions as FindTarget.
        t = game->FindNextTarget(*stats, position, stats->attackRangeSquared);
        while (t && (game->GetBug(t->engagedBug) || !IsTargetAhead(*t) || t->typeId == kCentipedeBody ||
                     t->typeId == kMillipedeBody)) {
          t = game->FindNextTarget(*stats, position, stats->attackRangeSquared);
        }
      }
    }
    target = t ? game->EnemyHandle(t) : RecordHandle();
    if (!t) {
      // A one-pass animation may finish before the bug lands or walks on.
      if (!type->loop[animation] && !AnimationEnded()) return;
      if (airborne && (type->animation[BugType::kTakeOff] || type->animation[BugType::kLand])) {
        SetState(kLand);
      } else {
        Rest();
      }
      return;
    }
    // A bug that does damage holds the pest in a fight and is struck back. If this takes its last
    // health, the next Update starts its death.
    if (stats->groundDamage != 0.0f || stats->airDamage != 0.0f) {
      t->engagedBug = self;
      t->SetState(Enemy::kFighting);
      hp -= static_cast<float>(t->attackBug);
    }
    game->ApplyHit(*stats, *t, true, DamageScale());
    // Set before the animation starts, because PlayAnimation turns the sprite by this value.
    facing = AimAngle(x, y, t->x, t->y);
    PlayAnimation(type->animation[BugType::kAirAttack] ? BugType::kAirAttack : BugType::kAttack);
    PlayCue(L"sf_bugFight");
    // Despite its name the rate is the number of seconds between two strikes.
    attackTimer = stats->rateOfFire;
  }
  if (ladybug) {
    // A ladybug stays in the attack only while its pest lives and is slowed at least as far as
    // slowMod.
    const Enemy* t = Target();
    if (!t || t->dead || t->slow > stats->slowMod) SetState(kMove);
  }
}

void Bug::SetState(int32_t newState) {
  state = newState;
  Thornwall* game = Game();
  if (!type) return;
  breathing = false;
  switch (newState) {
    case kMove:
      // Walking clears hold and resting sets it. The other states leave it alone, so an order
      // given during a fight is still known when Rest chooses between the two.
      hold = false;
      PlayAnimation(BugType::kMove);
      break;
    case kIdle:
      hold = true;
      PlayAnimation(BugType::kIdle);
      break;
    case kAttack:
      PlayAnimation(airborne && type->animation[BugType::kAirAttack] ? BugType::kAirAttack : BugType::kAttack);
      if (game) game->SpawnEffect(type->events[BugType::kAttackEvent], body);
      break;
    case kTakeOff:
      PlayAnimation(BugType::kTakeOff);
      break;
    case kLand:
      PlayAnimation(BugType::kLand);
      break;
    case kDie: {
      // The bar only leaves the field here; Remove deletes it.
      Detach(healthBar);
      if (game && game->GetSelectedBug() == game->BugHandle(*this) && !game->GetSelectedBug().IsNull()) {
        game->SetSelectedBug(RecordHandle());
        game->Collaborators().HidePanelButtons();
        game->GetTargetMarker().SetVisible(false);
      }
      // Frees the pest while the death animation still plays, so another bug can engage it.
      ReleaseTarget();
      PlayAnimation(BugType::kDie);
      if (!game) break;
      game->SpawnEffect(type->events[BugType::kDieEvent], body);
      // The fire range upgrade also selects the larger cloud for types that leave one at death.
      const AreaEffectType* cloud =
          game->HasUpgrade(kFireRangeBit) ? type->areaEffectLarge[level] : type->areaEffectSmall[level];
      if (cloud) game->SpawnAreaEffect(*cloud, x, y, body);
      break;
    }
    default:
      break;
  }
}

int32_t Bug::CycleMs(int32_t index, float gameSpeed, bool withLevelMod) const {
  if (!type || index < 0 || index >= BugType::kAnimations) return 0;
  // A level factor that is missing or not positive counts as 1, which also avoids dividing by
  // zero. At game speed 2 a duration of 0.8 seconds becomes 400 ms, and a move cycle made for
  // walking speed 40 halves to 200 ms for a bug of speed 80.
  double mod = withLevelMod && stats && stats->animSpeedMod > 0.0f ? stats->animSpeedMod : 1.0;
  if (!(gameSpeed > 0.0f)) gameSpeed = 1.0f;
  double f = 1000.0 / (mod * gameSpeed);
  // The move cycle follows the walking speed; without a speed or a walking
  // speed it plays at its own pace.
  if (index == BugType::kMove && speed > 0.0f && type->walkSpeed > 0.0f) f *= type->walkSpeed / speed;
  return HeldMs(type->animationDuration[index] * f);
}

void Bug::PlayAnimation(int32_t index) {
  if (!type || index < 0 || index >= BugType::kAnimations) return;
  // The old cycle is stopped even if no picture is found below. AnimationEnded is then true, and a
  // state waiting for the missing animation goes on instead of hanging.
  if (AnimationCycler* cycler = AnimationCycler::Of(body)) cycler->Stop();
  int32_t shown = index;
  int32_t direction = kForward;
  if (!type->animation[index]) {
    // Take-off and landing stand in for each other: if one picture is missing, the other is played
    // backward.
    if (index == BugType::kTakeOff && type->animation[BugType::kLand]) {
      shown = BugType::kLand;
    } else if (index == BugType::kLand && type->animation[BugType::kTakeOff]) {
      shown = BugType::kTakeOff;
    } else {
      return;
    }
    direction = kBackward;
  }
  animation = shown;
  if (!body) return;
  body->SetAnimRes(type->animation[shown], body->GetLoop(), body->GetCel());
  body->SetOrigin(type->centre[shown]);
  body->SetPivot(type->centre[shown]);
  // The new picture may have another number of rows, so the row is worked out again for the same
  // angle.
  SetFacing(facing);
  Thornwall* game = Game();
  const int32_t ms = CycleMs(shown, game ? game->GetGameSpeed() : 1.0f, true);
  AnimationCycler::Run(body, ms, direction, type->loop[shown] ? kLoopForever : 1);
}

void Bug::SetAnimationSpeed(float gameSpeed) {
  if (!active || !type) return;
  Cycler* cycler = RunningCycler(body);
  // A cycle that is over is not retimed, which would otherwise disturb the states waiting for its
  // end.
  if (!cycler) return;
  int32_t ms = CycleMs(animation, gameSpeed, false);
  // During a breath the sprite shows the fireball type's picture, so the duration comes from that
  // type and not from the bug's own.
  if (breathing) {
    const float s = gameSpeed > 0.0f ? gameSpeed : 1.0f;
    ms = HeldMs(GetBugType(BugType::kFireball).animationDuration[BugType::kAttack] * 1000.0 / s);
  }
  Thornwall::RetimeAnimation(cycler, ms);
}

void Bug::SetFacing(float angle) {
  facing = angle;
  if (!body || !type) return;
  const ResAnim* anim = body->GetAnimRes();
  const int32_t rows = anim ? anim->GetLoops() : 0;
  if (rows <= 0) return;
  // The angle is measured from the direction of the first row and brought into one full turn from
  // 0. fmod keeps the sign, hence the added turn below.
  double rel = std::fmod(static_cast<double>(angle) - type->startDirection, kTwoPi);
  if (!std::isfinite(rel)) rel = 0.0;
  if (rel < 0.0) rel += kTwoPi;
  // Rounds to the nearest row. With 8 rows, 0.8 radians give 1.52 and so row 1; 6.2 radians give
  // 8.39, and row 8 wraps to row 0.
  int32_t row = static_cast<int32_t>(rows * rel / kTwoPi + 0.5);
  if (row >= rows || row < 0) row = 0;
  body->SetLoop(row);
  Thornwall* game = Game();
  // The rotation makes up the difference between the drawn row and the true angle: row 1 of 8
  // stands for 45 degrees, so 0.8 radians, about 45.8 degrees, need -0.8.
  if (game && game->GetHighDetail()) body->SetRotation((row * kTwoPi / rows - rel) * kDegreesPerRadian);
}

bool Bug::MoveAlongPath(float dt) {
  Thornwall* game = Game();
  if (!game) return false;
  const float old = progress;
  progress -= speed * dt;
  game->GetLevel().CheckBugJunctions(*this, old);
  // Looked up only after the junction check, so that a path changed there is the one walked.
  const Path* walked = PathOf(path);
  // Below 0 the bug has passed the start of the path and leaves the field.
  if (progress < 0.0f || !walked) {
    Remove();
    return false;
  }
  const float u = walked->LengthToParam(progress);
  float point[2];
  walked->PointAt(point, u);
  x = point[0];
  y = point[1];
  const om::Point at(Trunc(x), Trunc(y));
  if (body) body->SetPosition(at);
  if (shadow) shadow->SetPosition(at);
  float tangent[2];
  walked->TangentAt(tangent, u);
  // The bug walks against the path's direction, so the tangent is reversed; with y negated for the
  // screen, only x changes sign. A tangent to the right gives half a turn, facing left.
  SetFacing(static_cast<float>(std::atan2(tangent[1], -tangent[0])));
  return true;
}

bool Bug::IsTargetAhead(const Enemy& enemy) const {
  const Path* walked = PathOf(path);
  if (!walked) return false;
  float tangent[2];
  walked->TangentAt(tangent, walked->LengthToParam(progress));
  // Positive when the pest lies toward the path's start, where the bug is heading. With the
  // tangent to the right, a bug at 100 and a pest at 80, the result is 20 and the pest is ahead.
  return (x - enemy.x) * tangent[0] + (y - enemy.y) * tangent[1] > 0.0f;
}

Enemy* Bug::FindTarget() {
  Thornwall* game = Game();
  if (!game || !stats) return nullptr;
  const float position[2] = {x, y};
  for (Enemy* e = game->FindFirstTarget(*stats, position, stats->attackRangeSquared); e;
       e = game->FindNextTarget(*stats, position, stats->attackRangeSquared)) {
    // The claim is looked up and not just tested, so the handle of a bug that is gone does not
    // block the pest.
    if (game->GetBug(e->engagedBug)) continue;
    if (e->typeId == kCentipedeBody || e->typeId == kMillipedeBody) continue;
    if (!IsTargetAhead(*e)) continue;
    return e;
  }
  return nullptr;
}

void Bug::FireFireball(Enemy& enemy) {
  Thornwall* game = Game();
  if (!game) return;
  const BugType& fireball = GetBugType(BugType::kFireball);
  const UnitLevelStats& f = fireball.stats[level];
  if (!f.projectile) return;
  const Path* enemyPath = game->GetLevel().GetPath(enemy.path);
  float aim[2] = {enemy.x, enemy.y};
  if (enemyPath) {
    const float length = enemyPath->Length();
    const float d = std::hypot(enemy.x - x, enemy.y - y);
    const float pathSpeed = enemy.speed * enemy.slow;
    float p = enemy.progress;
    // On the bug (d = 0) the fireball aims at the pest's own place.
    if (d > 0.0f && f.projectile->speed > 0.0f) {
      // Estimates where the pest will be in two steps. At distance 100 and shot speed 200 the
      // flight takes 0.5 seconds, and a pest of speed 40 gets 20 further. If that point is 120
      // away, the time is scaled to 0.6 and the aim moves to 24 further.
      float t = d / f.projectile->speed;
      p = enemy.progress + pathSpeed * t;
      // The aim never passes the end of the pest's path.
      if (p > length) {
        p = length;
      } else {
        float point[2];
        ArcPoint(*enemyPath, p, point);
        const float d2 = std::hypot(point[0] - x, point[1] - y);
        t = d2 / d * t;
        p = std::min(enemy.progress + pathSpeed * t, length);
      }
    }
    ArcPoint(*enemyPath, p, aim);
  }
  // Turned before the row is read, because the muzzle point depends on the row shown.
  SetFacing(AimAngle(x, y, aim[0], aim[1]));
  const int32_t row = body ? body->GetLoop() : 0;
  const om::Point origin = body ? body->GetOrigin() : om::Point();
  const om::Point muzzle = row >= 0 && row < BugType::kFirePoints ? fireball.firePoint[row] : om::Point();
  // The muzzle point is measured in the picture, so the picture's origin is taken off to place it
  // relative to the bug.
  const float start[2] = {x - static_cast<float>(origin.x) + static_cast<float>(muzzle.x),
                          y - static_cast<float>(origin.y) + static_cast<float>(muzzle.y)};
  // The shot is filled in through the reference to the list's own entry, after the empty one was
  // added.
  Shot& shot = game->GetShots().Add(Shot());
  shot.InitFromBug(f.projectile, start, aim, &f, game->BugHandle(*this), DamageScale());
  shot.aimed = game->EnemyHandle(&enemy);
  game->SpawnEffect(fireball.events[BugType::kFireEvent], body);
  fired = true;
}

void Bug::FireWmd(float dt) {
  Thornwall* game = Game();
  if (state == kDie) {
    if (AnimationEnded()) Remove();
    return;
  }
  if (state != kMove) return;
  attackTimer -= dt;
  if (attackTimer >= 0.0f) {
    // The fall ends at the bug's own place: with speed 300 it starts 300 pixels higher and reaches
    // y as the timer runs to 0.
    const om::Point at(Trunc(x), Trunc(y - speed * attackTimer));
    if (body) body->SetPosition(at);
    if (g_wmdActor) g_wmdActor->SetPosition(at);
    return;
  }
  if (body) body->SetPosition(om::Point(Trunc(x), Trunc(y)));
  // The flash: the menu's fader, white and opaque, clears in a second.
  if (TWScript* script = game->GetScript()) {
    FullScreenFader& fader = script->GetMenuFader();
    // The fader belongs to the script and may still hang under another parent, so it is taken off
    // there before it is added here.
    Detach(&fader);
    fader.SetColor(om::Color(255, 255, 255, 255));
    fader.SetAlpha(255);
    fader.SetEndAlpha(0);
    fader.SetDuration(kFaderMs);
    game->GetObjectLayer().AddChild(&fader);
    fader.Fade(script->GetMenu().GetName());
  }
  if (g_wmdActor) g_wmdActor->SetVisible(false);
  PlayCue(L"sf_wmdDestroy");
  const float reachSquared = stats->attackRange * stats->attackRange;
  StableList<Enemy>& enemies = game->GetEnemies();
  for (int32_t i = 0; i < enemies.Count(); ++i) {
    if (!enemies.IsLive(i)) continue;
    Enemy& e = enemies[i];
    if (!e.active || e.dead) continue;
    // Spares the whole run of ids between these two, so an id inserted there would be spared as
    // well.
    if (e.typeId >= kCentipede && e.typeId <= kMillipedeBody) continue;
    const float dx = e.x - x;
    const float dy = e.y - y;
    if (!(dx * dx + dy * dy < reachSquared)) continue;
    game->ApplyHit(*stats, e, false, DamageScale());
    e.SetState(Enemy::kCocooned);
  }
  // Leaving the move state makes the strike happen only once; the next frames just wait for the
  // death animation.
  SetState(kDie);
}

void Bug::Remove() {
  Thornwall* game = Game();
  // Done while the record still stands for this bug, before its kind and serial change below. The
  // same holds for the claim given up by ReleaseTarget.
  if (game && !game->GetSelectedBug().IsNull() && game->GetSelectedBug() == game->BugHandle(*this)) {
    game->ClearSelection();
  }
  Discard(healthBar);
  // Set to null after the delete, so a second call cannot delete the item again.
  healthBar = nullptr;
  Discard(body);
  body = nullptr;
  Discard(shadow);
  shadow = nullptr;
  ReleaseTarget();
  target.Reset();
  if (kind != kWidow && kind >= 0 && kind <= BugType::kSuperLadybug) {
    if (BugHouse* house = HouseOf(kind, "Remove")) {
      // The count is held at 0 and never goes negative.
      if (house->bugsOnField > 0) --house->bugsOnField;
    }
  }
  if (kind == kWidow && g_wmdActor) g_wmdActor->SetVisible(false);
  const std::wstring category = type ? type->namertag : std::wstring();
  kind = kRemoved;
  active = false;
  breathing = false;
  ++serial;
  // Follows the house's count, so the buttons are updated with the bug already taken off.
  if (game && game->GetState() == TWScript::kPlaying) game->Collaborators().UpdateShopButtons();
  if (game && !name.empty()) game->GetNames().ReleaseName(category, name);
  name.clear();
}

// A walking bug halts at once. In any other state the order is only noted in hold, and Rest
// follows it when the fight or landing is over.
void Bug::Stop() {
  if (state == kMove) {
    SetState(kIdle);
  } else {
    hold = true;
  }
}

// The counterpart of Stop: a resting bug walks at once, while a busy one will walk on when Rest is
// reached.
void Bug::Go() {
  if (state == kIdle) {
    SetState(kMove);
  } else {
    hold = false;
  }
}
