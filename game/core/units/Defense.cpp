/*
 * Runs one placed defense from its creation to its teardown: its actors, its state machine, its
 * target choice and its shots. Create builds the actors, SetKind loads the kind's first-level
 * stats and StartBuild picks the first state. Each frame Update counts down the build or waits for
 * a ramp animation, and otherwise hands over to Attack, which either hits enemies at once through
 * InstantAttack or turns the body and lets FireProjectile launch a shot at the fire frame. States
 * and pictures move together: SetAnimState starts the cel cycle, and its end (AnimationEnded)
 * moves the ramps and attacks on, so animation lengths are part of the game's timing. The firing
 * code relies on a search that FindFirstTarget starts and FindNextTarget continues.
 */
#include "game/core/units/Defense.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/GameAudio.h"
#include "game/core/units/AnimationCycler.h"
#include "game/core/units/DefenseType.h"
#include "game/core/units/Enemy.h"
#include "game/core/units/ProjectileType.h"
#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"
#include "scene/core/ClassIds.h"
#include "scene/modifiers/Cycler.h"
#include "scene/particles/ParticleRect.h"
#include "scene/resources/ResAnim.h"
#include "scene/sound/SoundPlayer.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

Thornwall& Game() { return *GetThornwall(); }

// Truncation toward zero of a screen coordinate, held at the int range.
int32_t Trunc(float v) {
  // The test is negated so that NaN fails it too. Anything outside the range gives 0, not the
  // nearest limit, and the cast never sees a value an int can't hold. 12.9 gives 12 and -12.9
  // gives -12.
  if (!(v > -2.0e9f && v < 2.0e9f)) return 0;
  return static_cast<int32_t>(v);
}

int32_t ClampToInt(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

Actor* NewActor(const wchar_t* name, int32_t priority) {
  Actor* actor = new Actor();
  actor->SetName(name);
  actor->SetPriority(priority);
  return actor;
}

// Detaches before deleting so that the parent keeps no pointer to a dead child, and nulls the
// caller's field, so a second call does nothing.
void Discard(Actor*& actor) {
  if (!actor) return;
  if (Item* parent = actor->GetParent()) parent->DetachChild(actor);
  delete actor;
  actor = nullptr;
}

// An actor that already has a parent is left where it is, so this can be called again on a
// stopwatch that is still attached.
void Attach(Actor* actor) {
  if (actor && !actor->GetParent()) Game().GetObjectLayer().AddChild(actor);
}

// The actor's cel cycle while it runs.
Cycler* RunningCycler(Actor* actor) {
  if (!actor || AnimationCycler::Ended(actor)) return nullptr;
  return static_cast<Cycler*>(actor->FindModifierByClass(classid::kCycler));
}

void StopAnimation(Actor* actor) {
  if (AnimationCycler* cycler = AnimationCycler::Of(actor)) {
    cycler->Stop();
  } else if (actor) {
    // Without an AnimationCycler the actor loses all its modifiers, not just a cel cycle.
    actor->DeleteAllModifiers();
  }
}

// The facing row of a sheet of `rows` rows spread counter-clockwise from the
// start direction.
int32_t FacingRow(float facing, float startDirection, int32_t rows) {
  // With 8 rows from a start direction of 0, a facing of 90 degrees gives 8 * 0.25 + 0.5 = 2.5, so
  // row 2. 350 degrees gives about 8.28, which is past the last row and wraps to row 0. No rows,
  // or a facing that isn't finite, also gives row 0.
  if (rows <= 0) return 0;
  double angle = std::fmod(static_cast<double>(facing) - startDirection, kTwoPi);
  if (!std::isfinite(angle)) return 0;
  // fmod keeps the sign of its first operand, so a facing below the start direction needs a full
  // turn added.
  if (angle < 0.0) angle += kTwoPi;
  const int32_t row = static_cast<int32_t>(rows * angle / kTwoPi + 0.5);
  return row >= rows || row < 0 ? 0 : row;
}

}  // namespace

