/*
 * Compares itemType with its own three names first, so these win over the same names in
 * VarnItemFactory, which gets the element when none matches.
 */
#include "app/demo/DemoItemFactory.h"

#include <string>

#include "app/demo/DemoEffect.h"
#include "app/demo/DemoToy.h"
#include "scene/core/SurfaceActor.h"
#include "scene/resources/XmlData.h"

namespace demo {

Item* DemoItemFactory::CreateItem(XmlData* element) {
  if (!element) return nullptr;
  std::wstring type;
  element->GetString(L"itemType", type, std::wstring());
  if (type == L"Toy") return new DemoToy();
  if (type == L"Effect") return new DemoEffect();
  if (type == L"SurfaceActor") return new SurfaceActor();
  return VarnItemFactory::CreateItem(element);
}

}  // namespace demo
