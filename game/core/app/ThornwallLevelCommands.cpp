// Thornwall's commands inside a level: the shop, the HUD's buttons, the
// selection panels, the ready button, the in-game menu and its confirmations;
// the displays they switch and the emptying of a level.
//
// The bodies that act on the selection ask GetSelection first: with nothing
// (or no longer anything) selected of the kind they need, they do nothing.

#include "game/core/app/GameSingletons.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/BugHouse.h"
#include "game/core/board/LevelObj.h"
#include "game/core/data/GameAudio.h"
#include "game/core/play/ChallengeList.h"
#include "game/core/units/DefenseType.h"
#include "game/core/play/ChallengesMenu.h"
#include "game/screens/Menu.h"
#include "scene/core/RootItem.h"
#include "scene/resources/ResAnim.h"

namespace {

// The level action flags set here (their order is the play field's).
constexpr int32_t kActionGadgetUpgraded = 2;
constexpr int32_t kActionPlantFertilized = 4;

}  // namespace

// --- the shop ----------------------------------------------------------------

void Thornwall::CmdGadget01() {
  if (_moveMode != 0 || _placementMode != 0 || _wmdPlacement) return;
  BeginPlacement(1);
  // The first hand-hold asked for this gadget: on to placing it.
  if (_handholdStep == 1) {
    RemoveHandhold();
    _handholdStep = 2;
  }
}

#define THORNWALL_SHOP_COMMAND(name, kind)                                \
  void Thornwall::name() {                                                \
    if (_moveMode != 0 || _placementMode != 0 || _wmdPlacement) return; \
    BeginPlacement(kind);                                                 \
  }
THORNWALL_SHOP_COMMAND(CmdGadget02, 2)
THORNWALL_SHOP_COMMAND(CmdGadget03, 3)
THORNWALL_SHOP_COMMAND(CmdPlant01, 4)
THORNWALL_SHOP_COMMAND(CmdPlant02, 5)
THORNWALL_SHOP_COMMAND(CmdPlant03, 6)
#undef THORNWALL_SHOP_COMMAND

// The summon buttons: ThornwallBugs.cpp.

void Thornwall::CmdWmd() {
  if (_moveMode != 0 || _placementMode != 0 || _wmdPlacement) return;
  BeginWmdPlacement();
}

// --- the selection panels --------------------------------------------------------

namespace {

bool IsDefense(int32_t selection) {
  return selection == GameCommands::kSelectedGadget || selection == GameCommands::kSelectedPlant;
}

}  // namespace

void Thornwall::CmdObjectMove() {
  if (IsDefense(GetSelection())) BeginMoveDefense();
}

void Thornwall::CmdObjectUpgrade() {
  if (!IsDefense(GetSelection())) return;
  _levelActionFlags[kActionGadgetUpgraded] = 1;
  UpgradeSelectedDefense();
  if (HUD* hud = GetHud()) hud->ShowGadgetPanel();
}

void Thornwall::CmdObjectTransplant() {
  if (IsDefense(GetSelection())) PickUpObject();
}

void Thornwall::CmdObjectFertilize() {
  if (!IsDefense(GetSelection())) return;
  _levelActionFlags[kActionPlantFertilized] = 1;
  FertilizeSelectedDefense();
  if (HUD* hud = GetHud()) hud->ShowPlantPanel();
}

void Thornwall::CmdDestroyDialog() { ShowDestroyDialog(); }

void Thornwall::CmdRemoveYes() {
  const int32_t selection = GetSelection();
  // The salvage follows the same rules as the panel's buttons and the
  // Delete key: a refused removal only closes the prompt.
  if (IsDefense(selection) && !ThornwallNode::MayRemoveSelection(*this)) {
    CmdRemoveNo();
    return;
  }
  if (IsDefense(selection)) {
    AddMoney(SalvageSelectedDefense());
  } else if (selection == kSelectedBugHouse) {
    AddMoney(SalvageSelectedBugHouse());
  }
  Collaborators().ShowBedPanel();
}

