// Thornwall's commands: the handlers of the command table (CommandTable.h),
// which the event listener runs for the click ids of buttons. Each screen
// writes the bodies of its own commands; until it is built they do nothing.
#include "game/core/app/Thornwall.h"

// The main menu, the profiles and the exit dialog.
void Thornwall::CmdPlayerMenu() {}
void Thornwall::CmdPlay() {}
void Thornwall::CmdOptions() {}
void Thornwall::CmdSpecial() {}
void Thornwall::CmdHelp() {}
void Thornwall::CmdExit() {}
void Thornwall::CmdProfileBack() {}
void Thornwall::CmdCancel() {}
void Thornwall::CmdAccept() {}
void Thornwall::CmdDeleteGameYes() {}
void Thornwall::CmdExitYes() {}
void Thornwall::CmdMainMenu() {}
void Thornwall::CmdIntroAccept() {}
void Thornwall::CmdLevelContinue() {}
void Thornwall::CmdSelectNewLevel() {}
void Thornwall::CmdProfileSlot(int32_t) {}
void Thornwall::CmdProfileNew(int32_t) {}
void Thornwall::CmdProfileDelete(int32_t) {}

// The options screen.
void Thornwall::CmdMusicVolume() {}
void Thornwall::CmdSoundVolume() {}
void Thornwall::CmdFullscreen() {}
void Thornwall::CmdSubtitles() {}
void Thornwall::CmdAdvancedGfx() {}
void Thornwall::CmdOptionsBack() {}
void Thornwall::CmdDifficulty(int32_t) {}
// The volume buttons: one step of -10 or +10.
void Thornwall::StepMusicVolume(float) {}
void Thornwall::StepSoundVolume(float) {}
void Thornwall::StepVoiceVolume(float) {}

// The level select.
void Thornwall::CmdLevelSelectStart() {}
void Thornwall::ShowLevelInfo(int32_t) {}

// The shop, the HUD's buttons and the selection panels.
void Thornwall::CmdGadget01() {}
void Thornwall::CmdGadget02() {}
void Thornwall::CmdGadget03() {}
void Thornwall::CmdPlant01() {}
void Thornwall::CmdPlant02() {}
void Thornwall::CmdPlant03() {}
void Thornwall::CmdBug01() {}
void Thornwall::CmdBug02() {}
void Thornwall::CmdBug03() {}
void Thornwall::CmdMenu() {}
void Thornwall::CmdLab() {}
void Thornwall::CmdObjectMove() {}
void Thornwall::CmdObjectUpgrade() {}
void Thornwall::CmdDestroyDialog() {}
void Thornwall::CmdObjectTransplant() {}
void Thornwall::CmdObjectFertilize() {}
void Thornwall::CmdObjectGo() {}
void Thornwall::CmdObjectStop() {}
void Thornwall::CmdObjectExplode() {}
void Thornwall::CmdRemoveYes() {}
void Thornwall::CmdRemoveNo() {}
void Thornwall::CmdStatus() {}
void Thornwall::CmdSpeed01() {}
void Thornwall::CmdSpeed02() {}
void Thornwall::CmdSpeed03() {}
void Thornwall::CmdWmd() {}
void Thornwall::CmdObjectUse() {}
void Thornwall::CmdObjectUpgradeBug() {}
void Thornwall::CmdRadius() {}

// The ready button: starts the next wave.
void Thornwall::CmdReady() {
  // Only a wave that is not running starts: a new wave would empty the list
  // of pests on the field.
  if (!_betweenWaves) return;
  if (_handholdStep != 0) {
    FastVector<Item*>& children = _handholdLayer.GetChildren();
    while (children.count > 0) _handholdLayer.DetachChild(children.data[children.count - 1]);
    if (Item* parent = _handholdLayer.GetParent()) parent->DetachChild(&_handholdLayer);
    _handholdStep = 0;
  }
  StartWave();
}

// The in-game menu and its confirmations.
void Thornwall::CmdIngameResume() {}
void Thornwall::CmdIngameRestart() {}
void Thornwall::CmdIngameGiveUp() {}
void Thornwall::CmdIngameQuitGame() {}
void Thornwall::CmdRestartYes() {}
void Thornwall::CmdBackToInGameMenu() {}
void Thornwall::CmdGiveUpYes() {}
void Thornwall::CmdQuitGameYes() {}

// The lab.
void Thornwall::CmdLabBuy() {}
void Thornwall::CmdLabBack() {}
void Thornwall::CmdLabUpgrade(int32_t) {}

// The results screen and the tutorials.
void Thornwall::CmdContinue() {}
void Thornwall::CmdToggleTut() {}
void Thornwall::TutorialContinue() {}
void Thornwall::TutorialToggleEnabled() {}
void Thornwall::TutorialGoBack() {}

// The extras: help pages, movies, catalog, field guide, challenges.
void Thornwall::CmdHelpPrev() {}
void Thornwall::CmdHelpNext() {}
void Thornwall::CmdHelpBack() {}
void Thornwall::CmdMoviesPrevious() {}
void Thornwall::CmdMoviesNext() {}
void Thornwall::CmdMoviesPlay() {}
void Thornwall::CmdToMovies() {}
void Thornwall::CmdToGardenCatalog() {}
void Thornwall::CmdToFieldGuide() {}
void Thornwall::CmdCatalogNext() {}
void Thornwall::CmdCatalogPrev() {}
void Thornwall::CmdFieldGuideNext() {}
void Thornwall::CmdFieldGuidePrev() {}
void Thornwall::CmdToChallenges() {}
void Thornwall::CmdChallengesNext() {}
void Thornwall::CmdChallengesPrev() {}
void Thornwall::CmdChallengesTry() {}
