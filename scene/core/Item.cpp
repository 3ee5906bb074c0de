#include "scene/core/Item.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "scene/core/CycleManager.h"
#include "scene/core/EventManager.h"
#include "scene/core/EvtHandler.h"
#include "scene/core/Modifier.h"
#include "scene/core/ModifierFactory.h"
#include "scene/core/RenderManager.h"
#include "scene/core/RootItem.h"
#include "scene/core/TextNumbers.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "shell/input/Event.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"
#include "shell/util/Time.h"

namespace {

// "properties" attributes may name resources that name further resources; a
// chain deeper than this (most likely a resource that names itself) is cut.
constexpr int kMaxPropertiesDepth = 16;
thread_local int t_propertiesDepth = 0;

std::atomic<int32_t> g_uniqueNameCounter{0};

// Draw order: priority, then y, then x, each ascending.
bool DrawsBefore(const Item* a, const Item* b) {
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

Item::~Item() {
  // Leave the creator's list and the root's deletion queue first, so that
  // neither deletes this item again.
  if (_creator) {
    _creator->_createdItems.Remove(this);
    _creator = nullptr;
  }
  if (g_pRootItem && g_pRootItem != this) g_pRootItem->ForgetPendingDelete(this);
  DeleteAllHandlers();
  RemoveFromScene(true);
}

bool Item::IsA(int32_t classId) const { return classId == classid::kItem || Base::IsA(classId); }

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

FastVector<Item*>& Item::GetSortedChildren() {
  SortChildren();
  return _children;
}

int32_t Item::GetClickID() const { return _clickID; }
Item* Item::GetOwner() const { return _owner; }
om::Rect Item::GetClipRect() const { return _clipRect; }
std::wstring Item::GetCueName() const { return _cueName; }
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

int32_t Item::GetTime() {
  EvtHandler* clock = FindHandlerByClass(classid::kClockHandler);
  if (clock && clock != static_cast<Item*>(this)) return clock->GetTime();
  if (_parent) return _parent->GetTime();
  Item* root = g_pRootItem;
  if (root && root != this) return root->GetTime();
  // The top of the tree without a clock of its own: the system tick count, the
  // time a fresh clock answers.
  return static_cast<int32_t>(om::GetTickCount());
}

void Item::SetClickID(int32_t clickID) { _clickID = clickID; }
void Item::SetOwner(Item* owner) { _owner = owner; }
void Item::SetClipRect(const om::Rect& clip) { _clipRect = clip; }
void Item::SetCueName(const std::wstring& cueName) { _cueName = cueName; }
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
void Item::SetParent(Item* parent) { _parent = parent; }

// --- XML ---------------------------------------------------------------------

bool Item::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"clipRect") {
    SetClipRect(om::StringToRect(value));
  } else if (name == L"isOnIgnoresTrans") {
    SetIsOnIgnoresTrans(om::StringToBool(value));
  } else if (name == L"modal") {
    SetModal(om::StringToBool(value));
  } else if (name == L"size") {
    SetSize(om::StringToPoint(value));
  } else if (name == L"name") {
    SetName(value);
  } else if (name == L"position") {
    SetPosition(om::StringToPoint(value));
  } else if (name == L"priority") {
    SetPriority(scenetext::LeadingInt(value));
  } else if (name == L"visible") {
    SetVisible(om::StringToBool(value));
  } else if (name == L"enabled") {
    SetEnabled(om::StringToBool(value));
  } else if (name == L"selected") {
    SetSelected(om::StringToBool(value));
  } else if (name == L"clickID") {
    SetClickID(scenetext::LeadingInt(value));
  } else if (name == L"height") {
    SetHeight(scenetext::LeadingInt(value));
  } else if (name == L"width") {
    SetWidth(scenetext::LeadingInt(value));
  } else {
    return false;
  }
  return true;
}

void Item::ApplyProperties(XmlData* element, Item* target) {
  if (!element || !target) return;
  std::vector<std::wstring> names;
  element->GetAttributeNames(names);
  for (const std::wstring& name : names) {
    std::wstring value;
    element->GetString(name, value, std::wstring());
    if (name != L"properties") {
      target->ParseAttribute(name, value);
      continue;
    }
    if (!g_pResourceManager || value.empty()) continue;
    if (t_propertiesDepth >= kMaxPropertiesDepth) {
      om::DebugStream() << L"Item::ApplyProperties: \"properties\" nested deeper than "
                        << kMaxPropertiesDepth << L" levels at " << value << L"; skipped";
      continue;
    }
    XmlData* resource = g_pResourceManager->LoadXml(value);
    ++t_propertiesDepth;
    ApplyProperties(resource, target);
    --t_propertiesDepth;
  }
}

void Item::LoadFromXml(XmlData* element, const std::wstring& path) {
  if (!element) return;
  std::unique_ptr<XmlData> found(element->CreateFromPath(path));
  if (found) ApplyProperties(found.get(), this);
}

