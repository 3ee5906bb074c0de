#pragma once
// Lays out the children of its owner (in draw order) and keeps doing so on
// every frame, so later changes of their sizes are laid out again; it never
// finishes and stays on its owner. The owner also runs it whenever a child is
// added. Every child is first centred horizontally in the owner; then by
// layout type:
//   1 a column from the top, no gaps;
//   2 a column spread over the owner's height (one child: centred vertically);
//   3 a row from the left, no gaps (the row's x replaces the centring);
//   4 a row spread over the owner's width (one child: centred).
// Any other type lays out nothing. "centerX" and "centerY" are kept but the
// layout does not read them.
#include <cstdint>
#include <string>

#include "scene/core/Modifier.h"

class Arranger : public Modifier {
 public:
  // The Modifier attributes, then "layoutType" (1), "centerX", "centerY"
  // (both true).
  explicit Arranger(XmlData* xml);

  bool IsA(int32_t classId) const override;
  // "centerX", "centerY" (bool text) and "layoutType" (decimal); others go to
  // Item.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void Update(double t, double e) override;
  // The Modifier start, then the layout at once, so the children are in place
  // before the first frame is drawn.
  void Start() override;

  int32_t GetLayoutType() const { return _layoutType; }
  bool GetCenterX() const { return _centerX; }
  bool GetCenterY() const { return _centerY; }

 private:
  bool _centerX = true;
  bool _centerY = true;
  int32_t _layoutType = 1;
};
