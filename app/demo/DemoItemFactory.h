#pragma once
// The scene demo's item factory: the framework's core item types, plus "Toy"
// (DemoToy) and "SurfaceActor". Every other type name goes on to the core
// factory.
#include "scene/core/ItemFactory.h"

namespace demo {

class DemoItemFactory : public ItemFactory {
 public:
  Item* CreateItem(XmlData* element) override;
};

}  // namespace demo
