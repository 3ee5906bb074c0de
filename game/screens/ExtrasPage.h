#pragma once
// What the extras pages (the garden catalog, the field guide, the help pages
// and the movie gallery) do to the items of their screen: the items are
// direct children of the menu tree, found by name; a missing one is skipped
// with a debug line naming the page.
#include <string>

class Item;

namespace extraspage {

// The menu tree of the current screen; null before the game's start-up.
Item* Tree();
// The text of a text-table key (empty without a table).
std::wstring Text(const std::wstring& key);
Item* Find(const std::wstring& name, const wchar_t* page);
void Show(const std::wstring& name, bool visible, const wchar_t* page);
void SetText(const std::wstring& name, const std::wstring& text, const wchar_t* page);
// The named movie actor loads the file and plays it. A path that is not a
// safe data name is refused with a debug line (the actor keeps no movie).
void PlayMovie(const std::wstring& name, const std::wstring& movie, const wchar_t* page);
// "nextButton" and "prevButton" shown when a next or a previous page exists.
void ShowArrows(bool next, bool previous, const wchar_t* page);

}  // namespace extraspage
