#include "scene/widgets/VarnItemFactory.h"

#include <string>

#include "scene/movie/MovieActor.h"
#include "scene/particles/ParticleRect.h"
#include "scene/resources/XmlData.h"
#include "scene/widgets/ClickableLabel.h"
#include "scene/widgets/ColorRect.h"
#include "scene/widgets/CursorActor.h"
#include "scene/widgets/FullScreenFader.h"
#include "scene/widgets/TextBlock.h"

namespace {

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
    {L"FullScreenFader", &Make<FullScreenFader>},
    {L"MovieActor", &Make<MovieActor>},
    {L"TextBlock", &Make<TextBlock>},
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
  if (!element->GetString(L"itemType", type, std::wstring())) return nullptr;
  for (const Kind& kind : kKinds) {
    if (type == kind.name) return kind.make();
  }
  return ItemFactory::CreateItem(element);
}
