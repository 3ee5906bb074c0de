#include "app/demo/DemoApplication.h"

#include <memory>

#include "app/demo/DemoItemFactory.h"
#include "scene/core/ItemFactory.h"
#include "scene/core/RootItem.h"
#include "scene/core/VarnModifierFactory.h"
#include "scene/particles/ParticleLibrary.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "scene/sound/SoundPlayer.h"
#include "shell/app/AppMain.h"
#include "shell/files/EncryptedFile.h"
#include "shell/input/Event.h"
#include "shell/util/DebugStream.h"

namespace demo {

namespace {

// Scenes nest no deeper than this; deeper elements are skipped.
constexpr int kMaxDepth = 32;

// The channels of the shell's table that the demo's sound player plays on.
constexpr int32_t kSoundChannels = 4;

void Build(XmlData& element, Item& parent, int depth) {
  for (std::unique_ptr<XmlData> child(element.CreateFromChild(L"")); child;
       child.reset(element.CreateFromNextChild())) {
    Item* item = (depth < kMaxDepth && g_pItemFactory) ? g_pItemFactory->CreateItem(child.get()) : nullptr;
    if (!item) {
      std::wstring type;
      child->GetString(L"itemType", type, std::wstring());
      om::DebugStream() << L"Demo scene: element <" << child->GetElementName() << L"> of item type \""
                        << type << L"\" skipped";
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
  // The sound player is cycled with the scene and plays on channels of its own.
  for (int32_t i = 0; i < kSoundChannels; ++i) g_pSoundPlayer->AssignChannel(i);
  g_pRootItem->AddChild(g_pSoundPlayer);
  const std::wstring file(kSceneFile);
  g_pResourceManager->LoadResourceList(file + L":resources");
  // The effects the scene's effect places play (read once per run).
  ParticleLibrary::Instance().Load(kParticleFile);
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
  // The framework's singletons, in the order the game makes them.
  g_pRootItem = new RootItem();
  g_pResourceManager = new ResourceManager();
  g_pItemFactory = new demo::DemoItemFactory();
  g_pModifierFactory = new VarnModifierFactory();
  g_pSoundPlayer = new SoundPlayer();
  return new demo::DemoApplication();
}