void Thornwall::CmdRemoveNo() {
  // The prompt goes with the HUD tree, which is built again.
  if (Item* tree = GetHudTree()) tree->RemoveFromScene(true);
  Collaborators().BuildHud();
  const int32_t selection = GetSelection();
  if (!IsDefense(selection)) {
    ShowBugHousePanel();
  } else if (HUD* hud = GetHud()) {
    if (selection == kSelectedPlant) {
      hud->ShowPlantPanel();
    } else {
      hud->ShowGadgetPanel();
    }
  }
}

void Thornwall::CmdObjectUpgradeBug() {
  if (GetSelection() != kSelectedBugHouse) return;
  UpgradeSelectedBugHouse();
  ShowBugHousePanel();
}

// CmdObjectUse, CmdObjectGo, CmdObjectStop, CmdObjectExplode: ThornwallBugs.cpp.

// --- the displays and the game speed ---------------------------------------------

void Thornwall::CmdStatus() {
  SetStatusDisplay(!_statusDisplay);
  if (Item* tree = GetHudTree()) {
    if (Item* button = tree->FindChild(L"statusButton")) button->SetSelected(_statusDisplay);
  }
}

void Thornwall::CmdRadius() {
  SetRadiusDisplay(!_radiusDisplay);
  if (Item* tree = GetHudTree()) {
    if (Item* button = tree->FindChild(L"defenseButton")) button->SetSelected(_radiusDisplay);
  }
}

void Thornwall::SetStatusDisplay(bool on) {
  _statusDisplay = on;
  // The health bars of the enemies (not the body segments, types 19 and 21)
  // and the forced target follow with the health bars.
  ShowBugHealthBars(on);
}

void Thornwall::SetRadiusDisplay(bool on) {
  _radiusDisplay = on;
  for (int32_t i = 0; i < _defenses.Count(); ++i) {
    if (_defenses.IsLive(i)) _defenses[i].ShowLevelIndicators(on || _defenses.HandleOf(i) == _selectedDefense);
  }
  _radiusLayer.GetActor().SetVisible(on);
  for (int32_t i = 0; i < 3; ++i) {
    LevelObj* object = _level.GetObject(i);
    if (object && object->kind == LevelObj::kBugHouse) static_cast<BugHouse*>(object)->ShowLevelIndicators(on);
  }
}

namespace {

// Speed n (0, 1, 2): the chosen speed's button disabled, the others enabled,
// and the needle's cel: the first, the middle or the last of its row.
void ShowSpeed(Item* tree, int32_t chosen) {
  if (!tree) return;
  const wchar_t* names[3] = {L"speed01", L"speed02", L"speed03"};
  for (int32_t i = 0; i < 3; ++i) {
    if (Item* button = tree->FindChild(names[i])) button->SetEnabled(i != chosen);
  }
  Actor* needle = dynamic_cast<Actor*>(tree->FindChild(L"speedNeedle"));
  if (!needle) return;
  int32_t cels = 1;
  if (ResAnim* anim = needle->GetAnimRes()) {
    const FastVector<int>& perLoop = anim->GetCelsPerLoop();
    const int32_t loop = needle->GetLoop();
    if (loop >= 0 && loop < perLoop.count && perLoop.data[loop] > 0) cels = perLoop.data[loop];
  }
  needle->SetCel(chosen == 0 ? 0 : chosen == 1 ? cels / 2 : cels - 1);
}

}  // namespace

void Thornwall::CmdSpeed01() {
  SetGameSpeed(0.25f);
  ShowSpeed(GetHudTree(), 0);
}

void Thornwall::CmdSpeed02() {
  SetGameSpeed(1.0f);
  ShowSpeed(GetHudTree(), 1);
}

void Thornwall::CmdSpeed03() {
  SetGameSpeed(4.0f);
  ShowSpeed(GetHudTree(), 2);
}

// --- the ready button ----------------------------------------------------------------

