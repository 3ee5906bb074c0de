/*
 * Ties the owner to another item by writing target position plus offset on every Update.
 * FindTarget supplies the item each frame from a cached pointer backed by a name, so the target
 * may leave the scene or be replaced between frames without the owner's motion depending on a dead
 * object.
 */
#include "scene/modifiers/OffsetTo.h"

#include "scene/core/RootItem.h"
#include "scene/resources/XmlData.h"
#include "shell/util/StringUtil.h"

OffsetTo::OffsetTo(XmlData* xml) : MoveTo(xml) {
  if (!xml) return;
  xml->GetPoint(L"offset", _offset, om::Point());
  xml->GetString(L"cue", _targetName, std::wstring());
  if (!_targetName.empty() && g_pRootItem) _target = g_pRootItem->FindDescendant(_targetName);
}

bool OffsetTo::IsA(int32_t classId) const { return classId == classid::kOffsetTo || Mover::IsA(classId); }

bool OffsetTo::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"offset") {
    SetOffset(om::StringToPoint(value));
    return true;
  }
  return MoveTo::ParseAttribute(name, value);
}

void OffsetTo::SetTarget(Item* target) {
  _target = target;
  _targetName = target ? target->GetName() : std::wstring();
}

Item* OffsetTo::FindTarget() {
  if (!g_pRootItem) return nullptr;
  // ContainsItem compares addresses only, so a deleted target is never touched.
  if (_target && g_pRootItem->ContainsItem(_target)) return _target;
  // A lost target is looked up by name on every frame until it turns up, so an item recreated
  // under that name is followed again. One without a name is simply dropped.
  _target = _targetName.empty() ? nullptr : g_pRootItem->FindDescendant(_targetName);
  return _target;
}

void OffsetTo::Update(double /*t*/, double /*e*/) {
  Item* target = FindTarget();
  if (!target || !GetOwner()) return;
  const om::Point at = target->GetPosition();
  PlaceOwner(double(at.x) + _offset.x, double(at.y) + _offset.y);
}
