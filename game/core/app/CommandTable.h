#pragma once
// The command table: for every tool-tip id 0 to 199 its "tt_" text key and,
// for the command ids 1 to 190, the command a click with that id runs. A
// button's click id is its command id and its tool-tip id at once. The table
// is data only (the content check reads it too); RunCommand runs a row.
//
// Rows hold a range of ids. A handler of a range with an index receives the
// id minus the row's index base; a volume step receives the row's step. Ids
// 108 to 110 and 172 have no key of their own: their tool tip is the text of
// the id before them (ToolTipKey). Ids 0 and 177 to 199 have a tool tip but
// no command.
#include <cstdint>
#include <iterator>

#include "game/core/app/GameCommands.h"

// The handler of a row: one of the commands of GameCommands.h, or none.
enum class Command : uint8_t {
  kNone,
#define THORNWALL_COMMAND_ID(name) name,
  THORNWALL_PLAIN_COMMANDS(THORNWALL_COMMAND_ID)
  THORNWALL_INDEXED_COMMANDS(THORNWALL_COMMAND_ID)
  THORNWALL_STEP_COMMANDS(THORNWALL_COMMAND_ID)
#undef THORNWALL_COMMAND_ID
};

struct CommandRow {
  int16_t first;
  int16_t last;
  // The "tt_" key; null for ids with no key of their own.
  const char* key;
  Command command;
  // Indexed commands: the id that receives index 0.
  int16_t indexBase;
  // Volume steps: the step passed.
  float step;
};

