#pragma once
// The scene demo's item factory: the framework's core item types, the widgets, plus "Toy"
// (DemoToy) and "SurfaceActor". Every other type name goes on to the core
// factory.
#include "scene/widgets/VarnItemFactory.h"

namespace demo {

class DemoItemFactory : public VarnItemFactory {
 public:
  Item* CreateItem(XmlData* element) override;
};

}  // namespace demo
