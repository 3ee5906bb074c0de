// The application's side of the HUD: the calls that reach it (they do
// nothing while there is no state script), and HudRules, what the HUD reads
// of the game.
//
// Least forms (marked below) stand where the part of the game that owns the
// rule is not written yet: buy and upgrade prices, the salvage value, the
// bug kinds' numbers, the bugs in play, the lab's availability. Each is
// replaced by its owner's operation when that part lands.
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/BugHouse.h"
#include "game/core/board/LevelObj.h"
#include "game/core/data/TextTable.h"
#include "game/core/play/ChallengeList.h"
#include "game/core/units/DefenseType.h"
#include "game/screens/HUD.h"

HUD* Thornwall::GetHud() { return _script ? &_script->GetHud() : nullptr; }

void Thornwall::BuildHud() {
  HUD* hud = GetHud();
  if (!hud) return;
  hud->SetRules(&_hudServices);
  hud->ApplyTuning(_hudTuning, _statBars);
  hud->Build();
}

void Thornwall::UpdateShopButtons() {
  if (HUD* hud = GetHud()) hud->UpdateShopButtons();
}
void Thornwall::ShowBedPanel() {
  if (HUD* hud = GetHud()) hud->ShowBedPanel();
}
void Thornwall::UpdateWaveLabel() {
  if (HUD* hud = GetHud()) hud->UpdateWaveLabel();
}
void Thornwall::StartReadyButtonSlide() {
  if (HUD* hud = GetHud()) hud->StartReadyButtonSlide();
}
void Thornwall::HidePanelButtons() {
  if (HUD* hud = GetHud()) hud->HidePanelButtons();
}
void Thornwall::ShowPestPanel() {
  if (HUD* hud = GetHud()) hud->ShowPestPanel();
}
void Thornwall::PreviewUpgradeStats() {
  if (HUD* hud = GetHud()) hud->PreviewUpgradeStats();
}
void Thornwall::PreviewFertilizeStats() {
  if (HUD* hud = GetHud()) hud->PreviewFertilizeStats();
}
void Thornwall::ShowDefenseStats() {
  if (HUD* hud = GetHud()) hud->ShowDefenseStats();
}
void Thornwall::ShowBugHousePanel() {
  if (HUD* hud = GetHud()) hud->ShowBugHousePanel();
}
void Thornwall::ShowDestroyDialog() {
  if (HUD* hud = GetHud()) hud->ShowDestroyDialog();
}
void Thornwall::RefreshMoneyDisplay() {
  if (HUD* hud = GetHud()) {
    hud->UpdateMoneyRoller();
    hud->UpdateShopButtons();
  }
}

// --- what the HUD reads of the game --------------------------------------------

