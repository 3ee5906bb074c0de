#pragma once
// A frame of any size drawn from a small nine-patch animation: loop 0 is the
// top row, loop 1 the middle row, loop 2 the bottom row; in each loop cel 0 is
// the left piece, cel 1 the middle piece and cel 2 the right piece, all nine of
// the size of cel 0 of loop 0. The corners are drawn once and the edges and the
// centre repeat as whole cels, so the actor is always a whole number of cels:
// the smallest such size that covers the minimum size. At least 2 x 2 pieces
// are drawn (both corners of each side), also when the count gives one row or
// column. An animation of one loop with one cel is drawn once as a plain
// picture at its own size.
//
// The actor's loop and cel serve as the cursor into the nine pieces while it
// draws, so after a draw it stands on loop 2, cel 2. The hit test looks at the
// piece under the point. Without a cel surface (or with a cel of no size)
// nothing is measured or drawn but the children.
//
// TiledBackground is the same actor with a drag handler: the user moves it
// with the mouse.
#include <cstdint>
#include <string>

#include "scene/core/Actor.h"
#include "shell/util/Geometry.h"

class TiledActor : public Actor {
 public:
  // Pieces further than this from the top-left corner (in either direction)
  // are not drawn: no screen shows that much of one background.
  static constexpr int64_t kMaxDrawnExtent = 4096;

  TiledActor();
  ~TiledActor() override;

  bool IsA(int32_t classId) const override;
  // The item's own size, not the picture's.
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  // The cel size times the piece count; 0 without an animation.
  int32_t GetContentWidth() const override;
  int32_t GetContentHeight() const override;
  // "minSize" (x,y) and "colorKey" (bool); the rest go to Actor.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void Draw(const RenderState& parentState) override;
  // Always loop 0 and cel 0, then Rebuild.
  void SetAnimRes(ResAnim* anim, int32_t loop, int32_t cel) override;
  // Always loop 0 and cel 0.
  void SetAnim(const std::wstring& resourceId, int32_t loop, int32_t cel) override;
  // The pixel of the piece drawn under the local point.
  bool IsPixelOpaque(const om::Point& local) override;

  virtual om::Point GetMinSize() const;
  // Stores the size, then Rebuild.
  virtual void SetMinSize(const om::Point& size);
  // The piece counts and the item size from the minimum size and the cel size;
  // nothing without an animation, a usable cel or while the minimum width is 0.
  virtual void Rebuild();

  bool GetColorKey() const { return _colorKey; }
  int32_t GetTileCols() const { return _tileCols; }
  int32_t GetTileRows() const { return _tileRows; }

 protected:
  // The size of cel 0 of loop 0 when it has one; false without a usable cel.
  bool CelSize(int32_t& width, int32_t& height) const;
  // True for an animation that is one plain picture (one loop of one cel).
  bool IsSinglePicture() const;
  // Computes the piece counts from the minimum size for cels of that size.
  void CountTiles(int32_t celWidth, int32_t celHeight);

  bool _colorKey = true;
  om::Point _minSize;
  int32_t _tileRows = 0;
  int32_t _tileCols = 0;
};

class TiledBackground : public TiledActor {
 public:
  // A TiledActor with a new DragHandler among its handlers.
  TiledBackground();
  ~TiledBackground() override;

  bool IsA(int32_t classId) const override;
};
