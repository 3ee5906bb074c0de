// Item: the tree (children, parents, created items, the per-frame cycle).
#include "scene/core/Item.h"

#include "scene/core/CycleManager.h"
#include "scene/core/EventManager.h"
#include "scene/core/EvtHandler.h"
#include "scene/core/Modifier.h"
#include "scene/core/RenderManager.h"
#include "scene/core/RootItem.h"
#include "shell/util/DebugStream.h"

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
  if (!item || item->RefusedAsMember(L"Item::AddCreatedItem")) return nullptr;
  if (item->_creator == this) return item;
  if (item->_creator) {
    item->_creator->_createdItems.Remove(item);
    item->_creator = nullptr;
  }
  if (!_createdItems.Add(item)) return nullptr;
  item->_creator = this;
  return item;
}

bool Item::ReleaseCreatedItem(Item* item) {
  if (!item || item->_creator != this) return false;
  _createdItems.Remove(item);
  item->_creator = nullptr;
  return true;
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
  if (RefusedAsMember(L"Item::DeleteLater")) return;
  if (g_pRootItem) g_pRootItem->QueueDelete(this);
}

bool Item::RefusedAsMember(const wchar_t* operation) const {
  if (!_memberOf) return false;
  om::DebugStream() << operation << L": " << GetName() << L" is a member of " << *_memberOf << L"; refused";
  return true;
}

Item::DeletionWatch::DeletionWatch(Item& item) : _item(&item), _outer(item._watch) { item._watch = this; }

Item::DeletionWatch::~DeletionWatch() {
  if (!_gone) _item->_watch = _outer;
}

void Item::Cycle() {
  // A modifier, handler or child may delete this item (a script that finishes
  // a machine it runs under, a cue that ends a dialog): the walk stops there.
  DeletionWatch watch(*this);
  for (int32_t i = 0; !watch.Gone() && i < _modifiers.count; ++i)
    if (_modifiers.data[i]) _modifiers.data[i]->Cycle();
  for (int32_t i = 0; !watch.Gone() && i < _handlers.count; ++i)
    if (_handlers.data[i]) _handlers.data[i]->Cycle();
  if (watch.Gone()) return;
  if (!_cycleManager) AttachToRoot();
  if (_cycleManager) {
    _cycleManager->CycleItems(_children, watch.GoneFlag());
  } else {
    CycleManager().CycleItems(_children, watch.GoneFlag());
  }
}

void Item::AttachToRoot() {
  if (!g_pRootItem) return;
  _cycleManager = g_pRootItem->GetOwnCycleManager();
  _eventManager = g_pRootItem->GetOwnEventManager();
  _renderManager = g_pRootItem->GetOwnRenderManager();
}
