// Item: construction, accessors, modifiers and handlers, frames and drawing,
// debug text. The tree, XML, finding and dispatch have files of their own
// (ItemTree, ItemXml, ItemFind, ItemDispatch).
#include "scene/core/Item.h"

#include <algorithm>
#include <atomic>

#include "scene/core/EvtHandler.h"
#include "scene/core/Modifier.h"
#include "scene/core/ModifierFactory.h"
#include "scene/core/RootItem.h"
#include "scene/resources/XmlData.h"
#include "scene/scripts/StateMachineXml.h"
#include "shell/util/DebugStream.h"
#include "shell/util/Time.h"

namespace {

// One counter serves all prefixes; being atomic, it hands concurrent callers different numbers.
std::atomic<int32_t> g_uniqueNameCounter{0};

// Draw order: priority, then y, then x, each ascending.
bool DrawsBefore(const Item* a, const Item* b) {
  // Priority outranks position: priority 1 at y 300 comes before priority 2 at y 10. With equal
  // priorities the item with the smaller y comes first.
  if (a->GetPriority() != b->GetPriority()) return a->GetPriority() < b->GetPriority();
  const om::Point pa = a->GetPosition();
  const om::Point pb = b->GetPosition();
  if (pa.y != pb.y) return pa.y < pb.y;
  return pa.x < pb.x;
}

}  // namespace

// --- construction ------------------------------------------------------------

Item::Item() {
  SetName(L"Item");
  Item::AttachToRoot();
}

Item::Item(const std::wstring& name) {
  SetName(name);
  Item::AttachToRoot();
}

// The order matters: running code is warned first, then the item leaves the lists that could
// delete it again, then its handlers go, and leaving the scene comes last.
Item::~Item() {
  // Code running on this item further up the stack returns at once.
  for (DeletionWatch* watch = _watch; watch; watch = watch->_outer) watch->_gone = true;
  _watch = nullptr;
  // Leave the creator's list and the root's deletion queue first, so that
  // neither deletes this item again.
  if (_creator) {
    _creator->_createdItems.Remove(this);
    _creator = nullptr;
  }
  // The root does not ask itself: when it is the item being destroyed, its derived part is already
  // gone by the time this destructor runs.
  if (g_pRootItem && g_pRootItem != this) g_pRootItem->ForgetPendingDelete(this);
  DeleteAllHandlers();
  RemoveFromScene(true);
}

bool Item::IsA(int32_t classId) const { return classId == classid::kItem || Base::IsA(classId); }

// Appends to the Base text, for example " [Item] pri=0 pos=10,20 vis=1 size=100x50". Each modifier
// slot is followed by a comma, the last one included.
std::wstring Item::Describe(bool withModifiers) const {
  std::wstring text = Base::Describe(withModifiers);
  text += L" [Item] pri=" + std::to_wstring(_priority);
  text += L" pos=" + std::to_wstring(_position.x) + L"," + std::to_wstring(_position.y);
  text += L" vis=" + std::wstring(_visible ? L"1" : L"0");
  text += L" size=" + std::to_wstring(_width) + L"x" + std::to_wstring(_height);
  if (_modal) text += L" MODAL";
  if (withModifiers && _modifiers.count > 0) {
    text += L" _modifiers[ " + std::to_wstring(_modifiers.count) + L" ]{";
    for (int32_t i = 0; i < _modifiers.count; ++i) {
      if (_modifiers.data[i]) text += _modifiers.data[i]->Describe(withModifiers);
      text += L", ";
    }
    text += L"}";
  }
  return text;
}

// --- simple accessors --------------------------------------------------------

void Item::SortChildren() {
  // Stable, and left alone when already in order: siblings equal in all three
  // keys keep their places (the order they were added in) from one sort to the
  // next. An unstable sort reorders such equals on every call once there are
  // more than a handful of children, so overlapping equals would swap places
  // from frame to frame, and a nested dispatch (a handler draining the posted
  // events) would leave the outer walk's indexes pointing at other children.
  if (!std::is_sorted(_children.begin(), _children.end(), DrawsBefore))
    std::stable_sort(_children.begin(), _children.end(), DrawsBefore);
}

// Sorts the item's own list and hands out that list, not a copy, so changes by the caller change
// the children.
FastVector<Item*>& Item::GetSortedChildren() {
  SortChildren();
  return _children;
}

