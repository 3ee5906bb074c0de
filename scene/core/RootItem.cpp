#include "scene/core/RootItem.h"

#include <algorithm>

#include "scene/core/ClockHandler.h"
#include "scene/core/SceneEvents.h"
#include "shell/display/Display.h"
#include "shell/util/Time.h"

RootItem* g_pRootItem = nullptr;

namespace {

// The reverse of the draw order: priority, then y, then x, each descending.
bool DrawsAfter(const Item* a, const Item* b) {
  if (a->GetPriority() != b->GetPriority()) return a->GetPriority() > b->GetPriority();
  const om::Point pa = a->GetPosition();
  const om::Point pb = b->GetPosition();
  if (pa.y != pb.y) return pa.y > pb.y;
  return pa.x > pb.x;
}

}  // namespace

void RootItem::AppClockHook::PauseTime(bool pause) {
  if (pause == _paused) return;
  _paused = pause;
  _root.PauseTime(pause);
}

RootItem::RootItem() {
  SetName(L"RootItem");
  RootItem::AttachToRoot();
  AddHandler(new ClockHandler());
  SetDimension(om::Point(800, 600));
  om::SetPausableClock(&_appClock);
}

RootItem::~RootItem() {
  while (_pendingDeletes.count > 0) {
    Item* item = _pendingDeletes.data[0];
    _pendingDeletes.RemoveAt(0);
    delete item;
  }
  if (g_pRootItem == this) g_pRootItem = nullptr;
}

bool RootItem::IsA(int32_t classId) const { return SurfaceActor::IsA(classId); }

void RootItem::AttachToRoot() {
  _cycleManager = &_cycleManagerObject;
  _eventManager = &_eventManagerObject;
  _renderManager = &_renderManagerObject;
}

bool RootItem::IsInactive() const { return _inactive; }

void RootItem::SetInactive(bool inactive) { _inactive = inactive; }

// --- cycle and deferred deletion ---------------------------------------------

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

void RootItem::QueueDelete(Item* item) {
  if (!item || item == this || _pendingDeletes.Contains(item)) return;
  _pendingDeletes.Add(item);
}

void RootItem::ForgetPendingDelete(Item* item) {
  while (_pendingDeletes.Remove(item)) {
  }
}

// --- rendering ---------------------------------------------------------------

void RootItem::Render() {
  if (_inactive) return;
  // Stable, like Item's sort, so that equal siblings keep their places.
  if (!std::is_sorted(_children.begin(), _children.end(), DrawsAfter))
    std::stable_sort(_children.begin(), _children.end(), DrawsAfter);
  RenderState state;
  state.alpha = GetAlpha();
  state.display = om::GetDisplay();
  state.transform = om::Matrix();
  // From the last to the first, that is in ascending draw order; a run of
  // siblings equal in priority, y and x is drawn in its list order, as
  // Item::Draw does, so that the one on top is the one the event dispatch
  // offers events first.
  int32_t i = _children.count - 1;
  while (i >= 0) {
    if (i >= _children.count) {
      --i;
      continue;
    }
    int32_t first = i;
    while (first > 0 && _children.data[first - 1] && _children.data[i] &&
           !DrawsAfter(_children.data[first - 1], _children.data[i]))
      --first;
    for (int32_t k = first; k <= i && k < _children.count; ++k) {
      Item* child = _children.data[k];
      if (child && child->GetVisible()) child->Draw(state);
    }
    i = first - 1;
  }
}

// --- events ------------------------------------------------------------------

bool RootItem::DispatchEvent(om::Event& event) {
  if (_inactive) return false;
  event.SetHandled(false);
  if (event.GetType() == om::kEventButtonUp) {
    event.PushReleaseMotion();
    const uint32_t now = om::GetTickCount();
    const bool isDouble = _hasLastClick &&
                          om::TickDiff(now, _lastClickTime) < _doubleClickInterval &&
                          sceneevent::PointerPosition(event).IsNear(sceneevent::PointerPosition(_lastClick),
                                                                    kDoubleClickDistance) &&
                          event.Button() == _lastClick.Button();
    _lastClickTime = now;
    _hasLastClick = true;
    if (isDouble) {
      om::Event doubleClick(event);
      doubleClick.SetType(sceneevent::kRootDoubleClick);
      _lastClick = doubleClick;
      return Item::DispatchEvent(doubleClick);
    }
    _lastClick = event;
  }
  if (event.GetType() == om::kEventButtonDown || event.GetType() == om::kEventButtonUp) {
    const int32_t button = event.Button();
    if (button == om::kButtonWheelUp || button == om::kButtonWheelDown) {
      if (event.GetType() != om::kEventButtonDown) return false;
      event.SetType(button == om::kButtonWheelUp ? sceneevent::kWheelUp : sceneevent::kWheelDown);
    }
  }
  return Item::DispatchEvent(event);
}

void RootItem::DispatchPostedEvents() {
  // The front event leaves the queue before it is dispatched: a handler that
  // drains the queue itself (or posts) cannot make this loop drop an event
  // that was never dispatched.
  while (!_posted.empty()) {
    om::Event event(_posted.front());
    _posted.pop_front();
    DispatchEvent(event);
  }
}

bool RootItem::PostEvent(int32_t type, intptr_t code, intptr_t data1, intptr_t data2, const std::wstring& s0,
                         const std::wstring& s1, const std::wstring& s2) {
  om::Event event;
  event.SetType(type);
  event.SetCode(code);
  event.SetData1(data1);
  event.SetData2(data2);
  if (!s0.empty()) event.SetString(0, s0);
  if (!s1.empty()) event.SetString(1, s1);
  if (!s2.empty()) event.SetString(2, s2);
  _posted.push_back(event);
  om::Event::Wake();
  return true;
}
