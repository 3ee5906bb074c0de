/*
 * Links a thumb to a ScrollItem in one direction: Cycle reads the thumb's place every frame and
 * scrolls the item to match. Dragging and clicks therefore only have to move the thumb, and
 * HandleEvent never touches the item's position. Layout computes the track and stores it as the
 * drag handler's confines, which the targets, the two-thirds test and Cycle all read back. The
 * part setters feed Layout with pictures and use the base click id, so that id has to be set
 * before them.
 */
#include "scene/widgets/ScrollBar.h"

#include <algorithm>

#include "scene/core/DragHandler.h"
#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "scene/core/TextNumbers.h"
#include "scene/modifiers/Mover.h"
#include "scene/widgets/ScrollItem.h"
#include "shell/input/Event.h"
#include "shell/input/MousePosition.h"
#include "shell/util/DebugStream.h"

namespace {

// v held between lo and hi; lo when the range is empty.
int32_t HoldIn(int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

// --- ScrollThumb -------------------------------------------------------------------

ScrollThumb::ScrollThumb() {
  SetName(L"ScrollThumb");
  _dragHandler = new DragHandler();
  AddHandler(_dragHandler);
}

ScrollThumb::~ScrollThumb() = default;

void ScrollThumb::SetPosition(const om::Point& position) { Item::SetPosition(position); }

// --- ScrollBar ---------------------------------------------------------------------

ScrollBar::ScrollBar() {
  // Marked at construction, before a setter can add any of them to the tree.
  for (Actor* part : Parts()) part->MarkAsMemberOf(&GetName());
}

ScrollBar::~ScrollBar() {
  // The parts are members: they leave the tree while the bar is whole.
  for (Actor* part : Parts()) DetachChild(part);
}

// This order is not the offset order: index 1 is the down button, whose offset is 4. Use the array
// only to walk all the parts.
std::array<Actor*, 6> ScrollBar::Parts() {
  return {&_background, &_btnDown, &_btnToTop, &_btnToBottom, &_btnUp, &_thumb};
}

bool ScrollBar::IsA(int32_t classId) const { return classId == classid::kScrollBar || Item::IsA(classId); }

bool ScrollBar::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"background") {
    SetBackground(value);
  } else if (name == L"baseClickID") {
    SetBaseClickID(scenetext::LeadingInt(value));
  } else if (name == L"btnDown") {
    SetBtnDown(value);
  } else if (name == L"btnToBottom") {
    SetBtnToBottom(value);
  } else if (name == L"btnToTop") {
    SetBtnToTop(value);
  } else if (name == L"btnUp") {
    SetBtnUp(value);
  } else if (name == L"scrollItem") {
    Item* found = g_pRootItem ? g_pRootItem->FindDescendant(value) : nullptr;
    // SetScrollItem overwrites _scrollItemName, with an empty name when nothing was found, so the
    // name is stored after it.
    SetScrollItem(found);
    // Kept, so that an item of that name made or remade later is found.
    _scrollItemName = value;
  } else if (name == L"thumb") {
    SetThumb(value);
  } else {
    return Item::ParseAttribute(name, value);
  }
  return true;
}

int32_t ScrollBar::GetBaseClickID() const { return _baseClickID; }
Button* ScrollBar::GetBottomButton() { return &_btnToBottom; }
// Parts already set up keep the id made from the old base, while HandleEvent subtracts the new
// one. An up button set up under 20000 has id 20002; under a base of 30000 that gives -9998 and
// matches no part.
void ScrollBar::SetBaseClickID(int32_t base) { _baseClickID = base; }
void ScrollBar::SetHorizontal(int32_t horizontal) { _horizontal = horizontal; }

void ScrollBar::SetScrollItem(Item* item) {
  // ResolvedScrollItem casts the pointer down without a check of its own, so the class has to be
  // checked before it is stored.
  if (item && !item->IsA(classid::kScrollItem)) {
    om::DebugStream() << L"ScrollBar " << GetName() << L": " << item->GetName() << L" is no ScrollItem";
    item = nullptr;
  }
  _scrollItem = item;
  _scrollItemName = item ? item->GetName() : std::wstring();
}