int32_t Item::GetClickID() const { return _clickID; }
Item* Item::GetOwner() const { return _owner; }
om::Rect Item::GetClipRect() const { return _clipRect; }
std::wstring Item::GetCueName() const { return _cueName; }
// Uses the offset kept from the last Draw, so after a parent moves the answer lags until this item
// is drawn again.
om::Point Item::GetDrawPosition() const { return _renderState.offset + _position; }
int32_t Item::GetHeight() const { return _height; }
FastVector<Item*>& Item::GetCreatedItems() { return _createdItems; }
bool Item::IsModal() const { return _modal; }
Item* Item::GetParent() const { return _parent; }
om::Point Item::GetPosition() const { return _position; }
int32_t Item::GetPriority() const { return _priority; }
om::Point Item::GetSize() const { return om::Point(GetWidth(), GetHeight()); }
bool Item::GetVisible() const { return _visible; }
bool Item::GetEnabled() const { return _enabled; }
bool Item::GetRolledOver() const { return _rolledOver; }
bool Item::GetPressed() const { return _pressed; }
bool Item::GetSelected() const { return _selected; }
int32_t Item::GetContentWidth() const { return GetWidth(); }
int32_t Item::GetContentHeight() const { return GetHeight(); }
int32_t Item::GetWidth() const { return _width; }
int32_t Item::GetX() const { return _position.x; }
int32_t Item::GetY() const { return _position.y; }

// Looks for a clock on this item, then climbs through the parents. An item without a parent, such
// as a handler that has only an owner, falls back to the root's time unless it overrides this
// method.
int32_t Item::GetTime() {
  EvtHandler* clock = FindHandlerByClass(classid::kClockHandler);
  // A clock handler that finds itself must not ask itself again, or the call would never end.
  if (clock && clock != static_cast<Item*>(this)) return clock->GetTime();
  if (_parent) return _parent->GetTime();
  Item* root = g_pRootItem;
  // The root is excluded here because it would otherwise call itself without end when it has no
  // clock.
  if (root && root != this) return root->GetTime();
  // The top of the tree without a clock of its own: the system tick count, the
  // time a fresh clock answers.
  return static_cast<int32_t>(om::GetTickCount());
}

void Item::SetClickID(int32_t clickID) { _clickID = clickID; }
void Item::SetOwner(Item* owner) { _owner = owner; }
void Item::SetClipRect(const om::Rect& clip) { _clipRect = clip; }
void Item::SetCueName(const std::wstring& cueName) {
  // A cue item bound earlier belongs to the old name, so a different name drops it; setting the
  // same name again keeps it.
  if (cueName != _cueName) _cueItem = nullptr;
  _cueName = cueName;
}
// Binds the item and takes over its name, so name and target agree. A null target clears both.
void Item::SetCueTarget(Item* target) {
  _cueItem = target;
  _cueName = target ? target->GetName() : std::wstring();
}
void Item::SetCycleManager(CycleManager* manager) { _cycleManager = manager; }
void Item::SetAcceptsMouse(bool accepts) { _acceptsMouse = accepts; }
void Item::SetAcceptsKeys(bool accepts) { _acceptsKeys = accepts; }
void Item::SetAcceptsInput(bool accepts) {
  _acceptsMouse = accepts;
  _acceptsKeys = accepts;
}
void Item::SetEventManager(EventManager* manager) { _eventManager = manager; }
void Item::SetHeight(int32_t height) { _height = height; }
void Item::SetIsOnIgnoresTrans(bool ignores) { _isOnIgnoresTrans = ignores; }
void Item::SetSize(const om::Point& size) {
  _width = size.x;
  _height = size.y;
}
void Item::SetModal(bool modal) { _modal = modal; }
void Item::SetPosition(const om::Point& position) {
  if (position != _position) _position = position;
}
void Item::MoveBy(const om::Point& delta) { SetPosition(GetPosition() + delta); }
void Item::SetPriority(int32_t priority) { _priority = priority; }
void Item::SetRenderManager(RenderManager* manager) { _renderManager = manager; }
void Item::SetVisible(bool visible) { _visible = visible; }
// Like the three other state setters below, it calls OnStateChanged even when the value stays the
// same, so an override must cope with repeated notices.
void Item::SetEnabled(bool enabled) {
  _enabled = enabled;
  OnStateChanged();
}
void Item::SetRolledOver(bool rolledOver) {
  _rolledOver = rolledOver;
  OnStateChanged();
}
void Item::SetPressed(bool pressed) {
  _pressed = pressed;
  OnStateChanged();
}
void Item::SetSelected(bool selected) {
  _selected = selected;
  OnStateChanged();
}
void Item::SetWidth(int32_t width) { _width = width; }
void Item::ClearClipRect() { _clipRect = om::Rect(); }
// Changes the pointer only; neither the old nor the new parent's child list is touched.
void Item::SetParent(Item* parent) { _parent = parent; }

