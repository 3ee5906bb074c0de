#pragma once
// The top of the scene: one instance, made by the application's factory and
// kept in g_pRootItem. Every item reaches the root through that global: to
// find items anywhere in the scene, to queue itself for deletion, to post
// events and to take the root's three managers when it is made.
//
// Once per pass of the main loop the application drives the scene through the
// root: Cycle (the per-frame update of the whole tree, then the deferred
// deletions), for each shell event DispatchPostedEvents, DispatchEvent and
// DispatchPostedEvents again, and Render inside the display's frame.
// PostEvent wakes the shell's event poll, so that events posted inside the
// scene are dispatched in the same pass even when no input came.
//
// The root makes two quick releases of one button at one place into a double
// click (type 32) and the wheel buttons' presses into wheel events (39, 40);
// it carries the scene's base clock (a ClockHandler). While inactive (as it
// starts) it does not cycle, dispatch or render: posted events are drained and
// dropped, queued deletions wait.
//
// The application's Pause and Resume reach the base clock through the shell's
// pause hook (shell/app/PausableClock.h), which the root registers. The
// application's paused state is one flag, so the hook pauses the base clock
// once however often the application pauses, and resumes it once.
//
// Main thread only; the posted queue and the deletion list have no lock.
#include <cstdint>
#include <deque>
#include <string>

#include "scene/core/CycleManager.h"
#include "scene/core/EventManager.h"
#include "scene/core/FastVector.h"
#include "scene/core/RenderManager.h"
#include "scene/core/SurfaceActor.h"
#include "shell/app/PausableClock.h"
#include "shell/input/Event.h"

class RootItem : public SurfaceActor {
 public:
  static constexpr int32_t kDoubleClickDistance = 4;

  // Named "RootItem", inactive, with its own managers, a ClockHandler and the
  // dimension 800 x 600; registers its pause hook with the shell.
  RootItem();
  // Deletes the items still queued for deletion; clears g_pRootItem when it
  // points here.
  ~RootItem() override;

  // The class ids of SurfaceActor (12, 11, 1, 0): the root has none of its own.
  bool IsA(int32_t classId) const override;
  // Unless inactive: the Item cycle of the whole tree, then the queued items
  // are deleted, oldest first (also those queued while this runs).
  void Cycle() override;
  // Unless inactive: clears the handled flag, makes double clicks and wheel
  // events, then the Item dispatch through the tree.
  bool DispatchEvent(om::Event& event) override;
  // Points the manager pointers at the embedded managers.
  void AttachToRoot() override;

  virtual bool IsInactive() const;
  virtual void SetInactive(bool inactive);
  // Queues the item for deletion after the next cycle (once, however often it
  // is queued).
  virtual void QueueDelete(Item* item);
  // Unless inactive: the visible children in draw order, with a fresh render
  // state (the root's alpha, the application's display, identity transform).
  virtual void Render();
  // Dispatches the posted events in posting order until the queue is empty;
  // events posted meanwhile are dispatched in the same call.
  virtual void DispatchPostedEvents();
  // Queues a scene event: parameter 16 = code, 17 = data1, 18 = data2, the
  // strings that are not empty; wakes the shell's poll. Answers true.
  virtual bool PostEvent(int32_t type, intptr_t code, intptr_t data1, intptr_t data2,
                         const std::wstring& s0 = std::wstring(), const std::wstring& s1 = std::wstring(),
                         const std::wstring& s2 = std::wstring());

  // Takes an item that is being deleted off the queue.
  void ForgetPendingDelete(Item* item);

  CycleManager* GetOwnCycleManager() { return &_cycleManagerObject; }
  EventManager* GetOwnEventManager() { return &_eventManagerObject; }
  RenderManager* GetOwnRenderManager() { return &_renderManagerObject; }
  FastVector<Item*>& GetPendingDeletes() { return _pendingDeletes; }
  size_t GetPostedCount() const { return _posted.size(); }
  int32_t GetDoubleClickInterval() const { return _doubleClickInterval; }
  void SetDoubleClickInterval(int32_t ms) { _doubleClickInterval = ms; }

 protected:
  // The shell's pause hook: the application's pause state, one flag.
  class AppClockHook : public om::PausableClock {
   public:
    explicit AppClockHook(RootItem& root) : _root(root) {}
    void PauseTime(bool pause) override;

   private:
    RootItem& _root;
    bool _paused = false;
  };

  bool _inactive = true;
  CycleManager _cycleManagerObject;
  EventManager _eventManagerObject;
  RenderManager _renderManagerObject;
  int32_t _doubleClickInterval = 500;
  std::deque<om::Event> _posted;
  FastVector<Item*> _pendingDeletes{10};
  om::Event _lastClick;
  uint32_t _lastClickTime = 0;
  // No release seen yet: the first one never makes a double click, whatever
  // the tick count is.
  bool _hasLastClick = false;
  AppClockHook _appClock{*this};
};

// The program's scene root; null until the game's factory makes it.
extern RootItem* g_pRootItem;
