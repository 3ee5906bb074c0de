// Item: offering events to the subtree and to the handlers.
#include "scene/core/Item.h"

#include "scene/core/EventManager.h"
#include "scene/core/EvtHandler.h"
#include "shell/input/Event.h"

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