ScrollItem* ScrollBar::ResolvedScrollItem() {
  // With no root there is no scene to check against: the pointer is returned as held, and the item
  // must still exist.
  if (!g_pRootItem) return static_cast<ScrollItem*>(_scrollItem);
  // ContainsItem compares addresses only: a deleted item is never touched, and
  // an address found in the scene under the same name is the item held.
  if (_scrollItem && g_pRootItem->ContainsItem(_scrollItem) && _scrollItem->GetName() == _scrollItemName)
    return static_cast<ScrollItem*>(_scrollItem);
  // Also reached when the held item was renamed. The name survives a failed search, so later
  // calls, including the one in each Cycle, search again until a ScrollItem of that name turns up.
  _scrollItem = nullptr;
  if (_scrollItemName.empty()) return nullptr;
  Item* found = g_pRootItem->FindDescendant(_scrollItemName);
  if (found && found->IsA(classid::kScrollItem)) _scrollItem = found;
  return static_cast<ScrollItem*>(_scrollItem);
}

Item* ScrollBar::GetScrollItem() { return ResolvedScrollItem(); }

// --- parts and layout ----------------------------------------------------------------

void ScrollBar::SetUpPart(Actor& part, int32_t offset, const std::wstring& animId) {
  part.SetAnim(animId, -1, -1);
  part.SetClickID(_baseClickID + offset);
  part.SetPriority(GetPriority() + offset);
  AddChild(&part);
  // Picture sizes decide the places, so the layout is redone from all parts after each setter; the
  // setters can run in any order.
  Layout();
}

void ScrollBar::SetBackground(const std::wstring& animId) { SetUpPart(_background, kBackground, animId); }
void ScrollBar::SetBtnDown(const std::wstring& animId) { SetUpPart(_btnDown, kDown, animId); }
void ScrollBar::SetThumb(const std::wstring& animId) { SetUpPart(_thumb, kThumb, animId); }

void ScrollBar::SetBtnToTop(const std::wstring& animId) {
  // An empty id keeps this button out of the tree, as it does for up and to bottom. Background,
  // down and thumb are added even with an empty id.
  if (!animId.empty()) SetUpPart(_btnToTop, kToTop, animId);
}
void ScrollBar::SetBtnUp(const std::wstring& animId) {
  if (!animId.empty()) SetUpPart(_btnUp, kUp, animId);
}
void ScrollBar::SetBtnToBottom(const std::wstring& animId) {
  if (!animId.empty()) SetUpPart(_btnToBottom, kToBottom, animId);
}

void ScrollBar::SetParts(const std::wstring& up, const std::wstring& down, const std::wstring& toBottom,
                         const std::wstring& toTop, const std::wstring& thumb, const std::wstring& background) {
  SetBtnUp(up);
  SetBtnDown(down);
  SetBtnToBottom(toBottom);
  SetBtnToTop(toTop);
  SetThumb(thumb);
  SetBackground(background);
}

void ScrollBar::Layout() {
  auto hasPicture = [](const Actor& part) { return static_cast<bool>(part.GetSurface()); };
  _btnToTop.SetPosition(om::Point(0, 0));
  int32_t y = hasPicture(_btnToTop) ? _btnToTop.GetHeight() : 0;
  if (hasPicture(_btnUp)) {
    _btnUp.SetPosition(om::Point(0, y));
    y += _btnUp.GetHeight();
  }
  // From here the track is what the buttons leave over. With a background 300 high, four buttons
  // of 20 and a thumb of 30, top is 40 and bottom ends at 260.
  const int32_t top = y;
  int32_t bottom = _background.GetHeight();
  if (hasPicture(_btnToBottom)) {
    bottom -= _btnToBottom.GetHeight();
    _btnToBottom.SetPosition(om::Point(0, bottom));
  }
  if (hasPicture(_btnDown)) {
    bottom -= _btnDown.GetHeight();
    _btnDown.SetPosition(om::Point(0, bottom));
  }
  if (hasPicture(_thumb)) {
    const int32_t x = (_background.GetWidth() - _thumb.GetWidth()) / 2;
    // Each layout puts the thumb back at the top of the track, so setting a part later also
    // returns the content to its start at the next Cycle.
    _thumb.SetPosition(om::Point(x, top));
    // The confines limit the thumb's origin, not its lower edge, so its own height is taken off:
    // 260 - 40 - 30 gives a track of 190, and at y 230 the thumb ends at 260.
    _thumb.GetDragHandler()->SetConfines(om::Rect(x, top, 0, bottom - top - _thumb.GetHeight()));
  }
}

