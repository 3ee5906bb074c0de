// The extras screen and its pages: help, movies, the garden catalog, the
// field guide and the challenges. The pages fill themselves (their own
// classes) once the section runs.
#include "game/core/app/GameSingletons.h"
#include "game/core/play/ChallengeList.h"
#include "game/core/play/ChallengesMenu.h"
#include "game/core/app/Thornwall.h"
#include "game/core/units/FieldGuide.h"
#include "game/screens/FieldGuideMenu.h"
#include "game/screens/GardenCatalogMenu.h"
#include "game/screens/Menu.h"

void Menu::ShowSpecialMenu() {
  RunSection(L"SpecialMenu", true);
  AttachHoverHandlers();
}

void Menu::ShowHelpMenu() {
  RunSection(L"HelpMenu", true);
  if (g_pThornwall) g_pThornwall->GetHelpPages().Reset();
  AttachHoverHandlers();
}

void Menu::ShowMoviesMenu() {
  RunSection(L"MoviesMenu", true);
  if (g_pThornwall) g_pThornwall->ShowMoviesPage(g_pThornwall->GetMovieIndex());
  AttachHoverHandlers();
}

void Menu::ShowGardenCatalog() {
  RunSection(L"GardenCatalog", true);
  AttachHoverHandlers();
  if (g_pGardenCatalog) g_pGardenCatalog->FirstPage();
}

void Menu::ShowFieldGuide() {
  RunSection(L"FieldGuide", true);
  AttachHoverHandlers();
  if (g_pFieldGuide) FieldGuideMenu(*g_pFieldGuide).Open();
}

void Menu::ShowChallenges() {
  RunSection(L"Challenges", true);
  AttachHoverHandlers();
  if (g_pChallengeList) ChallengesMenu(*g_pChallengeList).Open();
}