// Every kind not listed, kNoDefense included, counts as a gadget through IsGadget.
bool Defense::IsPlantKind(int32_t kind) {
  switch (kind) {
    case kSunflower:
    case kDigitalis:
    case kCactus:
    case kSuperSunflower:
    case kPoisonPlant:
    case kSneezingCactus:
      return true;
    default:
      return false;
  }
}

// Overwrites the actor pointers without deleting what they held, so a record that already has
// actors must go through DestroyActors first.
void Defense::Create(int32_t newKind) {
  Thornwall& game = Game();
  const MiscSettings& misc = game.GetMiscSettings();
  const DefenseType& newType = GetDefenseType(newKind);
  // The companion stands on the same spot as its superflamingo, so its body gets a draw order one
  // lower to keep the two apart.
  const int32_t bodyOrder = misc.drawOrderObjectsOffset - (newKind == kFlamingoCompanion ? 1 : 0);
  body = NewActor(newType.name.c_str(), bodyOrder);
  Attach(body);

  radiusActor = NewActor(L"DefensePlacementRadii", bodyOrder - 2);
  radiusActor->SetAnim(L"placementRadius", 0, 0);
  radiusActor->SetOrigin(om::Point(radiusActor->GetWidth() / 2, radiusActor->GetHeight() / 2));
  radiusActor->SetVisible(false);
  Attach(radiusActor);

  for (int32_t i = 0; i < kPips; ++i) {
    levelPips[i] = NewActor(L"defense level indicator bar", misc.drawOrderObjectsOffset + 1);
    levelPips[i]->SetAnim(L"levelBar", 0, i == 0 ? 1 : 0);
    levelPips[i]->SetVisible(false);
    Attach(levelPips[i]);
  }

  if (IsPlantKind(newKind)) {
    // The bud is only made here, not attached; the cherub's puddle below goes into the object
    // layer at once, scaled by the lab's range factor.
    budActor = NewActor(L"Plant Bud", misc.drawOrderObjectsOffset);
  } else if (newKind == kCherub) {
    budActor = NewActor(L"Puddle", misc.drawOrderBackground + 1);
    if (game.HasUpgrade(kGadgetRangeBit)) budActor->SetScale(game.LabUpgradeData(kGadgetRangeBit));
    Attach(budActor);
  }

  target.Reset();
  level = 0;
  growth = 0;
  bud = false;
  fertilized = false;
  // Has to follow the making of the body, which it renames, and goes with the level reset above,
  // since it loads the stats of level 0.
  SetKind(newKind);
  effectSlot = -1;
  fireSoundOn = false;

  if (!newType.namertag.empty()) displayName = game.GetNames().PickName(newType.namertag);

  if (IsPlantKind(newKind)) {
    iconActor = NewActor(L"Fertilizer", misc.drawOrderObjectsOffset);
    iconActor->SetAnim(L"fertilizer", 0, 0);
    // An origin is subtracted from the position, so the negated offsets move the icon right and
    // down: an offset of 10 draws it 10 pixels further right.
    iconActor->SetOrigin(om::Point(-misc.fertilizerXOffset, -misc.fertilizerYOffset));
    iconActor->SetVisible(false);
    Attach(iconActor);
    // The growth meter under the pips, as wide as their row.
    const int32_t pipWidth = levelPips[0] ? levelPips[0]->GetWidth() : 0;
    // The bar gets the addresses of this record's growth fields, so the record must stay in place
    // while the bar lives. The width is four pips plus the three 2-pixel gaps SetPosition leaves
    // between them, hence the 6.
    growthBar = new HealthBar(&growth, &growthMaximum, om::Color(255, 100, 0, 255), om::Color(64, 200, 100, 255),
                              om::Point(kPips * pipWidth + 6, kGrowthBarHeight), body, om::Point(0, 0),
                              HealthBar::kRight);
    growthBar->SetPriority(misc.drawOrderOverlays);
    growthBar->SetVisible(false);
    Game().GetObjectLayer().AddChild(growthBar);
  } else {
    // The stopwatch stays out of the object layer until StartBuild has a countdown to show.
    iconActor = NewActor(L"Stopwatch", misc.drawOrderObjectsOffset + 1);
    iconActor->SetAnim(L"stopWatch", 0, 0);
    iconActor->SetOrigin(om::Point(iconActor->GetWidth() / 2, iconActor->GetHeight() / 2));
  }
  // Comes last because it needs the type, the stats and the icon set above.
  StartBuild();
}

