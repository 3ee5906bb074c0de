/*
 * Rolls a vertical strip of digits by moving a one-cell window over it. SetValue turns a digit
 * into a target offset and a signed distance, Cycle moves the shown offset by the time elapsed,
 * and Draw cuts that window out of the strip. The picture must be set before SetValue, because
 * targets are multiples of the cell height measured when it was set.
 */
#include "game/screens/NumberActor.h"

#include "scene/core/RenderState.h"
#include "shell/display/Display.h"
#include "shell/display/Surface.h"
#include "shell/util/Time.h"

NumberActor::NumberActor() = default;
NumberActor::~NumberActor() = default;

uint32_t NumberActor::Now() const { return _clock ? _clock() : om::GetTickCount(); }

int32_t NumberActor::WrapLength() const {
  // Ten cells rather than eleven: the last repeats 0, so offsets 0 and wrap look alike. A strip
  // 220 high has cells of 20 and wraps at 200.
  const om::RefPtr<om::Surface> strip = GetSurface();
  return strip ? 10 * strip->GetHeight() / kCells : 0;
}

void NumberActor::SetShown(int32_t offset) {
  om::Point origin = GetOrigin();
  origin.y = offset;
  SetOrigin(origin);
}

void NumberActor::UpdateCellHeight() {
  const om::RefPtr<om::Surface> strip = GetSurface();
  _cellHeight = strip ? strip->GetHeight() / kCells : 0;
}

void NumberActor::SetAnimRes(ResAnim* anim, int32_t loop, int32_t cel) {
  Actor::SetAnimRes(anim, loop, cel);
  UpdateCellHeight();
}

void NumberActor::SetAnim(const std::wstring& resourceId, int32_t loop, int32_t cel) {
  Actor::SetAnim(resourceId, loop, cel);
  UpdateCellHeight();
}

void NumberActor::SetValue(int32_t digit, bool upward, int32_t durationMs) {
  _target = digit * _cellHeight;
  _upward = upward;
  const uint32_t now = Now();
  // A roll cut short goes on from where it stands. This has to read _duration before the new value
  // replaces it.
  if (_duration != 0) _start = ShownOffset();
  _startTime = now;
  _duration = durationMs > 0 ? durationMs : 0;
  const int32_t wrap = WrapLength();
  // A strip too short for its cells shows 0 and never rolls.
  if (_duration == 0 || wrap <= 0) {
    _duration = 0;
    _start = _target;
    SetShown(_target);
    return;
  }
  int32_t distance = upward ? _target - _start : _start - _target;
  // With a wrap of 200, going up from 9 (180) to 3 (60) gives -120, which becomes 80: four cells,
  // passing through 0.
  distance %= wrap;
  if (distance < 0) distance += wrap;
  if (distance == 0) distance = wrap;
  _distance = upward ? distance : -distance;
}

void NumberActor::AttachTo(Item& placeholder) {
  SetPosition(placeholder.GetPosition());
  if (Actor* actor = dynamic_cast<Actor*>(&placeholder)) {
    SetAnimRes(actor->GetAnimRes(), actor->GetLoop(), actor->GetCel());
    SetOrigin(actor->GetOrigin());
  }
  SetPriority(placeholder.GetPriority());
  SetVisible(true);
  placeholder.SetVisible(false);
  // Read after the origin is taken over, so that the next roll starts from the placeholder's
  // offset.
  _start = _target = ShownOffset();
  _duration = 0;
}

void NumberActor::Cycle() {
  Actor::Cycle();
  if (_duration == 0) return;
  // The unsigned difference stays right when the tick count wraps past zero.
  const int32_t elapsed = static_cast<int32_t>(Now() - _startTime);
  if (elapsed >= _duration) {
    _duration = 0;
    _start = _target;
    SetShown(_target);
    return;
  }
  const int32_t wrap = WrapLength();
  int32_t shown = _start + static_cast<int32_t>(static_cast<int64_t>(_distance) * elapsed / _duration);
  // With a start in 0..wrap one correction is enough: at a wrap of 200, 220 becomes 20 and -10
  // becomes 190.
  if (shown < 0) shown += wrap;
  if (shown > wrap) shown -= wrap;
  SetShown(shown);
}

void NumberActor::Draw(const RenderState& parentState) {
  const om::RefPtr<om::Surface> strip = GetSurface();
  om::Display* display = parentState.display;
  if (!display || !strip || _cellHeight <= 0 || !GetVisible()) return;
  const int32_t width = strip->GetWidth();
  display->SetColor(255, 255, 255, 255);
  display->SetAddColor(0, 0, 0, 0);
  display->SetWorldTransform(om::Matrix());
  display->SetBlendMode(GetBlendMode());
  const om::Point at = GetPosition();
  display->DrawSurfacePart(om::Rect(0, ShownOffset(), width, _cellHeight), om::Rect(at.x, at.y, width, _cellHeight),
                           strip);
}
