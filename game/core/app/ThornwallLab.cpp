// Thornwall's commands of the lab and of the extras' paged screens (help,
// movies, garden catalog, field guide), and the movie gallery's page.
#include "game/core/app/GameSingletons.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/GameAudio.h"
#include "game/core/play/ChallengeList.h"
#include "game/core/units/FieldGuide.h"
#include "game/screens/ExtrasPage.h"
#include "game/screens/FieldGuideMenu.h"
#include "game/screens/GardenCatalogMenu.h"
#include "game/screens/Menu.h"
#include "game/screens/MoviePlayer.h"
#include "scene/core/RootItem.h"

namespace {

// The rule of a challenge that closes the lab.
constexpr int32_t kLabRule = 29;
// The highest page index, counted from 0. It also sizes kStills, so a new page needs both a larger
// value here and another still in the list.
constexpr int32_t kLastMoviePage = 7;
// Passed to the page helpers as the name of the calling screen.
constexpr const wchar_t* kGalleryPage = L"Thornwall::ShowMoviesPage";

// The gallery's still movie of each page.
const wchar_t* const kStills[kLastMoviePage + 1] = {
    L"movies\\stills\\Garden Wakes.swf", L"movies\\stills\\Last Bloom.swf", L"movies\\stills\\still03.swf",
    L"movies\\stills\\still04.swf",      L"movies\\stills\\still05.swf",    L"movies\\stills\\still06.swf",
    L"movies\\stills\\still07.swf",      L"movies\\stills\\still08.swf"};

}  // namespace

MoviePlayer* Thornwall::GetMoviePlayer() { return _script ? &_script->GetMoviePlayer() : nullptr; }

// Without a script this is 0, which is also the first page's index.
int32_t Thornwall::GetMovieIndex() const { return _script ? _script->GetMoviePlayer().GetCurrentIndex() : 0; }

// The challenge rule is asked first and closes the lab whatever the progress; after that, at least
// one upgrade must be on offer for the highest level reached.
bool Thornwall::IsLabAvailable() {
  if (g_pChallengeList && !g_pChallengeList->IsAllowed(kLabRule)) return false;
  return _labTable.AnyOffered(HighestLevelReached());
}

// The lab.
void Thornwall::CmdLab() {
  if (!_script) return;
  Menu& menu = _script->GetMenu();
  // The menu is added only if the root does not hold it already, as it may when the lab is opened
  // from the results screen.
  if (g_pRootItem && menu.GetParent() != g_pRootItem) g_pRootItem->AddChild(&menu);
  menu.ShowLabMenu();
  if (g_pGameAudio) g_pGameAudio->PlayAudio(L"sf_theLab");
  SetNextState(TWScript::kPaused);
}

void Thornwall::CmdLabUpgrade(int32_t index) {
  // Selected first, since ShowUpgradeInfo takes no index; CmdLabBuy later buys the same selection.
  _labTable.Select(index);
  _labTable.ShowUpgradeInfo();
}

void Thornwall::CmdLabBuy() {
  // A negative selection means that no upgrade has been picked.
  if (_labTable.GetSelected() >= 0) _labTable.BuyUpgrade(_labTable.GetSelected());
}

