/*
 * Chains straight moves through a queue of points. TakeNextPoint moves the head of the queue into
 * dst and Start then measures the new leg, so the two must run in that order. When the queue runs
 * dry, the stored text refills it for another pass.
 */
#include "scene/modifiers/PathTo.h"

#include <climits>
#include <cmath>
#include <vector>

#include "scene/resources/XmlData.h"
#include "shell/util/StringUtil.h"

PathTo::PathTo(XmlData* xml) : MoveTo(xml) {
  if (!xml) return;
  xml->GetInt(L"loops", _loops, 0);
  xml->GetString(L"wayPoints", _wayPointsText, std::wstring());
  SetWayPoints(_wayPointsText);
  TakeNextPoint();
}

bool PathTo::IsA(int32_t classId) const { return classId == classid::kPathTo || Mover::IsA(classId); }

bool PathTo::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"wayPoints") {
    SetWayPoints(value);
    return true;
  }
  return MoveTo::ParseAttribute(name, value);
}

void PathTo::SetWayPoints(const std::wstring& text) {
  std::vector<std::wstring> pieces;
  om::Tokenize(text, pieces, L";");
  for (const std::wstring& piece : pieces) _wayPoints.Add(om::StringToPoint(piece));
}

bool PathTo::TakeNextPoint() {
  if (_wayPoints.count <= 0) return false;
  _dst = _wayPoints.data[0];
  _wayPoints.RemoveAt(0);
  return true;
}

void PathTo::Update(double t, double e) {
  if (t < 1.0 && std::isfinite(e)) {
    MoveAlong(e);
    return;
  }
  if (TakeNextPoint()) {
    Start();
    return;
  }
  // One count per finished pass: loops 3 runs the list three times. If the text yields no point,
  // the move finishes even with passes left.
  if (_loops != INT32_MIN) --_loops;
  if (_loops > 0) {
    SetWayPoints(_wayPointsText);
    if (TakeNextPoint()) {
      Start();
      return;
    }
  }
  if (Item* owner = GetOwner()) owner->SetPosition(_dst);
  Finish();
}