void Defense::SetKind(int32_t newKind) {
  Thornwall& game = Game();
  kind = newKind;
  type = &GetDefenseType(newKind);
  stats = &type->stats[0];
  facing = type->startDirection;
  shotsLeft = stats->shotsPerBurst;
  if (body) body->SetName(type->name);
  const uint32_t rangeBit = IsPlantKind(newKind) ? kPlantRangeBit : kGadgetRangeBit;
  const float factor = game.HasUpgrade(rangeBit) ? game.LabUpgradeData(rangeBit) : 1.0f;
  // The lab factor goes in before squaring: a reach of 100 with a factor of 1.2 gives 120 and a
  // square of 14400. Searches compare against that square, while IsInBaseRange uses the stats' own
  // square without the factor.
  range = stats->attackRange * factor;
  rangeSquared = range * range;
}

void Defense::StartBuild() {
  Thornwall& game = Game();
  const MiscSettings& misc = game.GetMiscSettings();
  // Only a gadget placed during a wave without the instant-gadgets upgrade has to wait. Plants and
  // all other gadgets go straight to idle.
  if (IsGadget() && !game.HasUpgrade(kInstantGadgetsBit) && !game.GetBetweenWaves()) {
    state = DefenseState::Building;
    SetAnimState(DefenseType::kIdle);
    if (body) {
      // SetAnimState has just started the idle cycle; stopping it leaves the tinted body still
      // while it builds.
      StopAnimation(body);
      body->SetColor(misc.slowDeployColorMask);
    }
    // The attack timer doubles as the build countdown; Update resets it when the build is over.
    fireTimer = misc.gadgetBuildDelay;
    if (kind != kFlamingoCompanion && iconActor) {
      iconActor->SetPosition(om::Point(Trunc(x), Trunc(y)));
      iconActor->DeleteAllModifiers();
      // The countdown runs on scaled frame time but the cycle on real milliseconds, so the speed
      // is divided out here: a delay of 4 seconds at speed 2 makes a 2000 ms cycle, and both end
      // together.
      const float ms = misc.gadgetBuildDelay * 1000.0f / game.GetGameSpeed();
      iconActor->AddModifier(new Cycler(AnimationDurationMs(ms / 1000.0f, 1.0f), L"", 1, 1), nullptr);
      Attach(iconActor);
    }
    return;
  }
  ResetFireTimer();
  state = DefenseState::Idle;
  SetAnimState(DefenseType::kIdle);
}

// A timer of zero lets the next Attack fire as soon as it finds a target, with a full burst.
void Defense::ResetFireTimer() {
  fireTimer = 0.0f;
  shotsLeft = stats ? stats->shotsPerBurst : 0;
}

bool Defense::AnimationEnded() const { return AnimationCycler::Ended(body); }

int32_t Defense::AnimationDurationMs(float seconds, float divisor) const {
  // 0.5 seconds with a divisor of 2 gives 250 ms. A zero divisor gives infinity, which is held at
  // INT_MAX, or NaN for zero seconds, which gives 0.
  const double ms = static_cast<double>(seconds) * 1000.0 / static_cast<double>(divisor);
  if (!(ms >= 0.0)) return 0;  // negative or NaN
  return ms >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int32_t>(ms);
}

void Defense::StartCycler(Actor* actor, float seconds, bool loop, int32_t cycleType) {
  const float divisor = (stats ? stats->animSpeedMod : 1.0f) * Game().GetGameSpeed();
  AnimationCycler::Run(actor, AnimationDurationMs(seconds, divisor), cycleType, loop ? kLoopForever : 1);
}

