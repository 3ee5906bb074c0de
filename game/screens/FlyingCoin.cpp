/*
 * Throws a coin, moves it under gravity with damped bounces and fades it out. Create makes the
 * actor and draws the random throw, and Update then advances position, life and alpha until it
 * sets done. Update frees nothing, so the owner of the record must call Destroy.
 */
#include "game/screens/FlyingCoin.h"

#include <cmath>
#include <numbers>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/GameAudio.h"
#include "platform/system/Random.h"
#include "scene/core/Actor.h"
#include "scene/core/ClassIds.h"
#include "scene/modifiers/Cycler.h"

namespace {

constexpr int32_t kLoopForever = 2147483647;
constexpr float kViewSlope = 0.70710678f;  // height drawn along a 45 degree view

// The negated test also catches NaN, which gives 0 like a value out of range; converting either to
// an integer would be undefined.
int32_t Trunc(float v) {
  if (!(v > -2.0e9f && v < 2.0e9f)) return 0;
  return static_cast<int32_t>(v);
}

// A period of 500 at speed 2 gives 250. A speed that isn't above 0 keeps the period, and the cap
// keeps tiny speeds within int32_t.
int32_t SpinMs(int32_t period, float speed) {
  if (!(speed > 0.0f)) return period;
  const double ms = static_cast<double>(period) / speed;
  return ms >= 2.0e9 ? 2000000000 : static_cast<int32_t>(ms);
}

// A random number from 0 to 1.
float Unit() { return static_cast<float>(plat::Rand() & 32767) / 32767.0f; }

}  // namespace

// Overwrites actor without freeing it, so a record that still owns one needs Destroy first.
void FlyingCoin::Create(float px, float py, float height) {
  Thornwall* game = GetThornwall();
  const int32_t order = game ? game->GetMiscSettings().drawOrderObjectsOffset : 100;
  const float speed = game ? game->GetGameSpeed() : 1.0f;
  actor = new Actor();
  actor->SetName(L"Flying Coin");
  actor->SetAnim(L"flyingCoin", actor->GetLoop(), actor->GetCel());
  actor->SetOrigin(om::Point(actor->GetWidth() / 2, actor->GetHeight() / 2));
  actor->SetPriority(order);
  actor->SetPosition(om::Point(Trunc(px), Trunc(py)));
  spinPeriod = plat::Rand() % 200 + 400;
  actor->AddModifier(new Cycler(SpinMs(spinPeriod, speed), L"", 1, kLoopForever), nullptr);
  if (game) game->GetObjectLayer().AddChild(actor);
  x = px;
  y = py;
  z = height;
  done = false;
  bounced = false;
  life = kLifeMs;
  lifeRemainder = 0.0f;
  const float s = static_cast<float>(plat::Rand() % 75 + 75);
  // The elevation: Unit() 0 gives pi/4 and 1 gives pi/2. Its cosine shares out the ground speed
  // and its sine the upward speed.
  const float e = std::numbers::pi_v<float> / 4.0f * (1.0f + Unit());
  const float a = 2.0f * std::numbers::pi_v<float> * Unit();
  vx = std::cos(a) * std::cos(e) * s;
  vy = std::sin(a) * std::cos(e) * s;
  vz = std::sin(e) * s;
}

void FlyingCoin::Update(float dt) {
  if (dt == 0.0f || done) return;
  z += vz * dt;
  if (z <= 0.0f) {
    if (!bounced) {
      if (g_pGameAudio) g_pGameAudio->PlayAudio(L"sf_coin");
      bounced = true;
    }
    z = 0.0f;
    vx *= kBounce;
    vy *= kBounce;
    vz *= -kBounce;
    // A landing at -100 leaves with 65 and flies on; one at -30 leaves with 19.5 and starts the
    // fade. The life test keeps a fading coin from being made younger.
    if (vz <= kRestSpeed && life > kFadeMs) life = kFadeMs;
  } else {
    vz -= kGravity * dt;
  }
  x += vx * dt;
  y += vy * dt;
  const int32_t order = GetThornwall() ? GetThornwall()->GetMiscSettings().drawOrderObjectsOffset : 100;
  if (actor) {
    actor->SetPosition(om::Point(Trunc(x), Trunc(y) + Trunc(-kViewSlope * z)));
    actor->SetPriority(order + Trunc(kViewSlope * z));
  }
  // Whole milliseconds come off life; the rest waits for the next frame.
  lifeRemainder += 1000.0f * dt;
  // A frame of 16.5 ms takes 16 off life and carries 0.5 over.
  const int32_t ms = lifeRemainder >= 2.0e9f ? 2000000000 : Trunc(lifeRemainder);
  lifeRemainder -= static_cast<float>(ms);
  life -= ms;
  if (life > kFadeMs) return;
  if (life <= 0) {
    done = true;
    return;
  }
  // Alpha falls evenly from 255 at 750 ms left; 375 ms give 127.
  if (actor) actor->SetAlpha(life * 255 / kFadeMs);
}

void FlyingCoin::SetSpeed(float gameSpeed) {
  if (!actor || !(gameSpeed > 0.0f)) return;
  if (Cycler* cycler = static_cast<Cycler*>(actor->FindModifierByClass(classid::kCycler))) {
    // Computed from the stored base period, so repeated speed changes don't add up.
    Thornwall::RetimeAnimation(cycler, SpinMs(spinPeriod, gameSpeed));
  }
}

void FlyingCoin::Destroy() {
  if (actor == nullptr) return;
  actor->DeleteAllModifiers();
  // Detached before deletion so that the layer keeps no pointer to a dead actor.
  if (Item* parent = actor->GetParent()) parent->DetachChild(actor);
  delete actor;
  actor = nullptr;
}
