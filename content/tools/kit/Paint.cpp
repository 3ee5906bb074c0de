/*
 * Builds cairo paths and colours them with the light, ink and tints of Style.h. Path routines such
 * as Petal only add a sub-path; a fill then colours it and keeps it, so that Ink can stroke the
 * same path and clear it. Lettering, DropShadow, Highlight and Eyes do both steps themselves. What
 * they share is the cairo context: source, line width and font stay changed unless a routine saves
 * and restores it.
 */
#include "content/tools/kit/Paint.h"

#include <algorithm>
#include <cmath>

namespace content {

// t outside 0..1 is held to the nearer end. From 0.2 to 1.0 at t = 0.35 a channel becomes 0.2 +
// 0.8 * 0.35 = 0.48.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Lighter(const Rgb& c, double t) { return Mix(c, Rgb{1, 1, 1}, t); }
Rgb Darker(const Rgb& c, double t) { return Mix(c, style::kShadeTint, t); }

void SetColour(cairo_t* cr, const Rgb& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void ShadeFill(cairo_t* cr, const Rgb& base, const Bounds& b) {
  const double r = std::max(1.0, b.radius);
  // The bright centre sits toward the light, the gradient reaches past the
  // far rim so that the far side darkens.
  const double lx = b.cx + style::kLightX * r * 0.45;
  const double ly = b.cy + style::kLightY * r * 0.45;
  // For a radius of 20 the small bright circle is centred 5.4 left and 7.2 up. It lies wholly
  // inside the outer one of radius 25, so every point gets a colour.
  cairo_pattern_t* gradient = cairo_pattern_create_radial(lx, ly, r * 0.05, b.cx, b.cy, r * 1.25);
  const Rgb lit = Lighter(base, style::kLitMix);
  const Rgb shade = Darker(base, style::kShadeMix);
  cairo_pattern_add_color_stop_rgb(gradient, 0.0, lit.r, lit.g, lit.b);
  cairo_pattern_add_color_stop_rgb(gradient, 0.45, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(gradient, 1.0, shade.r, shade.g, shade.b);
  cairo_set_source(cr, gradient);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(gradient);
}

void Ink(cairo_t* cr, double inkScale, double width) {
  SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, width * inkScale);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void Paint(cairo_t* cr, const Rgb& base, const Bounds& bounds, double inkScale) {
  ShadeFill(cr, base, bounds);
  Ink(cr, inkScale);
}

void PaintFlat(cairo_t* cr, const Rgb& colour, double inkScale) {
  SetColour(cr, colour);
  cairo_fill_preserve(cr);
  Ink(cr, inkScale);
}

void VerticalGradient(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
}

void Lettering(cairo_t* cr, const char* text, double x, double y, double size, const Rgb& fill, double alpha) {
  cairo_select_font_face(cr, "Comfortaa", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  cairo_new_path(cr);
  // Centres the inked box, not the pen position: with x = 100, width 40 and x_bearing 2 the pen
  // starts at 78 and the ink runs from 80 to 120.
  cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
  cairo_text_path(cr, text);
  SetColour(cr, style::kOutline, alpha);
  cairo_set_line_width(cr, size * 0.14);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The fill that follows is painted over the inner half of this edge, so about 0.07 of the size
  // shows outside the letters.
  cairo_stroke_preserve(cr);
  VerticalGradient(cr, y - size / 2, y + size / 2, Lighter(fill, 0.38), fill, alpha);
  cairo_new_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_new_sub_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // A scale of 0 would put the context into an error state, hence the small floor.
  cairo_scale(cr, std::max(rx, 1e-3), std::max(ry, 1e-3));
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The path outlives the restore, as it is no part of the saved state. Undoing the scale before
  // any stroke keeps the ink equally wide all round.
  cairo_restore(cr);
  cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) { Ellipse(cr, cx, cy, r, r); }

void Petal(cairo_t* cr, double x, double y, double angle, double length, double width) {
  const double ux = std::cos(angle), uy = std::sin(angle);
  const double vx = -uy, vy = ux;  // across the petal
  const double tipX = x + ux * length, tipY = y + uy * length;
  // A cubic curve whose control points are equally far out reaches three quarters of that offset:
  // for width 10 they sit 6.6 out and each side bulges 4.95, about half the width.
  const double w = width * 0.66;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x, y);
  cairo_curve_to(cr, x + ux * length * 0.25 + vx * w, y + uy * length * 0.25 + vy * w,
                 x + ux * length * 0.85 + vx * w, y + uy * length * 0.85 + vy * w, tipX, tipY);
  cairo_curve_to(cr, x + ux * length * 0.85 - vx * w, y + uy * length * 0.85 - vy * w,
                 x + ux * length * 0.25 - vx * w, y + uy * length * 0.25 - vy * w, x, y);
  cairo_close_path(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius over half the shorter side would make the corners overlap: a 40 by 10 rectangle asked
  // for 8 gets 5. w and h must not be negative.
  r = std::clamp(r, 0.0, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void SmoothLoop(cairo_t* cr, const double* xy, int points) {
  if (points < 3) return;
  auto px = [&](int i) { return xy[2 * ((i % points + points) % points)]; };
  auto py = [&](int i) { return xy[2 * ((i % points + points) % points) + 1]; };
  cairo_new_sub_path(cr);
  cairo_move_to(cr, px(0), py(0));
  for (int i = 0; i < points; ++i) {
    // The tangent at a point runs parallel to the line between its two neighbours, so the pieces
    // meet without a kink. Neighbours at x = 0 and 12 shift the control point by 2.
    const double c1x = px(i) + (px(i + 1) - px(i - 1)) / 6, c1y = py(i) + (py(i + 1) - py(i - 1)) / 6;
    const double c2x = px(i + 1) - (px(i + 2) - px(i)) / 6, c2y = py(i + 1) - (py(i + 2) - py(i)) / 6;
    cairo_curve_to(cr, c1x, c1y, c2x, c2y, px(i + 1), py(i + 1));
  }
  cairo_close_path(cr);
}

void DropShadow(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, std::max(rx, 1e-3), std::max(ry, 1e-3));
  // The pattern is set under the scale, so its unit circle is stretched to the ellipse along with
  // the path.
  cairo_pattern_t* soft = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  const Rgb& s = style::kDropShadow;
  cairo_pattern_add_color_stop_rgba(soft, 0.0, s.r, s.g, s.b, style::kDropShadowAlpha);
  cairo_pattern_add_color_stop_rgba(soft, 0.6, s.r, s.g, s.b, style::kDropShadowAlpha * 0.7);
  cairo_pattern_add_color_stop_rgba(soft, 1.0, s.r, s.g, s.b, 0.0);
  cairo_set_source(cr, soft);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(soft);
  cairo_restore(cr);
}

void Highlight(cairo_t* cr, const Bounds& b, double size) {
  const double hx = b.cx + style::kLightX * b.radius * 0.5;
  const double hy = b.cy + style::kLightY * b.radius * 0.5;
  const double r = b.radius * size;
  cairo_save(cr);
  cairo_translate(cr, hx, hy);
  // Turns the local y axis along the light, so that the flattening to 0.6 leaves the spot longest
  // across it.
  cairo_rotate(cr, std::atan2(style::kLightY, style::kLightX) + M_PI / 2);
  cairo_scale(cr, 1.0, 0.6);
  cairo_pattern_t* gloss = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
  cairo_pattern_add_color_stop_rgba(gloss, 0.0, 1, 1, 1, style::kHighlightAlpha);
  cairo_pattern_add_color_stop_rgba(gloss, 1.0, 1, 1, 1, 0.0);
  cairo_set_source(cr, gloss);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(gloss);
  cairo_restore(cr);
}

void Eyes(cairo_t* cr, double cx, double cy, double spread, double r, double lookX, double lookY,
          double inkScale) {
  const double len = std::hypot(lookX, lookY);
  // A zero look vector gives centred pupils instead of a division by zero.
  const double dx = len > 0 ? lookX / len : 0, dy = len > 0 ? lookY / len : 0;
  for (int side : {-1, 1}) {
    const double ex = cx + side * spread, ey = cy;
    Circle(cr, ex, ey, r);
    SetColour(cr, style::kEyeWhite);
    cairo_fill_preserve(cr);
    Ink(cr, inkScale, style::kDetailWidth);
    // The pupil reaches 0.38 + 0.52 = 0.9 of r from the eye's centre at most, so it stays inside
    // the white.
    Circle(cr, ex + dx * r * 0.38, ey + dy * r * 0.38, r * 0.52);
    SetColour(cr, style::kEyePupil);
    cairo_fill(cr);
    Circle(cr, ex + dx * r * 0.38 - r * 0.18, ey + dy * r * 0.38 - r * 0.2, r * 0.17);
    SetColour(cr, style::kEyeWhite);
    cairo_fill(cr);
  }
}

}  // namespace content
