#pragma once
// An XML section as a resource: its id is the XML reference and its data the
// XmlData read from it, which it owns.
#include "scene/resources/Res.h"

class XmlData;

class ResXml : public Res {
 public:
  ResXml();
  // Deletes the XmlData.
  ~ResXml() override;

  XmlData* GetXml() const { return static_cast<XmlData*>(GetData()); }
};