// --- modifiers and handlers --------------------------------------------------

void Item::AddModifier(Modifier* modifier, TimeShift* curve) {
  if (!modifier) return;
  // Curve and owner are both set before Start, so that Start can rely on them.
  modifier->SetTimeShift(curve);
  // Listed once, because DeleteAllModifiers would delete a second entry again. Adding a listed
  // modifier again still replaces its curve and restarts it.
  if (!_modifiers.Contains(modifier)) _modifiers.Add(modifier);
  modifier->SetOwner(this);
  modifier->Start();
}

void Item::AddModifier(Modifier* modifier, const std::wstring& curveName) {
  if (!modifier) return;
  // Without a modifier factory the modifier is still added, with a null curve.
  TimeShift* curve = g_pModifierFactory ? g_pModifierFactory->CreateTimeShift(curveName) : nullptr;
  AddModifier(modifier, curve);
}

void Item::AddModifierFromXml(XmlData* element, Item* target, const std::wstring& cueName, Item* cueItem) {
  if (!element || !g_pModifierFactory) return;
  Modifier* modifier = g_pModifierFactory->CreateModifier(element);
  if (!modifier) return;
  if (!target) {
    // The modifier was created before the target was checked and nothing owns it yet, so it has to
    // be deleted here.
    delete modifier;
    return;
  }
  modifier->SetCueName(cueName);
  // The cue item is bound directly only when its name matches the cue name; otherwise the modifier
  // keeps just the name.
  if (cueItem && cueItem->GetName() == cueName) modifier->SetCueTarget(cueItem);
  std::wstring curveName;
  element->GetString(L"timeShift", curveName, std::wstring());
  target->AddModifier(modifier, curveName);
}

void Item::AddHandler(EvtHandler* handler) {
  if (!handler) return;
  // Listed once: a handler listed twice would be deleted twice.
  if (!_handlers.Contains(handler)) _handlers.Add(handler);
  handler->SetOwner(this);
}

void Item::DeleteAllHandlers() { _handlers.DeleteAll(); }

// Only unlists the handler: it is not deleted, and its owner pointer stays set, whereas
// RemoveModifier clears the owner.
bool Item::RemoveHandler(EvtHandler* handler) { return _handlers.Remove(handler); }

void Item::RemoveHandlersOfClass(int32_t classId) {
  int32_t i = 0;
  while (i < _handlers.count) {
    EvtHandler* handler = _handlers.data[i];
    // After a removal the index stays, because the later handlers move down: taking the second of
    // three out puts the third at index 1.
    if (handler && handler->IsA(classId) && RemoveHandler(handler)) continue;
    ++i;
  }
}

// Does not delete the modifier, which passes to the caller. Its owner is cleared even if it was
// not in this list.
void Item::RemoveModifier(Modifier* modifier) {
  if (!modifier) return;
  _modifiers.Remove(modifier);
  modifier->SetOwner(nullptr);
}

// Pointers to these modifiers held elsewhere dangle afterwards; DragHandler::Drop checks the list
// for that reason before it touches its mover.
void Item::DeleteAllModifiers() { _modifiers.DeleteAll(); }

// Answers the first match in the order of adding. Derived handlers match too: asking for
// kEvtHandler can return a ClockHandler.
EvtHandler* Item::FindHandlerByClass(int32_t classId) {
  for (int32_t i = 0; i < _handlers.count; ++i)
    if (_handlers.data[i] && _handlers.data[i]->IsA(classId)) return _handlers.data[i];
  return nullptr;
}

Modifier* Item::FindModifierByClass(int32_t classId) {
  for (int32_t i = 0; i < _modifiers.count; ++i)
    if (_modifiers.data[i] && _modifiers.data[i]->IsA(classId)) return _modifiers.data[i];
  return nullptr;
}

