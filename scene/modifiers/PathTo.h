#pragma once
// Moves its owner through a list of way points, one straight leg per duration.
// Each new leg starts where the owner stands (the last interpolated position,
// not the point just reached); after the last point of a pass, loops - 1 more
// passes run the list again (0 or 1: one pass), and the modifier ends with the
// owner exactly on the last point (cue, removal, deletion). The first way
// point replaces "dest"; a PathTo without way points is a MoveTo to "dest".
#include <cstdint>
#include <string>

#include "scene/core/FastVector.h"
#include "scene/modifiers/Mover.h"

class PathTo : public MoveTo {
 public:
  // The MoveTo attributes, then "loops" (0) and "wayPoints" ("x,y;x,y;...").
  explicit PathTo(XmlData* xml);

  // 62, 4, 3, 1, 0: not a MoveTo for a search by class.
  bool IsA(int32_t classId) const override;
  // "wayPoints"; others go to Item.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void Update(double t, double e) override;

  // Appends the points of the text (pieces between ";", each x,y) to the
  // points still to reach; neither clears the list nor changes the text that
  // later passes read.
  virtual void SetWayPoints(const std::wstring& text);
  const FastVector<om::Point>& GetWayPoints() const { return _wayPoints; }

 private:
  // dst = the first point still to reach, which leaves the list; false when
  // there is none.
  bool TakeNextPoint();

  int32_t _loops = 0;
  FastVector<om::Point> _wayPoints{10};
  std::wstring _wayPointsText;
};
