/*
 * Places the owner's children one after another along a column or a row. Start runs the layout
 * once and every later Update repeats it from the current sizes, so no state is carried between
 * frames. The spread types first measure all children to find the gap, then a second loop sets the
 * positions.
 */
#include "scene/modifiers/Arranger.h"

#include "scene/resources/XmlData.h"
#include "shell/util/StringUtil.h"

Arranger::Arranger(XmlData* xml) : Modifier(xml) {
  if (!xml) return;
  xml->GetInt(L"layoutType", _layoutType, 1);
  xml->GetBool(L"centerX", _centerX, true);
  xml->GetBool(L"centerY", _centerY, true);
}

bool Arranger::IsA(int32_t classId) const { return classId == classid::kArranger || Modifier::IsA(classId); }

bool Arranger::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"centerX") {
    _centerX = om::StringToBool(value);
    return true;
  }
  if (name == L"centerY") {
    _centerY = om::StringToBool(value);
    return true;
  }
  if (name == L"layoutType") {
    _layoutType = om::StringToInt(value);
    return true;
  }
  return Modifier::ParseAttribute(name, value);
}

void Arranger::Start() {
  Modifier::Start();
  // The layout ignores both progress values, so zeros serve as well as any.
  Update(0.0, 0.0);
}

void Arranger::Update(double /*t*/, double /*e*/) {
  if (_layoutType < 1 || _layoutType > 4) return;
  Item* owner = GetOwner();
  if (!owner) return;
  FastVector<Item*>& children = owner->GetSortedChildren();
  const bool column = _layoutType <= 2;
  const bool spread = _layoutType == 2 || _layoutType == 4;
  // Sizes are summed in 64 bits; positions are held in the int range.
  int64_t pos = 0, gap = 0;
  if (spread) {
    int64_t sum = 0, n = 0;
    for (int32_t i = 0; i < children.count; ++i) {
      if (!children.data[i]) continue;
      sum += column ? children.data[i]->GetHeight() : children.data[i]->GetWidth();
      // Null entries are not counted, so they take no share of the gaps.
      ++n;
    }
    if (n == 0) return;
    const int64_t rest = int64_t(column ? owner->GetHeight() : owner->GetWidth()) - sum;
    if (n == 1) {
      pos = rest / 2;
    } else {
      // Owner height 100 with three children of 20 leaves 40, so the gap is 20 and the tops are 0,
      // 40 and 80. When the children are too large the gap is negative and they overlap.
      gap = rest / (n - 1);
    }
  }
  for (int32_t i = 0; i < children.count; ++i) {
    Item* child = children.data[i];
    if (!child) continue;
    // Must come before the position is read: a column keeps the centred x and replaces only y,
    // while a row replaces x.
    child->CenterInParent(true, false);
    om::Point p = child->GetPosition();
    const int32_t at = om::TruncToInt(double(pos));
    if (column) {
      p.y = at;
      pos += child->GetHeight() + gap;
    } else {
      p.x = at;
      pos += child->GetWidth() + gap;
    }
    child->SetPosition(p);
  }
}
