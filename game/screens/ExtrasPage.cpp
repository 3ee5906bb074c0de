/*
 * Finds items of a page by name in the menu tree and shows them, sets their text or plays their
 * movie. The tree and the text table are looked up anew on each call, so no item pointer is kept
 * between calls, and Show and PlayMovie do nothing to an item that isn't found.
 */
#include "game/screens/ExtrasPage.h"

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/data/DataName.h"
#include "game/core/data/TextTable.h"
#include "game/screens/PageItems.h"
#include "scene/movie/MovieActor.h"
#include "shell/util/DebugStream.h"

namespace extraspage {

Item* Tree() { return g_pThornwall ? g_pThornwall->MenuItems() : nullptr; }

std::wstring Text(const std::wstring& key) { return g_pTextTable ? g_pTextTable->GetText(key) : std::wstring(); }

Item* Find(const std::wstring& name, const wchar_t* page) { return FindPageItem(Tree(), name, false, page); }

void Show(const std::wstring& name, bool visible, const wchar_t* page) {
  if (Item* item = Find(name, page)) item->SetVisible(visible);
}

void SetText(const std::wstring& name, const std::wstring& text, const wchar_t* page) {
  SetPageText(Find(name, page), text);
}

void PlayMovie(const std::wstring& name, const std::wstring& movie, const wchar_t* page) {
  // The cast gives null both for a missing item and for one that is no movie actor.
  auto* actor = dynamic_cast<MovieActor*>(Find(name, page));
  if (!actor) return;
  if (!IsSafeDataName(movie)) {
    om::DebugStream() << page << L" - the movie \"" << MessageText(movie) << L"\" is not a name inside the game's folder; not played";
    // Closed so that a movie loaded earlier doesn't stay on a page it doesn't belong to.
    actor->Close();
    return;
  }
  actor->Load(movie, 4);
  actor->Play();
}

void ShowArrows(bool next, bool previous, const wchar_t* page) {
  Show(L"nextButton", next, page);
  Show(L"prevButton", previous, page);
}

}  // namespace extraspage
