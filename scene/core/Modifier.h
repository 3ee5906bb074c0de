#pragma once
// A timed effect attached to one item (its owner): it moves it, steps its
// cels, scales, fades or lays it out a little on every frame until its
// duration has run out. The owner holds it in its modifier list and owns it;
// the modifier runs on its owner's clock, so pausing that clock freezes it.
//
// Per frame (Cycle): t = elapsed time on the owner's clock / duration (not
// clamped: it passes 1 and keeps growing while the modifier runs on), e = the
// curve's Shift(t) (e = t without a curve), then Update(t, e). A modifier whose
// start time is 0 has not started and does nothing. A duration of 0 or less
// gives t = 0 until the owner's clock has moved past the start and t = 1 from
// then on, so such a modifier completes on its first update after the start.
//
// Finish cues the item named by the cue name (the checked cue item when one
// was given, else found by name from the scene root) and,
// for every kind built on Mover or Cycler, then removes the modifier from its
// owner and deletes it: nothing may touch the modifier after Finish. The cue
// comes first, while the modifier is still on its owner, so an item's Cue
// that wants its own deletion (or its modifiers') must ask for it with
// Item::DeleteLater, never delete the owner or the modifier directly.
//
// A finished modifier that removes itself during its owner's modifier loop
// makes the next modifier in that list miss one frame; this is harmless and
// kept as it is.
#include <cstdint>
#include <string>

#include "scene/core/Item.h"

class TimeShift;

class Modifier : public Item {
 public:
  Modifier(int32_t duration, const std::wstring& cueName);
  // "name" (default "Modifier"), "duration" (ms, default 0) and "cue" (set
  // only when present and not empty) of the current element.
  explicit Modifier(XmlData* xml);
  // Deletes the curve it holds.
  ~Modifier() override;

  bool IsA(int32_t classId) const override;
  // "(Modifier: _name=<name> duration=<ms>[ cue=<cue>][ _pTimeShift "<curve>"])".
  std::wstring Describe(bool withModifiers) const override;
  // The Item cycle of the modifier itself, then the frame's Update (above).
  void Cycle() override;

  virtual int32_t GetDuration() const { return _duration; }
  virtual int32_t GetStartTime() const { return _startTime; }
  virtual void SetDuration(int32_t duration) { _duration = duration; }
  virtual void SetStartTime(int32_t startTime) { _startTime = startTime; }
  // Deletes the held curve, then holds the modifier factory's curve of that
  // name (none for an empty or unknown name).
  virtual void SetTimeShift(const std::wstring& name);
  // Holds the curve (null: linear progress) and owns it; a different curve
  // held before is deleted.
  virtual void SetTimeShift(TimeShift* curve);
  // The effect of one frame: t the raw progress, e the eased one. Empty here.
  virtual void Update(double t, double e);
  // Cues the cue target. The plain modifier stays on its owner.
  virtual void Finish();
  // Start time = the owner's time (a new pass starts from now).
  virtual void Start();

  TimeShift* GetTimeShift() const { return _pTimeShift; }
  // The owner's time, or the modifier's own when it has no owner.
  int32_t OwnerTime();
  // The raw progress at the owner's time now.
  double Progress(int32_t now) const;

 protected:
  // Step 1 of every Finish: the cue ("Cue target not found! ..." when no item
  // of the cue name is in the scene).
  void CueTarget();
  // Cue, then off the owner's list, then delete this: the end of every kind
  // built on Mover or Cycler.
  void FinishAndDelete();

  int32_t _duration = 0;
  int32_t _startTime = 0;  // 0: not started
  TimeShift* _pTimeShift = nullptr;
};
