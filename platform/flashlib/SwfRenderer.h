#pragma once
// Draws one frame of a movie, its display list, with cairo into a 32-bit
// buffer (premultiplied A8R8G8B8 in native byte order, which is B, G, R, A in
// memory on this platform). The stage is scaled to the buffer with its
// proportions kept and centred; the bars and the stage behind the objects show
// the background colour, opaque.
//
// A frame draws at most kMaxFrameObjects objects and kMaxFrameEdges edges (of
// all its shapes together, a shape placed twice counting twice): one shape
// of the most edges may stand at every depth of a display list, and drawing
// them all would take hours. Objects beyond either limit are not drawn.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/flashlib/SwfMovie.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace flashlib {

constexpr size_t kMaxFrameObjects = 4096;
constexpr size_t kMaxFrameEdges = size_t{1} << 18;

class SwfRenderer {
 public:
  SwfRenderer() = default;
  ~SwfRenderer();
  SwfRenderer(const SwfRenderer&) = delete;
  SwfRenderer& operator=(const SwfRenderer&) = delete;

  // The movie whose bitmaps later draws use; the movie must outlive the
  // renderer or the next Bind.
  void Bind(const SwfMovie* movie);
  // pixels: height rows of stride bytes (stride as cairo wants it for width).
  // False when a limit per frame left objects undrawn.
  bool Render(const SwfDisplayList& list, const SwfColor& background, uint8_t* pixels, int width, int height,
              int stride);

  // The row length in bytes cairo needs for a 32-bit buffer of that width.
  static int StrideFor(int width);

 private:
  // The character in the object's frame; the caller has set the stage
  // transform. A colour transform is applied to the drawn object as a whole.
  void DrawObject(cairo_t* cr, const SwfDisplayObject& object, int width, int height);
  void DrawCharacter(cairo_t* cr, uint16_t characterId);
  void DrawShape(cairo_t* cr, const SwfShape& shape);
  // The edges of the character when it is a shape, else 0.
  size_t EdgesOf(uint16_t characterId) const;
  cairo_surface_t* BitmapSurface(uint16_t id);
  void ReleaseSurfaces();

  const SwfMovie* _movie = nullptr;
  std::vector<cairo_surface_t*> _bitmapSurfaces;  // per movie bitmap, made on first use
  cairo_surface_t* _scratch = nullptr;             // frame-sized, for colour transforms
  int _scratchWidth = 0, _scratchHeight = 0;
};

}  // namespace flashlib
