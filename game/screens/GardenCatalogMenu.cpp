/*
 * Pages through a fixed table of catalog entries and puts the current one on the screen. A table
 * row names the unlock test as well as the texts and the movie, so adding or moving an entry is
 * mainly a change of data. The paging methods move the page index and then call ShowPage, which
 * asks IsUnlocked about the current profile and fills the items by name. The profile is read at
 * each showing, so a new unlock appears when the page is next shown. Entry hands out the same rows
 * without looking at any profile.
 */
#include "game/screens/GardenCatalogMenu.h"

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/FormatText.h"
#include "game/screens/ExtrasPage.h"

GardenCatalogMenu* g_pGardenCatalog = nullptr;

namespace {

constexpr const wchar_t* kPage = L"GardenCatalogMenu";

// Selects the numbering that a row's entry belongs to. Gadgets and plants share the garden
// numbers, bugs have their own starting at 0, and the kWmd test does not use the entry.
enum class Test { kGarden, kBug, kWmd };

struct CatalogPage {
  const wchar_t* category;
  Test test;
  // Has a meaning only together with the test: 3 is the flamingo under kGarden but the super
  // stinkbug under kBug.
  int32_t entry;
  const wchar_t* title;
  const wchar_t* description;
  const wchar_t* movie;
};

// The WMD's catalog bit: its lab upgrade.
constexpr uint32_t kWmdUpgrade = 0x80000;

// The row index is the page number, so the order here is the order of paging, and kLastPage must
// change with the number of rows: missing rows would be filled with null pointers. Entry numbers
// do not follow the page: page 9 holds garden entry 11, and garden entry 10 has no page.
const CatalogPage kPages[GardenCatalogMenu::kLastPage + 1] = {
    {L"category_gadget", Test::kGarden, 1, L"catalog_gnome", L"desc_gnome", L"movies\\extras\\gnome.swf"},
    {L"category_gadget", Test::kGarden, 2, L"catalog_cherub", L"desc_cherub", L"movies\\extras\\Cherub.swf"},
    {L"category_gadget", Test::kGarden, 3, L"catalog_flamingo", L"desc_flamingo", L"movies\\extras\\Flamingo.swf"},
    {L"category_gadget", Test::kGarden, 7, L"catalog_supergnome", L"desc_supergnome", L"movies\\extras\\Super Gnome.swf"},
    {L"category_gadget", Test::kGarden, 8, L"catalog_cupid", L"desc_cupid", L"movies\\extras\\Cupid.swf"},
    {L"category_gadget", Test::kGarden, 9, L"catalog_superflamingo", L"desc_superflamingo",
     L"movies\\extras\\Super Flamingo.swf"},
    {L"category_plant", Test::kGarden, 4, L"catalog_sunflower", L"desc_sunflower", L"movies\\extras\\Sunflower.swf"},
    {L"category_plant", Test::kGarden, 5, L"catalog_digitalis", L"desc_digitalis", L"movies\\extras\\Nightbells.swf"},
    {L"category_plant", Test::kGarden, 6, L"catalog_cactus", L"desc_cactus", L"movies\\extras\\Cactus.swf"},
    {L"category_plant", Test::kGarden, 11, L"catalog_supersunflower", L"desc_supersunflower",
     L"movies\\extras\\Super Sunflower.swf"},
    {L"category_plant", Test::kGarden, 12, L"catalog_hellsbells", L"desc_poisonplant", L"movies\\extras\\Hellsbells.swf"},
    {L"category_plant", Test::kGarden, 13, L"catalog_supercactus", L"desc_supercactus",
     L"movies\\extras\\Super Cactus.swf"},
    {L"category_bug", Test::kBug, 0, L"catalog_stinkbug", L"desc_stinkbug", L"movies\\extras\\Stinkbug.swf"},
    {L"category_bug", Test::kBug, 1, L"catalog_dragonfly", L"desc_dragonfly", L"movies\\extras\\Dragonfly.swf"},
    {L"category_bug", Test::kBug, 2, L"catalog_ladybug", L"desc_ladybug", L"movies\\extras\\Ladybug.swf"},
    {L"category_bug", Test::kBug, 3, L"catalog_superstinkbug", L"desc_superstinkbug",
     L"movies\\extras\\Super Stinkbug.swf"},
    {L"category_bug", Test::kBug, 4, L"catalog_superdragonfly", L"desc_superdragonfly",
     L"movies\\extras\\Super Dragonfly.swf"},
    {L"category_bug", Test::kBug, 5, L"catalog_superladybug", L"desc_superladybug",
     L"movies\\extras\\Super Ladybug.swf"},
    {L"category_wmd", Test::kWmd, 0, L"catalog_wmd", L"desc_wmd", L"movies\\extras\\Weed Bomb.swf"},
};

}  // namespace

bool GardenCatalogMenu::IsUnlocked(int32_t page, const Profile* profile) {
  if (!profile || page < 0 || page > kLastPage) return false;
  const CatalogPage& p = kPages[page];
  switch (p.test) {
    case Test::kGarden:
      return profile->IsGardenEntryUnlocked(p.entry);
    case Test::kBug:
      return profile->IsBugEntryUnlocked(p.entry);
    case Test::kWmd:
      return (profile->flags & kWmdUpgrade) != 0;
  }
  // Reached only if a test value matches no case; the page then counts as locked.
  return false;
}

// Page 3 gives defense kind 7 and bug kind -1, page 12 gives bug kind 0 and defense kind -1, and
// page 18 gives -1 for both. Since 0 is a real bug kind, test against -1. A page out of range
// gives empty keys.
GardenCatalogMenu::PageEntry GardenCatalogMenu::Entry(int32_t page) {
  if (page < 0 || page > kLastPage) return PageEntry{L"", L"", -1, -1};
  const CatalogPage& p = kPages[page];
  return PageEntry{p.title, p.description, p.test == Test::kGarden ? p.entry : -1, p.test == Test::kBug ? p.entry : -1};
}

void GardenCatalogMenu::FirstPage() {
  _page = 0;
  ShowPage();
}

// At the last page this returns without drawing the page again; there is no wrap to the first.
void GardenCatalogMenu::NextPage() {
  if (_page >= kLastPage) return;
  ++_page;
  ShowPage();
}

void GardenCatalogMenu::PrevPage() {
  if (_page <= 0) return;
  --_page;
  ShowPage();
}

void GardenCatalogMenu::ShowPage() {
  using namespace extraspage;
  if (_page < 0 || _page > kLastPage) _page = 0;
  // The index counts from 0 and the label from 1, so page 0 reads as 1.
  SetText(L"pageLabel", FormatWide16(Text(L"page_number"), {_page + 1}), kPage);
  ShowArrows(_page < kLastPage, _page > 0, kPage);
  const CatalogPage& page = kPages[_page];
  const bool unlocked = IsUnlocked(_page, g_pThornwall ? g_pThornwall->CurrentProfile() : nullptr);
  SetText(L"categoryLabel", Text(page.category), kPage);
  SetText(L"name", Text(unlocked ? page.title : L"catalog_locked"), kPage);
  SetText(L"description", Text(unlocked ? page.description : L"desc_locked"), kPage);
  PlayMovie(L"portrait", unlocked ? page.movie : kLockedMovie, kPage);
}