void Thornwall::CmdReady() {
  // A wave starts only in play, between waves (a second click on the button
  // while it slides away starts nothing).
  if (GetState() != TWScript::kPlaying || !_betweenWaves) return;
  if (_handholdStep != 0) {
    RemoveHandhold();
    _handholdStep = 0;
  }
  StartWave();
}

// --- the in-game menu ------------------------------------------------------------------

void Thornwall::CmdMenu() {
  if (!_script) return;
  if (g_pRootItem) g_pRootItem->AddChild(&_script->GetMenu());
  _script->GetMenu().ShowInGameMenu();
}

void Thornwall::CmdIngameResume() {
  if (!_script) return;
  if (g_pRootItem) g_pRootItem->DetachChild(&_script->GetMenu());
  if (Item* tree = GetHudTree()) tree->RemoveFromScene(false);
  Collaborators().BuildHud();
  if (HUD* hud = GetHud()) hud->RefreshSelectionPanel();
  SetNextState(TWScript::kPlaying);
}

void Thornwall::CmdIngameRestart() {
  // The hand-hold goes; its step stays for the dialog's no.
  if (_handholdStep != 0) RemoveHandhold();
  if (_script) _script->GetMenu().ShowRestartDialog();
}

void Thornwall::CmdIngameGiveUp() {
  if (_script) _script->GetMenu().ShowGiveUpDialog();
  _handholdStep = 0;
}

void Thornwall::CmdIngameQuitGame() {
  if (_script) _script->GetMenu().ShowQuitGameDialog();
}

void Thornwall::CmdBackToInGameMenu() {
  if (_script) _script->GetMenu().ShowInGameMenu();
}

void Thornwall::CmdRestartYes() {
  _handholdStep = 0;
  if (Profile* current = CurrentProfile()) current->Save(false);
  ClearLevel();
  if (_script) _script->GetHud().RemoveFromScene(true);
  SetNextState(TWScript::kLevelStart);
  HideToolTip();
  if (g_pGameAudio) g_pGameAudio->StopAudio(GameAudio::kEffects);
}

namespace {

// What give-up and quit share after the profile: the level emptied, the HUD
// gone, the challenge screen after a challenge, else the given screen; then
// the menu state.
void LeaveLevel(Thornwall& game, void (Menu::*screen)()) {
  game.ClearLevel();
  TWScript* script = game.GetScript();
  if (script) script->GetHud().RemoveFromScene(true);
  Level& level = game.GetLevel();
  if (level.challenge) {
    level.challenge = false;
    if (script) script->GetMenu().ShowChallenges();
    if (g_pChallengeList) ChallengesMenu(*g_pChallengeList).Refresh(false);
  } else if (script) {
    (script->GetMenu().*screen)();
  }
  game.SetNextState(TWScript::kMainMenu);
  game.HideToolTip();
  if (g_pGameAudio) g_pGameAudio->StopAudio(GameAudio::kEffects);
}

}  // namespace

void Thornwall::CmdGiveUpYes() {
  if (_handholdStep != 0) {
    RemoveHandhold();
    _handholdStep = 0;
  }
  if (Profile* current = CurrentProfile()) current->Save(false);
  LeaveLevel(*this, &Menu::ShowLevelMenu);
}

void Thornwall::CmdQuitGameYes() {
  // The saved game of the last wave end stays.
  if (_handholdStep != 0) {
    RemoveHandhold();
    _handholdStep = 0;
  }
  LeaveLevel(*this, &Menu::ShowMainMenu);
}

void Thornwall::RemoveHandhold() { _handholdLayer.RemoveFromScene(true); }

// --- calls into the parts of the level not built yet ---------------------------------------

int32_t Thornwall::SalvageSelectedDefense() {
  Defense* defense = _defenses.Get(_selectedDefense);
  if (!defense) return 0;
  const int32_t refund = defense->Salvage(true);
  _selectedDefense.Reset();
  return refund;
}