const om::Rect& ScrollBar::ThumbConfines() const { return _thumb.GetDragHandler()->GetConfines(); }

om::Point ScrollBar::GetThumbTarget(int32_t delta) {
  const om::Rect& c = ThumbConfines();
  // Starts from where the thumb is now, even in the middle of a glide; the end of a running glide
  // is not added to.
  om::Point p = _thumb.GetPosition();
  if (_horizontal == 0) {
    // The last place is y + height - 1. On a track from 40 with height 190, a thumb at 215 moved
    // by 30 is held at 229.
    p.y = HoldIn(p.y + delta, c.y, c.y + c.height - 1);
  } else {
    p.x = HoldIn(p.x + delta, c.x, c.x + c.width - 1);
  }
  return p;
}

bool ScrollBar::IsThumbPastTwoThirds() {
  const om::Rect& c = ThumbConfines();
  const om::Point p = _thumb.GetPosition();
  // The mark is measured from coordinate 0, not from the start of the track: with a last place of
  // 229 it lies at 153.43, so 154 is past it and 153 is not.
  if (_horizontal == 0) return 0.67 * (c.y + c.height - 1) < p.y;
  return 0.67 * (c.x + c.width - 1) < p.x;
}

// --- scrolling -------------------------------------------------------------------------

void ScrollBar::Cycle() {
  if (ScrollItem* item = ResolvedScrollItem()) {
    const om::Rect& c = ThumbConfines();
    const om::Point p = _thumb.GetPosition();
    // Layout gives the track no width, so the zero test is the normal case here and fx stays 0.
    // Along y, a thumb at 135 on a track from 40 with height 190 gives 0.5.
    const double fx = c.width != 0 ? static_cast<double>(p.x - c.x) / c.width : 0.0;
    const double fy = c.height != 0 ? static_cast<double>(p.y - c.y) / c.height : 0.0;
    item->ScrollTo(fx, fy);
  }
  Item::Cycle();
}

bool ScrollBar::HandleEvent(om::Event& event) {
  const int32_t type = event.GetType();
  // Resolved only for clicks, since it can search the whole scene.
  ScrollItem* item = (type == sceneevent::kClick || type == sceneevent::kDoubleClick) ? ResolvedScrollItem() : nullptr;
  if (!item || !_thumb.GetSurface()) return Item::HandleEvent(event);
  const om::Rect& c = ThumbConfines();
  om::Point target;
  switch (static_cast<int32_t>(event.Code()) - _baseClickID) {
    case kBackground: {
      const om::Rect thumb = _thumb.GetScreenRect();
      const om::Point mouse = om::GetMousePosition();
      // Both places are on the screen, and the thumb's leading edge is the divide: a click beyond
      // it pages forward.
      const bool forward = _horizontal == 0 ? thumb.y < mouse.y : thumb.x < mouse.x;
      target = GetThumbTarget(forward ? item->GetPageSize() : -item->GetPageSize());
      break;
    }
    case kToTop:
      target = om::Point(c.x, c.y);
      break;
    case kUp:
      // Line and page sizes are steps of the thumb, not of the content: a line of 30 on a track of
      // 190 scrolls about 16 percent of the overflow.
      target = GetThumbTarget(-item->GetLineSize());
      break;
    case kToBottom:
      // Aims at the full height, where Cycle's fraction is exactly 1; line and page steps stop one
      // pixel earlier.
      target = om::Point(c.x + c.width, c.y + c.height);
      break;
    case kDown:
      target = GetThumbTarget(item->GetLineSize());
      break;
    default:
      // Reached by the thumb's own offset and by clicks of other controls; they are not taken and
      // skip the Item handling.
      return false;
  }
  _thumb.AddModifier(new MoveTo(kGlideMs, std::wstring(), target), static_cast<TimeShift*>(nullptr));
  return true;
}
