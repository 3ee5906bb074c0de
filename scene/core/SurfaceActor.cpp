/*
 * Keeps an actor's dimension and item size together and puts off the surface work they cause.
 * SetDimension only raises the dirty flag; the next Draw sees it and calls the virtual
 * RebuildSurface, so several changes between two draws cost one rebuild.
 */
#include "scene/core/SurfaceActor.h"

#include "shell/util/StringUtil.h"

SurfaceActor::SurfaceActor() { SetName(L"SurfaceActor"); }

SurfaceActor::~SurfaceActor() = default;

bool SurfaceActor::IsA(int32_t classId) const {
  return classId == classid::kSurfaceActor || Actor::IsA(classId);
}

bool SurfaceActor::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"dimension") {
    SetDimension(om::StringToPoint(value));
    return true;
  }
  return Actor::ParseAttribute(name, value);
}

void SurfaceActor::Draw(const RenderState& parentState) {
  // The rebuild comes before the base draw, so the frame is not drawn from a surface of the old
  // dimension.
  if (_dirty) RebuildSurface();
  Actor::Draw(parentState);
}

om::Point SurfaceActor::GetDimension() const { return _dimension; }

void SurfaceActor::SetDimension(const om::Point& size) {
  _dimension = size;
  SetSize(size);
  _dirty = true;
}

void SurfaceActor::RebuildSurface() {
  _dirty = false;
  SetAlpha(GetAlpha());
}
