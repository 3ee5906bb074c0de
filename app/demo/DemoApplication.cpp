#include "app/demo/DemoApplication.h"

#include <memory>

#include "app/demo/DemoToy.h"
#include "scene/core/Actor.h"
#include "scene/core/Clock.h"
#include "scene/core/VarnModifierFactory.h"
#include "scene/core/RootItem.h"
#include "scene/core/SurfaceActor.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "shell/app/AppMain.h"
#include "shell/files/EncryptedFile.h"
#include "shell/input/Event.h"
#include "shell/util/DebugStream.h"

namespace demo {

namespace {

// Scenes nest no deeper than this; deeper elements are skipped.
constexpr int kMaxDepth = 32;

Item* MakeItem(const std::wstring& tag) {
  if (tag == L"Actor") return new Actor();
  if (tag == L"Toy") return new DemoToy();
  if (tag == L"SurfaceActor") return new SurfaceActor();
  if (tag == L"Clock") return new Clock();
  if (tag == L"Item") return new Item();
  return nullptr;
}

void Build(XmlData& element, Item& parent, int depth) {
  for (std::unique_ptr<XmlData> child(element.CreateFromChild(L"")); child;
       child.reset(element.CreateFromNextChild())) {
    const std::wstring tag = child->GetElementName();
    Item* item = depth < kMaxDepth ? MakeItem(tag) : nullptr;
    if (!item) {
      om::DebugStream() << L"Demo scene: element <" << tag << L"> skipped";
      continue;
    }
    parent.AddCreatedItem(item);
    parent.AddChild(item);
    item->ApplyProperties(child.get(), item);
    Build(*child, *item, depth + 1);
  }
}

}  // namespace

void DemoApplication::BuildChildren(XmlData& element, Item& parent) { Build(element, parent, 0); }

void DemoApplication::Startup() {
  SetWindowTitle(L"Thornwall", kIconId);
  const std::wstring file(kSceneFile);
  g_pResourceManager->LoadResourceList(file + L":resources");
  XmlData scene;
  if (scene.Open(file + L":scene")) {
    BuildChildren(scene, *g_pRootItem);
  } else {
    om::DebugStream() << L"Demo scene: no section \"scene\" in " << file;
  }
  g_pRootItem->SetInactive(false);
}

void DemoApplication::Update() {
  Kesh3Application::Update();
  g_pRootItem->Cycle();
}

void DemoApplication::Render() { g_pRootItem->Render(); }

void DemoApplication::HandleEvent(om::Event& event) {
  Kesh3Application::HandleEvent(event);
  DispatchToScene(event);
  if (event.GetType() == om::kEventQuit) Quit(1);
}

}  // namespace demo

om::Application* CreateApplication() {
  // The program keeps its files as scrambled copies, as the game will.
  om::EncryptedFile::SetEnabled(true);
  g_pRootItem = new RootItem();
  g_pResourceManager = new ResourceManager();
  g_pModifierFactory = new VarnModifierFactory();
  return new demo::DemoApplication();
}
