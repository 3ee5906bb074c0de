#pragma once
// Moves its owner toward dst along a sine wave beside the straight way: one
// full period over the duration (SineWaveMover) or half of one, a single hop
// (HopTo). The displacement is sin(...) * amplitude * polarity pixels, added
// to one coordinate: SineWaveMover displaces x when axis is not 0 and y when
// it is 0; HopTo the other way round (y when axis is 1). With the defaults
// (axis 1, amplitude 100, polarity -1) a SineWaveMover waves sideways and a
// HopTo hops upward. At t >= 1 the owner stands on dst and the modifier
// finishes (cue, removal, deletion).
//
// The XML attribute "axis" is a number, while the property "axis" gives 1 for
// exactly "x" and 0 for anything else: axis="x" in XML reads as 0.
#include <cstdint>

#include "scene/modifiers/Mover.h"

class SineWaveMover : public Mover {
 public:
  // The Mover attributes, then "amplitude" (100), "axis" (1), "polarity" (-1).
  explicit SineWaveMover(XmlData* xml);

  bool IsA(int32_t classId) const override;
  // "polarity" and "amplitude" (whole numbers), "axis" (see above); others go
  // to Item.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void Update(double t, double e) override;

  virtual double GetPolarity() const { return _polarity; }
  virtual void SetAmplitude(int32_t amplitude) { _amplitude = amplitude; }
  virtual void SetAxis(int32_t axis) { _axis = axis; }
  virtual void SetPolarity(int32_t polarity) { _polarity = polarity; }
  double GetAmplitude() const { return _amplitude; }
  int32_t GetAxis() const { return _axis; }

 protected:
  // The shared motion: the wave angle factor and whether y is displaced.
  void Wave(double t, double e, double angleFactor, bool displaceY);

  double _amplitude = 100.0;
  int32_t _axis = 1;
  double _polarity = -1.0;
};

class HopTo : public SineWaveMover {
 public:
  explicit HopTo(XmlData* xml);

  bool IsA(int32_t classId) const override;
  void Update(double t, double e) override;
};
