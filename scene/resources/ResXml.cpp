/*
 * Deletes the XmlData held in the base's data pointer, then clears it.
 */
#include "scene/resources/ResXml.h"

#include "scene/resources/XmlData.h"

ResXml::ResXml() = default;

ResXml::~ResXml() {
  delete GetXml();
  SetData(nullptr);
}
