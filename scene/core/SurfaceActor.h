#pragma once
// An Actor whose picture is a surface it builds for itself at a size of its
// own, its dimension, instead of a cel of an animation. Whenever the dimension
// is set the surface is rebuilt lazily, just before the next draw. The scene
// root, colour rectangles, faders and particles are built on it; a plain
// SurfaceActor has no surface and draws only its children (with its colours
// and transform applied to them).
#include "scene/core/Actor.h"

class SurfaceActor : public Actor {
 public:
  SurfaceActor();
  ~SurfaceActor() override;

  bool IsA(int32_t classId) const override;
  // "dimension" (a point); anything else goes to Actor.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  // Rebuilds the surface first when the dimension changed since the last draw.
  void Draw(const RenderState& parentState) override;

  virtual om::Point GetDimension() const;
  // Sets the dimension and the item size and marks the surface for rebuilding
  // (every call, also with the same size).
  virtual void SetDimension(const om::Point& size);
  // Clears the dirty flag. Subclasses build their surface at the dimension here
  // and hand it to SetSurface.
  virtual void RebuildSurface();

  bool IsDirty() const { return _dirty; }

 protected:
  bool _dirty = true;
  om::Point _dimension{10, 10};
};
