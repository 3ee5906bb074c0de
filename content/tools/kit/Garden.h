#pragma once
// The garden's things in the house style (Style.h), shared by every tool that
// draws them: the scene demo's pictures and the movies. Each routine draws
// around the given point (or the origin of the current transformation).
#include <cairo.h>

#include "content/tools/kit/Style.h"

namespace content {

// The sun with its rays and glow, centred on (x, y), disc radius r.
void DrawSun(cairo_t* cr, double x, double y, double r);
// A puffy cloud centred on (x, y).
void DrawCloud(cairo_t* cr, double x, double y, double size);
// A flower seen from above, centred on the origin, r its outer radius.
void DrawFlower(cairo_t* cr, double r, const style::Rgb& petal, const style::Rgb& heart);
// A beetle seen from above, centred on the origin, facing along `facing`
// (radians, 0 = right, y down), its legs at walk phase 0..1. `size` is the
// body length.
void DrawBeetle(cairo_t* cr, double size, double phase, double facing);

}  // namespace content