int32_t Thornwall::HudServices::Money() { return _game._money; }
bool Thornwall::HudServices::BetweenWaves() { return _game._betweenWaves; }
int32_t Thornwall::HudServices::HandholdStep() { return _game._handholdStep; }
bool Thornwall::HudServices::StatusDisplay() { return _game._statusDisplay; }
bool Thornwall::HudServices::RadiusDisplay() { return _game._radiusDisplay; }
bool Thornwall::HudServices::Playing() { return _game.GetState() == TWScript::kPlaying; }
float Thornwall::HudServices::GameSpeed() { return _game._gameSpeed; }
int32_t Thornwall::HudServices::CurrentWave() { return _game._level.currentWave; }
int32_t Thornwall::HudServices::WaveCount() { return _game._level.waveCount; }
bool Thornwall::HudServices::ChallengeLevel() { return _game._level.challenge; }
bool Thornwall::HudServices::IsRuleAllowed(int32_t rule) { return _game.IsRuleAllowed(rule); }
uint32_t Thornwall::HudServices::AllowMask() { return _game._level.allowMask; }
uint32_t Thornwall::HudServices::OwnedUpgrades() { return _game._ownedUpgrades; }
float Thornwall::HudServices::LabData(uint32_t mask) { return _game.LabUpgradeData(mask); }
bool Thornwall::HudServices::IsLabAvailable() { return _game.IsLabAvailable(); }
int32_t Thornwall::HudServices::SkillPoints() {
  const Profile* current = _game.CurrentProfile();
  return current ? current->labPoints : 0;
}
float Thornwall::HudServices::BugReleaseCooldown() { return _game._bugReleaseCooldown; }
float Thornwall::HudServices::WmdCooldown() { return _game._wmdCooldown; }
std::wstring Thornwall::HudServices::Text(const std::wstring& key) {
  return g_pTextTable ? g_pTextTable->GetText(key) : std::wstring();
}
std::wstring Thornwall::HudServices::LevelName() {
  if (_game._level.challenge && g_pChallengeList) return g_pChallengeList->CurrentName();
  const int32_t level = _game._currentLevel;
  if (level < 0 || level >= Level::kLevelInfos) return std::wstring();
  return _game._level.levelInfo[level].name;
}
int32_t Thornwall::HudServices::BedHealth() { return _game._level.flowerHealth; }
int32_t Thornwall::HudServices::BedHealthMax() { return _game._level.flowerHealthMax; }
float Thornwall::HudServices::RecoverManna() { return _game._level.recoverManna; }
void Thornwall::HudServices::HideToolTip() { _game.HideToolTip(); }

// Least form: the price of level 0, without the lab's discount
// (DefenseType::BuyCost).
int32_t Thornwall::HudServices::BuyCost(int32_t kind) {
  return kind >= 1 && kind < DefenseType::kKinds ? GetDefenseType(kind).stats[0].cost : 0;
}
Defense* Thornwall::HudServices::SelectedDefense() { return _game._defenses.Get(_game._selectedDefense); }
// Least forms of the upgrade rules (Defense::CanUpgrade,
// GadgetUpgradeCost, PlantUpgradeCost, Salvage): the next level's price,
// none at the top level, and half of the first price back.
int32_t Thornwall::HudServices::GadgetUpgradeCost(const Defense& defense) {
  if (defense.level < 0 || defense.level >= DefenseType::kLevels - 1) return 0;
  return GetDefenseType(defense.kind).stats[defense.level + 1].cost;
}
bool Thornwall::HudServices::CanUpgrade(const Defense& defense) {
  const int32_t cost = GadgetUpgradeCost(defense);
  return cost > 0 && cost <= _game._money;
}
int32_t Thornwall::HudServices::PlantUpgradeCost(const Defense& defense) { return GadgetUpgradeCost(defense); }
int32_t Thornwall::HudServices::SalvageValue(const Defense& defense) { return BuyCost(defense.kind) / 2; }

BugHouse* Thornwall::HudServices::House(int32_t index) {
  LevelObj* object = _game._level.GetObject(index);
  return object && object->kind == LevelObj::kBugHouse ? static_cast<BugHouse*>(object) : nullptr;
}
// Least forms of the bug houses' and bugs' side (the selection of a house or
// a bug, BugHouse::GetSummonCost / GetUpgradeCost / CanAffordUpgrade, the
// bug kinds and the bugs in play): nothing selected, no prices, no bugs.
BugHouse* Thornwall::HudServices::SelectedHouse() { return nullptr; }
int32_t Thornwall::HudServices::SummonCost(const BugHouse&) { return 0; }
int32_t Thornwall::HudServices::HouseUpgradeCost(const BugHouse&) { return 0; }
bool Thornwall::HudServices::CanAffordHouseUpgrade(const BugHouse&) { return false; }
int32_t Thornwall::HudServices::BugsInPlay(const BugHouse& house) { return house.bugsOnField; }
HudBugKind Thornwall::HudServices::BugKind(int32_t, int32_t) { return HudBugKind(); }
bool Thornwall::HudServices::SelectedBug(HudBugView&) { return false; }
Enemy* Thornwall::HudServices::SelectedEnemy() { return _game._enemies.Get(_game._forcedTarget); }