void Defense::SetAnimState(int32_t anim) {
  if (anim < 0 || anim >= DefenseType::kAnimations || !type) return;
  // Recorded even when the kind has no picture for it, because SetPosition and SetSpeed index
  // their tables with it.
  animation = anim;
  if (body) {
    if (ResAnim* picture = type->animation[anim]) {
      // The facing picks its row only here, so a changed facing shows when the next animation
      // starts, not before.
      body->SetAnimRes(picture, FacingRow(facing, type->startDirection, picture->GetLoops()), 0);
      body->SetOrigin(type->centre[anim]);
      StartCycler(body, type->animationDuration[anim], type->loop[anim], 1);
    } else {
      // Without a picture the body keeps what it shows and the animation
      // counts as over.
      StopAnimation(body);
    }
  }
  if (!budActor) return;
  int32_t budIndex = anim;
  int32_t cycleType = 1;
  // A bud without pictures for one ramp borrows those of the other, with cycle type 2 instead of
  // 1. The length then comes from the borrowed animation and the looping from the requested one.
  // For any other missing animation the bud keeps what it shows.
  if (!type->budAnimation[anim]) {
    if (anim == DefenseType::kRampUp || anim == DefenseType::kRampDown) {
      budIndex = anim == DefenseType::kRampUp ? DefenseType::kRampDown : DefenseType::kRampUp;
      cycleType = 2;
    }
    if (!type->budAnimation[budIndex]) return;
  }
  budActor->SetAnimRes(type->budAnimation[budIndex], 0, 0);
  budActor->SetOrigin(type->budCentre[budIndex]);
  StartCycler(budActor, type->animationDuration[budIndex], type->loop[anim], cycleType);
}

void Defense::SetSpeed(float speed) {
  if (!(speed > 0.0f) || !type) return;
  Thornwall& game = Game();
  const float mod = stats && stats->animSpeedMod != 0.0f ? stats->animSpeedMod : 1.0f;
  if (Cycler* cycler = RunningCycler(body)) {
    game.RetimeAnimation(cycler, AnimationDurationMs(type->animationDuration[animation] / speed, mod));
  }
  if (Cycler* cycler = RunningCycler(budActor)) {
    game.RetimeAnimation(cycler, AnimationDurationMs(type->animationDuration[animation] / speed, mod));
  }
  if (IsGadget() && state == DefenseState::Building) {
    if (Cycler* cycler = RunningCycler(iconActor)) {
      game.RetimeAnimation(cycler, AnimationDurationMs(game.GetMiscSettings().gadgetBuildDelay / speed, 1.0f));
    }
  }
  // In slow motion the flamingos' attack effect is put back to a timescale of 1. The slot has to
  // be checked before it is indexed, since it is -1 when no effect is kept.
  if ((kind == kFlamingo || kind == kSuperFlamingo) && speed < 1.0f &&
      game.EffectSlotHolds(effectSlot, type->events[DefenseType::kFireEvent].priority)) {
    game.GetEffectSlots()[effectSlot].effect->SetTimescale(1.0f);
  }
}

float Defense::DamageScale(bool multiplyBud) const {
  Thornwall& game = Game();
  const uint32_t bit = IsPlant() ? kPlantDamageBit : kGadgetDamageBit;
  float scale = game.HasUpgrade(bit) ? game.LabUpgradeData(bit) : 1.0f;
  if (IsPlant() && bud) {
    const float modifier = game.GetMiscSettings().budDamageModifier;
    // With a lab factor of 1.5 and a bud modifier of 2, multiplying gives 3.0 and adding gives 1.5
    // + 1.0 = 2.5. Projectiles multiply and instant hits add.
    scale = multiplyBud ? scale * modifier : scale + (modifier - 1.0f);
  }
  return scale;
}