void Item::SetPropertiesFromString(const std::wstring& spec) {
  const size_t colon = spec.find(L':');
  const std::wstring resourceId = spec.substr(0, colon);
  const std::wstring path = colon == std::wstring::npos ? std::wstring() : spec.substr(colon + 1);
  XmlData* resource = g_pResourceManager ? g_pResourceManager->LoadXml(resourceId) : nullptr;
  std::unique_ptr<XmlData> element(resource ? resource->CreateFromPath(path) : nullptr);
  if (!element) {
    om::DebugStream() << L"Item::SetPropertiesFromString: no element " << spec << L" for "
                      << GetName();
    return;
  }
  ApplyProperties(element.get(), this);
}

void Item::CommandFromXml(XmlData* element, Item* target) {
  if (!target) return;
  std::wstring type;
  if (element) element->GetString(L"type", type, std::wstring());
  target->HandleCommand(type, element);
}

bool Item::HandleCommand(const std::wstring& name, XmlData* element) {
  if (name == L"CenterInParent") {
    bool x = true;
    bool y = true;
    if (element) {
      element->GetBool(L"x", x, true);
      element->GetBool(L"y", y, true);
    }
    CenterInParent(x, y);
    return true;
  }
  if (name == L"RemoveItem") {
    RemoveFromScene(true);
    return true;
  }
  return false;
}

// --- modifiers and handlers --------------------------------------------------

void Item::AddModifier(Modifier* modifier, TimeShift* curve) {
  if (!modifier) return;
  modifier->SetTimeShift(curve);
  if (!_modifiers.Contains(modifier)) _modifiers.Add(modifier);
  modifier->SetOwner(this);
  modifier->Start();
}

void Item::AddModifier(Modifier* modifier, const std::wstring& curveName) {
  if (!modifier) return;
  TimeShift* curve = g_pModifierFactory ? g_pModifierFactory->CreateTimeShift(curveName) : nullptr;
  AddModifier(modifier, curve);
}

