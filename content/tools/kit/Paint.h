#pragma once
// Drawing helpers in the house style (Style.h) on a cairo context.
//
// The usual way to draw one part of a thing: make its path, then Paint it,
//   content::Ellipse(cr, 0, 0, 18, 22);
//   content::Paint(cr, style::kBeetleRed, {0, 0, 22});
// which fills the path with the shaded gradient (lit toward the light of
// Style.h), then inks its outline. Shapes are drawn around the origin of the
// current transformation, so a routine can place, turn and scale them with
// cairo_translate / cairo_rotate / cairo_scale first. Line widths are in the
// current user units: under a scale, pass an ink scale (1 / scale) to keep the
// outline width of Style.h.
#include <cairo.h>

#include "content/tools/kit/Style.h"

namespace content {

using style::Rgb;

// Mixes two colours: t = 0 gives a, 1 gives b.
Rgb Mix(const Rgb& a, const Rgb& b, double t);
Rgb Lighter(const Rgb& c, double t);  // toward white
Rgb Darker(const Rgb& c, double t);   // toward the cool shade tint

void SetColour(cairo_t* cr, const Rgb& c, double alpha = 1.0);

// Where a shape sits, for its shading: its centre and radius in user units.
struct Bounds {
  double cx, cy, radius;
};

// Fills the current path with a radial gradient around the bounds (the lit
// side toward the light), keeping the path.
void ShadeFill(cairo_t* cr, const Rgb& base, const Bounds& bounds);
// Strokes the current path with the ink colour, outline width times inkScale;
// the path is cleared.
void Ink(cairo_t* cr, double inkScale = 1.0, double width = style::kOutlineWidth);
// ShadeFill then Ink.
void Paint(cairo_t* cr, const Rgb& base, const Bounds& bounds, double inkScale = 1.0);
// A flat fill then Ink (for small parts where a gradient would not show).
void PaintFlat(cairo_t* cr, const Rgb& colour, double inkScale = 1.0);

// --- paths (each starts a new sub-path; none fills or strokes) ----------------
// Fills the current path (kept) with a gradient from top (at y0) to bottom
// (at y1), with the alpha.
void VerticalGradient(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom, double alpha = 1.0);
// Text in the game's rounded font (Comfortaa Bold), centred on (x, y): an
// ink edge, filled from a lighter top to the fill colour; the path is cleared.
void Lettering(cairo_t* cr, const char* text, double x, double y, double size, const Rgb& fill, double alpha = 1.0);

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Circle(cairo_t* cr, double cx, double cy, double r);
// A petal or leaf: a pointed oval from (x, y) outward along angle (radians,
// 0 = right, y down), length long and width wide at its middle.
void Petal(cairo_t* cr, double x, double y, double angle, double length, double width);
// A rectangle with round corners.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A closed smooth curve through the points (Catmull-Rom turned into Beziers).
void SmoothLoop(cairo_t* cr, const double* xy, int points);

// --- finishing touches --------------------------------------------------------
// The soft, flattened shadow under a thing standing on the lawn.
void DropShadow(cairo_t* cr, double cx, double cy, double rx, double ry);
// A glossy white spot on the lit side of a round part.
void Highlight(cairo_t* cr, const Bounds& bounds, double size = 0.32);
// A pair of friendly cartoon eyes looking along (lookX, lookY) (a unit-ish
// vector), each of radius r, centres spread apart from (cx, cy).
void Eyes(cairo_t* cr, double cx, double cy, double spread, double r, double lookX, double lookY,
          double inkScale = 1.0);

}  // namespace content
