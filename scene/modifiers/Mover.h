#pragma once
// Modifiers that move their owner from where it stood at the start (src)
// toward a destination (dst). Mover itself moves nothing; MoveTo moves in a
// straight line and the motion modifiers build on them. Every one of them
// removes itself from its owner and deletes itself when it finishes (see
// Modifier: a cue handler must not delete the owner directly).
#include <cstdint>
#include <string>

#include "scene/core/Modifier.h"
#include "shell/util/Geometry.h"

class Mover : public Modifier {
 public:
  Mover(int32_t duration, const std::wstring& cueName, const om::Point& destination);
  // The Modifier attributes, then "dest" (default 0,0).
  explicit Mover(XmlData* xml);

  bool IsA(int32_t classId) const override;
  // The Modifier text, then "+(Mover  src=x,y dst=x,y)".
  std::wstring Describe(bool withModifiers) const override;
  // Cue, removal from the owner, deletion.
  void Finish() override;
  // The Modifier start; src = the owner's position, delta = dst - src.
  void Start() override;

  virtual void SetDest(const om::Point& destination) { _dst = destination; }
  const om::Point& GetSource() const { return _src; }
  const om::Point& GetDest() const { return _dst; }

 protected:
  // The owner's position set to src + (trunc(dx * e), trunc(dy * e)).
  void MoveAlong(double e);
  // The owner's position set to a point given as doubles (each cut toward zero
  // and held in the int range).
  void PlaceOwner(double x, double y);

  om::Point _src;
  om::Point _dst;
  int32_t _dx = 0;
  int32_t _dy = 0;
};

// A straight move: at t >= 1 the owner stands on dst and the modifier
// finishes; before that it stands at src + delta * e (cut toward zero). An
// eased progress that is not finite ends the move as t >= 1 does.
class MoveTo : public Mover {
 public:
  MoveTo(int32_t duration, const std::wstring& cueName, const om::Point& destination);
  explicit MoveTo(XmlData* xml);

  bool IsA(int32_t classId) const override;
  void Update(double t, double e) override;
};
