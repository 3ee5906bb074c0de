/*
 * Carries one enemy from its creation on the field to its removal. Spawn builds the actors, Update
 * advances the record by dt, and SetState switches the state and starts the matching animation.
 * One-shot states end when the body no longer has a Cycler, which is how Update notices that a
 * take-off, landing or death has played out. Death has two stages: SetState(kDying) settles pay
 * and counts at once, and a later Update calls Remove. Segments of a long enemy point to their
 * head through leader and take over its slow factor and state changes.
 */
#include "game/core/units/Enemy.h"

#include <cmath>
#include <cstdint>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/GameAudio.h"
#include "game/core/units/EnemyType.h"
#include "game/core/units/FieldGuide.h"
#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"
#include "scene/core/ClassIds.h"
#include "scene/modifiers/Cycler.h"
#include "scene/resources/ResAnim.h"

namespace {

constexpr double kTwoPi = 6.283185307179586476925;
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
constexpr int32_t kEndless = 2147483647;

// v truncated, held at the int32 range; 0 for what is not a number.
int32_t HeldToInt(double v) {
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return v == v ? static_cast<int32_t>(v) : 0;
}

float GameSpeed() { return g_pThornwall != nullptr ? g_pThornwall->GetGameSpeed() : 1.0f; }

// Null is read as "the animation has ended", and a missing body gives the same answer, so an enemy
// without one does not hang in a one-shot state.
Cycler* RunningCycler(Actor* body) {
  if (body == nullptr) return nullptr;
  return static_cast<Cycler*>(body->FindModifierByClass(classid::kCycler));
}

}  // namespace

float RoundUp(float v) { return std::ceil(v); }

bool Enemy::IsBody() const { return EnemyType::IsBody(typeId); }
bool Enemy::IsHead() const { return EnemyType::IsHead(typeId); }

void Enemy::SetType(int32_t id) {
  typeId = id;
  type = EnemyType::Get(id);
}

// Type, flying, boss and reward have to be set beforehand. Old actors are overwritten without a
// delete, so the record must not hold any. The enemy stays inactive, and Update ignores it until
// active is set elsewhere.
void Enemy::Spawn() {
  hp = maxHp;
  progress = 0.0f;
  active = false;
  dead = false;
  poisonDamage = 0.0f;
  poisonTime = 0.0f;
  slow = 1.0f;
  slowTime = 0.0f;
  previousSlow = 1.0f;

  Thornwall* game = g_pThornwall;
  const MiscSettings defaults;
  const MiscSettings& misc = game != nullptr ? game->GetMiscSettings() : defaults;

  body = new Actor();
  body->SetPriority(misc.drawOrderObjectsOffset);
  SetState(kWalking);
  // Follows SetState because the number of facing rows comes from the picture that PlayAnimation
  // puts on the body.
  SetFacing(0.0f);

  shadow = nullptr;
  if (type != nullptr && type->shadow != nullptr) {
    shadow = new Actor();
    shadow->SetAnimRes(type->shadow, 0, 0);
    om::RefPtr<om::Surface> cel = type->shadow->GetCel(0, 0);
    if (cel) shadow->SetOrigin(om::Point(cel->GetWidth() / 2, cel->GetHeight() / 2));
    shadow->SetPriority(misc.drawOrderShadows);
  }

  const om::Point barSize = boss ? om::Point(kBossBarWidth, kBossBarHeight) : om::Point(kBarWidth, kBarHeight);
  // The bar keeps the addresses of hp and maxHp inside this record, so a copied record needs
  // SetSources, as in AddTo and Update.
  healthBar = new HealthBar(&hp, &maxHp, om::Color(255, 0, 0, 255), om::Color(127, 255, 0, 255), barSize, body,
                            om::Point(-14, -23), HealthBar::kRight);
  healthBar->SetPriority(misc.drawOrderOverlays);
  healthBar->SetVisible(false);
  // Centres the bar over the body and lifts it above the origin: a 30 by 4 bar over an origin y of
  // 20 goes to (-15, -24).
  healthBar->SetOffset(om::Point(-barSize.x / 2, -(barSize.y + body->GetOrigin().y)));

  engagedBug.Reset();
  const om::Point origin = body->GetOrigin();
  // The product of the origin's coordinates, so an origin of (20, 15) gives 300. It uses the
  // origin that SetState has just set.
  size = static_cast<float>(origin.x) * static_cast<float>(origin.y);
  grasshopperCooldown = 0.0f;
}

