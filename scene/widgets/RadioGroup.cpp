/*
 * Keeps a group of toggles exclusive by rewriting the flags of its direct children. A matching
 * toggle event and a lookup by name both end in SelectItem, which clears the whole list before it
 * sets one item. The remembered pointer is not owned, so DetachChild has to drop it when its item
 * leaves.
 */
#include "scene/widgets/RadioGroup.h"

#include "scene/core/SceneEvents.h"
#include "shell/input/Event.h"

RadioGroup::RadioGroup() { SetName(L"RadioGroup"); }

RadioGroup::~RadioGroup() = default;

bool RadioGroup::IsA(int32_t classId) const { return classId == classid::kRadioGroup || Item::IsA(classId); }

void RadioGroup::Draw(const RenderState& parentState) { Item::Draw(parentState); }

Item* RadioGroup::GetSelectedItem() { return _selectedItem; }

void RadioGroup::SelectItem(Item* item) {
  for (int32_t i = 0; i < _children.count; ++i) {
    Item* child = _children.data[i];
    if (!child) continue;
    child->SetPressed(false);
    child->SetSelected(false);
  }
  if (!item) return;
  // Set only after the loop, because the item is normally one of the children just cleared.
  item->SetPressed(true);
  item->SetSelected(true);
  _selectedItem = item;
}

void RadioGroup::SelectByName(const std::wstring& name) {
  for (int32_t i = 0; i < _children.count; ++i) {
    Item* child = _children.data[i];
    if (child && child->GetName() == name) {
      SelectItem(child);
      return;
    }
  }
}

void RadioGroup::DetachChild(Item* child) {
  // The base runs first so that Contains below sees the list after the removal; a child still
  // listed stays selected.
  Item::DetachChild(child);
  // A child deleted leaves its parent through here, so the remembered pointer
  // never outlives it.
  if (child && child == _selectedItem && !_children.Contains(child)) _selectedItem = nullptr;
}

bool RadioGroup::HandleEvent(om::Event& event) {
  if (event.GetType() == sceneevent::kToggleChanged && _children.count > 0) {
    for (int32_t i = 0; i < _children.count; ++i) {
      Item* child = _children.data[i];
      if (child && event.Code() == child->GetClickID()) {
        SelectItem(child);
        event.SetHandled(true);
        // Returning here skips the Item handling for a toggle that matched a child.
        return false;
      }
    }
  }
  return Item::HandleEvent(event);
}
