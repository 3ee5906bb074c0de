/*
 * Looks up a page's items by name and applies visibility or text to them. ShowPageItem goes
 * through FindPageItem, so a missing item, or a missing tree, is logged there and then skipped.
 */
#include "game/screens/PageItems.h"

#include "scene/core/Item.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/TextBlock.h"
#include "shell/util/DebugStream.h"

Item* FindPageItem(Item* tree, const std::wstring& name, bool descendant, const wchar_t* screen) {
  Item* item = tree == nullptr ? nullptr : (descendant ? tree->FindDescendant(name) : tree->FindChild(name));
  if (item == nullptr) om::DebugStream() << screen << L" - no item \"" << name << L"\"";
  return item;
}

void ShowPageItem(Item* tree, const std::wstring& name, bool visible, bool descendant, const wchar_t* screen) {
  if (Item* item = FindPageItem(tree, name, descendant, screen)) item->SetVisible(visible);
}

void SetPageText(Item* item, const std::wstring& text) {
  // A null item fails both casts, so the result of a lookup can be passed in unchecked.
  if (auto* label = dynamic_cast<Label*>(item)) {
    label->SetText(text);
  } else if (auto* block = dynamic_cast<TextBlock*>(item)) {
    block->SetText(text);
  }
}