void Enemy::Update(float dt) {
  if (!active) return;
  if (state == kDying) {
    if (RunningCycler(body) == nullptr) Remove();
    return;
  }
  // Damage is per second: 5 at a dt of 0.1 takes 0.5 hp. The tick in which the time runs out still
  // counts in full, and the death test below sees the result at once.
  if (poisonDamage > 0.0f) {
    hp -= poisonDamage * dt;
    poisonTime -= dt;
    if (poisonTime <= 0.0f) poisonDamage = 0.0f;
  }
  if (hp <= 0.0f) {
    SetState(kDying);
    return;
  }
  if (healthBar != nullptr) healthBar->SetSources(&hp, &maxHp);
  if (typeId == EnemyType::kGrasshopper) grasshopperCooldown -= dt;

  Thornwall* game = g_pThornwall;
  // Saved before anything in this tick alters slow. Segments copy the head's saved value, so they
  // take the factor it had at the start of its latest Update, not one changed halfway through.
  previousSlow = slow;
  if (IsBody() && game != nullptr) {
    if (const Enemy* head = game->GetEnemies().Get(leader)) slow = head->previousSlow;
  }

  switch (state) {
    case kWalking: {
      if (game == nullptr) break;
      Level& level = game->GetLevel();
      const float previous = progress;
      // Progress is a length along the path: dt 0.05, slow 0.5 and speed 40 move the enemy by 1.
      progress += dt * slow * speed;
      // Gets both ends of this tick's stretch and runs before the path is looked up, since a
      // junction may change the enemy's path or remove it. After a switch or a take the position
      // is left for the next tick.
      const int32_t r = level.CheckEnemyJunctions(*this, previous);
      // A flower bed that took the pest removed it.
      if (!active) return;
      if (r == Junction::kSwitched || r == Junction::kTaken) break;
      const Path* walked = level.GetPath(path);
      if (walked == nullptr) break;
      const float u = walked->LengthToParam(progress);
      float point[2];
      walked->PointAt(point, u);
      x = point[0];
      y = point[1];
      const om::Point at = om::Point::FromFloat(x, y);
      if (body != nullptr) body->SetPosition(at);
      if (shadow != nullptr) shadow->SetPosition(at);
      float tangent[2];
      walked->TangentAt(tangent, u);
      // The y part is negated because screen y grows downward. Straight down, (0, 1), gives minus
      // a quarter turn, which SetFacing wraps into the positive range.
      SetFacing(std::atan2(-tangent[1], tangent[0]));
      break;
    }
    case kFighting:
      // A fight ends when the attack animation has run out and no bug is engaged. Segments do not
      // leave by themselves; they wait for their head's SetState.
      if (RunningCycler(body) == nullptr && engagedBug.IsNull() && !IsBody()) SetState(kWalking);
      break;
    case kTakingOff:
      if (RunningCycler(body) == nullptr) {
        // Flipped before SetState, which chooses between the walk and fly animations by this flag.
        flying = true;
        SetState(kWalking);
      }
      break;
    case kLanding:
      if (RunningCycler(body) == nullptr) {
        flying = false;
        SetState(kWalking);
      }
      break;
    case kCocooned:
      if (slow != 0.0f) SetState(kWalking);
      break;
    default:
      break;
  }
  if (!active) return;

  // A slow set without a slowTime does not run out here. When the time ends, the running animation
  // is retimed, because the walk's length depends on slow.
  if (slowTime > 0.0f) {
    slowTime -= dt;
    if (slowTime <= 0.0f) {
      slow = 1.0f;
      RetimeAnimation(GameSpeed());
    }
  }
}

int32_t Enemy::SlotForState(int32_t forState) const {
  int32_t slot = -1;
  switch (forState) {
    case kWalking: slot = flying ? EnemyType::kFly : EnemyType::kWalk; break;
    case kFighting: slot = flying ? EnemyType::kAttackFlying : EnemyType::kAttack; break;
    case kDying: slot = flying ? EnemyType::kDieFlying : EnemyType::kDie; break;
    case kTakingOff: slot = EnemyType::kTakeOff; break;
    case kLanding: slot = EnemyType::kLand; break;
    case kCocooned: slot = EnemyType::kCocoon; break;
    default: return -1;
  }
  return type != nullptr ? type->PlayableSlot(slot) : -1;
}