void Defense::Update(float dt) {
  if (!type || !stats) return;
  Thornwall& game = Game();
  if (growthBar) growthBar->SetSources(&growth, &growthMaximum);
  switch (state) {
    case DefenseState::Building:
      fireTimer -= dt;
      // Returning here and in the ramp states skips Attack, so nothing fires and the attack timer
      // doesn't run down meanwhile.
      if (fireTimer > 0.0f) return;
      state = DefenseState::Idle;
      SetAnimState(DefenseType::kIdle);
      if (body) body->SetColor(om::Color(255, 255, 255, 255));
      if (iconActor) {
        iconActor->DeleteAllModifiers();
        if (Item* parent = iconActor->GetParent()) parent->DetachChild(iconActor);
      }
      ResetFireTimer();
      break;
    case DefenseState::RampUp:
      if (!AnimationEnded()) return;
      // Attack left the timer at or below zero when it began the ramp-up, so the first hit lands
      // in this same frame if an enemy is still in reach.
      state = DefenseState::Attacking;
      shotReleased = false;
      SetAnimState(DefenseType::kFire);
      break;
    case DefenseState::RampDown:
      if (!AnimationEnded()) return;
      state = DefenseState::Idle;
      SetAnimState(DefenseType::kIdle);
      break;
    case DefenseState::Idle:
    case DefenseState::Attacking:
      break;
  }
  (void)game;
  Attack(dt);
}

void Defense::Rest() {
  if (type->animation[DefenseType::kRampDown]) {
    state = DefenseState::RampDown;
    SetAnimState(DefenseType::kRampDown);
  } else {
    state = DefenseState::Idle;
    SetAnimState(DefenseType::kIdle);
  }
}

void Defense::StopAttack() {
  Thornwall& game = Game();
  if (state != DefenseState::Attacking) return;
  // A running attack cycle is allowed to come round to its first cel. The timer stays at or below
  // zero without a target, so Attack calls again every frame until then.
  if (!AnimationEnded() && body && body->GetCel() != 0) return;
  Rest();
  // The effect and sound have to end in the same call that leaves the attacking state, as later
  // calls return at the state check above. The slot is killed only while it still holds this
  // attack's effect.
  if (game.EffectSlotHolds(effectSlot, type->events[DefenseType::kFireEvent].priority)) {
    game.KillEffectSlot(effectSlot);
  }
  effectSlot = -1;
  if (fireSoundOn) {
    if (g_pSoundPlayer) g_pSoundPlayer->Stop(type->fireSFX);
    fireSoundOn = false;
  }
}

void Defense::InstantAttack(Enemy& first) {
  Thornwall& game = Game();
  const float position[2] = {x, y};
  const float scale = DamageScale(false);
  const bool skipsBodies = kind == kDigitalis || kind == kPoisonPlant;
  // Hits the given enemy and then every further one the search yields; multiShot sets no limit
  // here. A skipped body segment still moves the search on, because continue runs the loop's step.
  for (Enemy* enemy = &first; enemy; enemy = game.FindNextTarget(*stats, position, rangeSquared)) {
    if (skipsBodies) {
      const int32_t enemyKind = game.EnemyKind(*enemy);
      if (enemyKind == kCentipedeBody || enemyKind == kMillipedeBody) continue;
    }
    game.ApplyHit(*stats, *enemy, false, scale);
  }
  // With no target left, the projectile part at the end of Attack returns early, and the next
  // attack has no locked enemy to keep.
  target.Reset();
  const EffectEvent& fire = type->events[DefenseType::kFireEvent];
  if (!game.EffectSlotHolds(effectSlot, fire.priority)) {
    effectSlot = game.SpawnEffect(fire, body);
    // A looping effect keeps its slot so that it isn't spawned again on every attack and
    // StopAttack can end it. A one-shot effect gives the slot up, so each attack spawns its own.
    if (!fire.loop) effectSlot = -1;
  }
  if ((kind == kFlamingo || kind == kSuperFlamingo) && game.GetGameSpeed() < 1.0f &&
      game.EffectSlotHolds(effectSlot, fire.priority)) {
    game.GetEffectSlots()[effectSlot].effect->SetTimescale(1.0f);
  }
  if (!fireSoundOn) {
    if (g_pGameAudio) g_pGameAudio->PlayAudio(type->fireSFX);
    // The flag keeps the sound from being started again until StopAttack clears it. Digitalis
    // never sets it and so plays its sound on every attack.
    fireSoundOn = kind != kDigitalis;
  }
}

