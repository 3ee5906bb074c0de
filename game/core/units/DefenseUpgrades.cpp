// What the player does to a placed defense besides moving it: paid gadget
// upgrades, the plants' growth and fertilizer, the super kinds, salvage and
// mulch; and the shop's prices and ranges of new defenses.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/GameAudio.h"
#include "game/core/units/Defense.h"
#include "game/core/units/DefenseType.h"
#include "game/screens/HUD.h"
#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"
#include "shell/util/DebugStream.h"

namespace {

Thornwall& Game() { return *GetThornwall(); }

// Several rule ids are worded as bans, such as kRuleNoGrowth, yet true means that the action may
// go ahead.
bool Allowed(int32_t rule) { return Game().Collaborators().IsRuleAllowed(rule); }

void Play(const wchar_t* sound) {
  if (g_pGameAudio) g_pGameAudio->PlayAudio(sound);
}

// The negated test also catches NaN, so NaN and values from 2.0e9 up in size give 0 rather than an
// undefined cast. -3.7 gives -3.
int32_t Trunc(float v) {
  if (!(v > -2.0e9f && v < 2.0e9f)) return 0;
  return static_cast<int32_t>(v);
}

// A price with the family's lab discount when it is owned.
int32_t FamilyPrice(bool plant, int32_t price) {
  Thornwall& game = Game();
  const uint32_t bit = plant ? Defense::kPlantDiscountBit : Defense::kGadgetDiscountBit;
  return game.HasUpgrade(bit) ? DefenseType::Discounted(game.LabUpgradeData(bit), price) : price;
}

float RangeFactor(bool plant) {
  Thornwall& game = Game();
  const uint32_t bit = plant ? Defense::kPlantRangeBit : Defense::kGadgetRangeBit;
  return game.HasUpgrade(bit) ? game.LabUpgradeData(bit) : 1.0f;
}

// A level outside 0 to 3 costs 0, and GetDefenseType covers a kind out of range.
int32_t LevelCost(int32_t kind, int32_t level) {
  if (level < 0 || level >= DefenseType::kLevels) return 0;
  return GetDefenseType(kind).stats[level].cost;
}

}  // namespace

// --- prices of new defenses ---------------------------------------------------------

int32_t DefenseType::Discounted(float data, int32_t price) {
  // Computed in double and then held to the int32 range: 0.75 of 50 is 37.5, plus 0.5 is 38. NaN
  // fails the next comparison and returns INT32_MIN.
  const double v = std::trunc(static_cast<double>(data) * price + 0.5);
  if (!(v > -2147483648.0)) return INT32_MIN;
  return v >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(v);
}

int32_t DefenseType::BuyCost(int32_t kind) { return FamilyPrice(Defense::IsPlantKind(kind), LevelCost(kind, 0)); }

float DefenseType::BuyRange(int32_t kind) {
  return GetDefenseType(kind).stats[0].attackRange * RangeFactor(Defense::IsPlantKind(kind));
}

// --- the next step's price --------------------------------------------------------------

bool Defense::FindSuperForm(int32_t kind, SuperForm& form) {
  // Each form holds the super kind, the lab bit that unlocks it and the rule that permits it. The
  // super kinds themselves reach the default, so the chain is one step long; form is left
  // untouched there.
  switch (kind) {
    case kGnome: form = {kSuperGnome, kSuperGnomeBit, 1}; return true;
    case kCherub: form = {kCupid, kCupidBit, 3}; return true;
    case kFlamingo: form = {kSuperFlamingo, kSuperFlamingoBit, 5}; return true;
    case kSunflower: form = {kSuperSunflower, kSuperSunflowerBit, 7}; return true;
    case kDigitalis: form = {kPoisonPlant, kPoisonPlantBit, 9}; return true;
    case kCactus: form = {kSneezingCactus, kSneezingCactusBit, 11}; return true;
    default: return false;
  }
}

// Below the top level this is the next level's cost; at the top it is the super kind's level 0
// cost once its lab upgrade is owned. A result of 0 can also mean that no step exists, so it does
// not tell whether an upgrade is possible.
int32_t Defense::GadgetUpgradeCost() const {
  if (IsPlant()) return 0;
  int32_t price = 0;
  SuperForm form{};
  if (level < kTopLevel) {
    price = LevelCost(kind, level + 1);
  } else if (FindSuperForm(kind, form) && Game().HasUpgrade(form.labBit)) {
    price = LevelCost(form.kind, 0);
  }
  return FamilyPrice(false, price);
}

