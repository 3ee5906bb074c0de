/*
 * Runs the entry action of each screen state and keeps the scene tree in step with it. The main
 * menu attaches the menu container; a level start swaps it for the loading picture, loads the
 * level through the collaborators and attaches the HUD. A level start then requests the next state
 * itself: playing on success, the main menu on failure.
 */
#include "game/core/app/TWScript.h"

#include "game/core/app/Thornwall.h"
#include "scene/core/RootItem.h"

TWScript::TWScript(Thornwall& app) : _app(app), _loadThread(app) {
  _menu.SetName(kMenuName);
  _hud.SetName(kHudName);
  SetName(L"TWScript");
  for (Item* item : Members()) item->MarkAsMemberOf(&GetName());
}

TWScript::~TWScript() {
  // The items are members: take them out of whatever tree holds them.
  for (Item* item : Members()) {
    // A parent that kept the pointer would reach a destroyed member. An item that is in no tree
    // has no parent and is skipped.
    if (Item* parent = item->GetParent()) parent->DetachChild(item);
  }
}

std::array<Item*, 4> TWScript::Members() { return {&_loadingScreen, &_splash, &_hud, &_menu}; }

void TWScript::EnterState() {
  switch (GetState()) {
    case kSplash:
      _splash.SetName(L"Splash Screen");
      _splash.SetPriority(kSplashPriority);
      // Thornwall::Startup has already put the loading picture and the bar in the tree; they stay
      // hidden behind the splash until kLoading shows them.
      _loadingScreen.SetVisible(false);
      _app.GetLoadBar().SetVisible(false);
      _app.GetVersionLabel().SetVisible(false);
      break;
    case kMainMenu:
      EnterMainMenu();
      break;
    case kLoading:
      _loadingScreen.SetVisible(true);
      _app.GetLoadBar().SetVisible(true);
      _app.GetVersionLabel().SetVisible(true);
      break;
    case kLevelStart:
      EnterLevelStart();
      break;
    case kMovie:
      _menu.SetModal(false);
      break;
    case kPlaying:
      EnterPlaying();
      break;
    case kPaused:
      _app.CancelOpenModes();
      // The main menu, movie and playing states each clear this flag again on entry.
      _menu.SetModal(true);
      break;
    default:
      break;
  }
}

void TWScript::EnterMainMenu() {
  if (g_pRootItem) g_pRootItem->AddChild(&_menu);
  _menu.SetModal(false);
  _menu.AddChild(&GetMenuBackground());
  GetMenuBackground().SetAnim(kMenuBackgroundAnim, -1, -1);
  // The menu fades in from black.
  GetMenuFader().SetName(kFaderName);
  GetMenuFader().SetDuration(kFaderDurationMs);
  GetMenuFader().SetAlpha(255);
  GetMenuFader().SetEndAlpha(0);
  GetMenuFader().SetPriority(kFaderPriority);
  GetMenuFader().Fade(_menu.GetName());
  if (g_pRootItem) g_pRootItem->SetInactive(false);
  _app.CancelOpenModes();
  _app.GetVersionLabel().SetVisible(true);
}

void TWScript::EnterLevelStart() {
  GameCollaborators& game = _app.Collaborators();
  if (g_pRootItem) g_pRootItem->DetachChild(&_menu);
  // EnterMainMenu attaches the background and the menu again on the way back.
  _menu.DetachChild(&GetMenuBackground());
  if (g_pRootItem) g_pRootItem->AddChild(&_loadingScreen);
  // The loading picture is not drawn outside the frame loop: the level loads
  // within this one update.
  if (!game.LoadLevel(_app.GetLevelPath())) {
    // A level that cannot be loaded is not played: back to the level menu.
    _app.Notify(kLevelLoadFailedText);
    game.ClearLevel();
    if (g_pRootItem) g_pRootItem->DetachChild(&_loadingScreen);
    SetNextState(kMainMenu, 0);
    // Leaves before the play field and the HUD are set up, so the HUD is never attached for a
    // failed level.
    return;
  }
  game.SetupPlayField();
  if (g_pRootItem) g_pRootItem->DetachChild(&_loadingScreen);
  game.BuildHud();
  if (g_pRootItem) g_pRootItem->AddChild(&_hud);
  game.RestoreGame();
  game.UpdateShopButtons();
  // Read after RestoreGame, so that a wave number changed by the restored game is the one shown.
  const int32_t wave = game.CurrentWave();
  game.ShowWavesLeft(wave, game.WaveCount());
  game.PrepareWaveWarning();
  game.ResetNames();
  SetNextState(kPlaying, 0);
  // The current level counts from 0 and the trigger's level from 1, so level 0 is passed as 1. A
  // game restored at a later wave does not fire it.
  if (game.CurrentWave() == 1) game.CheckWaveTrigger(_app.GetCurrentLevel() + 1, 0);
}

// Runs on every entry to the playing state, so the hand-hold starts only from step 0; a hand-hold
// already under way is not set back to 1.
void TWScript::EnterPlaying() {
  GameCollaborators& game = _app.Collaborators();
  _menu.SetModal(false);
  // No current profile (-1) means no hand-hold.
  if (game.HighestLevelReached() == 0 && game.CurrentWave() == 1 && _app.GetHandholdStep() == 0 &&
      _app.GetBetweenWaves()) {
    _app.SetHandholdStep(1);
  }
  _app.GetVersionLabel().SetVisible(false);
}
