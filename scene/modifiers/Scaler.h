#pragma once
// Animates its owner's scale (the owner must be an Actor; on anything else it
// does nothing). s is the scale the owner had at the first start (kept for
// later passes), E the end scale; by cycle type:
//   1 grow: s + (E - s) e; the last pass ends on E;
//   2 shrink back: s + (E - s) (1 - e); the last pass ends on s;
//   3 there and back in one pass (turning at t = 0.5); the last pass ends on s;
//   4 one random scale between s and E at the end of each pass (an axis whose
//     span is under 0.01 keeps s).
// Passes end on the raw t; a pass that is not the last ends without setting an
// exact value, and an eased progress that is not finite ends the pass. Any
// other type does nothing and never ends. After the last pass: cue, removal,
// deletion.
#include <cstdint>
#include <string>

#include "scene/modifiers/Deformer.h"

class Scaler : public Deformer {
 public:
  // The Cycler attributes (named "Cycler"), then "endScaleX" and "endScaleY"
  // (default 1.0).
  explicit Scaler(XmlData* xml);

  bool IsA(int32_t classId) const override;
  // "endScaleX", "endScaleY" (decimal numbers); others go to the Cycler.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void Update(double t, double e) override;
  // The Cycler start; the start scale is taken from the owner the first time.
  void Start() override;

  virtual void SetEndScaleX(double scale) { _endScaleX = scale; }
  virtual void SetEndScaleY(double scale) { _endScaleY = scale; }
  double GetEndScaleX() const { return _endScaleX; }
  double GetEndScaleY() const { return _endScaleY; }

 private:
  // The scale of one axis for a random pass.
  static double RandomScale(double s, double end);

  double _endScaleX = 1.0;
  double _endScaleY = 1.0;
  double _startScaleX = 0.0;
  double _startScaleY = 0.0;
};
