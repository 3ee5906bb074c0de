// The economy in play: the level's money, the profile's lab points, the lab
// upgrades owned for this game, the game speed with the re-timing of
// everything animated, and the decorative coins.
#include <cstdint>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/FormatText.h"
#include "scene/core/ClassIds.h"
#include "scene/modifiers/Cycler.h"
#include "scene/particles/ParticleRect.h"
#include "scene/widgets/Label.h"

namespace {

// Keeps the level's money, the lab points and the game speed, and spawns and clears the coins.
// Money and lab points are summed in 64 bits, but treat the limits differently: AddMoney refuses a
// result out of range, while AddManna holds it at the int32 limit. SetGameSpeed stores the new
// speed and passes it on to the effects, defenses, enemies, bugs, area layers and coins already in
// play.
int32_t Held(int64_t v) { return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v)); }

// A layer's one pass in milliseconds at the game speed.
int32_t LayerMs(float seconds, float speed) {
  // Half a second at speed 2 gives 500 / 2 = 250 ms.
  const double ms = static_cast<double>(seconds) * 1000.0 / speed;
  // Written as a negated test so that NaN ends here too; the cap below keeps the cast within
  // int32.
  if (!(ms >= 0.0)) return 0;
  return ms >= 2.0e9 ? 2000000000 : static_cast<int32_t>(ms);
}

// The length is worked out from the effect's own seconds each time, not from the cycler's present
// duration, so repeated speed changes do not add up.
void RetimeLayer(Actor* layer, float seconds, float speed) {
  if (layer == nullptr) return;
  if (Cycler* cycler = static_cast<Cycler*>(layer->FindModifierByClass(classid::kCycler))) {
    Thornwall::RetimeAnimation(cycler, LayerMs(seconds, speed));
  }
}

}  // namespace

// Returns false with the money untouched when the sum would be negative: with 50 in hand, -60 is
// refused and -50 leaves 0. A delta of 0 just refreshes the display.
bool Thornwall::AddMoney(int32_t delta) {
  const int64_t result = static_cast<int64_t>(_money) + delta;
  if (result < 0 || result > INT32_MAX) return false;
  _money = static_cast<int32_t>(result);
  RefreshMoneyDisplay();
  return true;
}

void Thornwall::AddManna(int32_t labPoints) { AddManna(labPoints, false); }

void Thornwall::AddManna(int32_t labPoints, bool uncounted) {
  Profile* current = CurrentProfile();
  if (current) current->labPoints = Held(int64_t{current->labPoints} + labPoints);
  // The level's tally grows even without a profile; uncounted points reach the profile alone.
  if (!uncounted) _levelLabPoints = Held(int64_t{_levelLabPoints} + labPoints);
  if (current == nullptr || GetState() != TWScript::kPlaying) return;
  Item* hud = GetHudTree();
  Item* button = hud ? hud->FindChild(L"labButton") : nullptr;
  if (Label* label = button ? dynamic_cast<Label*>(button->FindChild(L"skillPointsLabel")) : nullptr) {
    label->SetText(FormatText128(L"%i", {current->labPoints}));
  }
}

bool Thornwall::HasUpgrade(uint32_t mask) const {
  // One shared bit is enough; the mask need not be owned in full.
  if ((_ownedUpgrades & mask) == 0) return false;
  return _collaborators->IsRuleAllowed(kRuleNoGlobalUpgrades);
}

void Thornwall::SetGameSpeed(float speed) {
  // Stops zero, negatives and NaN, since the speed is a divisor in LayerMs.
  if (!(speed > 0.0f)) return;
  _gameSpeed = speed;
  for (EffectSlot& slot : _effectSlots) {
    if (slot.effect) slot.effect->SetTimescale(speed);
  }
  for (int32_t i = 0; i < _defenses.Count(); ++i) {
    if (_defenses.IsLive(i)) _defenses[i].SetSpeed(speed);
  }
  for (int32_t i = 0; i < _enemies.Count(); ++i) {
    if (_enemies.IsLive(i)) _enemies[i].RetimeAnimation(speed);
  }
  SetBugsAnimationSpeed(speed);
  for (AreaEffectType& effect : _areaEffects) {
    RetimeLayer(effect.layer1, effect.animationDuration, speed);
    RetimeLayer(effect.layer2, effect.animationDuration, speed);
  }
  for (FlyingCoin& coin : _coins) coin.SetSpeed(speed);
}

void Thornwall::SpawnCoins(int32_t count, float x, float y, float height) {
  if (!_highDetail || count <= 0) return;
  for (int32_t i = 0; i < count; ++i) {
    FlyingCoin coin;
    coin.Create(x, y, height);
    _coins.Add(coin);
  }
}

void Thornwall::ClearCoins() {
  // Each coin is destroyed before the list forgets it.
  for (FlyingCoin& coin : _coins) coin.Destroy();
  _coins.Clear();
}