namespace commandtable {

constexpr int32_t kFirstToolTipId = 0;
constexpr int32_t kLastToolTipId = 199;
constexpr int32_t kFirstCommandId = 1;
constexpr int32_t kLastCommandId = 190;

using C = Command;
// In id order, every id 0 to 199 in exactly one row.
inline constexpr CommandRow kRows[] = {
    {0, 0, "tt_none", C::kNone, 0, 0},
    {1, 1, "tt_welcome", C::CmdPlayerMenu, 0, 0},
    {2, 2, "tt_play", C::CmdPlay, 0, 0},
    {3, 3, "tt_options", C::CmdOptions, 0, 0},
    {4, 4, "tt_special", C::CmdSpecial, 0, 0},
    {5, 5, "tt_help", C::CmdHelp, 0, 0},
    {6, 6, "tt_exit", C::CmdExit, 0, 0},
    {7, 12, "tt_profile_empty", C::CmdProfileSlot, 7, 0},
    {13, 18, "tt_profile_new", C::CmdProfileNew, 13, 0},
    {19, 24, "tt_profile_delete", C::CmdProfileDelete, 19, 0},
    {25, 25, "tt_profile_back", C::CmdProfileBack, 0, 0},
    {26, 26, "tt_cancel", C::CmdCancel, 0, 0},
    {27, 27, "tt_accept", C::CmdAccept, 0, 0},
    {28, 28, "tt_delete_game_yes", C::CmdDeleteGameYes, 0, 0},
    {29, 29, "tt_delete_game_no", C::CmdPlayerMenu, 0, 0},
    {30, 30, "tt_music_volume", C::CmdMusicVolume, 0, 0},
    {31, 31, "tt_sound_volume", C::CmdSoundVolume, 0, 0},
    {32, 32, "tt_lab_buy", C::CmdLabBuy, 0, 0},
    {33, 33, "tt_fullscreen", C::CmdFullscreen, 0, 0},
    {34, 34, "tt_subtitles", C::CmdSubtitles, 0, 0},
    {35, 35, "tt_advanced_gfx", C::CmdAdvancedGfx, 0, 0},
    {36, 36, "tt_options_back", C::CmdOptionsBack, 0, 0},
    {37, 37, "tt_exit_yes", C::CmdExitYes, 0, 0},
    {38, 38, "tt_exit_no", C::CmdMainMenu, 0, 0},
    {39, 39, "tt_level_select_start", C::CmdLevelSelectStart, 0, 0},
    {40, 63, "tt_level_select", C::ShowLevelInfo, 40, 0},
    {64, 64, "tt_level_select_back", C::CmdMainMenu, 0, 0},
    {65, 65, "tt_gadget01", C::CmdGadget01, 0, 0},
    {66, 66, "tt_gadget02", C::CmdGadget02, 0, 0},
    {67, 67, "tt_gadget03", C::CmdGadget03, 0, 0},
    {68, 68, "tt_plant01", C::CmdPlant01, 0, 0},
    {69, 69, "tt_plant02", C::CmdPlant02, 0, 0},
    {70, 70, "tt_plant03", C::CmdPlant03, 0, 0},
    {71, 71, "tt_bug01", C::CmdBug01, 0, 0},
    {72, 72, "tt_bug02", C::CmdBug02, 0, 0},
    {73, 73, "tt_bug03", C::CmdBug03, 0, 0},
    {74, 74, "tt_menu", C::CmdMenu, 0, 0},
    {75, 75, "tt_lab", C::CmdLab, 0, 0},
    {76, 76, "tt_object_move", C::CmdObjectMove, 0, 0},
    {77, 77, "tt_object_upgrade", C::CmdObjectUpgrade, 0, 0},
    {78, 78, "tt_object_salvage", C::CmdDestroyDialog, 0, 0},
    {79, 79, "tt_object_transplant", C::CmdObjectTransplant, 0, 0},
    {80, 80, "tt_object_fertilize", C::CmdObjectFertilize, 0, 0},
    {81, 81, "tt_object_mulch", C::CmdDestroyDialog, 0, 0},
    {82, 82, "tt_object_go", C::CmdObjectGo, 0, 0},
    {83, 83, "tt_object_stop", C::CmdObjectStop, 0, 0},
    {84, 84, "tt_object_explode", C::CmdObjectExplode, 0, 0},
    {85, 85, "tt_remove_yes", C::CmdRemoveYes, 0, 0},
    {86, 86, "tt_remove_no", C::CmdRemoveNo, 0, 0},
    {87, 87, "tt_status", C::CmdStatus, 0, 0},
    {88, 88, "tt_speed01", C::CmdSpeed01, 0, 0},
    {89, 89, "tt_speed02", C::CmdSpeed02, 0, 0},
    {90, 90, "tt_speed03", C::CmdSpeed03, 0, 0},
    {91, 91, "tt_ready", C::CmdReady, 0, 0},
    {92, 92, "tt_wmd", C::CmdWmd, 0, 0},
    {93, 93, "tt_ingame_resume", C::CmdIngameResume, 0, 0},
    {94, 94, "tt_ingame_options", C::CmdOptions, 0, 0},
    {95, 95, "tt_ingame_help", C::CmdHelp, 0, 0},
    {96, 96, "tt_ingame_restart", C::CmdIngameRestart, 0, 0},
    {97, 97, "tt_ingame_give_up", C::CmdIngameGiveUp, 0, 0},
    {98, 98, "tt_ingame_quit_game", C::CmdIngameQuitGame, 0, 0},
    {99, 99, "tt_restart_yes", C::CmdRestartYes, 0, 0},
    {100, 100, "tt_restart_no", C::CmdBackToInGameMenu, 0, 0},
    {101, 101, "tt_give_up_yes", C::CmdGiveUpYes, 0, 0},
    {102, 102, "tt_give_up_no", C::CmdBackToInGameMenu, 0, 0},
    {103, 103, "tt_quit_game_yes", C::CmdQuitGameYes, 0, 0},
    {104, 104, "tt_quit_game_no", C::CmdBackToInGameMenu, 0, 0},
    {105, 105, "tt_help_prev", C::CmdHelpPrev, 0, 0},
    {106, 106, "tt_help_next", C::CmdHelpNext, 0, 0},
    {107, 107, "tt_help_back", C::CmdHelpBack, 0, 0},
    {108, 110, nullptr, C::kNone, 0, 0},
    {111, 111, "tt_movies_previous", C::CmdMoviesPrevious, 0, 0},
    {112, 112, "tt_movies_next", C::CmdMoviesNext, 0, 0},
    {113, 113, "tt_movies_play", C::CmdMoviesPlay, 0, 0},
    {114, 114, "tt_movies_back", C::CmdSpecial, 0, 0},
    {115, 141, "tt_lab_upgrade", C::CmdLabUpgrade, 115, 0},
    {142, 142, "tt_lab_back", C::CmdLabBack, 0, 0},
    {143, 143, "tt_toggle_tut", C::CmdToggleTut, 0, 0},
    {144, 144, "tt_continue", C::CmdContinue, 0, 0},
    {145, 145, "tt_object_use", C::CmdObjectUse, 0, 0},
    {146, 146, "tt_object_salvage_bug", C::CmdDestroyDialog, 0, 0},
    {147, 147, "tt_object_upgrade_bug", C::CmdObjectUpgradeBug, 0, 0},
    {148, 148, "tt_to_movies", C::CmdToMovies, 0, 0},
    {149, 149, "tt_to_gardencatalog", C::CmdToGardenCatalog, 0, 0},
    {150, 150, "tt_to_fieldguide", C::CmdToFieldGuide, 0, 0},
    {151, 151, "tt_tutorialDone", C::TutorialContinue, 0, 0},
    {152, 152, "tt_volumeDown", C::StepMusicVolume, 0, -10.0f},
    {153, 153, "tt_volumeUp", C::StepMusicVolume, 0, 10.0f},
    {154, 154, "tt_volumeDown", C::StepSoundVolume, 0, -10.0f},
    {155, 155, "tt_volumeUp", C::StepSoundVolume, 0, 10.0f},
    {156, 156, "tt_volumeDown", C::StepVoiceVolume, 0, -10.0f},
    {157, 157, "tt_volumeUp", C::StepVoiceVolume, 0, 10.0f},
    {158, 158, "tt_tutorialExit", C::TutorialToggleEnabled, 0, 0},
    {159, 159, "tt_tutorialPrev", C::TutorialGoBack, 0, 0},
    {160, 160, "tt_tutorialNext", C::TutorialContinue, 0, 0},
    {161, 161, "tt_introAccept", C::CmdIntroAccept, 0, 0},
    {162, 162, "tt_levelContinue", C::CmdLevelContinue, 0, 0},
    {163, 163, "tt_selectNewLevel", C::CmdSelectNewLevel, 0, 0},
    {164, 164, "tt_extras_back", C::CmdMainMenu, 0, 0},
    {165, 165, "tt_catalog_next", C::CmdCatalogNext, 0, 0},
    {166, 166, "tt_catalog_prev", C::CmdCatalogPrev, 0, 0},
    {167, 167, "tt_catalog_back", C::CmdSpecial, 0, 0},
    {168, 168, "tt_fieldguide_next", C::CmdFieldGuideNext, 0, 0},
    {169, 169, "tt_fieldguide_prev", C::CmdFieldGuidePrev, 0, 0},
    {170, 170, "tt_fieldguide_back", C::CmdSpecial, 0, 0},
    {171, 171, "tt_to_challenges", C::CmdToChallenges, 0, 0},
    {172, 172, nullptr, C::kNone, 0, 0},
    {173, 173, "tt_challenges_next", C::CmdChallengesNext, 0, 0},
    {174, 174, "tt_challenges_prev", C::CmdChallengesPrev, 0, 0},
    {175, 175, "tt_challenges_try", C::CmdChallengesTry, 0, 0},
    {176, 176, "tt_challenges_back", C::CmdMainMenu, 0, 0},
    // The wave-warning buttons, one per path; their texts describe the wave.
    {177, 184, "tt_wave_warning", C::kNone, 0, 0},
    {185, 185, "tt_radius", C::CmdRadius, 0, 0},
    {186, 186, "tt_veryEasy", C::CmdDifficulty, 186, 0},
    {187, 187, "tt_easy", C::CmdDifficulty, 186, 0},
    {188, 188, "tt_normal", C::CmdDifficulty, 186, 0},
    {189, 189, "tt_hard", C::CmdDifficulty, 186, 0},
    {190, 190, "tt_veryHard", C::CmdDifficulty, 186, 0},
    // Tool tips of controls that send no command: the difficulty trophies,
    // the stat-bar backgrounds and the super trophy.
    {191, 191, "tt_trophyVeryEasy", C::kNone, 0, 0},
    {192, 192, "tt_trophyEasy", C::kNone, 0, 0},
    {193, 193, "tt_trophyNormal", C::kNone, 0, 0},
    {194, 194, "tt_trophyHard", C::kNone, 0, 0},
    {195, 195, "tt_trophyVeryHard", C::kNone, 0, 0},
    {196, 196, "tt_bgDamage", C::kNone, 0, 0},
    {197, 197, "tt_bgSpeed", C::kNone, 0, 0},
    {198, 198, "tt_bgRadius", C::kNone, 0, 0},
    {199, 199, "tt_superTrophy", C::kNone, 0, 0},
};

// The rows follow each other without gaps or overlaps from id 0 to 199; the
// index bases of ranges lie at or before their first id.
constexpr bool RowsAreContiguous() {
  int32_t next = kFirstToolTipId;
  for (const CommandRow& row : kRows) {
    if (row.first != next || row.last < row.first || row.indexBase > row.first) return false;
    next = row.last + 1;
  }
  return next == kLastToolTipId + 1;
}
static_assert(RowsAreContiguous(), "the command table must hold each id 0 to 199 once, in order");

// The row of a tool-tip id; null outside 0 to 199.
constexpr const CommandRow* FindRow(int32_t id) {
  for (const CommandRow& row : kRows) {
    if (id >= row.first && id <= row.last) return &row;
  }
  return nullptr;
}

// The text key of a tool-tip id: its row's key, or for an id without a key
// of its own the key of the nearest id before it that has one; null outside
// 0 to 199.
constexpr const char* ToolTipKey(int32_t id) {
  for (int32_t at = id; at >= kFirstToolTipId; --at) {
    const CommandRow* row = FindRow(at);
    if (!row) return nullptr;
    if (row->key) return row->key;
  }
  return nullptr;
}

}  // namespace commandtable

// The name of a command ("CmdPlay"); "none" for kNone.
const char* CommandName(Command command);

// Runs the row's command for the id (one of the row's ids) on the target:
// false when the row has no command.
bool RunCommand(const CommandRow& row, int32_t id, GameCommands& target);
