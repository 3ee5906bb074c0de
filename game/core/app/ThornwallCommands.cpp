// Thornwall's commands outside the level: the handlers of the command table
// (CommandTable.h) that the event listener runs for the click ids of the menu
// screens' buttons. The in-level commands and the in-game menu are in
// ThornwallLevelCommands.cpp. The profile, options and lab screens write the
// bodies of their own commands; until they are built those do nothing.
#include <cwchar>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/GameAudio.h"
#include "game/core/play/ChallengeList.h"
#include "game/core/play/ChallengesMenu.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/Menu.h"
#include "shell/config/OptionList.h"
#include "shell/util/DebugStream.h"

namespace {

// A saved level index that names a campaign level.
bool IsSavedLevel(int32_t index) { return index >= 0 && index < Profile::kLevels; }

// A saved game whose level index is out of range counts as none: the bit is
// cleared with a debug line. True when a usable saved game remains.
bool CheckSavedGame(Profile& profile, const wchar_t* command) {
  if (!profile.HasSavedGame()) return false;
  if (IsSavedLevel(profile.savedGame.level)) return true;
  om::DebugStream() << L"Thornwall::" << command << L"() - the saved game names level " << profile.savedGame.level
                    << L", which does not exist; it counts as no saved game";
  profile.SetSavedGame(false);
  profile.ClearSavedGame();
  return false;
}

}  // namespace

bool Thornwall::FindLevelInfo(int32_t index, std::wstring& name, std::wstring& waves) const {
  if (!IsSavedLevel(index)) return false;
  name = _level.levelInfo[index].name;
  waves = _level.levelInfo[index].waves;
  return true;
}

// The main menu and the exit dialog.
void Thornwall::CmdPlayerMenu() {
  if (_script) _script->GetMenu().ShowPlayerMenu();
}

void Thornwall::CmdPlay() {
  if (!_script) return;
  Profile* current = CurrentProfile();
  if (current && CheckSavedGame(*current, L"CmdPlay")) {
    _script->GetMenu().ShowPlayDialog();
  } else {
    _script->GetMenu().ShowLevelMenu();
  }
}

void Thornwall::CmdOptions() {
  if (_script) _script->GetMenu().ShowOptionsMenu();
}

void Thornwall::CmdSpecial() {
  if (_script) _script->GetMenu().ShowSpecialMenu();
}

void Thornwall::CmdHelp() {
  if (_script) _script->GetMenu().ShowHelpMenu();
}

void Thornwall::CmdExit() {
  if (_script) _script->GetMenu().ShowExitDialog();
}

void Thornwall::CmdExitYes() { Quit(1); }

void Thornwall::CmdMainMenu() {
  if (_script) _script->GetMenu().ShowMainMenu();
}

// The profiles' and the options screen's commands are in
// ThornwallProfiles.cpp and ThornwallOptions.cpp.

// The level select and the level flow.
void Thornwall::CmdSelectNewLevel() {
  if (_script) _script->GetMenu().ShowLevelMenu();
}

void Thornwall::CmdDifficulty(int32_t difficulty) {
  Profile* current = CurrentProfile();
  if (!current || difficulty < 0 || difficulty > 4) return;
  current->difficulty = difficulty;
  if (g_pLevelSelect) g_pLevelSelect->ShowDifficulty(difficulty);
}

void Thornwall::CmdLevelSelectStart() {
  // Starting a level abandons the saved game.
  if (Profile* current = CurrentProfile()) current->SetSavedGame(false);
  // The level's intro movie plays first; the level starts when it ends, or
  // at once when the movie cannot be opened.
  if (_script && _script->GetMoviePlayer().FindMovieForLevel(_level.levelFilePath, true)) {
    _script->GetMoviePlayer().PlayCurrent(MoviePlayer::kBeforeLevel);
    return;
  }
  SetNextState(TWScript::kLevelStart);
}

void Thornwall::CmdLevelContinue() {
  Profile* current = CurrentProfile();
  if (!current || !CheckSavedGame(*current, L"CmdLevelContinue")) return;
  _currentLevel = current->savedGame.level;
  wchar_t path[256];
  std::swprintf(path, 256, L"levels\\level%02d.lvl", _currentLevel + 1);
  _level.levelFilePath = path;
  SetNextState(TWScript::kLevelStart);
}

void Thornwall::ShowLevelInfo(int32_t index) {
  if (g_pLevelSelect) g_pLevelSelect->ShowLevelInfo(index);
}

// The results screen and the tutorials.
void Thornwall::CmdContinue() {
  ClearLevel();
  if (_script) _script->GetHud().RemoveFromScene(true);
  if (_level.challenge) {
    // A challenge is settled first, by its result; its level plays no end
    // movie.
    _level.challenge = false;
    if (_script) _script->GetMenu().ShowChallenges();
    if (g_pChallengeList) ChallengesMenu(*g_pChallengeList).Refresh(_lastLevelWon);
    SetNextState(TWScript::kMainMenu);
  } else {
    // After a won campaign level its end movie plays; the main menu follows.
    if (_script && _lastLevelWon && _script->GetMoviePlayer().FindMovieForLevel(_level.levelFilePath, false)) {
      _lastLevelWon = false;
      _script->GetMoviePlayer().PlayCurrent(MoviePlayer::kAfterLevel);
      return;
    }
    if (_script) {
      if (_lastLevelWon) {
        _script->GetMenu().ShowLevelMenu();
      } else {
        _script->GetMenu().ShowMainMenu();
      }
    }
    SetNextState(TWScript::kMainMenu);
  }
  _lastLevelWon = false;
}

void Thornwall::TutorialContinue() { _tutorials.Continue(); }
void Thornwall::TutorialToggleEnabled() { _tutorials.ToggleEnabled(); }
void Thornwall::TutorialGoBack() { _tutorials.GoBack(); }

// The lab's commands and the extras' pages are in ThornwallLab.cpp.

// The extras: help pages, movies, catalog, field guide, challenges.
void Thornwall::CmdHelpBack() {
  if (!_script) return;
  if (GetState() == TWScript::kPaused) {
    _script->GetMenu().ShowInGameMenu();
  } else {
    _script->GetMenu().ShowMainMenu();
  }
}

void Thornwall::CmdToMovies() {
  if (!_script) return;
  _script->GetMoviePlayer().SetCurrentIndex(0);
  _script->GetMenu().ShowMoviesMenu();
}

void Thornwall::CmdToGardenCatalog() {
  if (_script) _script->GetMenu().ShowGardenCatalog();
}

void Thornwall::CmdToFieldGuide() {
  if (_script) _script->GetMenu().ShowFieldGuide();
}

void Thornwall::CmdToChallenges() {
  if (_script) _script->GetMenu().ShowChallenges();
}

void Thornwall::CmdChallengesNext() {
  if (g_pChallengeList) ChallengesMenu(*g_pChallengeList).Next();
}

void Thornwall::CmdChallengesPrev() {
  if (g_pChallengeList) ChallengesMenu(*g_pChallengeList).Prev();
}

void Thornwall::CmdChallengesTry() {
  if (g_pChallengeList) g_pChallengeList->StartSelected();
}
