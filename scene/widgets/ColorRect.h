#pragma once
// A rectangle of the item's size filled with one colour: backgrounds, frames
// of tool tips, bars. The fill takes the colour's red, green and blue and the
// actor's own alpha; neither the colour's alpha nor the parent's takes part.
// It builds no surface: a surface set from outside and the children are drawn
// over the fill as for any actor.
#include "scene/core/SurfaceActor.h"
#include "shell/util/Color.h"

class ColorRect : public SurfaceActor {
 public:
  // Named "ColorRect", grey (128, 128, 128, 255).
  ColorRect();
  ~ColorRect() override;

  bool IsA(int32_t classId) const override;
  // "color" (r,g,b[,a]); others go to SurfaceActor ("dimension", then Actor).
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  // The fill (above), then the Actor drawing.
  void Draw(const RenderState& parentState) override;
  // The colour, copied whole; marks the surface dirty.
  void SetColor(const om::Color& color) override;
  // Only the SurfaceActor rebuild.
  void RebuildSurface() override;

  virtual om::Color GetColor() const { return _fillColor; }

 private:
  om::Color _fillColor{128, 128, 128, 255};
};
