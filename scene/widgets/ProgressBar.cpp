/*
 * Shows a value as a full picture partly covering an empty one. The percentage comes from an
 * attribute, a setter or a value-changed event that carries this bar's setting id. Draw fetches
 * the first cel of both pictures on each call and cuts the full one to the percentage, so a newly
 * set picture or value appears at the next draw.
 */
#include "scene/widgets/ProgressBar.h"

#include <algorithm>

#include "scene/core/SceneEvents.h"
#include "scene/resources/ResAnim.h"
#include "scene/resources/ResourceManager.h"
#include "shell/display/Display.h"
#include "shell/display/Surface.h"
#include "shell/input/Event.h"
#include "shell/util/StringUtil.h"

namespace {

// Without a resource manager the result is null, which clears the picture being set.
ResAnim* LoadAnim(const std::wstring& id) { return g_pResourceManager ? g_pResourceManager->LoadAnim(id) : nullptr; }

// The first cel of a picture; empty without one.
om::RefPtr<om::Surface> FirstCel(ResAnim* anim) { return anim ? anim->GetCel(0, 0) : om::RefPtr<om::Surface>(); }

}  // namespace

ProgressBar::ProgressBar() { SetName(L"ProgressBar"); }

ProgressBar::~ProgressBar() = default;

bool ProgressBar::IsA(int32_t classId) const { return classId == classid::kProgressBar || Actor::IsA(classId); }

bool ProgressBar::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"animempty") {
    _animEmpty = LoadAnim(value);
  } else if (name == L"animfull") {
    _animFull = LoadAnim(value);
  } else if (name == L"horizontal" || name == L"orientation") {
    SetHorizontal(om::StringToBool(value));
  } else if (name == L"percentage") {
    SetPercentage(om::StringToInt(value));
  } else if (name == L"settingID") {
    SetSettingID(om::StringToInt(value));
  } else {
    return Actor::ParseAttribute(name, value);
  }
  return true;
}

std::wstring ProgressBar::GetAnimEmptyName() const { return _animEmpty ? _animEmpty->GetId() : std::wstring(); }
std::wstring ProgressBar::GetAnimFullName() const { return _animFull ? _animFull->GetId() : std::wstring(); }
int32_t ProgressBar::GetPercentage() const { return _percentage; }
bool ProgressBar::IsHorizontal() const { return _horizontal; }
int32_t ProgressBar::GetSettingID() const { return _settingID; }

void ProgressBar::SetAnimEmptyRes(ResAnim* anim) { _animEmpty = anim; }
void ProgressBar::SetAnimEmpty(const std::wstring& resourceId) { _animEmpty = LoadAnim(resourceId); }
void ProgressBar::SetAnimFullRes(ResAnim* anim) { _animFull = anim; }
void ProgressBar::SetAnimFull(const std::wstring& resourceId) { _animFull = LoadAnim(resourceId); }

void ProgressBar::SetPercentage(int32_t percentage) {
  // Stored unclamped, so GetPercentage returns exactly what was set; the limits are applied only
  // while drawing.
  _percentage = percentage;
  _dirty = true;
}

void ProgressBar::SetHorizontal(bool horizontal) {
  _horizontal = horizontal;
  _dirty = true;
}

void ProgressBar::SetSettingID(int32_t settingID) { _settingID = settingID; }

void ProgressBar::Draw(const RenderState& parentState) {
  _renderState = parentState;
  om::Display* display = parentState.display;
  const om::RefPtr<om::Surface> empty = FirstCel(_animEmpty);
  // The empty picture is required: without it the full one is not drawn either, though Item::Draw
  // still runs.
  if (display && empty) {
    display->SetWorldTransform(GetTransform() * parentState.transform);
    display->SetColor(255, 255, 255, static_cast<uint8_t>(std::clamp(parentState.alpha, 0, 255)));
    display->SetAddColor(_addColor.r, _addColor.g, _addColor.b, _addColor.a);
    display->DrawSurface(om::Rect(0, 0, empty->GetWidth(), empty->GetHeight()), empty);
    if (const om::RefPtr<om::Surface> full = FirstCel(_animFull)) {
      const int32_t fullW = full->GetWidth();
      const int32_t fullH = full->GetHeight();
      // The part is cut from the picture: a percentage beyond 0..100 gives at
      // most the whole picture and at least nothing.
      auto cut = [this](int32_t length) {
        // For a length of 150, 45 percent gives 67.5, cut to 67 by the cast; 120 percent gives 150
        // and -10 percent gives 0. The multiplication is done in double, so a large percentage
        // cannot overflow.
        const double part = std::clamp(_percentage * static_cast<double>(length) / 100.0, 0.0, double(length));
        return static_cast<int32_t>(part);
      };
      // Only one side is shortened: the width of a horizontal bar, which grows from the left, or
      // the height of a vertical one, which grows from the top.
      const int32_t w = _horizontal ? cut(fullW) : fullW;
      const int32_t h = _horizontal ? fullH : cut(fullH);
      // A small percentage can round down to nothing: 1 percent of 50 is 0.5, which becomes 0, and
      // the draw is skipped.
      if (w > 0 && h > 0) {
        const om::Rect part(0, 0, w, h);
        // Source and target are the same rectangle, so the part is not stretched and lines up with
        // the empty picture from its top-left corner.
        display->DrawSurfacePart(part, part, full);
      }
    }
  }
  Item::Draw(parentState);
}

bool ProgressBar::HandleEvent(om::Event& event) {
  // Event data is in tenths of a percent, so 750 sets 75. The event goes on to Item whether or not
  // it matched.
  if (event.GetType() == sceneevent::kValueChanged && event.Code() == _settingID)
    SetPercentage(static_cast<int32_t>(event.Data1() / 10));
  return Item::HandleEvent(event);
}
