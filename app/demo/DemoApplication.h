#pragma once
// The program's start until the game arrives: an application on the scene
// framework's layer whose scene is described in "xml/demo.xml" (section
// "resources" for its pictures, sounds and fonts, section "scene" for the
// tree of items, each made by the item factory from its "itemType"). It shows
// a meadow with flowers and a beetle that answer the pointer (the beetle hops
// through an XML script, section "hop", at each click), a title label and a
// sign button that plays a click sound. Effects of the particle library
// ("xml/Particles.xml") play on input: sparkles from behind the sign when it is
// clicked, a puff of dust where the beetle lands. It pauses with the focus,
// and quits when the window is closed.
#include "scene/app/Kesh3Application.h"

class Item;
class XmlData;

namespace demo {

class DemoApplication : public Kesh3Application {
 public:
  static constexpr int32_t kIconId = 1;
  static constexpr const wchar_t* kSceneFile = L"xml/demo.xml";
  static constexpr const wchar_t* kParticleFile = L"xml/Particles.xml";

  void Startup() override;
  // The shell's frame step, then the scene's cycle.
  void Update() override;
  void Render() override;
  // The layer's handling, then the record through the scene; the close box
  // quits with code 1.
  void HandleEvent(om::Event& event) override;

  // Builds the children of the element into parent, recursively: each child
  // element is made by g_pItemFactory from its "itemType" and gets the
  // element's attributes; an element the factory cannot make is skipped with
  // a line in the debug output. The parent owns what is built (its created
  // items).
  static void BuildChildren(XmlData& element, Item& parent);
};

}  // namespace demo