// The amount Fertilize charges. At the top level it needs both the lab upgrade and the rule before
// it quotes the super kind's cost.
int32_t Defense::PlantUpgradeCost() const {
  if (IsGadget()) return 0;
  int32_t price = 0;
  SuperForm form{};
  if (level < kTopLevel) {
    price = LevelCost(kind, level + 1);
  } else if (FindSuperForm(kind, form) && Game().HasUpgrade(form.labBit) && Allowed(form.rule)) {
    price = LevelCost(form.kind, 0);
  }
  return FamilyPrice(true, price);
}

bool Defense::CanUpgrade() const {
  if (!Allowed(kRuleNoGadgetUpgrade) || IsPlant()) return false;
  if (level >= kTopLevel) {
    // These have no super form, so the FindSuperForm test below would let them through; they are
    // stopped here.
    if (kind == kSuperGnome || kind == kCupid || kind == kSuperFlamingo) return false;
    SuperForm form{};
    if (FindSuperForm(kind, form) && (!Game().HasUpgrade(form.labBit) || !Allowed(form.rule))) return false;
  }
  return Game().GetMoney() >= GadgetUpgradeCost();
}

// --- the step itself ---------------------------------------------------------------------

void Defense::Upgrade() {
  Thornwall& game = Game();
  if (!type) return;
  int32_t newLevel = level + 1;
  int32_t newKind = kind;
  if (level >= kTopLevel) {
    SuperForm form{};
    if (!FindSuperForm(kind, form) || !game.HasUpgrade(form.labBit) || !Allowed(form.rule)) return;
    newKind = form.kind;
    newLevel = 0;
  }
  // Asked before level and kind change, because the cost is worked out from both. For a plant it
  // is 0, so a step already paid through Fertilize is not charged twice.
  const int32_t price = GadgetUpgradeCost();
  if (!game.AddMoney(-price)) return;
  // A plant's step was paid with its fertilizer (or is free growth); its
  // value still rises by the step's listed price.
  const int64_t added = IsGadget() ? price : FamilyPrice(true, LevelCost(newKind, newLevel));
  // Added in 64 bits and clamped, so the total cannot wrap. SalvageValue takes its share from this
  // sum.
  invested = static_cast<int32_t>(std::clamp<int64_t>(int64_t{invested} + added, INT32_MIN, INT32_MAX));
  const float oldRange = range;

  if (newKind == kind) {
    stats = &type->stats[newLevel];
    level = newLevel;
    if (IsPlant() && level == kTopLevel) {
      if (growthBar) growthBar->SetVisible(false);
      if (Allowed(kRuleNoBuds) && budActor) {
        bud = true;
        budActor->SetPosition(om::Point(Trunc(x), Trunc(y) + 1));
        if (!budActor->GetParent()) game.GetObjectLayer().AddChild(budActor);
        budActor->SetVisible(true);
        game.SpawnEffect(type->events[DefenseType::kBudEvent], body);
        if (game.GetFirstBudHint() == 0) {
          game.SetFirstBudHint(1);
          game.Collaborators().CheckFirstBudTrigger(game.GetCurrentLevel() + 1);
        }
      }
    }
    game.SpawnEffect(type->events[DefenseType::kUpgradeEvent], body);
    if (kind == kSuperFlamingo) {
      // The companion runs through this whole method, its own GadgetUpgradeCost included. Its kind
      // is not kSuperFlamingo, so the call goes one level deep.
      if (Defense* companion = FindCompanion()) companion->Upgrade();
    }
  } else {
    if (kind == kCherub && budActor) {
      // Detached from its parent before the delete, so the layer keeps no pointer to it; the null
      // then makes later budActor checks skip it.
      if (Item* parent = budActor->GetParent()) parent->DetachChild(budActor);
      budActor->DeleteAllModifiers();
      delete budActor;
      budActor = nullptr;
    }
    if (IsPlant()) {
      if (growthBar) growthBar->SetVisible(game.GetRadiusDisplay());
      growth = 0;
    }
    // This branch does not assign stats itself, so SetKind has to leave type and stats on the new
    // kind before the spawn effect and the range below read them.
    SetKind(newKind);
    level = newLevel;
    if (newKind == kSuperFlamingo) {
      // The companion stands exactly on the superflamingo's spot.
      game.AddDefense(kFlamingoCompanion, om::Point(Trunc(x), Trunc(y)));
    }
    game.SpawnEffect(type->events[DefenseType::kSpawnEvent], body);
  }

  // A defense still being built keeps its state; otherwise it returns to idle with a fresh fire
  // timer.
  if (state != DefenseState::Building) {
    state = DefenseState::Idle;
    SetAnimState(DefenseType::kIdle);
    ResetFireTimer();
  }
  HUD* hud = game.GetHud();
  if (hud && !self.IsNull() && game.GetSelectedDefense() == self) {
    if (IsPlant()) {
      hud->ShowPlantPanel();
    } else {
      hud->ShowGadgetPanel();
    }
  }
  SetSpeed(game.GetGameSpeed());
  for (int32_t i = 0; i < kPips; ++i) {
    // Pips up to and including the level show cel 1: level 2 sets pips 0 to 2, and level 0 still
    // sets the first.
    if (levelPips[i]) levelPips[i]->SetCel(i <= level ? 1 : 0);
  }
  range = stats->attackRange * RangeFactor(IsPlant());
  rangeSquared = range * range;
  // A changed range: the radius layer erases the larger ring (the others
  // are drawn again under it) and the selection ring takes the new one.
  if (range != oldRange) {
    const float centre[2] = {x, y};
    game.GetRadiusLayer().EraseAt(centre, std::max(range, oldRange));
    if (game.GetSelectedDefense() == self) game.RefreshSelectionRing();
  }
  // Growth beyond the threshold carries over to the next step.
  if (growth >= kGrowthThreshold) growth -= kGrowthThreshold;
  target.Reset();
  if (IsPlant()) {
    Play(L"sf_plantUpgrade");
  } else if (kind != kFlamingoCompanion) {
    Play(L"sf_gadgetUpgrade");
  }
}