void Defense::Attack(float dt) {
  Thornwall& game = Game();
  const float position[2] = {x, y};
  fireTimer -= dt;
  Enemy* found = nullptr;
  if (fireTimer <= 0.0f) {
    // The target: a locked one is kept while it lives and stays in reach.
    if (stats->targetLock) {
      // The player's forced target within reach first (whether the stats
      // can hurt it or not), then the locked one while it stays in the base
      // reach, then a new search.
      Enemy* forced = game.GetEnemy(game.GetForcedTarget());
      Enemy* current = game.GetEnemy(target);
      // The forced target is measured with the lab factor, the locked one without. With a base
      // reach of 100 and a factor of 1.2, a locked enemy at 110 is not kept by the lock, though
      // the new search may pick it again.
      if (forced && game.IsEnemyTargetable(*forced) && DistanceSquared(*forced) <= rangeSquared) {
        found = forced;
      } else if (current && game.IsEnemyTargetable(*current) && IsInBaseRange(*current)) {
        found = current;
      } else {
        found = game.FindFirstTarget(*stats, position, rangeSquared);
      }
    } else {
      found = game.FindFirstTarget(*stats, position, rangeSquared);
    }
    target = game.EnemyHandle(found);

    if (!found) {
      StopAttack();
    } else {
      if (stats->projectile) {
        // Arms the release at the fire frame; FireProjectile disarms it, so each attack fires one
        // volley.
        shotReleased = false;
        float aimX = found->x - x;
        float aimY = found->y - y;
        // Summing the offsets turns the body between the enemies of a multishot. Offsets of (10,
        // 0) and (0, -10) add up to (10, -10), a facing of 45 degrees up; y is negated because it
        // grows downward on screen.
        for (int32_t i = 1; i < stats->multiShot; ++i) {
          Enemy* next = game.FindNextTarget(*stats, position, rangeSquared);
          if (!next) break;
          aimX += next->x - x;
          aimY += next->y - y;
        }
        facing = std::atan2(-aimY, aimX);
      } else {
        if (state == DefenseState::Idle && type->animation[DefenseType::kRampUp]) {
          state = DefenseState::RampUp;
          SetAnimState(DefenseType::kRampUp);
          // Leaves before the timer is set, so the attack falls due as soon as the ramp-up has
          // played.
          return;
        }
        InstantAttack(*found);
      }
      // The attack starts; a looping attack animation runs on.
      if (!(state == DefenseState::Attacking && type->loop[DefenseType::kFire])) {
        state = DefenseState::Attacking;
        SetAnimState(DefenseType::kFire);
      }
      // With a rate of 0.5, a burst of 3 and a reload of 2, the waits after the three attacks are
      // 0.5, 0.5 and 2.5 seconds.
      fireTimer = stats->rateOfFire;
      // The last shot of the burst (a burst of less than one from the file
      // reloads after every shot).
      if (shotsLeft <= 1) {
        shotsLeft = stats->shotsPerBurst;
        fireTimer += stats->reloadTime;
      } else {
        --shotsLeft;
      }
    }
  }

  // The animation's end, and the shot's release at the fire frame.
  if (AnimationEnded()) {
    // An idle without a picture counts as over on every frame; without this return, Rest would be
    // called each time and could start the ramp-down again and again.
    if (state == DefenseState::Idle && !type->animation[DefenseType::kIdle]) return;
    Rest();
    return;
  }
  Enemy* aimed = game.GetEnemy(target);
  // The cel is tested for having reached the fire frame, not for being equal to it, so a long
  // frame that jumps past it still fires. If the enemy is gone by then, no shot leaves.
  if (!aimed || !stats->projectile || shotReleased || !body || body->GetCel() < type->fireFrame) return;
  FireProjectile(*aimed);
  if (g_pGameAudio) g_pGameAudio->PlayAudio(type->fireSFX);
  // Further shots go to the next targets of a new search, passing over the
  // one just shot at.
  int32_t extra = stats->multiShot > 1 ? stats->multiShot - 1 : 0;
  for (Enemy* other = game.FindFirstTarget(*stats, position, rangeSquared); other && extra > 0;
       other = game.FindNextTarget(*stats, position, rangeSquared)) {
    // Doesn't use up an extra shot: a multiShot of 3 gives the aimed enemy plus two others, if the
    // search finds that many.
    if (other == aimed) continue;
    FireProjectile(*other);
    --extra;
  }
}

