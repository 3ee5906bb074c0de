#include "scene/core/RootItem.h"

RootItem* g_pRootItem = nullptr;

RootItem::RootItem() : Item(L"RootItem") { RootItem::AttachToRoot(); }

RootItem::~RootItem() {
  while (_pendingDeletes.count > 0) {
    Item* item = _pendingDeletes.data[0];
    _pendingDeletes.RemoveAt(0);
    delete item;
  }
  if (g_pRootItem == this) g_pRootItem = nullptr;
}

bool RootItem::IsA(int32_t classId) const {
  return classId == classid::kSurfaceActor || classId == classid::kActor || Item::IsA(classId);
}

void RootItem::Cycle() {
  if (_inactive) return;
  Item::Cycle();
  // Taken off the queue before it is deleted: a deleted item leaves the queue
  // by itself (an item queued and then deleted elsewhere is not deleted again),
  // and items its destructor queues join the back and go in this same loop.
  while (_pendingDeletes.count > 0) {
    Item* item = _pendingDeletes.data[0];
    _pendingDeletes.RemoveAt(0);
    delete item;
  }
}

void RootItem::ForgetPendingDelete(Item* item) {
  while (_pendingDeletes.Remove(item)) {
  }
}

void RootItem::AttachToRoot() {
  _cycleManager = &_cycleManagerObject;
  _eventManager = &_eventManagerObject;
  _renderManager = &_renderManagerObject;
}

bool RootItem::IsInactive() const { return _inactive; }

void RootItem::SetInactive(bool inactive) { _inactive = inactive; }

void RootItem::QueueDelete(Item* item) {
  if (!item || _pendingDeletes.Contains(item)) return;
  _pendingDeletes.Add(item);
}