// Works once per plant until OnWaveEnd clears the flag. Below the top level the full price of the
// next step buys growth, and the step follows when the threshold is reached; at the top level it
// buys the super kind directly.
void Defense::Fertilize() {
  Thornwall& game = Game();
  if (!IsPlant() || fertilized) return;
  SuperForm form{};
  // At the top level a fertilizer only buys the super kind: without it,
  // nothing is paid and nothing changes.
  if (level >= kTopLevel &&
      (!FindSuperForm(kind, form) || !game.HasUpgrade(form.labBit) || !Allowed(form.rule))) {
    return;
  }
  if (!game.AddMoney(-PlantUpgradeCost())) return;
  Play(L"sf_plantFertilize");
  if (level >= kTopLevel) {
    Upgrade();
  } else {
    growth += game.HasUpgrade(kStrongFertilizerBit) ? 2 * kGrowthPerFertilizer : kGrowthPerFertilizer;
    if (growth >= kGrowthThreshold) Upgrade();
  }
  fertilized = true;
  if (iconActor) {
    if (!iconActor->GetParent()) game.GetObjectLayer().AddChild(iconActor);
    iconActor->SetVisible(true);
  }
}

void Defense::OnWaveEnd() {
  Thornwall& game = Game();
  if (IsGadget()) {
    fireTimer = 0.0f;
    return;
  }
  // Cleared before the growth rule is asked, so a plant can be fertilized again even where growth
  // is not allowed.
  fertilized = false;
  if (!Allowed(kRuleNoGrowth)) return;
  if (iconActor) iconActor->SetVisible(false);
  if (level < kTopLevel) {
    growth += kGrowthPerWave;
    if (growth >= kGrowthThreshold) Upgrade();
  }
  HUD* hud = game.GetHud();
  if (hud && !self.IsNull() && game.GetSelectedDefense() == self) hud->RefreshSelectionPanel();
}

int32_t Defense::SalvageValue() const {
  const bool plant = IsPlant();
  const uint32_t better = plant ? kMulchBit : kGadgetSalvageBit;
  // Multiplied in 64 bits before dividing, since three times a large sum would overflow int32.
  // With 250 invested this gives 187; without the lab upgrade a plant gives 62 and a gadget 125.
  if (Game().HasUpgrade(better)) return static_cast<int32_t>(int64_t{invested} * 3 / 4);
  return plant ? invested / 4 : invested / 2;
}

// With perform false it merely quotes the refund. The amount is returned either way, and this
// method makes no AddMoney call itself.
int32_t Defense::Salvage(bool perform) {
  Thornwall& game = Game();
  const bool plant = IsPlant();
  const int32_t refund = SalvageValue();
  if (!perform) return refund;
  Play(plant ? L"sf_plantMulch" : L"sf_gadgetSalvage");
  // The record goes with RemoveDefense: everything needed after it is kept.
  const bool withCompanion = kind == kSuperFlamingo;
  const float px = x;
  const float py = y;
  game.RemoveDefense(self);
  if (withCompanion) {
    StableList<Defense>& list = game.GetDefenses();
    bool removed = false;
    for (int32_t i = 0; i < list.Count() && !removed; ++i) {
      // Upgrade placed the companion on the superflamingo's spot, so position identifies it. The
      // superflamingo is removed before the search, and the first match ends it.
      if (list.IsLive(i) && list[i].x == px && list[i].y == py) {
        game.RemoveDefense(list[i].self);
        removed = true;
      }
    }
    if (!removed) om::DebugStream() << L"Defense::Salvage() - no companion stands at the superflamingo's spot";
  }
  return refund;
}
