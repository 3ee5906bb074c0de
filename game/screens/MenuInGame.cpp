// The screens over a running level: the in-game menu with its three
// confirmations, the lab and the results screen that closes the level.
#include "game/core/app/GameSingletons.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/screens/Menu.h"
#include "game/screens/ResultsScreen.h"
#include "scene/core/RootItem.h"

void Menu::ShowInGameMenu() {
  RunSection(L"InGameMenu", true);
  AttachHoverHandlers();
  if (g_pThornwall) g_pThornwall->SetNextState(TWScript::kPaused);
}

// Runs without clearing, so the in-game menu stays in the tree beneath the question; the other two
// confirmations do the same.
void Menu::ShowRestartDialog() {
  RunSection(L"RestartDialog", false);
  AttachHoverHandlers();
}

void Menu::ShowGiveUpDialog() {
  RunSection(L"GiveUpDialog", false);
  AttachHoverHandlers();
}

void Menu::ShowQuitGameDialog() {
  RunSection(L"QuitGameDialog", false);
  AttachHoverHandlers();
}

// The HUD script runs while the HUD is still under the root, and only then is the HUD detached.
// Without a root item nothing happens.
void Menu::TakeLevelAway() {
  if (!g_pRootItem) return;
  if (Item* hud = g_pRootItem->FindChild(TWScript::kHudName)) {
    _tree.RunScript(SectionRef(L"tut_disableHUD"), std::wstring());
    g_pRootItem->DetachChild(hud);
  }
  if (Item* objects = g_pRootItem->FindChild(L"Game Objects Tree")) g_pRootItem->DetachChild(objects);
}

void Menu::ShowLabMenu() {
  // The tree is emptied here and not by RunSection: TakeLevelAway may run a script under the same
  // tree, and a later clear would wipe what that script put there.
  _tree.RemoveFromScene(false);
  TakeLevelAway();
  RunSection(L"LabMenu", false);
  AttachHoverHandlers();
  if (g_pThornwall) g_pThornwall->GetLabTable().RefreshScreen();
  SetModal(true);
}

void Menu::ShowResults(bool victory, bool record) { Results().ShowResults(victory, record); }

void Menu::FillChalkboard(const std::wstring& line) { Results().FillChalkboard(line); }

void Menu::BuildResultsPage() {
  // Same order as in ShowLabMenu, for the same reason, but the hover step is left out.
  _tree.RemoveFromScene(false);
  TakeLevelAway();
  RunSection(L"ResultsMenu", false);
  SetModal(true);
}
