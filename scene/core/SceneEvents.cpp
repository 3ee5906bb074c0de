/*
 * Reads an event's pointer position, from the raw record for the root's double click and through
 * the event itself otherwise.
 */
#include "scene/core/SceneEvents.h"

#include "shell/input/Event.h"

namespace sceneevent {

om::Point PointerPosition(const om::Event& event) {
  if (event.GetType() == kRootDoubleClick) {
    const om::EventRecord& record = event.Record();
    return om::Point(static_cast<int32_t>(record.f4), static_cast<int32_t>(record.f5));
  }
  return event.Position();
}

}  // namespace sceneevent
