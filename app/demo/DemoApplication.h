#pragma once
// The program's start until the game arrives: an application on the scene
// framework's layer whose scene is described in "xml/demo.xml" (section
// "resources" for its pictures, section "scene" for the tree of actors). It
// shows a meadow with flowers and a beetle that answer the pointer, pauses
// with the focus, and quits when the window is closed.
#include "scene/app/Kesh3Application.h"

class Item;
class XmlData;

namespace demo {

class DemoApplication : public Kesh3Application {
 public:
  static constexpr int32_t kIconId = 1;
  static constexpr const wchar_t* kSceneFile = L"xml/demo.xml";

  void Startup() override;
  // The shell's frame step, then the scene's cycle.
  void Update() override;
  void Render() override;
  // The layer's handling, then the record through the scene; the close box
  // quits with code 1.
  void HandleEvent(om::Event& event) override;

  // Builds the children of the element into parent: "Item", "Actor",
  // "SurfaceActor", "Clock" and "Toy" (DemoToy) elements with their
  // attributes, recursively; other elements are skipped with a line in the
  // debug output. The parent owns what is built (its created items).
  static void BuildChildren(XmlData& element, Item& parent);
};

}  // namespace demo
