#pragma once
// The named items of a menu page: found in the page's tree (among its
// direct children, or anywhere below it), shown or hidden, given a text. A
// name the page lacks is skipped with one debug line naming the screen.
#include <string>

class Item;

Item* FindPageItem(Item* tree, const std::wstring& name, bool descendant, const wchar_t* screen);
void ShowPageItem(Item* tree, const std::wstring& name, bool visible, bool descendant, const wchar_t* screen);
// The text of a label or text block; other items are left as they are.
void SetPageText(Item* item, const std::wstring& text);
