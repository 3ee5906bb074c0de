#pragma once
// Makes items from XML elements by their "itemType" attribute, with the
// class's default constructor. The factory only constructs: the caller names
// the item, applies its attributes and attaches it. This base layer knows the
// framework's core classes ("Actor", "Clock", "Item", "Label" and "Button",
// compared exactly, with case); a factory built on it for more classes hands
// the names it does not know on to CreateItem here. The program's one factory
// lives in g_pItemFactory, and every item made by type name is made there.
#include "scene/core/Base.h"

class Item;
class XmlData;

class ItemFactory : public Base {
 public:
  ItemFactory() = default;
  ~ItemFactory() override = default;

  bool IsA(int32_t classId) const override;

  // A new item of the element's "itemType"; the caller owns it. Null without
  // a message when the attribute is missing or empty; null with "unknown Item
  // type <type> could not be created." for a type this factory does not know.
  virtual Item* CreateItem(XmlData* element);
};

extern ItemFactory* g_pItemFactory;
