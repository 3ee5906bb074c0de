#pragma once
// The program's item factory (kept in g_pItemFactory): it makes the widget
// classes by their "itemType" name, compared whole and with case, and hands
// every other name on to ItemFactory (the core classes, and its debug line for
// an unknown name). The names, in the order they are tried:
//
//   CursorActor, ColorRect, ClickableLabel, Edit, FullScreenFader,
//   MovieActor, ProgressBar, RadioGroup, ScrollBar, ScrollItem, SliderKnob,
//   TextBlock, TiledBackground, TiledActor, ParticleRect
//
// each making the class of that name with its default constructor.
#include "scene/core/ItemFactory.h"

class VarnItemFactory : public ItemFactory {
 public:
  VarnItemFactory() = default;
  ~VarnItemFactory() override = default;

  bool IsA(int32_t classId) const override;
  // A new item of the element's "itemType" (the caller owns it); null without
  // an element or an "itemType".
  Item* CreateItem(XmlData* element) override;
};
