// The player's bugs in the application: the 32 records and their handles,
// the bug houses' commands, and the super weapon's aim and drop.
#include <algorithm>
#include <climits>

#include "game/core/app/Thornwall.h"
#include "game/core/board/BugHouse.h"
#include "game/core/data/GameAudio.h"
#include "game/core/units/BugType.h"
#include "shell/input/MousePosition.h"
#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"
#include "shell/util/DebugStream.h"

namespace {

void PlayCue(const wchar_t* id) {
  if (g_pGameAudio) g_pGameAudio->PlayAudio(id);
}

}  // namespace

Bug* Thornwall::GetBug(RecordHandle handle) {
  return const_cast<Bug*>(static_cast<const Thornwall*>(this)->GetBug(handle));
}

const Bug* Thornwall::GetBug(RecordHandle handle) const {
  if (handle.index < 0 || handle.index >= _bugs.Count()) return nullptr;
  const Bug& bug = _bugs[handle.index];
  return bug.active && bug.serial == handle.generation ? &bug : nullptr;
}

RecordHandle Thornwall::BugHandle(const Bug& bug) const {
  if (_bugs.Count() == 0) return RecordHandle();
  const Bug* first = &_bugs[0];
  const Bug* last = &_bugs[_bugs.Count() - 1];
  if (&bug < first || &bug > last) return RecordHandle();
  return RecordHandle{static_cast<int32_t>(&bug - first), bug.serial};
}

Bug* Thornwall::TakeFreeBug() {
  const int32_t count = _bugs.Count();
  for (int32_t step = 1; step <= count; ++step) {
    const int32_t i = ((_bugCursor + step) % count + count) % count;
    if (!_bugs[i].active) {
      _bugCursor = i;
      return &_bugs[i];
    }
  }
  return nullptr;
}

void Thornwall::UpdateBugs(float dt) {
  for (int32_t i = 0; i < _bugs.Count(); ++i) _bugs[i].Update(dt);
}

void Thornwall::SetBugsAnimationSpeed(float gameSpeed) {
  for (int32_t i = 0; i < _bugs.Count(); ++i) _bugs[i].SetAnimationSpeed(gameSpeed);
}

void Thornwall::ClearBugs() {
  for (int32_t i = 0; i < _bugs.Count(); ++i) {
    Bug& bug = _bugs[i];
    if (bug.active) bug.Remove();
    const uint32_t serial = bug.serial + 1;
    bug = Bug();
    bug.serial = serial;
  }
  _bugCursor = -1;
  _selectedBug.Reset();
  if (g_wmdActor) g_wmdActor->SetVisible(false);
}

void Thornwall::ShowBugHealthBars(bool on) {
  for (int32_t i = 0; i < _bugs.Count(); ++i) {
    Bug& bug = _bugs[i];
    if (!bug.active || !bug.healthBar || bug.state == Bug::kDie) continue;
    const bool selected = GetBug(_selectedBug) == &bug;
    bug.healthBar->SetVisible(bug.spawnDelay >= 0.0f && (on || selected));
  }
}

BugHouse* Thornwall::HouseAt(int32_t index) {
  LevelObj* object = _level.GetObject(index);
  return object && object->kind == LevelObj::kBugHouse ? static_cast<BugHouse*>(object) : nullptr;
}

int32_t Thornwall::WmdPrice() const {
  const int32_t price = GetBugType(BugType::kWidow).bugCost[0];
  if (!HasUpgrade(BugHouse::kDiscountBit)) return price;
  const double v = static_cast<double>(LabUpgradeData(BugHouse::kDiscountBit)) * price + 0.5;
  if (!(v > INT32_MIN)) return INT32_MIN;
  return v >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(v);
}

// --- the super weapon -------------------------------------------------------------

