#pragma once
// The process's singletons and the factory that makes them. CreateApplication
// (declared in shell/app/AppMain.h, defined in GameSingletons.cpp) switches
// file scrambling on, then makes, in this order, each kept in its global:
// the scene root (g_pRootItem), the resource manager (g_pResourceManager),
// the widget item factory (g_pItemFactory, a VarnItemFactory), the modifier
// factory (g_pModifierFactory), the sound player (g_pSoundPlayer), the
// application (g_pThornwall), then the game's own singletons: game audio
// (g_pGameAudio), the text table (g_pTextTable, which reads xml\text.XML)
// the field guide (g_pFieldGuide) and the challenge list (g_pChallengeList,
// which reads xml\challenges.XML) and the level select (g_pLevelSelect).
// All but the application live until the process ends.
#include <string>
#include <vector>

class Thornwall;

// The application; null before CreateApplication and after it was deleted.
extern Thornwall* g_pThornwall;
Thornwall* GetThornwall();

// The names of the singletons in the order the last CreateApplication made
// them ("scrambling" first: the switch that comes before them).
const std::vector<std::wstring>& SingletonCreationOrder();

// Tests only: deletes the framework singletons that CreateApplication made
// (after the application is gone) and clears their globals, so that the next
// test starts from nothing. The program never calls it.
void DestroySingletonsForTests();
