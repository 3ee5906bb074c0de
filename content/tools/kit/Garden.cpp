#include "content/tools/kit/Garden.h"

#include <cmath>
#include <initializer_list>

#include "content/tools/kit/Paint.h"

namespace content {

void DrawCloud(cairo_t* cr, double x, double y, double size) {
  static const double kPuffs[][3] = {{-1.0, 0.15, 0.55}, {-0.4, -0.25, 0.75}, {0.35, -0.15, 0.65},
                                     {0.95, 0.15, 0.5},  {0.0, 0.25, 0.6}};
  cairo_new_path(cr);
  for (const auto& p : kPuffs) content::Circle(cr, x + p[0] * size, y + p[1] * size, p[2] * size);
  // One outline around the whole cloud: fill the union, then stroke it
  // underneath a second fill so that the inner arcs do not show.
  cairo_save(cr);
  content::SetColour(cr, style::kOutline, 0.35);
  cairo_set_line_width(cr, style::kOutlineWidth * 1.2);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y - size, 0, y + size * 0.8);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  const Rgb under = content::Mix(style::kCloud, style::kSkyTop, 0.25);
  cairo_pattern_add_color_stop_rgb(g, 1, under.r, under.g, under.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

void DrawSun(cairo_t* cr, double x, double y, double r) {
  cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, r * 0.5, x, y, r * 3.2);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.97, 0.75, 0.8);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.97, 0.75, 0.0);
  cairo_set_source(cr, glow);
  cairo_arc(cr, x, y, r * 3.2, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6 + 0.13;
    cairo_move_to(cr, x + std::cos(a) * r * 1.35, y + std::sin(a) * r * 1.35);
    cairo_line_to(cr, x + std::cos(a) * r * 1.75, y + std::sin(a) * r * 1.75);
  }
  content::SetColour(cr, style::kGold);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  content::Circle(cr, x, y, r);
  content::Paint(cr, content::Lighter(style::kGold, 0.2), Bounds{x, y, r});
}

// --- flowers -----------------------------------------------------------------

// A flower seen from above, centred on the origin, r its outer radius.
void DrawFlower(cairo_t* cr, double r, const Rgb& petal, const Rgb& heart) {
  const double ink = 1.0;
  // Two leaves behind the petals.
  for (double a : {0.3, 0.3 + M_PI * 0.8}) {
    content::Petal(cr, 0, 0, a, r * 1.15, r * 0.5);
    content::Paint(cr, style::kLeaf, Bounds{std::cos(a) * r * 0.6, std::sin(a) * r * 0.6, r * 0.5}, ink);
  }
  // Five round petals.
  for (int k = 0; k < 5; ++k) {
    const double a = -M_PI / 2 + k * 2 * M_PI / 5;
    const double px = std::cos(a) * r * 0.52, py = std::sin(a) * r * 0.52;
    cairo_save(cr);
    cairo_translate(cr, px, py);
    cairo_rotate(cr, a);
    content::Ellipse(cr, 0, 0, r * 0.46, r * 0.38);
    cairo_restore(cr);
    content::Paint(cr, petal, Bounds{px, py, r * 0.45}, ink);
  }
  // The heart, with a glossy spot and a few seeds.
  content::Circle(cr, 0, 0, r * 0.3);
  content::Paint(cr, heart, Bounds{0, 0, r * 0.3}, ink);
  content::SetColour(cr, content::Darker(heart, 0.45));
  for (int k = 0; k < 6; ++k) {
    const double a = k * M_PI / 3 + 0.3;
    content::Circle(cr, std::cos(a) * r * 0.15, std::sin(a) * r * 0.15, r * 0.035);
  }
  cairo_fill(cr);
  content::Highlight(cr, Bounds{0, 0, r * 0.3}, 0.45);
}

// --- the beetle ----------------------------------------------------------------

// A beetle seen from above, centred on the origin, facing along `facing`
// (radians, 0 = right, y down), its legs at walk phase 0..1. `size` is the
// body length.
void TripodLegs(cairo_t* cr, double phase, const LegShape& legs) {
  cairo_new_path(cr);
  for (int side : {-1, 1}) {
    for (int i = 0; i < 3; ++i) {
      const double swing =
          std::sin(2 * M_PI * phase + (i % 2 == 0 ? 0 : M_PI) + (side > 0 ? M_PI : 0)) * legs.swing;
      const double y0 = legs.firstY + i * legs.spacing;
      cairo_move_to(cr, side * legs.hipX, y0);
      cairo_curve_to(cr, side * legs.knee1X, y0 + legs.knee1Y + swing * 0.3, side * legs.knee2X,
                     y0 + (i - 1) * legs.knee2Spread + swing, side * legs.footX, y0 + (i - 1) * legs.footSpread + swing);
    }
  }
}

void DrawBeetle(cairo_t* cr, double size, double phase, double facing) {
  const double s = size / 44.0;  // drawn at a body length of 44 units
  cairo_save(cr);
  cairo_rotate(cr, facing + M_PI / 2);  // drawn facing up (-y)
  cairo_scale(cr, s, s);
  // Legs: three a side, swinging in the alternating tripod gait.
  TripodLegs(cr, phase, LegShape{10, -6, 8, 4.0, 17, -2, 19, 4, 23, 7});
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, 3.0);
  cairo_stroke(cr);
  // Antennae.
  for (int side : {-1, 1}) {
    cairo_move_to(cr, side * 3, -22);
    cairo_curve_to(cr, side * 5, -28, side * 9, -29, side * 11, -27 + std::sin(2 * M_PI * phase) * 1.0);
  }
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  // Head.
  content::Ellipse(cr, 0, -19, 9, 7);
  content::Paint(cr, style::kBeetleShell, Bounds{0, -19, 9}, 1.0);
  content::Eyes(cr, 0, -22, 4.2, 3.0, 0, -1, 1.0);
  // Shell: two wing covers meeting at the middle line.
  content::Ellipse(cr, 0, 3, 16, 19);
  content::Paint(cr, style::kBeetleRed, Bounds{0, 3, 18}, 1.0);
  cairo_move_to(cr, 0, -12);
  cairo_line_to(cr, 0, 21);
  content::Ink(cr, 1.0, style::kDetailWidth);
  // Spots.
  const double spots[][3] = {{-7, -5, 3.4}, {7, -5, 3.4}, {-8, 7, 3.0}, {8, 7, 3.0}, {-3.5, 15, 2.4}, {3.5, 15, 2.4}};
  cairo_new_path(cr);
  for (const auto& p : spots) content::Circle(cr, p[0], p[1], p[2]);
  content::SetColour(cr, style::kBeetleShell);
  cairo_fill(cr);
  content::Highlight(cr, Bounds{0, 3, 17}, 0.4);
  cairo_restore(cr);
}

}  // namespace content
