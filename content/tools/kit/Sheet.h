#pragma once
// Sheets: many cels in one picture, laid out as the game's loader cuts them:
// cels across, rows (the resource lists' "loops": facings or animations) down,
// every cel the same size. A pest's walk sheet has one row per facing, the
// rows spread counter-clockwise from the kind's start direction.
//
//   content::SheetLayout layout{64, 64, 8, 16};      // 8 cels x 16 facings
//   content::Picture sheet(layout.Width(), layout.Height());
//   content::DrawSheet(sheet, layout, [](cairo_t* cr, const content::CelInfo& cel) {
//     // the origin is the cel's centre, the clip its rectangle
//     DrawBeetle(cr, cel.phase, cel.facing);
//   });
#include <cairo.h>

#include <functional>

#include "content/tools/kit/Picture.h"

namespace content {

struct CelRect {
  int x, y, width, height;
  bool operator==(const CelRect&) const = default;
};

struct SheetLayout {
  int celWidth = 1;
  int celHeight = 1;
  int cels = 1;  // across
  int rows = 1;  // down ("loops")

  int Width() const { return celWidth * cels; }
  int Height() const { return celHeight * rows; }
  // The rectangle of one cel; cel and row are counted from 0.
  CelRect Cel(int cel, int row) const { return CelRect{cel * celWidth, row * celHeight, celWidth, celHeight}; }
};

// The facing of one row of a sheet of `rows` facings: the angle in radians
// in picture coordinates (0 = right, pi/2 = down the screen), counter-
// clockwise on the screen from startDirection (also in radians), so row 1 of
// a 4-row sheet starting right faces up.
double FacingAngle(int row, int rows, double startDirection = 0.0);

// What a drawing routine is told about the cel it draws.
struct CelInfo {
  int cel = 0;           // 0 .. cels - 1
  int row = 0;           // 0 .. rows - 1
  double phase = 0.0;    // cel / cels: 0 up to (not including) 1, for cycles
  double facing = 0.0;   // FacingAngle(row, rows, startDirection)
  double width = 0.0;    // the cel's size
  double height = 0.0;
};

// Draws every cel: for each, the context is saved, clipped to the cel's
// rectangle and translated so that the origin is the cel's centre, then
// restored after the routine.
void DrawSheet(Picture& picture, const SheetLayout& layout,
               const std::function<void(cairo_t*, const CelInfo&)>& draw, double startDirection = 0.0);

}  // namespace content