// Looks only at this item's own handlers and does not climb as GetTime does, so an item without a
// clock handler does nothing.
void Item::PauseAllOtherClocks(bool pause) {
  EvtHandler* clock = FindHandlerByClass(classid::kClockHandler);
  if (clock && clock != static_cast<Item*>(this)) clock->PauseAllOtherClocks(pause);
}

void Item::PauseTime(bool pause) {
  EvtHandler* clock = FindHandlerByClass(classid::kClockHandler);
  if (clock && clock != static_cast<Item*>(this)) clock->PauseTime(pause);
}

// --- drawing and frames ------------------------------------------------------

void Item::Draw(const RenderState& parentState) {
  SortChildren();
  // Keeps the parent's state, which GetDrawPosition below and later HitTest calls read; it must be
  // stored before the child state is worked out.
  _renderState = parentState;
  RenderState childState(parentState);
  // Going from frame 2 cancels the position and leaves the item's place on the screen: with no
  // actors involved, position (30, 40) under a parent at (100, 50) gives (130, 90).
  childState.alignedOffset = AlignPoint(_position, 2, 0, 0);
  childState.offset = GetDrawPosition();
  childState.transform = GetTransform() * parentState.transform;
  // An item that has no render manager yet tries again here; if there is still none, a temporary
  // one draws the children.
  if (!_renderManager) AttachToRoot();
  if (_renderManager) {
    _renderManager->DrawItems(_children, childState);
  } else {
    RenderManager().DrawItems(_children, childState);
  }
}

void Item::DrawChildren(const RenderState& state) {
  SortChildren();
  _renderState = state;
  // Unlike Draw, passes the given state on unchanged, so the item's own position is not added for
  // the children.
  RenderState childState(state);
  if (!_renderManager) AttachToRoot();
  if (_renderManager) {
    _renderManager->DrawItems(_children, childState);
  } else {
    RenderManager().DrawItems(_children, childState);
  }
}

om::Matrix Item::GetTransform() {
  return om::Matrix().Translation(
      om::Vector3(static_cast<float>(_position.x), static_cast<float>(_position.y), 0.0f));
}

// Where the item's top-left lies in each frame: 0 is the screen, 1 the nearest actor above, 2 the
// parent and 3 the item itself.
om::Point Item::FrameOrigin(int32_t frame) {
  switch (frame) {
    case 0: return GetScreenRect().Position();
    case 1: return GetActorRect().Position();
    case 2: return GetPosition();
    default: return om::Point();  // 3, and unknown frames
  }
}

om::Point Item::AlignPoint(const om::Point& point, int32_t from, int32_t to, int32_t /*exact*/) {
  // Moves the point by the difference of the two origins, without scaling. For an item at (130,
  // 90) on the screen, the screen point (140, 100) becomes (10, 10) in frame 3.
  return point - FrameOrigin(from) + FrameOrigin(to);
}

om::Rect Item::AlignRect(const om::Rect& rect, int32_t from, int32_t to) {
  return om::Rect(AlignPoint(rect.Position(), from, to, 0), rect.Size());
}

om::Rect Item::GetLocalRect() { return om::Rect(0, 0, GetWidth(), GetHeight()); }

om::Rect Item::GetBounds() {
  om::Rect r = GetLocalRect();
  r.Offset(GetPosition());
  return r;
}

om::Rect Item::GetScreenRect() {
  om::Rect r = GetLocalRect();
  for (Item* it = this; it; it = it->GetParent()) {
    // An actor's position marks its origin, not its corner: at (100, 50) with a scaled origin of
    // (20, 10) its top-left is (80, 40).
    if (it->IsActor()) r.Offset(-it->GetScaledOrigin());
    r.Offset(it->GetPosition());
  }
  return r;
}

om::Rect Item::GetActorRect() {
  om::Rect r = GetLocalRect();
  for (Item* it = this; it; it = it->GetParent()) {
    // Stops before the next actor up is added, which makes the result relative to that actor. The
    // item itself may be an actor without ending the walk.
    if (it != this && it->IsActor()) break;
    if (it->IsActor()) r.Offset(-it->GetScaledOrigin());
    r.Offset(it->GetPosition());
  }
  return r;
}

om::Rect Item::GetChildrenBounds(om::Rect& accumulator, bool recursive) {
  for (int32_t i = 0; i < _children.count; ++i) {
    Item* child = _children.data[i];
    if (!child) continue;
    om::Rect r = child->GetScreenRect();
    // The child's own rectangle serves as the accumulator one level down, so it comes back grown
    // by the child's whole subtree.
    if (recursive) r = child->GetChildrenBounds(r, true);
    accumulator.Union(r);
  }
  return accumulator;
}

