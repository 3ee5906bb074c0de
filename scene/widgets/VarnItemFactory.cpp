/*
 * Turns an XML element into a new scene item by looking up its type name in a table of maker
 * functions; names the table lacks go on to ItemFactory.
 */
#include "scene/widgets/VarnItemFactory.h"

#include <string>

#include "scene/movie/MovieActor.h"
#include "scene/particles/ParticleRect.h"
#include "scene/resources/XmlData.h"
#include "scene/widgets/ClickableLabel.h"
#include "scene/widgets/ColorRect.h"
#include "scene/widgets/CursorActor.h"
#include "scene/widgets/Edit.h"
#include "scene/widgets/FullScreenFader.h"
#include "scene/widgets/ProgressBar.h"
#include "scene/widgets/RadioGroup.h"
#include "scene/widgets/ScrollBar.h"
#include "scene/widgets/ScrollItem.h"
#include "scene/widgets/SliderKnob.h"
#include "scene/widgets/TextBlock.h"
#include "scene/widgets/TiledActor.h"

namespace {

// Gives each class a plain function of one signature, so that the table can point to it. T needs a
// default constructor and must derive from Item.
template <class T>
Item* Make() {
  return new T();
}

struct Kind {
  const wchar_t* name;
  Item* (*make)();
};

// The order in which the names are tried.
constexpr Kind kKinds[] = {
    {L"CursorActor", &Make<CursorActor>},
    {L"ColorRect", &Make<ColorRect>},
    {L"ClickableLabel", &Make<ClickableLabel>},
    {L"Edit", &Make<Edit>},
    {L"FullScreenFader", &Make<FullScreenFader>},
    {L"MovieActor", &Make<MovieActor>},
    {L"ProgressBar", &Make<ProgressBar>},
    {L"RadioGroup", &Make<RadioGroup>},
    {L"ScrollBar", &Make<ScrollBar>},
    {L"ScrollItem", &Make<ScrollItem>},
    {L"SliderKnob", &Make<SliderKnob>},
    {L"TextBlock", &Make<TextBlock>},
    {L"TiledBackground", &Make<TiledBackground>},
    {L"TiledActor", &Make<TiledActor>},
    // Made in code by the game; by name too, for scenes written in XML.
    {L"ParticleRect", &Make<ParticleRect>},
};

}  // namespace

bool VarnItemFactory::IsA(int32_t classId) const {
  return classId == classid::kVarnItemFactory || ItemFactory::IsA(classId);
}

Item* VarnItemFactory::CreateItem(XmlData* element) {
  if (!element) return nullptr;
  std::wstring type;
  // An element without a type ends here and is not offered to ItemFactory.
  if (!element->GetString(L"itemType", type, std::wstring())) return nullptr;
  for (const Kind& kind : kKinds) {
    // Names must match exactly, case included, and the first match wins. Since the table is tried
    // before ItemFactory, an entry here takes precedence over a type of the same name there.
    if (type == kind.name) return kind.make();
  }
  return ItemFactory::CreateItem(element);
}
