/*
 * Pins down the identity that scene and resource objects report: a settable number, a name, and
 * the class ids that IsA answers to. A table pairs one object per class with its full id list, and
 * a loop compares IsA with that list both ways, so a missing id fails just as an extra one does.
 * Names are checked apart from the ids.
 */
#include "scene/core/Base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "scene/core/Actor.h"
#include "scene/core/CycleManager.h"
#include "scene/core/EventManager.h"
#include "scene/core/EvtHandler.h"
#include "scene/core/Item.h"
#include "scene/core/Modifier.h"
#include "scene/core/ModifierFactory.h"
#include "scene/core/RenderManager.h"
#include "scene/core/RootItem.h"
#include "scene/core/SurfaceActor.h"
#include "scene/resources/Res.h"
#include "scene/resources/ResAnim.h"
#include "scene/resources/ResFont.h"
#include "scene/resources/ResSound.h"
#include "scene/resources/ResXml.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"

namespace {

TEST(BaseTest, DefaultsAndSetIdAnswersThePreviousId) {
  Base base;
  EXPECT_EQ(base.GetName(), L"Base");
  EXPECT_EQ(base.GetID(), 0);
  EXPECT_EQ(base.SetID(7), 0);
  // Gets back the 7 stored by the call before, while the 9 shows up only in the next GetID.
  EXPECT_EQ(base.SetID(9), 7);
  EXPECT_EQ(base.GetID(), 9);
  base.SetName(L"Other");
  EXPECT_EQ(base.Describe(true), L"Other");
}

// Every id from 0 to 95 against the exact list each class answers.
TEST(BaseTest, EachClassAnswersExactlyItsIdChain) {
  // The table below builds a ResourceManager, so the global pointer is kept here and put back at
  // the end for later tests.
  ResourceManager* savedManager = g_pResourceManager;
  struct Case {
    const char* name;
    std::unique_ptr<Base> object;
    std::vector<int> ids;
  };
  std::vector<Case> cases;
  // Rows are pushed one at a time because an initializer list would have to copy them, and
  // unique_ptr cannot be copied.
  cases.push_back({"Base", std::make_unique<Base>(), {0}});
  cases.push_back({"XmlData", std::make_unique<XmlData>(), {0}});
  cases.push_back({"XmlMutableData", std::make_unique<XmlMutableData>(), {0}});
  cases.push_back({"Item", std::make_unique<Item>(), {0, 1}});
  cases.push_back({"Modifier", std::make_unique<Modifier>(0, L""), {0, 1, 3}});
  cases.push_back({"EvtHandler", std::make_unique<EvtHandler>(), {0, 1, 19}});
  // Same list as SurfaceActor below, so IsA(12) alone cannot tell the two apart.
  cases.push_back({"RootItem", std::make_unique<RootItem>(), {0, 1, 11, 12}});
  cases.push_back({"CycleManager", std::make_unique<CycleManager>(), {0, 25}});
  cases.push_back({"EventManager", std::make_unique<EventManager>(), {0, 26}});
  cases.push_back({"RenderManager", std::make_unique<RenderManager>(), {0, 27}});
  cases.push_back({"Res", std::make_unique<Res>(), {0, 29}});
  cases.push_back({"ResXml", std::make_unique<ResXml>(), {0, 29}});
  // The other resource kinds skip Res's 29: a search for it finds only XML.
  cases.push_back({"ResAnim", std::make_unique<ResAnim>(), {0, 30}});
  cases.push_back({"ResSound", std::make_unique<ResSound>(), {0, 31}});
  cases.push_back({"ResFont", std::make_unique<ResFont>(), {0, 32}});
  cases.push_back({"Actor", std::make_unique<Actor>(), {0, 1, 11}});
  cases.push_back({"SurfaceActor", std::make_unique<SurfaceActor>(), {0, 1, 11, 12}});
  cases.push_back({"ModifierFactory", std::make_unique<ModifierFactory>(), {0, 35}});
  cases.push_back({"ResourceManager", std::make_unique<ResourceManager>(), {0, 36}});
  for (const Case& c : cases) {
    for (int id = 0; id < 96; ++id) {
      // For Item, ids 0 and 1 are found and expect true; id 3 is not and expects false.
      const bool expected = std::find(c.ids.begin(), c.ids.end(), id) != c.ids.end();
      EXPECT_EQ(c.object->IsA(id), expected) << c.name << " id " << id;
    }
  }
  g_pResourceManager = savedManager;
}

TEST(BaseTest, ClassNamesOfTheFrameworkObjects) {
  EXPECT_EQ(Item().GetName(), L"Item");
  EXPECT_EQ(EvtHandler().GetName(), L"EventHandler");
  EXPECT_EQ(Modifier(0, L"").GetName(), L"Modifier");
  EXPECT_EQ(Res().GetName(), L"Res");
  EXPECT_EQ(XmlData().GetName(), L"XmlData");
  // CycleManager has its own id, 25, yet reports Base's name, so a name does not identify a class.
  EXPECT_EQ(CycleManager().GetName(), L"Base");
  EXPECT_EQ(ResourceManager().GetName(), L"Base");
}

}  // namespace
