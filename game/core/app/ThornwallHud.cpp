// The application's side of the HUD: the calls that reach it (they do
// nothing while there is no state script), and HudRules, what the HUD reads
// of the game.
//
// Least forms (marked below) stand where the part of the game that owns the
// rule is not written yet: the bug kinds' numbers, the bugs in play, the
// lab's availability. Each is
// replaced by its owner's operation when that part lands.
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/BugHouse.h"
#include "game/core/board/LevelObj.h"
#include "game/core/data/TextTable.h"
#include "game/core/play/ChallengeList.h"
#include "game/core/units/BugType.h"
#include "game/core/units/DefenseType.h"
#include "game/screens/HUD.h"

// Links the game and its HUD in both directions. Calls from the game go through GetHud, which
// yields null until there is a state script, so each forwarder checks it and otherwise drops the
// call. In the other direction BuildHud hands the HUD a services object whose methods read the
// game's fields at the moment they are called. Lookups that find nothing answer with null, zero,
// false or an empty value, which the HUD has to allow for.
HUD* Thornwall::GetHud() { return _script ? &_script->GetHud() : nullptr; }

// The services and the tuning are handed over before Build, so that they are in place when the HUD
// is put together. CmdLabBack comes through here again when play resumes, so this can run more
// than once in a level.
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
// The shop buttons are refreshed together with the roller because what can be bought depends on
// the money. AddMoney ends here after each accepted change.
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
// True in the playing state only; a pause, such as the one CmdLab sets, makes it false.
bool Thornwall::HudServices::Playing() { return _game.GetState() == TWScript::kPlaying; }
float Thornwall::HudServices::GameSpeed() { return _game._gameSpeed; }
int32_t Thornwall::HudServices::CurrentWave() { return _game._level.currentWave; }
int32_t Thornwall::HudServices::WaveCount() { return _game._level.waveCount; }
bool Thornwall::HudServices::ChallengeLevel() { return _game._level.challenge; }
// Without a challenge list every rule counts as allowed.
bool Thornwall::HudServices::IsRuleAllowed(int32_t rule) { return _game.IsRuleAllowed(rule); }
uint32_t Thornwall::HudServices::AllowMask() { return _game._level.allowMask; }
uint32_t Thornwall::HudServices::OwnedUpgrades() { return _game._ownedUpgrades; }
// The lowest set bit of the mask picks the entry: 0x6 reads entry 1 and ignores bit 2. An empty
// mask gives 1.0, which is neutral for a factor.
float Thornwall::HudServices::LabData(uint32_t mask) { return _game.LabUpgradeData(mask); }
bool Thornwall::HudServices::IsLabAvailable() { return _game.IsLabAvailable(); }
// Without a current profile the HUD shows 0 points.
int32_t Thornwall::HudServices::SkillPoints() {
  const Profile* current = _game.CurrentProfile();
  return current ? current->labPoints : 0;
}
float Thornwall::HudServices::BugReleaseCooldown() { return _game._bugReleaseCooldown; }
float Thornwall::HudServices::WmdCooldown() { return _game._wmdCooldown; }
std::wstring Thornwall::HudServices::Text(const std::wstring& key) {
  // A missing text table gives an empty string, not the key.
  return g_pTextTable ? g_pTextTable->GetText(key) : std::wstring();
}
std::wstring Thornwall::HudServices::LevelName() {
  // A challenge is named by the challenge list. If that list does not exist, the name falls
  // through to the campaign level's.
  if (_game._level.challenge && g_pChallengeList) return g_pChallengeList->CurrentName();
  const int32_t level = _game._currentLevel;
  // The current level is checked against the size of levelInfo before it is used as an index.
  if (level < 0 || level >= Level::kLevelInfos) return std::wstring();
  return _game._level.levelInfo[level].name;
}
int32_t Thornwall::HudServices::BedHealth() { return _game._level.flowerHealth; }
int32_t Thornwall::HudServices::BedHealthMax() { return _game._level.flowerHealthMax; }
float Thornwall::HudServices::RecoverManna() { return _game._level.recoverManna; }
void Thornwall::HudServices::HideToolTip() { _game.HideToolTip(); }

