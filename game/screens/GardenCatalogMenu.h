#pragma once
// The garden catalog: nineteen pages, one per gadget, plant, bug and the
// super weapon. A page shows its category always; its title, description and
// portrait movie only when the current profile has unlocked the entry, and
// otherwise the locked texts and the question-mark movie. One catalog
// (g_pGardenCatalog) lives from start-up on. Main thread only.
#include <cstdint>

class Profile;

class GardenCatalogMenu {
 public:
  static constexpr int32_t kLastPage = 18;
  static constexpr const wchar_t* kLockedMovie = L"movies\\extras\\questionmark.swf";

  // Page 0, then shown (the screen's builder).
  void FirstPage();
  void NextPage();  // up to page 18
  void PrevPage();  // down to page 0
  // Fills the page's items.
  void ShowPage();

  int32_t GetPage() const { return _page; }
  // Whether the page's entry is unlocked for the profile (none: locked).
  static bool IsUnlocked(int32_t page, const Profile* profile);
  // What a page (0 to kLastPage) shows: its text keys, and the defense or
  // bug kind it describes (-1 when it describes another).
  struct PageEntry {
    const wchar_t* title;
    const wchar_t* description;
    int32_t defenseKind;
    int32_t bugKind;
  };
  static PageEntry Entry(int32_t page);

 private:
  int32_t _page = 0;
};

// The factory's catalog; null before CreateApplication.
extern GardenCatalogMenu* g_pGardenCatalog;
