#pragma once
// The top of the scene: one instance, kept in g_pRootItem. Every item reaches
// the root through that global: to find items anywhere in the scene, to queue
// itself for deletion and to take the root's three managers when it is made.
// While inactive (as it starts) the root does not cycle.
#include "scene/core/CycleManager.h"
#include "scene/core/EventManager.h"
#include "scene/core/FastVector.h"
#include "scene/core/Item.h"
#include "scene/core/RenderManager.h"

class RootItem : public Item {
 public:
  RootItem();
  // Deletes the items still queued for deletion; clears g_pRootItem when it
  // points here.
  ~RootItem() override;

  bool IsA(int32_t classId) const override;
  // Unless inactive: the Item cycle of the whole tree, then the queued items
  // are deleted, oldest first (also those queued while this runs).
  void Cycle() override;
  // Points the manager pointers at the embedded managers.
  void AttachToRoot() override;

  virtual bool IsInactive() const;
  virtual void SetInactive(bool inactive);
  // Queues the item for deletion after the next cycle (once, however often it
  // is queued).
  virtual void QueueDelete(Item* item);
  // Takes an item that is being deleted off the queue.
  void ForgetPendingDelete(Item* item);

  CycleManager* GetOwnCycleManager() { return &_cycleManagerObject; }
  EventManager* GetOwnEventManager() { return &_eventManagerObject; }
  RenderManager* GetOwnRenderManager() { return &_renderManagerObject; }
  FastVector<Item*>& GetPendingDeletes() { return _pendingDeletes; }

 protected:
  bool _inactive = true;
  CycleManager _cycleManagerObject;
  EventManager _eventManagerObject;
  RenderManager _renderManagerObject;
  FastVector<Item*> _pendingDeletes{10};
};

// The program's scene root; null until the game's factory makes it.
extern RootItem* g_pRootItem;
