// Cost of one scene cycle whose items are animated by modifiers: every frame
// each modifier reads its owner's clock, eases its progress through a curve
// and moves, fades or lays out its owner.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/system/Time.h"
#include "scene/core/Actor.h"
#include "scene/core/RootItem.h"
#include "scene/core/VarnModifierFactory.h"
#include "scene/modifiers/Fader.h"
#include "scene/modifiers/Mover.h"
#include "scene/resources/XmlData.h"

namespace {

struct Scene {
  explicit Scene(int items) {
    plat::VirtualClock::Install(100000);
    g_pRootItem = &root;
    g_pModifierFactory = &factory;
    root.SetInactive(false);
    for (int i = 0; i < items; ++i) {
      actors.push_back(std::make_unique<Actor>());
      Actor* a = actors.back().get();
      root.AddChild(a);
      // Long enough never to end while the benchmark runs.
      a->AddModifier(new MoveTo(1 << 30, L"", om::Point(i, 500)), L"pendulum");
      a->AddModifier(new Fader(1 << 30, L"", 0, 1, 1), L"crest");
    }
  }
  ~Scene() {
    for (auto& a : actors) a->DeleteAllModifiers();
    root.RemoveFromScene(false);
    g_pRootItem = nullptr;
    g_pModifierFactory = nullptr;
    plat::VirtualClock::Uninstall();
  }
  RootItem root;
  VarnModifierFactory factory;
  std::vector<std::unique_ptr<Actor>> actors;
};

void CycleAnimatedItems(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    plat::VirtualClock::AdvanceMs(16);
    scene.root.Cycle();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(CycleAnimatedItems)->Arg(10)->Arg(200);

void ArrangeChildren(benchmark::State& state) {
  Scene scene(0);
  Item box(L"box");
  scene.root.AddChild(&box);
  std::vector<std::unique_ptr<Item>> children;
  for (int i = 0; i < state.range(0); ++i) {
    children.push_back(std::make_unique<Item>(L"child"));
    children.back()->SetSize(om::Point(50, 20));
    box.AddChild(children.back().get());
  }
  XmlData xml;
  xml.Parse("<m type='Arranger' layoutType='2'/>", L"");
  box.AddModifier(scene.factory.CreateModifier(&xml), static_cast<TimeShift*>(nullptr));
  for (auto _ : state) {
    plat::VirtualClock::AdvanceMs(16);
    scene.root.Cycle();
  }
  box.DeleteAllModifiers();
}
BENCHMARK(ArrangeChildren)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
