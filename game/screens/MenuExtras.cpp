// The extras screen and its pages: help, movies, the garden catalog, the
// field guide and the challenges. The pages fill themselves (their own
// classes) once the section runs.
#include "game/core/app/GameSingletons.h"
#include "game/core/play/ChallengeList.h"
#include "game/core/play/ChallengesMenu.h"
#include "game/screens/Menu.h"

void Menu::ShowSpecialMenu() {
  RunSection(L"SpecialMenu", true);
  AttachHoverHandlers();
}

void Menu::ShowHelpMenu() {
  RunSection(L"HelpMenu", true);
  // HelpPages::Reset joins here, before the hover step.
  AttachHoverHandlers();
}

void Menu::ShowMoviesMenu() {
  RunSection(L"MoviesMenu", true);
  // The movies page of the movie player's current movie joins here.
  AttachHoverHandlers();
}

void Menu::ShowGardenCatalog() {
  RunSection(L"GardenCatalog", true);
  AttachHoverHandlers();
  // GardenCatalogMenu::FirstPage joins here.
}

void Menu::ShowFieldGuide() {
  RunSection(L"FieldGuide", true);
  AttachHoverHandlers();
  // FieldGuideMenu::Open joins here.
}

void Menu::ShowChallenges() {
  RunSection(L"Challenges", true);
  AttachHoverHandlers();
  if (g_pChallengeList) ChallengesMenu(*g_pChallengeList).Open();
}