void Enemy::SetState(int32_t newState) {
  state = newState;
  Thornwall* game = g_pThornwall;
  const auto slotOf = [this](int32_t walker, int32_t flier) { return flying ? flier : walker; };
  switch (newState) {
    case kWalking:
      engagedBug.Reset();
      PlayAnimation(slotOf(EnemyType::kWalk, EnemyType::kFly));
      break;
    case kFighting:
      PlayAnimation(slotOf(EnemyType::kAttack, EnemyType::kAttackFlying));
      if (game != nullptr && type != nullptr) game->SpawnEffect(type->events[EnemyType::kAttackEvent], body);
      break;
    case kTakingOff:
      PlayAnimation(EnemyType::kTakeOff);
      break;
    case kLanding:
      PlayAnimation(EnemyType::kLand);
      break;
    case kCocooned:
      PlayAnimation(EnemyType::kCocoon);
      break;
    case kDying: {
      dead = true;
      int32_t pay = reward;
      if (game != nullptr && game->HasUpgrade(kMoneyUpgrade))
        pay = HeldToInt(RoundUp(static_cast<float>(reward) * game->LabUpgradeData(kMoneyUpgrade)));
      // Segments pay nothing and add no kill, so a long enemy counts once, through its head.
      if (IsBody()) {
        pay = 0;
      } else {
        if (g_pFieldGuide != nullptr) g_pFieldGuide->MarkSeen(typeId);
        if (g_pGameAudio != nullptr) g_pGameAudio->PlayAudio(L"sf_enemyDeath");
        if (game != nullptr) game->AddLevelKill();
      }
      delete shadow;
      shadow = nullptr;
      if (game != nullptr) {
        game->AddMoney(pay);
        if (game->GetHighDetail())
          game->SpawnCoins(pay, x, y, body != nullptr ? static_cast<float>(body->GetOrigin().y) : 0.0f);
      }
      // The bar is taken off the screen but kept alive; Remove deletes it later.
      if (healthBar != nullptr && healthBar->GetParent() != nullptr) healthBar->GetParent()->DetachChild(healthBar);
      // The null test keeps an enemy without a handle from matching an empty forced target.
      if (game != nullptr && !self.IsNull() && game->GetForcedTarget() == self) {
        game->SetForcedTargetHandle(RecordHandle());
        game->Collaborators().ShowBedPanel();
        game->GetTargetMarker().SetVisible(false);
      }
      PlayAnimation(slotOf(EnemyType::kDie, EnemyType::kDieFlying));
      if (game != nullptr && type != nullptr) game->SpawnEffect(type->events[EnemyType::kDieEvent], body);
      break;
    }
    default:
      break;
  }

  // A head's segments follow it.
  if (!IsHead() || game == nullptr || self.IsNull()) return;
  StableList<Enemy>& enemies = game->GetEnemies();
  for (int32_t i = 0; i < enemies.Count(); ++i) {
    if (!enemies.IsLive(i)) continue;
    Enemy& segment = enemies[i];
    if (&segment == this || segment.leader != self) continue;
    if (newState == kDying) {
      if (!segment.active && segment.body != nullptr) {
        // Never released: it counts as spawned and leaves at once.
        segment.dead = true;
        Level& level = game->GetLevel();
        // Moves the release position past this segment so that it is not released later. The count
        // of one added next balances the one that Remove takes off.
        if (level.nextEnemy <= i) level.nextEnemy = i + 1;
        game->AddEnemiesAlive(1);
        segment.Remove();
      }
      segment.hp = 0.0f;
    }
    if (segment.active) segment.SetState(newState);
  }
}

int32_t Enemy::AnimationMs(int32_t slot, float gameSpeed) const {
  const int32_t playable = type != nullptr ? type->PlayableSlot(slot) : -1;
  if (playable < 0) return 1;
  if (!(gameSpeed > 0.0f)) return kFrozenMs;
  double ms = static_cast<double>(type->animations[playable].duration) * 1000.0 / gameSpeed;
  if (slot == EnemyType::kWalk) {
    const double ground = static_cast<double>(slow) * speed;
    if (!(ground > 0.0)) return kFrozenMs;
    ms *= type->walkSpeed / ground;
  }
  if (!(ms >= 1.0)) return 1;
  if (ms >= kFrozenMs) return kFrozenMs;
  return static_cast<int32_t>(ms);
}

