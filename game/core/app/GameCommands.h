#pragma once
// What the game's event listener (ThornwallNode) reads of the game and calls
// in it: the commands of the click ids (the command table, CommandTable.h),
// the play-field handlers, the HUD's previews and dialogs, the tool tips, the
// movie player, the tutorials and the sliders of the options screen.
// Thornwall answers every one of them (its own operations, or forwarding to
// the member that does the work); a test puts a recording stand-in in its
// place (ThornwallNode::SetTarget).
//
// The command lists below name each command once: the interface, the command
// table's handler ids and Thornwall's declarations are made from them.
//
// Main thread only.
#include <cstdint>

class Item;

// The commands without an argument, each with the id it has in the table.
#define THORNWALL_PLAIN_COMMANDS(X) \
  X(CmdPlayerMenu)        /* 1, 29 */ \
  X(CmdPlay)              /* 2 */ \
  X(CmdOptions)           /* 3, 94 */ \
  X(CmdSpecial)           /* 4, 114, 167, 170 */ \
  X(CmdHelp)              /* 5, 95 */ \
  X(CmdExit)              /* 6 */ \
  X(CmdProfileBack)       /* 25 */ \
  X(CmdCancel)            /* 26 */ \
  X(CmdAccept)            /* 27 */ \
  X(CmdDeleteGameYes)     /* 28 */ \
  X(CmdMusicVolume)       /* 30 */ \
  X(CmdSoundVolume)       /* 31 */ \
  X(CmdLabBuy)            /* 32 */ \
  X(CmdFullscreen)        /* 33 */ \
  X(CmdSubtitles)         /* 34 */ \
  X(CmdAdvancedGfx)       /* 35 */ \
  X(CmdOptionsBack)       /* 36 */ \
  X(CmdExitYes)           /* 37 */ \
  X(CmdMainMenu)          /* 38, 64, 164, 176 */ \
  X(CmdLevelSelectStart)  /* 39 */ \
  X(CmdGadget01)          /* 65, key G */ \
  X(CmdGadget02)          /* 66, key C */ \
  X(CmdGadget03)          /* 67, key F */ \
  X(CmdPlant01)           /* 68, key S */ \
  X(CmdPlant02)           /* 69, key N */ \
  X(CmdPlant03)           /* 70, key T */ \
  X(CmdBug01)             /* 71, key B */ \
  X(CmdBug02)             /* 72, key D */ \
  X(CmdBug03)             /* 73, key L */ \
  X(CmdMenu)              /* 74, Esc */ \
  X(CmdLab)               /* 75 */ \
  X(CmdObjectMove)        /* 76 */ \
  X(CmdObjectUpgrade)     /* 77 */ \
  X(CmdDestroyDialog)     /* 78, 81, 146 */ \
  X(CmdObjectTransplant)  /* 79 */ \
  X(CmdObjectFertilize)   /* 80 */ \
  X(CmdObjectGo)          /* 82 */ \
  X(CmdObjectStop)        /* 83 */ \
  X(CmdObjectExplode)     /* 84 */ \
  X(CmdRemoveYes)         /* 85 */ \
  X(CmdRemoveNo)          /* 86, Esc */ \
  X(CmdStatus)            /* 87 */ \
  X(CmdSpeed01)           /* 88, key 1 */ \
  X(CmdSpeed02)           /* 89, key 2 */ \
  X(CmdSpeed03)           /* 90, key 3 */ \
  X(CmdReady)             /* 91, Space */ \
  X(CmdWmd)               /* 92, key W */ \
  X(CmdIngameResume)      /* 93 */ \
  X(CmdIngameRestart)     /* 96 */ \
  X(CmdIngameGiveUp)      /* 97 */ \
  X(CmdIngameQuitGame)    /* 98 */ \
  X(CmdRestartYes)        /* 99 */ \
  X(CmdBackToInGameMenu)  /* 100, 102, 104 */ \
  X(CmdGiveUpYes)         /* 101 */ \
  X(CmdQuitGameYes)       /* 103 */ \
  X(CmdHelpPrev)          /* 105 */ \
  X(CmdHelpNext)          /* 106 */ \
  X(CmdHelpBack)          /* 107 */ \
  X(CmdMoviesPrevious)    /* 111 */ \
  X(CmdMoviesNext)        /* 112 */ \
  X(CmdMoviesPlay)        /* 113 */ \
  X(CmdLabBack)           /* 142 */ \
  X(CmdToggleTut)         /* 143 */ \
  X(CmdContinue)          /* 144 */ \
  X(CmdObjectUse)         /* 145 */ \
  X(CmdObjectUpgradeBug)  /* 147 */ \
  X(CmdToMovies)          /* 148 */ \
  X(CmdToGardenCatalog)   /* 149 */ \
  X(CmdToFieldGuide)      /* 150 */ \
  X(CmdIntroAccept)       /* 161 */ \
  X(CmdLevelContinue)     /* 162 */ \
  X(CmdSelectNewLevel)    /* 163 */ \
  X(CmdCatalogNext)       /* 165 */ \
  X(CmdCatalogPrev)       /* 166 */ \
  X(CmdFieldGuideNext)    /* 168 */ \
  X(CmdFieldGuidePrev)    /* 169 */ \
  X(CmdToChallenges)      /* 171 */ \
  X(CmdChallengesNext)    /* 173 */ \
  X(CmdChallengesPrev)    /* 174 */ \
  X(CmdChallengesTry)     /* 175 */ \
  X(CmdRadius)            /* 185 */ \
  X(TutorialContinue)     /* 151, 160: TutorialManager::Continue */ \
  X(TutorialToggleEnabled) /* 158: TutorialManager::ToggleEnabled */ \
  X(TutorialGoBack)       /* 159: TutorialManager::GoBack */

