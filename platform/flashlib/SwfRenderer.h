#pragma once
// Draws one frame of a movie, its display list, with cairo into a 32-bit
// buffer (premultiplied A8R8G8B8 in native byte order, which is B, G, R, A in
// memory on this platform). The stage is scaled to the buffer with its
// proportions kept and centred; the bars and the stage behind the objects show
// the background colour, opaque.
#include <cstdint>
#include <vector>

#include "platform/flashlib/SwfMovie.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace flashlib {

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
  void Render(const SwfDisplayList& list, const SwfColor& background, uint8_t* pixels, int width, int height,
              int stride);

  // The row length in bytes cairo needs for a 32-bit buffer of that width.
  static int StrideFor(int width);

 private:
  // The character in the object's frame; the caller has set the stage
  // transform. A colour transform is applied to the drawn object as a whole.
  void DrawObject(cairo_t* cr, const SwfDisplayObject& object, int width, int height);
  void DrawCharacter(cairo_t* cr, uint16_t characterId);
  void DrawShape(cairo_t* cr, const SwfShape& shape);
  cairo_surface_t* BitmapSurface(uint16_t id);
  void ReleaseSurfaces();

  const SwfMovie* _movie = nullptr;
  std::vector<cairo_surface_t*> _bitmapSurfaces;  // per movie bitmap, made on first use
  cairo_surface_t* _scratch = nullptr;             // frame-sized, for colour transforms
  int _scratchWidth = 0, _scratchHeight = 0;
};

}  // namespace flashlib