void Enemy::PlayAnimation(int32_t slot) {
  // Recorded even without a body or picture, so RetimeAnimation knows which slot to measure.
  animation = slot;
  if (body == nullptr) return;
  body->DeleteAllModifiers();
  const int32_t playable = type != nullptr ? type->PlayableSlot(slot) : -1;
  // Without a picture there is no cycle: the animation has ended.
  if (playable < 0) return;
  const EnemyAnimation& shown = type->animations[playable];
  body->SetAnimRes(shown.image, -1, 0);
  body->SetOrigin(shown.origin);
  body->SetPivot(shown.origin);
  const int32_t ms = AnimationMs(slot, GameSpeed());
  Cycler* cycler = new Cycler(ms, L"", 1, shown.loop ? kEndless : 1);
  body->AddModifier(cycler, static_cast<TimeShift*>(nullptr));

  // The segments of a body ripple: each starts its walk a cel later than the
  // one before it.
  if (slot != EnemyType::kWalk || !IsBody()) return;
  if (self.IsNull() || leader.IsNull() || self.index <= leader.index) return;
  const int32_t n = self.index - leader.index;
  const FastVector<int>& cels = shown.image->GetCelsPerLoop();
  const int64_t celCount = cels.count > 0 && cels.data[0] > 0 ? cels.data[0] : 1;
  // With 8 cels and 800 ms, the third segment is shifted by 300 ms and the tenth by 1000, which
  // wraps to 200. The product is taken in 64 bits because ms can be very large.
  const int64_t shift = (static_cast<int64_t>(n) * ms / celCount) % ms;
  cycler->SetStartTime(static_cast<int32_t>(cycler->GetStartTime() - shift));
}

void Enemy::RetimeAnimation(float gameSpeed) {
  Cycler* cycler = RunningCycler(body);
  if (cycler == nullptr) return;
  Thornwall::RetimeAnimation(cycler, AnimationMs(animation, gameSpeed));
}

void Enemy::SetFacing(float angle) {
  facing = angle;
  if (body == nullptr) return;
  const ResAnim* anim = body->GetAnimRes();
  const int32_t loops = anim != nullptr ? anim->GetLoops() : 0;
  if (loops <= 0) return;
  const double offset = type != nullptr ? type->angleOffset : 0.0;
  double a = std::fmod(static_cast<double>(angle) - offset, kTwoPi);
  if (!std::isfinite(a)) a = 0.0;
  if (a < 0.0) a += kTwoPi;
  // Picks the nearest row: with 8 rows and no offset, a quarter turn gives 2.5 and so row 2, while
  // 350 degrees gives 8.28, row 8, which wraps to row 0.
  int32_t loop = static_cast<int32_t>(loops * a / kTwoPi + 0.5);
  if (loop >= loops) loop = 0;
  body->SetLoop(loop);
  if (g_pThornwall != nullptr && g_pThornwall->GetHighDetail())
    body->SetRotation(loop * 360.0 / loops - (static_cast<double>(angle) - offset) * kDegreesPerRadian);
}

void Enemy::Remove() {
  // Makes a second call harmless, so the game is told once and the alive count drops once.
  if (body == nullptr && shadow == nullptr && healthBar == nullptr) return;
  Thornwall* game = g_pThornwall;
  if (game != nullptr) game->ReleaseEnemy(*this);
  active = false;
  dead = true;
  delete healthBar;
  healthBar = nullptr;
  if (body != nullptr) {
    body->DeleteAllModifiers();
    delete body;
    body = nullptr;
    if (game != nullptr) game->AddEnemiesAlive(-1);
  }
  delete shadow;
  shadow = nullptr;
}

// Frees the actors without informing the game: no release and no change to the alive count, unlike
// Remove.
void Enemy::Discard() {
  delete healthBar;
  healthBar = nullptr;
  delete body;
  body = nullptr;
  delete shadow;
  shadow = nullptr;
}

// The record is copied with its raw pointers, so the actors now belong to the copy in the list,
// and the source must not be removed or discarded. An enemy without a leader becomes its own.
Enemy& Enemy::AddTo(StableList<Enemy>& enemies, const Enemy& record) {
  Enemy& added = enemies.Add(record);
  added.self = enemies.HandleOf(enemies.LastAdded());
  if (added.leader.IsNull()) added.leader = added.self;
  if (added.healthBar != nullptr) added.healthBar->SetSources(&added.hp, &added.maxHp);
  return added;
}

void Enemy::DiscardAll(StableList<Enemy>& enemies) {
  for (int32_t i = 0; i < enemies.Count(); ++i) {
    // Has to come before Clear, while the pointers to the actors can still be reached.
    if (enemies.IsLive(i)) enemies[i].Discard();
  }
  enemies.Clear();
}
