#include "game/core/board/WaveWarning.h"

#include "scene/resources/XmlData.h"

namespace {

constexpr float kFieldLeft = 112.0f;

}  // namespace

void WaveWarning::AddPath(XmlData* element) {
  Record record;
  if (element != nullptr) {
    element->GetInt(L"path", record.path, 0);
    element->GetInt(L"path2", record.path2, 0);
    element->GetFloat(L"x", record.x, 0.0f);
    element->GetFloat(L"y", record.y, 0.0f);
  }
  record.x += kFieldLeft;
  _records.push_back(record);
}

void WaveWarning::HideAll() {
  for (Record& record : _records) record.shown = false;
}