om::Rect Item::GetVisibleRect() {
  om::Rect visible(0, 0, 800, 600);
  bool clipped = false;
  for (Item* it = this; it; it = it->GetParent()) {
    const om::Rect clip = it->GetClipRect();
    if (clip.IsEmpty()) continue;
    clipped = true;
    // Each clip is given in its item's own frame, so it is moved to the screen before
    // intersecting. A clip of (0, 0, 200, 100) on an item at (700, 50) leaves (700, 50, 100, 100)
    // of the 800 x 600 screen.
    visible.ClipTo(it->AlignRect(clip, 3, 0));
  }
  // With no clip on the item or its ancestors the answer is an empty rectangle, not the whole
  // screen.
  if (!clipped) return om::Rect();
  return AlignRect(visible, 0, 3);
}

bool Item::IsPointVisible(const om::Point& screenPoint) {
  const om::Rect clip = GetClipRect();
  // A clip replaces the actor's size test. A plain item without a clip sets no limit and leaves
  // the answer to its ancestors, all of which must accept the point.
  if (!clip.IsEmpty()) {
    if (!clip.Contains(AlignPoint(screenPoint, 0, 3, 0))) return false;
  } else if (IsActor()) {
    if (!GetLocalRect().Contains(AlignPoint(screenPoint, 0, 3, 1))) return false;
  }
  return _parent ? _parent->IsPointVisible(screenPoint) : true;
}

bool Item::HitTest(const om::Point& screenPoint) {
  // The offset is the one the last Draw received, so the test follows where the parent was drawn,
  // not where it has moved since.
  const int32_t dx = screenPoint.x - _renderState.alignedOffset.x - _position.x;
  const int32_t dy = screenPoint.y - _renderState.alignedOffset.y - _position.y;
  // The far edges are outside: a width of 100 accepts dx 0 to 99, and an item with zero width or
  // height is never hit.
  return dx >= 0 && dx < GetWidth() && dy >= 0 && dy < GetHeight();
}

// --- debug text --------------------------------------------------------------

void Item::DumpTree(om::DebugStream& stream, int32_t depth, bool withModifiers) {
  for (int32_t i = 0; i < depth; ++i) stream << L"> ";
  // The flag is inverted because modifiers get lines of their own below when they are wanted;
  // otherwise they go into the item's own text.
  stream << Describe(!withModifiers) << L"\n";
  if (withModifiers) {
    for (int32_t i = 0; i < _modifiers.count; ++i)
      if (_modifiers.data[i]) _modifiers.data[i]->DumpTree(stream, depth + 1, true);
  }
  for (int32_t i = 0; i < _children.count; ++i)
    if (_children.data[i]) _children.data[i]->DumpTree(stream, depth + 1, withModifiers);
}

void Item::DumpAncestors(om::DebugStream& stream) {
  stream << L"Ancestors of " << GetName() << L"\n";
  // Lists the nearest parent first and ends at the top of the tree.
  for (Item* p = _parent; p; p = p->GetParent()) stream << L" <> " << p->Describe(false) << L"\n";
  stream << L"End Ancestor list." << L"\n";
  stream.Flush();
}

// --- scripts and names -------------------------------------------------------

void Item::RunScript(const std::wstring& reference, const std::wstring& cueName, Item* cueItem) {
  auto* script = new StateMachineXml();
  script->SetName(reference);
  // No pointer to the script is kept here, so it has to delete itself when it ends.
  script->SetAutoDelete(true);
  // Owned by this item as well as its child: a script still running when this
  // item leaves the scene or is deleted goes with it instead of being left
  // detached for ever. Its own end takes it out of the list.
  AddCreatedItem(script);
  // Done before Run, because the pointer may not be used after it.
  if (cueItem && cueItem->GetName() == cueName) script->SetCueTarget(cueItem);
  // The script may be gone when this returns (finished while loading).
  script->Run(reference, this, cueName);
}

std::wstring Item::MakeUniqueName(const std::wstring& prefix) {
  // The number goes in front of the given text: the first two calls, with Dlg and Btn, give 1Dlg
  // and 2Btn.
  return std::to_wstring(++g_uniqueNameCounter) + prefix;
}
