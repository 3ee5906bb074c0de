#pragma once
// Steps the cels of its owner's current loop (the owner must be an Actor with
// an animation; on anything else, or on a loop without cels, it does nothing
// and never ends by itself). With v = trunc(cels * e), by cycle type:
//   1 forward: cel v; the pass ends when v reaches cels, the last on cel cels - 1;
//   2 backward: cel cels - 1 - v; the last pass ends on cel 0;
//   3 forward then backward (two durations without a curve); ends on cel 0;
//   4 random: one random cel each time the raw t reaches 1.
// Any other type does nothing. loops counts the passes (1, 0 or less: one);
// each further pass is a new Start. An eased progress that is not finite ends
// the pass. When the last pass is over the cycler finishes: cue, removal from
// its owner and deletion (see Modifier).
//
// Scaler and Fader build on this class and use its cycle type, loops and
// direction for passes of their own.
#include <cstdint>
#include <string>

#include "scene/core/Modifier.h"

class Cycler : public Modifier {
 public:
  // loops 2147483647 makes a cycle that in practice never ends.
  Cycler(int32_t duration, const std::wstring& cueName, int32_t cycleType, int32_t loops);
  // The Modifier attributes, then "loops" and "cycleType" (both default 1);
  // the name is "Cycler" whatever "name" said.
  explicit Cycler(XmlData* xml);

  bool IsA(int32_t classId) const override;
  // "loops" and "type" (decimal integers); others go to Item.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void Update(double t, double e) override;
  // Cue, removal from the owner, deletion.
  void Finish() override;
  // The Modifier start, then direction = +1.
  void Start() override;

  virtual int32_t GetLoops() const { return _loops; }
  virtual int32_t GetCycleType() const { return _cycleType; }
  virtual void SetLoops(int32_t loops) { _loops = loops; }
  virtual void SetCycleType(int32_t cycleType) { _cycleType = cycleType; }
  int32_t GetDirection() const { return _direction; }

 protected:
  // The end of a pass: loops -= 1; when passes are left a new one starts and
  // the answer is true; false means the last pass is over (the caller sets
  // its end value and finishes).
  bool NextPass();

  int32_t _cycleType = 1;
  int32_t _loops = 1;
  int32_t _direction = 1;
};