// The commands of a range of ids: each receives the id minus the first id of
// its range.
#define THORNWALL_INDEXED_COMMANDS(X) \
  X(CmdProfileSlot)    /* 7-12: slot 0-5 */ \
  X(CmdProfileNew)     /* 13-18: slot 0-5 */ \
  X(CmdProfileDelete)  /* 19-24: slot 0-5 */ \
  X(ShowLevelInfo)     /* 40-63: LevelSelect::ShowLevelInfo, 0-23 */ \
  X(CmdLabUpgrade)     /* 115-141: upgrade 0-26 */ \
  X(CmdDifficulty)     /* 186-190: difficulty 0-4 */

// The volume steps of the options screen: each id of a pair passes its step
// (-10 or +10).
#define THORNWALL_STEP_COMMANDS(X) \
  X(StepMusicVolume)  /* 152, 153 */ \
  X(StepSoundVolume)  /* 154, 155 */ \
  X(StepVoiceVolume)  /* 156, 157 */

class GameCommands {
 public:
  // What is selected on the play field; at most one thing is.
  enum Selection : int32_t {
    kSelectedNothing = 0,
    kSelectedGadget,
    kSelectedPlant,
    kSelectedBugHouse,
    kSelectedOtherObject,  // a level object other than a bug house (a sign)
    kSelectedBug,
    kSelectedEnemy,  // the forced target
  };

  virtual ~GameCommands() = default;

  // The commands of the table.
#define THORNWALL_DECLARE_PLAIN(name) virtual void name() = 0;
#define THORNWALL_DECLARE_INDEXED(name) virtual void name(int32_t index) = 0;
#define THORNWALL_DECLARE_STEP(name) virtual void name(float step) = 0;
  THORNWALL_PLAIN_COMMANDS(THORNWALL_DECLARE_PLAIN)
  THORNWALL_INDEXED_COMMANDS(THORNWALL_DECLARE_INDEXED)
  THORNWALL_STEP_COMMANDS(THORNWALL_DECLARE_STEP)
#undef THORNWALL_DECLARE_PLAIN
#undef THORNWALL_DECLARE_INDEXED
#undef THORNWALL_DECLARE_STEP

  // What the listener reads: the state script's state, the open play-field
  // modes (placement kind, move kind, 0 = none; the super weapon aimed),
  // the wave flag and the hand-hold step.
  virtual int32_t GetState() const = 0;
  virtual int32_t GetPlacementMode() const = 0;
  virtual int32_t GetMoveMode() const = 0;
  virtual bool GetWmdPlacement() const = 0;
  virtual bool GetBetweenWaves() const = 0;
  virtual int32_t GetHandholdStep() const = 0;
  // A Selection.
  virtual int32_t GetSelection() const = 0;
  // The HUD's tree ("HUD Tree"), whose direct children are the HUD's named
  // items; null while there is none.
  virtual Item* GetHudTree() = 0;
  // ChallengeList::IsAllowed: false while a running challenge forbids the
  // rule (0 to 29).
  virtual bool IsRuleAllowed(int32_t rule) = 0;

  // The play field, at the shell's last mouse position. OnMouseMove is the
  // application's (x, y and six zeros).
  virtual void OnMouseMove(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                           int32_t h) = 0;
  virtual void OnFieldClick(int32_t x, int32_t y) = 0;
  virtual void OnFieldRightClick(int32_t x, int32_t y) = 0;
  virtual void OnFieldRelease(int32_t x, int32_t y) = 0;
  // The modes Esc undoes, innermost first, and the selection.
  virtual void CancelPlacement() = 0;
  virtual void CancelMove() = 0;
  virtual void CancelWmdPlacement() = 0;
  virtual void ClearSelection() = 0;
  // The hot keys of the selection: Defense::Fertilize and Defense::Upgrade
  // on the selected defense, BugHouse::Upgrade on the selected bug house.
  virtual void FertilizeSelectedDefense() = 0;
  virtual void UpgradeSelectedDefense() = 0;
  virtual void UpgradeSelectedBugHouse() = 0;

  // The HUD: the previews of the upgrade and fertilize buttons, the stats of
  // the selection, the bug-house panel and the destroy dialog.
  virtual void PreviewUpgradeStats() = 0;
  virtual void PreviewFertilizeStats() = 0;
  virtual void ShowDefenseStats() = 0;
  virtual void ShowBugHousePanel() = 0;
  virtual void ShowDestroyDialog() = 0;
  // ToolTipBox::Show and ToolTipBox::Hide.
  virtual void ShowToolTip(int32_t id) = 0;
  virtual void HideToolTip() = 0;
  // MoviePlayer::ToggleSize and MoviePlayer::EndMovie.
  virtual void ToggleMovieSize() = 0;
  virtual void EndMovie() = 0;
  // The options screen's sliders, 0 to 1000.
  virtual void SetMusicVolumeFromSlider(float value) = 0;
  virtual void SetSoundVolumeFromSlider(float value) = 0;
  virtual void SetVoiceVolumeFromSlider(float value) = 0;
};
