#pragma once
// The scene demo's item factory: the framework's core item types and the
// widgets (the particle rectangle among them), plus "Toy" (DemoToy), "Effect"
// (DemoEffect) and "SurfaceActor". Every other type name goes on to the
// widget factory.
#include "scene/widgets/VarnItemFactory.h"

namespace demo {

class DemoItemFactory : public VarnItemFactory {
 public:
  Item* CreateItem(XmlData* element) override;
};

}  // namespace demo