void Thornwall::BeginWmdPlacement() {
  _wmdPlacement = true;
  // The ring of the widow's reach from the radius layer; the pointer's moves
  // carry it over the field.
  const om::Point mouse = om::GetMousePosition();
  ShowRingAt(GetBugType(BugType::kWidow).stats[0].attackRange, mouse.x, mouse.y,
             mouse.x >= 113 && mouse.y <= 535);  // over the play field only
}

void Thornwall::CancelWmdPlacement() {
  _wmdPlacement = false;
  _playFieldActors[1].SetVisible(false);
}

bool Thornwall::DeployWmd(float x, float y) {
  Bug* widow = nullptr;
  for (int32_t i = 0; i < _bugs.Count() && !widow; ++i) {
    if (!_bugs[i].active) widow = &_bugs[i];
  }
  if (!widow) {
    // Every record is in play: nothing is dropped and nothing paid.
    om::DebugStream() << "Thornwall::DeployWmd() - every bug record is in play: no widow";
    CancelWmdPlacement();
    PlayCue(L"sf_invalidPlace");
    return false;
  }
  widow->Spawn(BugType::kWidow);
  widow->x = x;
  widow->y = y;
  // It starts its descent a second's fall above the spot.
  const om::Point above(static_cast<int32_t>(x), static_cast<int32_t>(y - widow->speed * widow->attackTimer));
  if (widow->body) widow->body->SetPosition(above);
  if (g_wmdActor) g_wmdActor->SetPosition(above);
  PlayCue(L"sf_wmdDeploy");
  CancelWmdPlacement();
  // The shop allowed the aim only while the price was affordable; a refused
  // payment still drops the widow.
  AddMoney(-WmdPrice());
  _wmdCooldown = GetBugType(BugType::kWidow).stats[0].rateOfFire;
  Collaborators().UpdateShopButtons();
  return true;
}

// --- the bug houses' commands -------------------------------------------------------

namespace {

// A summon button (the HUD enables it only while the step is allowed and
// affordable): an unbuilt house is built, a built one releases its bugs. A
// step the money does not cover is not taken (it would be free).
void Summon(Thornwall& game, BugHouse* house) {
  if (!house) return;
  if (house->state == BugHouse::kNotBuilt) {
    if (game.GetMoney() >= house->GetUpgradeCost()) house->Upgrade();
  } else if (game.GetMoney() >= house->GetSummonCost()) {
    house->SpawnBugs();
  }
}

}  // namespace

void Thornwall::CmdBug01() { Summon(*this, HouseAt(0)); }
void Thornwall::CmdBug02() { Summon(*this, HouseAt(1)); }
void Thornwall::CmdBug03() { Summon(*this, HouseAt(2)); }

void Thornwall::CmdObjectUse() {
  if (_selectedObject && _selectedObject->kind == LevelObj::kBugHouse && IsLevelObject(_selectedObject)) {
    Summon(*this, static_cast<BugHouse*>(_selectedObject));
  }
}

void Thornwall::UpgradeSelectedBugHouse() {
  if (!_selectedObject || _selectedObject->kind != LevelObj::kBugHouse || !IsLevelObject(_selectedObject)) return;
  BugHouse* house = static_cast<BugHouse*>(_selectedObject);
  if (house->CanAffordUpgrade()) house->Upgrade();
}

int32_t Thornwall::SalvageSelectedBugHouse() {
  if (!_selectedObject || _selectedObject->kind != LevelObj::kBugHouse || !IsLevelObject(_selectedObject)) return 0;
  BugHouse* house = static_cast<BugHouse*>(_selectedObject);
  _selectedObject = nullptr;
  return house->Salvage();
}

void Thornwall::CmdObjectGo() {
  if (Bug* bug = GetBug(_selectedBug)) bug->Go();
}

void Thornwall::CmdObjectStop() {
  if (Bug* bug = GetBug(_selectedBug)) bug->Stop();
}

void Thornwall::CmdObjectExplode() {
  if (Bug* bug = GetBug(_selectedBug)) bug->hp = 0.0f;
}
