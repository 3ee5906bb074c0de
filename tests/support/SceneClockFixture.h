#pragma once
// A test fixture for timed scene behaviour: the virtual tick count, an active
// scene root in g_pRootItem, the extended modifier factory in
// g_pModifierFactory and the debug output collected in `log`. Frame(ms)
// advances the virtual clock and cycles the root once. SceneClockFixtureOn
// puts the same on another fixture (the display fixture, for actors with
// pictures). Header-only, so that the support library stays below the scene.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/system/Debug.h"
#include "platform/system/Time.h"
#include "scene/core/ClockHandler.h"
#include "scene/core/RootItem.h"
#include "scene/core/VarnModifierFactory.h"
#include "scene/resources/XmlData.h"

// Points print as "x,y" in failure messages.
namespace om {
inline void PrintTo(const Point& p, std::ostream* os) { *os << p.x << "," << p.y; }
}  // namespace om

namespace testsupport {

// An item that records the cues it gets (from finished modifiers and scripts).
class CueRecorder : public Item {
 public:
  explicit CueRecorder(const std::wstring& name) : Item(name) {}
  void Cue(Item* sender, int32_t type, int32_t data) override {
    senders.push_back(sender);
    types.push_back(type);
    datas.push_back(data);
  }
  int Count() const { return static_cast<int>(senders.size()); }
  std::vector<Item*> senders;
  std::vector<int32_t> types, datas;
};

template <class TestBase>
class SceneClockFixtureOn : public TestBase {
 protected:
  static constexpr uint32_t kStartTick = 100000;

  void SetUp() override {
    TestBase::SetUp();
    plat::VirtualClock::Install(kStartTick);
    _oldSink = plat::SetDebugSink([this](const std::wstring& text) { log += text; });
    _savedRoot = g_pRootItem;
    _savedFactory = g_pModifierFactory;
    root = std::make_unique<RootItem>();
    g_pRootItem = root.get();
    root->SetInactive(false);
    g_pModifierFactory = &factory;
  }
  void TearDown() override {
    root->RemoveFromScene(false);
    root.reset();
    g_pRootItem = _savedRoot;
    g_pModifierFactory = _savedFactory;
    plat::SetDebugSink(_oldSink);
    plat::VirtualClock::Uninstall();
    TestBase::TearDown();
  }

  static void Advance(uint32_t ms) { plat::VirtualClock::AdvanceMs(ms); }
  // Advances the clock by ms, then one cycle of the whole scene.
  void Frame(uint32_t ms) {
    Advance(ms);
    root->Cycle();
  }
  // The root's clock handler (pause it to freeze the scene's time).
  ClockHandler* RootClock() {
    return static_cast<ClockHandler*>(root->FindHandlerByClass(classid::kClockHandler));
  }
  // A modifier made by the factory from one XML element.
  Modifier* FromXml(const char* element) {
    XmlData xml;
    EXPECT_TRUE(xml.Parse(element, L"")) << element;
    return factory.CreateModifier(&xml);
  }

  std::unique_ptr<RootItem> root;
  VarnModifierFactory factory;
  std::wstring log;

 private:
  plat::DebugSink _oldSink;
  RootItem* _savedRoot = nullptr;
  ModifierFactory* _savedFactory = nullptr;
};

using SceneClockFixture = SceneClockFixtureOn<::testing::Test>;

}  // namespace testsupport
