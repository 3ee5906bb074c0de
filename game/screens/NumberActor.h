#pragma once
// One wheel of an odometer: a digit cut from a vertical strip picture of
// eleven cells (0, 1, ..., 9 and 0 again) that rolls to a new digit over a
// given time. The HUD's money roller is five of them.
//
// The shown offset (the top of the visible window in the strip, in pixels)
// is kept in the y of the actor's origin; the counter's own drawing does not
// use the origin. Times are the system tick count (an injected clock in
// tests). Main thread only.
#include <cstdint>
#include <functional>

#include "scene/core/Actor.h"

class NumberActor : public Actor {
 public:
  static constexpr int32_t kCells = 11;
  using Clock = std::function<uint32_t()>;

  NumberActor();
  ~NumberActor() override;

  // Rolls to digit (0..9) in the given direction; a duration of 0 jumps.
  // The same digit with a duration makes one full turn.
  virtual void SetValue(int32_t digit, bool upward, int32_t durationMs);
  // Takes the place of a placeholder laid out in XML: its position,
  // picture (its loop and cel kept), origin and draw priority. The
  // placeholder hides; the counter shows, resting at the placeholder's
  // origin y.
  virtual void AttachTo(Item& placeholder);

  void Cycle() override;
  void Draw(const RenderState& parentState) override;
  void SetAnimRes(ResAnim* anim, int32_t loop, int32_t cel) override;
  void SetAnim(const std::wstring& resourceId, int32_t loop, int32_t cel) override;

  int32_t ShownOffset() const { return GetOrigin().y; }
  int32_t CellHeight() const { return _cellHeight; }
  int32_t WrapLength() const;
  bool Rolling() const { return _duration != 0; }
  int32_t RollDistance() const { return _distance; }
  int32_t TargetOffset() const { return _target; }
  // Tests: the clock the rolls read (the tick count unless set).
  void SetClock(Clock clock) { _clock = std::move(clock); }

 private:
  uint32_t Now() const;
  void SetShown(int32_t offset);
  void UpdateCellHeight();

  int32_t _start = 0;
  int32_t _target = 0;
  int32_t _cellHeight = 0;
  uint32_t _startTime = 0;
  int32_t _duration = 0;
  int32_t _distance = 0;
  bool _upward = false;
  Clock _clock;
};