int32_t Thornwall::HudServices::BuyCost(int32_t kind) {
  // Kinds run from 1 to kKinds - 1. Others cost 0 here, so a price of 0 does not prove that the
  // kind can be bought.
  return kind >= 1 && kind < DefenseType::kKinds ? DefenseType::BuyCost(kind) : 0;
}
// The selection is kept as a handle and looked up on each call, so the result is to be used at
// once and checked for null, not stored.
Defense* Thornwall::HudServices::SelectedDefense() { return _game._defenses.Get(_game._selectedDefense); }
int32_t Thornwall::HudServices::GadgetUpgradeCost(const Defense& defense) { return defense.GadgetUpgradeCost(); }
bool Thornwall::HudServices::CanUpgrade(const Defense& defense) { return defense.CanUpgrade(); }
int32_t Thornwall::HudServices::PlantUpgradeCost(const Defense& defense) { return defense.PlantUpgradeCost(); }
int32_t Thornwall::HudServices::SalvageValue(const Defense& defense) { return defense.SalvageValue(); }

BugHouse* Thornwall::HudServices::House(int32_t index) {
  LevelObj* object = _game._level.GetObject(index);
  // The kind is tested before the cast, which has no check of its own. An object of another kind
  // gives null, the same as no object at that index.
  return object && object->kind == LevelObj::kBugHouse ? static_cast<BugHouse*>(object) : nullptr;
}
// The bug houses' and bugs' side: the selected house or bug, the houses'
// prices and the bug kinds' numbers.
BugHouse* Thornwall::HudServices::SelectedHouse() {
  LevelObj* object = _game._selectedObject;
  return object && object->kind == LevelObj::kBugHouse && _game.IsLevelObject(object) ? static_cast<BugHouse*>(object)
                                                                                        : nullptr;
}
int32_t Thornwall::HudServices::SummonCost(const BugHouse& house) { return house.GetSummonCost(); }
int32_t Thornwall::HudServices::HouseUpgradeCost(const BugHouse& house) { return house.GetUpgradeCost(); }
bool Thornwall::HudServices::CanAffordHouseUpgrade(const BugHouse& house) { return house.CanAffordUpgrade(); }
int32_t Thornwall::HudServices::BugsInPlay(const BugHouse& house) { return house.bugsOnField; }
// Collects one bug kind's numbers for one level. An unknown kind returns the view as constructed,
// with nothing filled in.
HudBugKind Thornwall::HudServices::BugKind(int32_t kind, int32_t level) {
  HudBugKind view;
  if (kind < 0 || kind >= BugType::kKinds) return view;
  const BugType& type = GetBugType(kind);
  // The level is clamped, not refused: -1 reads the first level's numbers, and kLevels or more
  // reads the last one's. The same index then serves each per-level array below.
  const int32_t at = level < 0 ? 0 : (level >= BugType::kLevels ? BugType::kLevels - 1 : level);
  view.maxDeployed = type.maxDeployed[at];
  view.spawnNumber = type.spawnNumber[at];
  view.bugCost = type.bugCost[at];
  // Points into the bug type's own table, so the view holds no copy and sees later changes to it.
  view.stats = &type.stats[at];
  view.damageBarMax1 = type.damageBarMax1;
  view.damageBarMax2 = type.damageBarMax2;
  view.slowBarMax = type.slowBarMax;
  view.rangeBarMax1 = type.rangeBarMax1;
  view.rangeBarMax2 = type.rangeBarMax2;
  return view;
}
bool Thornwall::HudServices::SelectedBug(HudBugView& view) {
  const Bug* bug = _game.GetBug(_game._selectedBug);
  // On false the view is left as the caller passed it, so its fields mean something only after
  // true.
  if (!bug) return false;
  view.body = bug->body;
  view.kind = bug->kind;
  view.level = bug->level;
  view.hp = bug->hp;
  view.maxHp = bug->maxHp;
  // The panel's stopped flag is the bug's hold flag.
  view.stopped = bug->hold;
  view.displayName = bug->name;
  view.stats = bug->stats;
  return true;
}
Enemy* Thornwall::HudServices::SelectedEnemy() { return _game._enemies.Get(_game._forcedTarget); }
