/*
 * Maps an element's type name to a new object by comparing it with five literals in turn; each
 * match returns at once, so only an unmatched name reaches the message at the end.
 */
#include "scene/core/ItemFactory.h"

#include <string>

#include "scene/core/Actor.h"
#include "scene/core/Clock.h"
#include "scene/core/Item.h"
#include "scene/resources/XmlData.h"
#include "scene/widgets/Button.h"
#include "scene/widgets/Label.h"
#include "shell/util/DebugStream.h"

ItemFactory* g_pItemFactory = nullptr;

bool ItemFactory::IsA(int32_t classId) const { return classId == classid::kItemFactory || Base::IsA(classId); }

Item* ItemFactory::CreateItem(XmlData* element) {
  if (!element) return nullptr;
  std::wstring type;
  // A failed read ends here silently, before any name is compared.
  if (!element->GetString(L"itemType", type, std::wstring())) return nullptr;
  if (type == L"Actor") return new Actor();
  if (type == L"Clock") return new Clock();
  if (type == L"Item") return new Item();
  if (type == L"Label") return new Label();
  if (type == L"Button") return new Button();
  om::DebugStream() << L"unknown Item type " << type << L" could not be created.";
  return nullptr;
}
