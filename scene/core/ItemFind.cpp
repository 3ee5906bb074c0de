// Item: finding items by name and class, and relations in the tree.
#include "scene/core/Item.h"

#include "scene/core/RootItem.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"

// --- finding -----------------------------------------------------------------

Item* Item::FindChild(const std::wstring& name) {
  // Looks at direct children only and skips null slots; of two children with the same name the one
  // with the lower index wins.
  for (int32_t i = 0; i < _children.count; ++i)
    if (_children.data[i] && _children.data[i]->GetName() == name) return _children.data[i];
  return nullptr;
}

// Depth first: a child's whole subtree is searched before its next sibling, so a match below child
// 0 is returned ahead of child 1 even if child 1 has the name itself.
Item* Item::FindDescendant(const std::wstring& name) {
  if (GetName() == name) return this;
  for (int32_t i = 0; i < _children.count; ++i) {
    Item* child = _children.data[i];
    if (!child) continue;
    if (child->GetName() == name) return child;
    if (Item* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

// Same walk as FindDescendant, but skip only rules itself out as the result; the items below it
// are still searched.
Item* Item::FindDescendantExcept(const std::wstring& name, Item* skip) {
  if (this != skip && GetName() == name) return this;
  for (int32_t i = 0; i < _children.count; ++i) {
    Item* child = _children.data[i];
    if (!child) continue;
    if (child != skip && child->GetName() == name) return child;
    if (Item* found = child->FindDescendantExcept(name, skip)) return found;
  }
  return nullptr;
}

Item* Item::FindCueTarget(Item* skip) {
  if (_cueName.empty() || !g_pRootItem) return nullptr;
  // ContainsItem compares addresses only, so an item deleted since is never
  // touched; an address found in the scene is a live item.
  if (_cueItem && _cueItem != skip && g_pRootItem->ContainsItem(_cueItem) && _cueItem->GetName() == _cueName)
    return _cueItem;
  // The item found by name is not stored in _cueItem, so a cue that is resolved by name walks the
  // scene again each time.
  return g_pRootItem->FindDescendantExcept(_cueName, skip);
}

void Item::CueCueTarget(int32_t type, int32_t data) {
  const std::wstring cue = GetCueName();
  if (cue.empty()) return;
  if (Item* target = FindCueTarget()) {
    target->Cue(this, type, data);
  } else {
    om::DebugStream() << L"Cue target not found! " << GetName() << L" is trying to cue " << cue;
  }
}

// Nearest first: this item, its direct children, then the whole scene from the root. A deeper
// descendant gets no preference over an item of the same name that the root's walk meets earlier.
Item* Item::FindItem(const std::wstring& name) {
  if (GetName() == name) return this;
  if (Item* child = FindChild(name)) return child;
  return g_pRootItem ? g_pRootItem->FindDescendant(name) : nullptr;
}

Item* Item::ResolveItemRef(XmlData* element, const std::wstring& attribute, Item* def) {
  std::wstring text;
  if (!element || !element->GetString(attribute, text, std::wstring())) return def;
  if (text == L"$this") return this;
  // An item without a parent gets null here, not def; def serves a missing attribute or a name
  // that was not found.
  if (text == L"$parent") return GetParent();
  Item* found = FindItem(text);
  return found ? found : def;
}

std::wstring Item::ExpandName(const std::wstring& text) {
  if (text.empty() || text[0] != L'$') return text;
  if (text == L"$this") return GetName();
  // Without a parent the text "$parent" comes back unchanged, as does any other text starting with
  // a dollar sign.
  if (text == L"$parent") return _parent ? _parent->GetName() : text;
  return text;
}

// Appends this item and then its subtree, parents before children; out is not cleared first, so
// results can be gathered over several calls.
void Item::CollectByClass(FastVector<Item*>& out, int32_t classId) {
  if (IsA(classId)) out.Add(this);
  for (int32_t i = 0; i < _children.count; ++i)
    if (_children.data[i]) _children.data[i]->CollectByClass(out, classId);
}

// Only addresses are compared and item is never dereferenced, which is what lets FindCueTarget
// pass a pointer that may be stale.
bool Item::ContainsItem(Item* item) {
  if (item == this) return true;
  for (int32_t i = 0; i < _children.count; ++i)
    if (_children.data[i] && _children.data[i]->ContainsItem(item)) return true;
  return false;
}

bool Item::IsActor() const { return IsA(classid::kActor); }

// Climbs the parent links, so an item does not count as its own descendant, whereas ContainsItem
// does count the item itself.
bool Item::IsDescendantOf(Item* item) const {
  if (!item) return false;
  for (const Item* p = _parent; p; p = p->GetParent())
    if (p == item) return true;
  return false;
}
