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

// The path of six legs in the alternating tripod gait at walk phase 0..1,
// three a side of a body drawn facing up (-y); the caller strokes it. Leg i
// (0 the front one) starts at the hip (side x hipX, y0 = firstY + i x
// spacing) and bends out through two knees to its foot, each point swinging
// by up to `swing` along y.
struct LegShape {
  double hipX, firstY, spacing, swing;
  double knee1X, knee1Y;       // y0 + knee1Y + swing x 0.3
  double knee2X, knee2Spread;  // y0 + (i - 1) x knee2Spread + swing
  double footX, footSpread;    // y0 + (i - 1) x footSpread + swing
};
void TripodLegs(cairo_t* cr, double phase, const LegShape& legs);

}  // namespace content
