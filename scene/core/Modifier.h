#pragma once
// A timed effect attached to one item (its owner). The owner holds it in its
// modifier list and owns it; the modifier runs on its owner's clock.
#include <cstdint>
#include <string>

#include "scene/core/Item.h"

class TimeShift;

class Modifier : public Item {
 public:
  Modifier(int32_t duration, const std::wstring& cueName);
  // Deletes the curve it holds.
  ~Modifier() override;

  bool IsA(int32_t classId) const override;

  virtual int32_t GetDuration() const { return _duration; }
  virtual int32_t GetStartTime() const { return _startTime; }
  virtual void SetDuration(int32_t duration) { _duration = duration; }
  virtual void SetStartTime(int32_t startTime) { _startTime = startTime; }
  // Stores the curve and takes ownership of it (null: linear progress).
  virtual void SetTimeShift(TimeShift* curve);
  // The effect of one frame: t the raw progress, e the eased one. Empty here.
  virtual void Update(double t, double e);
  // Start time = the owner's time.
  virtual void Start();

  TimeShift* GetTimeShift() const { return _pTimeShift; }

 protected:
  int32_t _duration = 0;
  int32_t _startTime = 0;  // 0: not started
  TimeShift* _pTimeShift = nullptr;
};
