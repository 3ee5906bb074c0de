/*
 * Walks a sheet row by row and hands each cel to the drawing routine in its own clipped, centred
 * coordinates, with a phase from its column and a facing from its row.
 */
#include "content/tools/kit/Sheet.h"

#include <cmath>

namespace content {

double FacingAngle(int row, int rows, double startDirection) {
  if (rows < 1) rows = 1;
  // Counter-clockwise on the screen is a falling angle in y-down coordinates.
  double angle = startDirection - 2 * M_PI * static_cast<double>(row) / static_cast<double>(rows);
  angle = std::fmod(angle, 2 * M_PI);
  // fmod keeps the sign, so a negative angle is lifted by a full turn: row 1 of 4 from 0 gives
  // -pi/2, then 3 pi/2.
  if (angle < 0) angle += 2 * M_PI;
  return angle;
}

void DrawSheet(Picture& picture, const SheetLayout& layout,
               const std::function<void(cairo_t*, const CelInfo&)>& draw, double startDirection) {
  cairo_t* cr = picture.Cr();
  for (int row = 0; row < layout.rows; ++row) {
    for (int cel = 0; cel < layout.cels; ++cel) {
      const CelRect rect = layout.Cel(cel, row);
      CelInfo info;
      info.cel = cel;
      info.row = row;
      info.phase = static_cast<double>(cel) / static_cast<double>(layout.cels);
      info.facing = FacingAngle(row, layout.rows, startDirection);
      info.width = rect.width;
      info.height = rect.height;
      cairo_save(cr);
      cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
      cairo_clip(cr);
      cairo_translate(cr, rect.x + rect.width / 2.0, rect.y + rect.height / 2.0);
      draw(cr, info);
      // A clip can only shrink, so without this the next cel would have nothing left to draw in.
      cairo_restore(cr);
    }
  }
}

}  // namespace content
