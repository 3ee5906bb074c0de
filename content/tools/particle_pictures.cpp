// The sprite sheet of the particle effects (xml/Particles.xml): 4 cels of
// 32 x 32 in 3 rows, drawn light so that the effects' colour curves tint them:
//   row 0  puff     a soft cloud of dust, a little different in every cel
//   row 1  sparkle  a four-pointed star that twinkles through the cels
//   row 2  splat    a drop with a gloss spot, wobbling through the cels
//
//   particle_pictures CONTENT_FOLDER STAMP
#include <cmath>
#include <cstdio>

#include "content/tools/kit/Output.h"
#include "content/tools/kit/Paint.h"
#include "content/tools/kit/Picture.h"
#include "content/tools/kit/Sheet.h"

namespace {

namespace style = content::style;
using content::Rgb;

// A round puff of dust: overlapping soft discs, opaque in the middle and
// fading to nothing at the edge.
void DrawPuff(cairo_t* cr, double phase) {
  static const double kDiscs[][3] = {{-4, 2, 8}, {4, -3, 8.5}, {3, 5, 7}, {-3, -5, 6.5}, {0, 0, 9}};
  for (int i = 0; i < 5; ++i) {
    const double turn = phase * 2.0 * M_PI + i;
    const double x = kDiscs[i][0] * std::cos(turn * 0.3) - kDiscs[i][1] * std::sin(turn * 0.3);
    const double y = kDiscs[i][0] * std::sin(turn * 0.3) + kDiscs[i][1] * std::cos(turn * 0.3);
    const double r = kDiscs[i][2] * (0.9 + 0.1 * std::sin(turn));
    cairo_pattern_t* g = cairo_pattern_create_radial(x - 1, y - 1, 0, x, y, r + 3);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0.95, 0.95, 0.96, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 0.9, 0.9, 0.92, 0.0);
    cairo_set_source(cr, g);
    content::Circle(cr, x, y, r + 3);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

// A four-pointed star with a glowing core; the points grow and turn with the
// phase, so that cycling the cels makes it twinkle.
void DrawSparkle(cairo_t* cr, double phase) {
  const double pulse = 0.5 + 0.5 * std::cos(phase * 2.0 * M_PI);
  cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 12);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.92, 0.7);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 0.92, 0.0);
  cairo_set_source(cr, glow);
  content::Circle(cr, 0, 0, 12);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  cairo_save(cr);
  cairo_rotate(cr, phase * M_PI / 4.0);
  const double length = 8.0 + 5.0 * pulse, waist = 3.6;
  cairo_new_path(cr);
  for (int i = 0; i < 4; ++i) {
    const double a = i * M_PI / 2.0;
    cairo_line_to(cr, std::cos(a) * length, std::sin(a) * length);
    cairo_line_to(cr, std::cos(a + M_PI / 4.0) * waist, std::sin(a + M_PI / 4.0) * waist);
  }
  cairo_close_path(cr);
  content::SetColour(cr, content::Lighter(style::kPetalYellow, 0.85));
  cairo_fill_preserve(cr);
  content::SetColour(cr, style::kOutline, 0.35);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_restore(cr);
  content::SetColour(cr, Rgb{1, 1, 1});
  content::Circle(cr, 0, 0, 2.0 + pulse);
  cairo_fill(cr);
}

// A drop of goo: a wobbling blob, lit from the upper left, with a gloss spot.
void DrawSplat(cairo_t* cr, double phase) {
  double xy[16];
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4.0;
    const double r = 9.5 + 1.8 * std::sin(a * 3.0 + phase * 2.0 * M_PI) + 0.8 * std::cos(a * 2.0);
    xy[2 * i] = std::cos(a) * r;
    xy[2 * i + 1] = std::sin(a) * r * 0.9;
  }
  const Rgb goo = content::Lighter(style::kGrassLight, 0.7);
  content::SmoothLoop(cr, xy, 8);
  content::Paint(cr, goo, {0, 0, 10}, 0.5);
  content::Highlight(cr, {0, 0, 10});
  // Two small drops thrown off, on a side that turns with the phase.
  const double a = phase * 2.0 * M_PI + 0.6;
  content::Circle(cr, std::cos(a) * 11.0, std::sin(a) * 10.0, 2.0);
  content::Paint(cr, goo, {std::cos(a) * 11.0, std::sin(a) * 10.0, 2.0}, 0.5);
  content::Circle(cr, std::cos(a + 2.4) * 11.0, std::sin(a + 2.4) * 9.5, 1.4);
  content::PaintFlat(cr, goo, 0.4);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, stamp;
  if (!content::ParseToolArguments(argc, argv, folder, stamp)) return 2;
  content::Writer writer(folder);

  const content::SheetLayout layout{32, 32, 4, 3};
  content::Picture sheet(layout.Width(), layout.Height());
  content::DrawSheet(sheet, layout, [](cairo_t* cr, const content::CelInfo& cel) {
    if (cel.row == 0) {
      DrawPuff(cr, cel.phase);
    } else if (cel.row == 1) {
      DrawSparkle(cr, cel.phase);
    } else {
      DrawSplat(cr, cel.phase);
    }
  });
  writer.WritePicture("images/particles/particles.png", sheet);

  if (!writer.Finish(stamp)) return 1;
  std::printf("particle_pictures: %zu files, %d rewritten\n", writer.Files().size(), writer.Rewritten());
  return 0;
}