void Thornwall::CmdLabBack() {
  // Done before the script check, so the lab counts as closed in any case.
  _labTable.SetScreenOpen(false);
  if (!_script) return;
  Menu& menu = _script->GetMenu();
  if (g_pRootItem) g_pRootItem->DetachChild(&menu);
  // Play resumes while waves remain and the flower lives: wave 10 of 10 with health 1 goes on,
  // wave 11 of 10 or health 0 leads to the results.
  const bool goesOn = _level.currentWave <= _level.waveCount && _level.flowerHealth > 0;
  if (goesOn) {
    // The old HUD tree leaves the scene before BuildHud makes the new one.
    if (Item* tree = GetHudTree()) tree->RemoveFromScene(false);
    Collaborators().BuildHud();
    if (HUD* hud = GetHud()) hud->RefreshSelectionPanel();
    SetNextState(TWScript::kPlaying);
    // Adds nothing, but makes the rebuilt HUD show the money and refresh its shop buttons.
    AddMoney(0);
    menu.SetModal(false);
    if (g_pRootItem) {
      g_pRootItem->AddChild(&_objectLayer);
      g_pRootItem->AddChild(&_script->GetHud());
    }
  } else {
    // The lab was opened from the results screen.
    menu.ShowResults(_level.flowerHealth > 0, false);
    // The menu was detached above, so it must be put back for the results to be seen.
    if (g_pRootItem && menu.GetParent() != g_pRootItem) g_pRootItem->AddChild(&menu);
  }
  if (g_pGameAudio) g_pGameAudio->PlayAudio(_level.musicId);
}

// The help pages.
void Thornwall::CmdHelpPrev() { _helpPages.PrevPage(); }
void Thornwall::CmdHelpNext() { _helpPages.NextPage(); }

// The movie gallery.
void Thornwall::ShowMoviesPage(int32_t page) {
  using namespace extraspage;
  MoviePlayer* player = GetMoviePlayer();
  if (!player) return;
  // Stored even for a locked page, because the arrows and the play button work from this index.
  player->SetCurrentIndex(page);
  // The count is compared with a 0-based page: with 3 movies unlocked, pages 0 to 2 are open and
  // page 3 is locked.
  const bool unlocked = page >= 0 && page <= kLastMoviePage && page < player->CountUnlockedMovies();
  std::wstring title = L"movie_title_locked";
  std::wstring still = GardenCatalogMenu::kLockedMovie;
  if (unlocked) {
    // Page 0 gives movie_title_01 and page 7 gives movie_title_08; the fixed zero suits single
    // digits only.
    title = L"movie_title_0" + std::to_wstring(page + 1);
    still = kStills[page];
  }
  SetText(L"name", Text(title), kGalleryPage);
  PlayMovie(L"portrait", still, kGalleryPage);
  if (Item* play = Find(L"playButton", kGalleryPage)) play->SetEnabled(unlocked);
  ShowArrows(page < kLastMoviePage, page > 0, kGalleryPage);
}

void Thornwall::CmdMoviesPrevious() {
  // At the first page the click does nothing; CmdMoviesNext stops at the last page in the same
  // way.
  if (MoviePlayer* player = GetMoviePlayer(); player && player->GetCurrentIndex() > 0) {
    ShowMoviesPage(player->GetCurrentIndex() - 1);
  }
}

void Thornwall::CmdMoviesNext() {
  if (MoviePlayer* player = GetMoviePlayer(); player && player->GetCurrentIndex() < kLastMoviePage) {
    ShowMoviesPage(player->GetCurrentIndex() + 1);
  }
}

void Thornwall::CmdMoviesPlay() {
  MoviePlayer* player = GetMoviePlayer();
  if (!player) return;
  // A locked page plays nothing (its button is disabled too).
  if (player->GetCurrentIndex() >= player->CountUnlockedMovies()) return;
  player->PlayCurrent(MoviePlayer::kGallery);
}

// The garden catalog and the field guide.
void Thornwall::CmdCatalogNext() {
  if (g_pGardenCatalog) g_pGardenCatalog->NextPage();
}

void Thornwall::CmdCatalogPrev() {
  if (g_pGardenCatalog) g_pGardenCatalog->PrevPage();
}

void Thornwall::CmdFieldGuideNext() {
  // The menu object lives for this one call, so it cannot remember a page between clicks.
  if (g_pFieldGuide) FieldGuideMenu(*g_pFieldGuide).Next();
}

void Thornwall::CmdFieldGuidePrev() {
  if (g_pFieldGuide) FieldGuideMenu(*g_pFieldGuide).Prev();
}
