/*
 * Scrolls by moving the whole item against its parent, so the children need no change of their
 * own. ScrollTo measures the content, turns the two fractions into pixels of overflow and stores
 * the result as both scroll position and item position. GetClipRect undoes that shift, and Draw
 * limits the output through the display's viewport. The measured rectangle is kept between calls
 * and shared by the size tests.
 */
#include "scene/widgets/ScrollItem.h"

#include <algorithm>

#include "scene/core/TextNumbers.h"
#include "shell/display/Display.h"

ScrollItem::ScrollItem() : Item(L"ScrollItem") {}

ScrollItem::~ScrollItem() = default;

bool ScrollItem::IsA(int32_t classId) const { return classId == classid::kScrollItem || Item::IsA(classId); }

bool ScrollItem::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"lineSize") {
    SetLineSize(scenetext::LeadingInt(value));
  } else if (name == L"pageSize") {
    SetPageSize(scenetext::LeadingInt(value));
  } else {
    return Item::ParseAttribute(name, value);
  }
  return true;
}

int32_t ScrollItem::GetLineSize() const { return _lineSize; }
int32_t ScrollItem::GetPageSize() const { return _pageSize; }
void ScrollItem::SetLineSize(int32_t size) { _lineSize = size; }
void ScrollItem::SetPageSize(int32_t size) { _pageSize = size; }

om::Rect ScrollItem::GetClipRect() const {
  om::Rect clip = Item::GetClipRect();
  clip.Offset(om::Point(-_scrollPosition.x, -_scrollPosition.y));
  return clip;
}

bool ScrollItem::IsPointVisible(const om::Point& screenPoint) { return Item::IsPointVisible(screenPoint); }

om::Rect& ScrollItem::UpdateContentRect() {
  // Starts again from an empty rectangle at the item's origin, so children that have gone or
  // shrunk no longer count.
  _contentRect = AlignRect(om::Rect(0, 0, 0, 0), 3, 0);
  GetChildrenBounds(_contentRect, true);
  return _contentRect;
}

bool ScrollItem::IsTallerThanParent() {
  if (!_parent) return false;
  UpdateContentRect();
  return _contentRect.height > _parent->GetHeight();
}

// Reads the stored measurement, so UpdateContentRect, IsTallerThanParent or ScrollTo has to run
// first for a current answer.
bool ScrollItem::IsWiderThanClip() const { return _contentRect.width > GetClipRect().width; }
bool ScrollItem::IsTallerThanClip() const { return _contentRect.height > GetClipRect().height; }

void ScrollItem::ScrollTo(double fx, double fy) {
  // Scrolled within nothing: an item taken out of its parent stays where it is.
  if (!_parent) return;
  UpdateContentRect();
  // Content smaller than the parent has no overflow: the 0 keeps it at the parent's clip origin
  // for every fraction.
  const int32_t rx = std::max(0, _contentRect.width - _parent->GetWidth());
  const int32_t ry = std::max(0, _contentRect.height - _parent->GetHeight());
  const om::Point o = _parent->GetClipRect().Position();
  // Content 700 high in a parent of 300 overflows by 400; with fy 0.5 and a clip origin of 0 the
  // item goes to y -200.
  _scrollPosition = om::Point(o.x - om::TruncToInt(rx * fx), o.y - om::TruncToInt(ry * fy));
  SetPosition(_scrollPosition);
}

void ScrollItem::Draw(const RenderState& parentState) {
  om::Display* display = parentState.display;
  if (_parent && display) {
    const om::Rect r = _parent->AlignRect(om::Rect(0, 0, _parent->GetWidth(), _parent->GetHeight()), 3, 0);
    display->SetViewport(&r);
  }
  Item::Draw(parentState);
  // The viewport is state of the display, so it is reset before anything else is drawn.
  if (display) display->SetViewport(nullptr);
}
