/*
 * Draws a plain coloured rectangle under whatever the actor itself draws. SetColor stores the
 * colour, and Draw reads it afresh on each call, so the fill needs no rebuilt surface.
 */
#include "scene/widgets/ColorRect.h"

#include <algorithm>

#include "shell/display/Display.h"
#include "shell/util/StringUtil.h"

ColorRect::ColorRect() { SetName(L"ColorRect"); }

ColorRect::~ColorRect() = default;

bool ColorRect::IsA(int32_t classId) const { return classId == classid::kColorRect || SurfaceActor::IsA(classId); }

bool ColorRect::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"color") {
    SetColor(om::StringToColor(value));
    return true;
  }
  return SurfaceActor::ParseAttribute(name, value);
}

void ColorRect::Draw(const RenderState& parentState) {
  _renderState = parentState;
  RenderState local(parentState);
  local.transform = GetTransform() * parentState.transform;
  if (om::Display* display = parentState.display) {
    display->SetWorldTransform(local.transform);
    display->SetBlendMode(_blendMode);
    // The clamp comes before the cast because a byte would wrap: an alpha of 300 would become 44
    // instead of 255.
    display->SetColor(_fillColor.r, _fillColor.g, _fillColor.b, static_cast<uint8_t>(std::clamp(GetAlpha(), 0, 255)));
    display->FillRect(GetLocalRect());
  }
  // The changed transform in local serves the fill only; the base drawing starts from the parent's
  // state.
  Actor::Draw(parentState);
}

void ColorRect::SetColor(const om::Color& color) {
  _fillColor = color;
  _dirty = true;
}

void ColorRect::RebuildSurface() { SurfaceActor::RebuildSurface(); }