void Item::AddModifierFromXml(XmlData* element, Item* target, const std::wstring& cueName) {
  if (!element || !g_pModifierFactory) return;
  Modifier* modifier = g_pModifierFactory->CreateModifier(element);
  if (!modifier) return;
  if (!target) {
    delete modifier;
    return;
  }
  modifier->SetCueName(cueName);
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

bool Item::RemoveHandler(EvtHandler* handler) { return _handlers.Remove(handler); }

void Item::RemoveHandlersOfClass(int32_t classId) {
  int32_t i = 0;
  while (i < _handlers.count) {
    EvtHandler* handler = _handlers.data[i];
    if (handler && handler->IsA(classId) && RemoveHandler(handler)) continue;
    ++i;
  }
}

void Item::RemoveModifier(Modifier* modifier) {
  if (!modifier) return;
  _modifiers.Remove(modifier);
  modifier->SetOwner(nullptr);
}

void Item::DeleteAllModifiers() { _modifiers.DeleteAll(); }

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

void Item::PauseAllOtherClocks(bool pause) {
  EvtHandler* clock = FindHandlerByClass(classid::kClockHandler);
  if (clock && clock != static_cast<Item*>(this)) clock->PauseAllOtherClocks(pause);
}

void Item::PauseTime(bool pause) {
  EvtHandler* clock = FindHandlerByClass(classid::kClockHandler);
  if (clock && clock != static_cast<Item*>(this)) clock->PauseTime(pause);
}

// --- the tree ----------------------------------------------------------------

void Item::AddChild(Item* child) {
  if (!child || child == this) return;
  if (IsDescendantOf(child)) {
    // The child holds this item: adding it would close a loop that every walk
    // of the tree (cycling, drawing, deleting) would follow for ever.
    om::DebugStream() << L"Item::AddChild: " << child->GetName() << L" contains " << GetName()
                      << L"; not added";
    return;
  }
  if (child->GetParent() != this) {
    // One parent at a time: a child listed by two parents would be cycled and
    // drawn twice and left dangling in one list when it is deleted.
    if (Item* previous = child->GetParent()) previous->DetachChild(child);
    child->SetParent(this);
    _children.Add(child);
    child->OnAdded();
  }
  child->_renderState.alignedOffset = _renderState.alignedOffset + child->GetPosition();
  child->_renderState.offset =
      IsActor() ? child->GetPosition() : _renderState.offset + child->GetPosition();
  if (child->IsA(classid::kLabel)) child->OnAddedAsChild();
  for (int32_t i = 0; i < _modifiers.count; ++i) {
    Modifier* modifier = _modifiers.data[i];
    if (modifier && modifier->IsA(classid::kArranger)) modifier->Update(0.0, 0.0);
  }
}

void Item::DetachChild(Item* child) {
  if (!child) return;
  // Only a child of this item: detaching a stranger would clear the parent of
  // an item that another list still holds.
  if (child->GetParent() != this && !_children.Contains(child)) return;
  if (child->GetParent() == this) child->SetParent(nullptr);
  _children.Remove(child);
  child->OnRemoved();
}

void Item::RemoveFromScene(bool detach) {
  DeleteAllModifiers();
  while (_children.count > 0) {
    const int32_t countBefore = _children.count;
    Item* child = _children.data[countBefore - 1];
    if (!child) {
      _children.RemoveAt(countBefore - 1);
      continue;
    }
    Item* parent = child->GetParent();
    if (parent != this) {
      // Listed here without being this item's child: take it off the list only.
      _children.RemoveAt(countBefore - 1);
      if (!parent) {
        child->OnRemoved();
        child->RemoveFromScene(true);
      }
      continue;
    }
    child->RemoveFromScene(true);  // detaches it from this item
    if (_children.count == countBefore && _children.data[countBefore - 1] == child)
      _children.RemoveAt(countBefore - 1);  // a DetachChild that did not unlink it
  }
  // The created items are this item's: they forget their creator first so that
  // their destructors leave this list alone.
  for (int32_t i = 0; i < _createdItems.count; ++i)
    if (_createdItems.data[i]) _createdItems.data[i]->_creator = nullptr;
  _createdItems.DeleteAll();
  if (detach && _parent) _parent->DetachChild(this);
}

Item* Item::AddCreatedItem(Item* item) {
  if (!item) return nullptr;
  if (item->_creator == this) return item;
  if (item->_creator) {
    item->_creator->_createdItems.Remove(item);
    item->_creator = nullptr;
  }
  if (!_createdItems.Add(item)) return nullptr;
  item->_creator = this;
  return item;
}

void Item::OnAdded() {}
void Item::OnRemoved() {}
void Item::OnStateChanged() {}
void Item::OnClick(int32_t /*button*/) {}
void Item::OnDoubleClick(int32_t /*button*/) {}
void Item::Cue(Item* /*sender*/, int32_t /*type*/, int32_t /*data*/) {}
om::Point Item::GetScaledOrigin() { return om::Point(); }
void Item::OnAddedAsChild() {}

void Item::CenterInParent(bool x, bool y) {
  if (!_parent) return;
  om::Point p = GetPosition();
  if (x) p.x = (_parent->GetWidth() - GetWidth()) / 2;
  if (y) p.y = (_parent->GetHeight() - GetHeight()) / 2;
  SetPosition(p);
}

void Item::DeleteLater() {
  if (g_pRootItem) g_pRootItem->QueueDelete(this);
}

void Item::Cycle() {
  for (int32_t i = 0; i < _modifiers.count; ++i)
    if (_modifiers.data[i]) _modifiers.data[i]->Cycle();
  for (int32_t i = 0; i < _handlers.count; ++i)
    if (_handlers.data[i]) _handlers.data[i]->Cycle();
  if (!_cycleManager) AttachToRoot();
  if (_cycleManager) {
    _cycleManager->CycleItems(_children);
  } else {
    CycleManager().CycleItems(_children);
  }
}

void Item::AttachToRoot() {
  if (!g_pRootItem) return;
  _cycleManager = g_pRootItem->GetOwnCycleManager();
  _eventManager = g_pRootItem->GetOwnEventManager();
  _renderManager = g_pRootItem->GetOwnRenderManager();
}

// --- finding -----------------------------------------------------------------

Item* Item::FindChild(const std::wstring& name) {
  for (int32_t i = 0; i < _children.count; ++i)
    if (_children.data[i] && _children.data[i]->GetName() == name) return _children.data[i];
  return nullptr;
}

Item* Item::FindDescendant(const std::wstring& name) {
  if (GetName() == name) return this;
  for (int32_t i = 0; i < _children.count; ++i) {
    Item* child = _children.data[i];
    if (!child) continue;
    if (child->GetName() == name) return child;
    if (Item* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

Item* Item::FindItem(const std::wstring& name) {
  if (GetName() == name) return this;
  if (Item* child = FindChild(name)) return child;
  return g_pRootItem ? g_pRootItem->FindDescendant(name) : nullptr;
}

Item* Item::ResolveItemRef(XmlData* element, const std::wstring& attribute, Item* def) {
  std::wstring text;
  if (!element || !element->GetString(attribute, text, std::wstring())) return def;
  if (text == L"$this") return this;
  if (text == L"$parent") return GetParent();
  Item* found = FindItem(text);
  return found ? found : def;
}

std::wstring Item::ExpandName(const std::wstring& text) {
  if (text.empty() || text[0] != L'$') return text;
  if (text == L"$this") return GetName();
  if (text == L"$parent") return _parent ? _parent->GetName() : text;
  return text;
}

void Item::CollectByClass(FastVector<Item*>& out, int32_t classId) {
  if (IsA(classId)) out.Add(this);
  for (int32_t i = 0; i < _children.count; ++i)
    if (_children.data[i]) _children.data[i]->CollectByClass(out, classId);
}

bool Item::ContainsItem(Item* item) {
  if (item == this) return true;
  for (int32_t i = 0; i < _children.count; ++i)
    if (_children.data[i] && _children.data[i]->ContainsItem(item)) return true;
  return false;
}

bool Item::IsActor() const { return IsA(classid::kActor); }

bool Item::IsDescendantOf(Item* item) const {
  if (!item) return false;
  for (const Item* p = _parent; p; p = p->GetParent())
    if (p == item) return true;
  return false;
}

// --- drawing and frames ------------------------------------------------------

void Item::Draw(const RenderState& parentState) {
  SortChildren();
  _renderState = parentState;
  RenderState childState(parentState);
  childState.alignedOffset = AlignPoint(_position, 2, 0, 0);
  childState.offset = GetDrawPosition();
  childState.transform = GetTransform() * parentState.transform;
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

om::Point Item::FrameOrigin(int32_t frame) {
  switch (frame) {
    case 0: return GetScreenRect().Position();
    case 1: return GetActorRect().Position();
    case 2: return GetPosition();
    default: return om::Point();  // 3, and unknown frames
  }
}

om::Point Item::AlignPoint(const om::Point& point, int32_t from, int32_t to, int32_t /*exact*/) {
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
    if (it->IsActor()) r.Offset(-it->GetScaledOrigin());
    r.Offset(it->GetPosition());
  }
  return r;
}

om::Rect Item::GetActorRect() {
  om::Rect r = GetLocalRect();
  for (Item* it = this; it; it = it->GetParent()) {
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
    visible.ClipTo(it->AlignRect(clip, 3, 0));
  }
  if (!clipped) return om::Rect();
  return AlignRect(visible, 0, 3);
}

bool Item::IsPointVisible(const om::Point& screenPoint) {
  const om::Rect clip = GetClipRect();
  if (!clip.IsEmpty()) {
    if (!clip.Contains(AlignPoint(screenPoint, 0, 3, 0))) return false;
  } else if (IsActor()) {
    if (!GetLocalRect().Contains(AlignPoint(screenPoint, 0, 3, 1))) return false;
  }
  return _parent ? _parent->IsPointVisible(screenPoint) : true;
}

bool Item::HitTest(const om::Point& screenPoint) {
  const int32_t dx = screenPoint.x - _renderState.alignedOffset.x - _position.x;
  const int32_t dy = screenPoint.y - _renderState.alignedOffset.y - _position.y;
  return dx >= 0 && dx < GetWidth() && dy >= 0 && dy < GetHeight();
}

// --- events ------------------------------------------------------------------

bool Item::DispatchEvent(om::Event& event) {
  if (!_eventManager) AttachToRoot();
  EventManager fallback;  // stateless: an item outside any scene classifies alike
  EventManager& manager = _eventManager ? *_eventManager : fallback;
  if (!_acceptsMouse && manager.IsMouseEvent(event)) return false;
  if (!_acceptsKeys && manager.IsKeyEvent(event)) return false;
  SortChildren();
  // Topmost first. Handlers may remove children while the event travels: an
  // index that the list no longer reaches is skipped.
  for (int32_t i = _children.count - 1; i >= 0; --i) {
    if (i >= _children.count) continue;
    Item* child = _children.data[i];
    if (child && child->DispatchEvent(event)) return true;
  }
  if (HandleEvent(event)) return true;
  return _modal && manager.IsBlockedByModal(event);
}

bool Item::HandleEvent(om::Event& event) {
  for (int32_t i = 0; i < _handlers.count; ++i) {
    EvtHandler* handler = _handlers.data[i];
    if (handler && handler->HandleEvent(event)) return true;
  }
  return false;
}

// --- debug text --------------------------------------------------------------

void Item::DumpTree(om::DebugStream& stream, int32_t depth, bool withModifiers) {
  for (int32_t i = 0; i < depth; ++i) stream << L"> ";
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
  for (Item* p = _parent; p; p = p->GetParent()) stream << L" <> " << p->Describe(false) << L"\n";
  stream << L"End Ancestor list." << L"\n";
  stream.Flush();
}

// --- scripts and names -------------------------------------------------------

void Item::RunScript(const std::wstring& reference, const std::wstring& cueName) {
  om::DebugStream() << L"Item::RunScript(" << reference << L", " << cueName
                    << L"): no script engine in this build";
}

std::wstring Item::MakeUniqueName(const std::wstring& prefix) {
  return std::to_wstring(++g_uniqueNameCounter) + prefix;
}