// Aims ahead along the enemy's path, launches the shot from the muzzle of the row being shown and
// plays the fire effect. An enemy without a valid path is aimed at where it stands.
void Defense::FireProjectile(Enemy& enemy) {
  Thornwall& game = Game();
  const ProjectileType* projectile = stats ? stats->projectile : nullptr;
  if (!projectile) return;
  const float dx = enemy.x - x;
  const float dy = enemy.y - y;
  const float d = std::sqrt(dx * dx + dy * dy);
  const float pathSpeed = game.EnemyPathSpeed(enemy);
  float aim[2] = {enemy.x, enemy.y};
  Level& board = game.GetLevel();
  if (enemy.path >= 0 && enemy.path < Level::kMaxPaths) {
    const Path& path = board.paths[enemy.path];
    const float total = path.Length();
    float t = projectile->speed > 0.0f ? d / projectile->speed : 0.0f;
    // An enemy 100 pixels away and a shot speed of 200 give 0.5 seconds; at path speed 40 and
    // progress 300 it will be at 320. If that point is 120 away, the time below becomes 0.5 * 120
    // / 100 = 0.6 and the progress 324. Past the path's end, the end is the aim.
    float p = pathSpeed * t + enemy.progress;
    if (p <= total) {
      // One refinement with the flight time to where the enemy will be;
      // nothing to refine when the enemy stands on the defense.
      if (d > 0.0f) {
        float q[2];
        path.PointAt(q, path.LengthToParam(p));
        const float qx = q[0] - x;
        const float qy = q[1] - y;
        t = t * std::sqrt(qx * qx + qy * qy) / d;
        p = std::min(pathSpeed * t + enemy.progress, total);
      }
    } else {
      p = total;
    }
    if (path.SegmentCount() > 0) path.PointAt(aim, path.LengthToParam(p));
  }
  const float scale = DamageScale(true);
  float start[2] = {x, y};
  if (body) {
    const om::Point origin = body->GetOrigin();
    // SetAnimState put the facing row here. It is clamped because a sheet may have more rows than
    // the fire point table.
    const int32_t row = std::clamp(body->GetLoop(), 0, DefenseType::kFirePoints - 1);
    // Position minus origin is the picture's left edge, and the fire point is measured from there:
    // 200 - 30 + 50 puts the muzzle at 220.
    start[0] = x - static_cast<float>(origin.x) + static_cast<float>(type->firePoint[row].x);
    start[1] = y - static_cast<float>(origin.y) + static_cast<float>(type->firePoint[row].y);
  }
  Shot shot;
  shot.InitFromDefense(projectile, start, aim, stats, self, kind, scale);
  shot.aimed = game.EnemyHandle(&enemy);
  game.GetShots().Add(shot);
  game.SpawnEffect(type->events[DefenseType::kFireEvent], body);
  shotReleased = true;
}

