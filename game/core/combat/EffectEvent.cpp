/*
 * Fills an event from one XML element; the defaults here replace the struct's own, so an element
 * without an id gives 0, not -1.
 */
#include "game/core/combat/EffectEvent.h"

#include "scene/resources/XmlData.h"

void ReadEffectEvent(XmlData& element, EffectEvent& event) {
  element.GetInt(L"id", event.id, 0);
  element.GetInt(L"lowId", event.lowId, -1);
  om::Point offset;
  element.GetPoint(L"offset", offset, om::Point(0, 0));
  event.offsetX = offset.x;
  event.offsetY = offset.y;
  element.GetInt(L"drawOrderOffset", event.drawOrderOffset, 0);
  element.GetBool(L"loop", event.loop, false);
}
