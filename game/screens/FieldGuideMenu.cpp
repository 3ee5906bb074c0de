/*
 * Moves through the pests met and fills the page's items. The page number lives in the FieldGuide
 * record, so each move sets it there first and then calls ShowPage, which reads it back.
 */
#include "game/screens/FieldGuideMenu.h"

#include "game/core/units/EnemyType.h"
#include "game/core/units/FieldGuide.h"
#include "game/screens/ExtrasPage.h"

namespace {
constexpr const wchar_t* kPage = L"FieldGuideMenu";
}

void FieldGuideMenu::Open() {
  _guide.SetPage(0);
  ShowPage();
}

void FieldGuideMenu::Next() {
  // With no kinds met the last page would be -1, so page 0 stays.
  if (_guide.GetPage() >= _guide.Count() - 1) return;
  _guide.SetPage(_guide.GetPage() + 1);
  ShowPage();
}

void FieldGuideMenu::Prev() {
  if (_guide.GetPage() <= 0) return;
  _guide.SetPage(_guide.GetPage() - 1);
  ShowPage();
}

void FieldGuideMenu::ShowPage() {
  using namespace extraspage;
  const int32_t page = _guide.GetPage();
  ShowArrows(page < _guide.Count() - 1, page > 0, kPage);
  const int32_t id = _guide.IdAt(page);
  const EnemyType* type = EnemyType::Get(id >= 0 ? id : 0);
  if (!type) return;
  SetText(L"name", type->publicName, kPage);
  SetText(L"description", Text(type->descriptionTag), kPage);
  PlayMovie(L"portrait", type->swf, kPage);
}