void Defense::SetPosition(float px, float py) {
  // Has to be looked up before x and y change, because FindCompanion matches on equal coordinates.
  Defense* companion = kind == kSuperFlamingo ? FindCompanion() : nullptr;
  x = px;
  y = py;
  const int32_t ix = Trunc(px);
  const int32_t iy = Trunc(py);
  if (body) body->SetPosition(om::Point(ix, iy));
  const int32_t centreY = type ? type->centre[animation].y : 0;
  for (int32_t i = 0; i < kPips; ++i) {
    if (!levelPips[i]) continue;
    const int32_t w = levelPips[i]->GetWidth();
    const int32_t h = levelPips[i]->GetHeight();
    // With pips 10 wide the left edges lie at -23, -11, 1 and 13 from the centre: a row of 46 with
    // gaps of 2. The row sits above the top of the current animation's picture, and the limit of 0
    // keeps it from leaving the screen at the top.
    levelPips[i]->SetPosition(om::Point(ClampToInt(int64_t{ix} + int64_t{i - 2} * w + 2 * i - 3),
                                        ClampToInt(std::max<int64_t>(0, int64_t{iy} - centreY - h))));
  }
  if (growthBar && levelPips[0]) {
    // One pixel below the pip row, from its left end.
    const int32_t w = levelPips[0]->GetWidth();
    const int64_t pipY = std::max<int64_t>(0, int64_t{iy} - centreY - levelPips[0]->GetHeight());
    // The offset is relative to the defense, so iy is taken off again. At y 200, with a centre of
    // 40 and pips 6 high, the row starts at 154 and the bar at 161, an offset of -39.
    growthBar->SetOffset(om::Point(ClampToInt(-2 * int64_t{w} - 3), ClampToInt(pipY + levelPips[0]->GetHeight() + 1 - iy)));
  }
  if (companion) companion->SetPosition(px, py);
  if (budActor) budActor->SetPosition(om::Point(ix, iy + 1));
  if (iconActor) iconActor->SetPosition(om::Point(ix, iy + 1));
  if (radiusActor) radiusActor->SetPosition(om::Point(ix, iy));
}

// Looks only at the sampled points of each path's table, not between them. Without any path the
// facing stays as it was, and the body shows the new one only at the next SetAnimState.
void Defense::FaceNearestPath() {
  const Level& board = Game().GetLevel();
  float best = 1e31f;
  float bestX = x;
  float bestY = y;
  const int32_t count = std::clamp(board.pathCount, 0, Level::kMaxPaths);
  for (int32_t p = 0; p < count; ++p) {
    const Path& path = board.paths[p];
    for (const ArcEntry& entry : path.table) {
      float point[2];
      path.PointAt(point, entry.parameter);
      const float dx = point[0] - x;
      const float dy = point[1] - y;
      const float d = dx * dx + dy * dy;
      if (d < best) {
        best = d;
        bestX = point[0];
        bestY = point[1];
      }
    }
  }
  if (best < 1e31f) facing = std::atan2(-(bestY - y), bestX - x);
}

Defense* Defense::FindCompanion() {
  if (kind != kSuperFlamingo) return nullptr;
  StableList<Defense>& list = Game().GetDefenses();
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (!list.IsLive(i)) continue;
    Defense& other = list[i];
    // Exact float comparison works because SetPosition passes the same two values to both records.
    if (other.kind == kFlamingoCompanion && other.x == x && other.y == y) return &other;
  }
  return nullptr;
}

void Defense::ShowLevelIndicators(bool show) {
  // The companion's pips stay hidden as Create left them, since it shares its spot with the
  // superflamingo.
  if (kind == kFlamingoCompanion) return;
  for (Actor* pip : levelPips) {
    if (pip) pip->SetVisible(show);
  }
  if (growthBar && level < 3) growthBar->SetVisible(show);
}

float Defense::DistanceSquared(const Enemy& enemy) const {
  const float dx = enemy.x - x;
  const float dy = enemy.y - y;
  return dx * dx + dy * dy;
}

bool Defense::IsInBaseRange(const Enemy& enemy) const {
  return stats && DistanceSquared(enemy) <= stats->attackRangeSquared;
}

void Defense::DestroyActors() {
  Thornwall& game = Game();
  // The selection is dropped first, while the actors still exist.
  if (!self.IsNull() && game.GetSelectedDefense() == self) game.ClearSelection();
  if (body) body->DeleteAllModifiers();
  Discard(body);
  Discard(radiusActor);
  Discard(budActor);
  for (Actor*& pip : levelPips) Discard(pip);
  Discard(iconActor);
  // The bar reads this record's growth fields through pointers, so it must not outlive the record.
  if (growthBar) {
    if (Item* parent = growthBar->GetParent()) parent->DetachChild(growthBar);
    delete growthBar;
    growthBar = nullptr;
  }
  if (!displayName.empty() && type) {
    // Gives back the name Create picked. Clearing it afterwards keeps a second call from releasing
    // it twice.
    game.GetNames().ReleaseName(type->namertag, displayName);
    displayName.clear();
  }
}
