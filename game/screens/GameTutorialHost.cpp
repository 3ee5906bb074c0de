// The game's answers to the tutorials: the current profile's switch, the
// menu of the state script and its tree, the requested states, the level and
// the HUD built again when a page closes.
#include "game/core/app/GameSingletons.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/screens/HUD.h"
#include "game/screens/Menu.h"
#include "game/screens/TutorialManager.h"
#include "scene/core/RootItem.h"

namespace {

// Has the same name as the class in GameResultsHost.cpp; the unnamed namespace around each keeps
// the two apart when the program is linked.
class Host : public TutorialHost {
 public:
  // Gives -1 without a profile, so that a caller can tell this case from a stored 0.
  int32_t TutorialsSwitch() override {
    const Profile* current = Game() ? Game()->CurrentProfile() : nullptr;
    return current ? current->tutorials : -1;
  }
  void SetTutorialsSwitch(uint8_t on) override {
    if (Profile* current = Game() ? Game()->CurrentProfile() : nullptr) current->tutorials = on;
  }
  Item* TutorialTree() override {
    Menu* menu = TheMenu();
    return menu ? &menu->GetTree() : nullptr;
  }
  // The parent test makes a repeated call harmless: a menu already under the root is not added a
  // second time.
  void AttachMenu() override {
    Menu* menu = TheMenu();
    if (menu && g_pRootItem && menu->GetParent() != g_pRootItem) g_pRootItem->AddChild(menu);
  }
  // Acts only if the root is the menu's direct parent; a menu that hangs elsewhere, or nowhere, is
  // left alone.
  void DetachMenu() override {
    Menu* menu = TheMenu();
    if (menu && g_pRootItem && menu->GetParent() == g_pRootItem) g_pRootItem->DetachChild(menu);
  }
  void RequestState(int32_t state) override {
    if (Game()) Game()->SetNextState(state);
  }
  int32_t CurrentLevelIndex() override { return Game() ? Game()->GetCurrentLevel() : 0; }
  bool LevelWon() override {
    if (!Game()) return false;
    const Level& level = Game()->GetLevel();
    // The wave number must have passed the last wave: with 10 waves, wave 10 is not yet won, while
    // wave 11 with health left is. The first test keeps a level with no waves from counting as won
    // as soon as its wave number is 1.
    return level.waveCount > 0 && level.currentWave > level.waveCount && level.flowerHealth > 0;
  }
  void ShowResultsAgain() override {
    if (Menu* menu = TheMenu()) menu->ShowResults(true, false);
  }
  void RebuildHud() override {
    Thornwall* game = Game();
    if (!game) return;
    // The old tree has to be emptied before BuildHud runs, or the new items would join the old
    // ones.
    if (Item* tree = game->GetHudTree()) tree->RemoveFromScene(false);
    game->Collaborators().BuildHud();
    if (HUD* hud = game->GetHud()) hud->RefreshSelectionPanel();
    // Adds a sum of zero, so the call can matter only for what it does besides changing the
    // balance.
    game->AddMoney(0);
  }

 private:
  static Thornwall* Game() { return GetThornwall(); }
  static Menu* TheMenu() {
    TWScript* script = Game() ? Game()->GetScript() : nullptr;
    return script ? &script->GetMenu() : nullptr;
  }
};

}  // namespace

TutorialHost& GameTutorialHost() {
  static Host host;
  return host;
}
