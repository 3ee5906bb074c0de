#pragma once
// An invisible grouping item that keeps one of its children selected, like a
// row of radio buttons. Its children are normally toggle buttons with click
// ids of their own: a toggle event (41) whose code is a child's click id
// selects that child (the first in list order with that id) and deselects the
// others. The event is marked handled but not taken, so listeners further on
// (the game's) still see it. A toggle button flips itself before it posts, so
// clicking the selected button leaves it selected.
//
// The group forgets its selected child when that child is detached or deleted:
// GetSelectedItem never answers a removed child. Reads no XML attributes.
#include <cstdint>
#include <string>

#include "scene/core/Item.h"

class RadioGroup : public Item {
 public:
  RadioGroup();
  ~RadioGroup() override;

  bool IsA(int32_t classId) const override;
  void Draw(const RenderState& parentState) override;
  bool HandleEvent(om::Event& event) override;
  void DetachChild(Item* child) override;

  // The item selected last; null before any selection and once the selected
  // child has left the group.
  virtual Item* GetSelectedItem();
  // Clears the pressed and selected flags of every child, then sets both on
  // the item and remembers it. With null every child ends unselected and the
  // remembered item stays. The item need not be a child.
  virtual void SelectItem(Item* item);
  // The first child of that name; nothing when there is none.
  virtual void SelectByName(const std::wstring& name);

 private:
  Item* _selectedItem = nullptr;  // not owned
};
