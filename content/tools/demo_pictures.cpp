// The pictures of the scene demo: a garden meadow, four flowers (one cel
// each), a beetle seen from above, the beetle's walk sheet (8 cels x 8
// facings) and a wooden sign button (4 cels: normal, pressed, rolled over,
// disabled), all in the house style of kit/Style.h (the sun, clouds, flowers
// and beetles from kit/Garden.h).
//
//   demo_pictures CONTENT_FOLDER STAMP
#include <cmath>
#include <cstdio>

#include "content/tools/kit/Garden.h"
#include "content/tools/kit/Output.h"
#include "content/tools/kit/Paint.h"
#include "content/tools/kit/Picture.h"
#include "content/tools/kit/Sheet.h"

namespace {

namespace style = content::style;
using content::Bounds;
using content::Rgb;

// --- the meadow --------------------------------------------------------------

// A hill line across the picture: y at x.
double HillY(double x, double base, double a1, double p1, double a2, double p2, double shift) {
  // The two waves can push the line at most a1 + a2 above or below base, and a smaller y is higher
  // in the picture. Callers use that sum to place gradients and clear the crest. The result
  // depends only on the arguments, so the same numbers find the same crest again.
  return base + a1 * std::sin(x / p1 + shift) + a2 * std::sin(x / p2 + 2.0 * shift);
}

// Fills everything below a HillY crest and outlines it. The outline runs 10 pixels past the left,
// right and bottom edges, so the closing sides are inked outside the picture and only the crest
// shows.
void Hill(cairo_t* cr, int width, int height, double base, double a1, double p1, double a2, double p2,
          double shift, const Rgb& colour) {
  cairo_new_path(cr);
  cairo_move_to(cr, -10, height + 10);
  for (int x = -10; x <= width + 10; x += 5) cairo_line_to(cr, x, HillY(x, base, a1, p1, a2, p2, shift));
  cairo_line_to(cr, width + 10, height + 10);
  cairo_close_path(cr);
  // The gradient starts at the highest point the crest can reach, so the lightest tone lies on the
  // hilltops.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, base - a1 - a2, 0, base + 160);
  const Rgb lit = content::Lighter(colour, 0.18), low = content::Darker(colour, 0.12);
  cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
  cairo_pattern_add_color_stop_rgb(g, 1, low.r, low.g, low.b);
  cairo_set_source(cr, g);
  // The fill must preserve the path, because Ink still has to outline the same shape.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  content::Ink(cr);
}

// Each blade is a pair of lean and height, both scaled by size, with its foot at y. For size 10
// the second blade starts at x - 1 and ends at x - 2.6, 11.5 pixels up. All four are gathered in
// one path and stroked once.
void Tuft(cairo_t* cr, double x, double y, double size) {
  cairo_new_path(cr);
  const double blades[][2] = {{-0.6, 0.8}, {-0.2, 1.15}, {0.25, 1.0}, {0.65, 0.7}};
  for (const auto& b : blades) {
    cairo_move_to(cr, x + b[0] * size * 0.5, y);
    cairo_curve_to(cr, x + b[0] * size * 0.6, y - b[1] * size * 0.5, x + b[0] * size, y - b[1] * size * 0.8,
                   x + b[0] * size * 1.3, y - b[1] * size);
  }
  content::SetColour(cr, style::kGrassDark);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
}

void Daisy(cairo_t* cr, double x, double y, double r, const Rgb& petal) {
  cairo_new_path(cr);
  // Six petals stand 60 degrees apart. The ring is squeezed to 0.7 of its height while each petal
  // stays round, so the flower seems to lie tilted on the lawn.
  for (int k = 0; k < 6; ++k) content::Circle(cr, x + std::cos(k * M_PI / 3) * r, y + std::sin(k * M_PI / 3) * r * 0.7, r * 0.62);
  content::PaintFlat(cr, petal, 0.5);
  content::Circle(cr, x, y, r * 0.55);
  content::PaintFlat(cr, style::kFlowerHeart, 0.5);
}

// The shadow goes first so that the leaves cover it. The three puffs share one path and are
// painted as a single shape, with the middle one larger and higher.
void Bush(cairo_t* cr, double x, double y, double size) {
  content::DropShadow(cr, x, y + size * 0.15, size * 1.3, size * 0.3);
  cairo_new_path(cr);
  const double puffs[][3] = {{-0.75, -0.3, 0.55}, {0.0, -0.6, 0.7}, {0.75, -0.3, 0.55}};
  for (const auto& p : puffs) content::Circle(cr, x + p[0] * size, y + p[1] * size, p[2] * size);
  content::Paint(cr, style::kLeaf, Bounds{x, y - size * 0.5, size * 1.1});
  content::Highlight(cr, Bounds{x, y - size * 0.6, size * 0.7}, 0.35);
}

// Paints from back to front: sky, far hill, bushes, near hill, lawn, plants. Each layer covers the
// lower part of the one before, so the order of the calls sets the depth.
void DrawMeadow(content::Picture& picture) {
  cairo_t* cr = picture.Cr();
  const int w = picture.Width(), h = picture.Height();
  // The sky.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 300);
  cairo_pattern_add_color_stop_rgb(sky, 0, style::kSkyTop.r, style::kSkyTop.g, style::kSkyTop.b);
  cairo_pattern_add_color_stop_rgb(sky, 1, style::kSkyLow.r, style::kSkyLow.g, style::kSkyLow.b);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  content::DrawSun(cr, 92, 78, 38);
  content::DrawCloud(cr, 330, 90, 44);
  content::DrawCloud(cr, 610, 60, 34);
  content::DrawCloud(cr, 760, 150, 26);
  content::DrawCloud(cr, 180, 190, 22);
  // Two rows of hills, then the lawn.
  Hill(cr, w, h, 262, 26, 95, 11, 33, 0.4, style::kHillFar);
  // These numbers must match the far hill's, or the bushes leave its crest. The foot sits 14
  // pixels below the crest, and a bush of size 16 is 20.8 high, so about 7 pixels rise above the
  // hill line. The near hill comes later and covers any bush it overlaps.
  for (double x : {60.0, 250.0, 470.0, 700.0}) Bush(cr, x, HillY(x, 262, 26, 95, 11, 33, 0.4) + 14, 16);
  Hill(cr, w, h, 330, 30, 150, 9, 51, 2.0, style::kHillNear);

  // The lawn: mown stripes that fan out toward the viewer.
  const double lawnTop = 360;
  // The save is paired with the restore after the stripes, which lifts the lawn clip; without it
  // the crest line and the plants would be clipped too.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, -10, h + 10);
  for (int x = -10; x <= w + 10; x += 5) cairo_line_to(cr, x, HillY(x, lawnTop, 14, 120, 6, 41, 1.1));
  cairo_line_to(cr, w + 10, h + 10);
  cairo_close_path(cr);
  cairo_pattern_t* lawn = cairo_pattern_create_linear(0, lawnTop - 20, 0, h);
  cairo_pattern_add_color_stop_rgb(lawn, 0, style::kGrassLight.r, style::kGrassLight.g, style::kGrassLight.b);
  cairo_pattern_add_color_stop_rgb(lawn, 1, style::kGrass.r, style::kGrass.g, style::kGrass.b);
  cairo_set_source(cr, lawn);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(lawn);
  cairo_clip_preserve(cr);
  cairo_new_path(cr);
  // Thirteen stripes, each followed by a gap of equal width. Each is 18 wide at the top and 150 at
  // the bottom: in a picture 800 wide, i = 0 runs from 400..418 to 400..550. They start 40 above
  // lawnTop, higher than the crest can reach (20), so the clip trims them to the hill line.
  for (int i = -12; i < 14; i += 2) {
    const double vanish = w / 2.0;
    cairo_move_to(cr, vanish + i * 18, lawnTop - 40);
    cairo_line_to(cr, vanish + (i + 1) * 18, lawnTop - 40);
    cairo_line_to(cr, vanish + (i + 1) * 150, h + 10);
    cairo_line_to(cr, vanish + i * 150, h + 10);
    cairo_close_path(cr);
  }
  content::SetColour(cr, style::kGrassDark, 0.12);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  // The crest is traced again as an open line, so Ink draws the top edge of the lawn and no sides.
  for (int x = -10; x <= w + 10; x += 5) {
    const double y = HillY(x, lawnTop, 14, 120, 6, 41, 1.1);
    if (x == -10) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  content::Ink(cr);

  // Tufts and little daisies scattered over the lawn (a fixed pattern, so
  // the picture is the same every time).
  uint32_t seed = 12345;
  // Every call advances the shared seed, so adding, removing or reordering calls moves all later
  // plants. The unsigned product wraps at 32 bits by design. Bits 8 to 23 are used, since the
  // lowest bits of such a generator repeat quickly, and the result runs from 0 to range inclusive.
  auto next = [&seed](double range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0 * range;
  };
  const Rgb daisies[] = {style::kPetalWhite, style::kPetalPink, style::kPetalYellow, style::kPetalViolet};
  for (int i = 0; i < 60; ++i) {
    // The 30 pixel margin keeps the foot of each plant below the crest, which dips at most 20
    // under lawnTop.
    const double x = next(w), y = lawnTop + 30 + next(h - lawnTop - 30);
    // Depth runs from 0.125 at the far limit to 1 at the bottom edge for a height of 600, so tufts
    // grow from 7.25 to 16 toward the viewer.
    const double depth = (y - lawnTop) / (h - lawnTop);
    // Every third plant is a daisy, 20 of 60. As 3 and 4 share no factor, i % 4 still visits all
    // four colours: i = 0, 3, 6, 9 picks 0, 3, 2, 1.
    if (i % 3 == 0) Daisy(cr, x, y, 2.5 + depth * 3.5, daisies[i % 4]);
    else Tuft(cr, x, y, 6 + depth * 10);
  }
}

// --- the sign button -------------------------------------------------------------

// A wooden sign board centred on the origin, w x h, in one of the button
// states: 0 normal, 1 pressed (darker, sunk by two pixels), 2 rolled over
// (lighter), 3 disabled (grey stone).
void DrawSign(cairo_t* cr, double w, double h, int state) {
  // The sink moves the board and its nails but not the shadow, so the sign seems to drop toward
  // the ground.
  const double sink = state == 1 ? 2.0 : 0.0;
  const Rgb wood = state == 1   ? content::Darker(style::kWood, 0.25)
                   : state == 2 ? content::Lighter(style::kWood, 0.3)
                   : state == 3 ? style::kStone
                                : style::kWood;
  content::DropShadow(cr, 0, h * 0.42, w * 0.46, h * 0.12);
  // For 160 x 48 the board spans y from -21 to 19, or -19 to 21 when pressed, which stays inside
  // the cel's half height of 24.
  content::RoundedRect(cr, -w / 2 + 3, -h / 2 + 3 + sink, w - 6, h - 8, h * 0.3);
  content::Paint(cr, wood, Bounds{0, sink, w / 2}, 1.0);
  // Two nails at the ends.
  for (double x : {-w / 2 + 12, w / 2 - 12}) {
    // The board's vertical middle is at sink - 1, since its bottom margin is two pixels larger
    // than its top one.
    content::Circle(cr, x, sink - 1, 2.5);
    content::Paint(cr, style::kStone, Bounds{x, sink - 1, 2.5}, 0.6);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, stamp;
  if (!content::ParseToolArguments(argc, argv, folder, stamp)) return 2;
  content::Writer writer(folder);

  {
    content::Picture meadow(800, 600);
    DrawMeadow(meadow);
    writer.WritePicture("images/demo/meadow.png", meadow);
  }
  {
    const content::SheetLayout layout{64, 64, 4, 1};
    // One row per cel, petal colour then heart colour, indexed by cel.cel; a layout with more cels
    // needs more rows here.
    const Rgb petals[4][2] = {{style::kPetalPink, style::kFlowerHeart},
                              {style::kPetalOrange, style::kFlowerHeart},
                              {style::kPetalViolet, style::kFlowerHeart},
                              {style::kPetalWhite, style::kPetalYellow}};
    content::Picture flowers(layout.Width(), layout.Height());
    content::DrawSheet(flowers, layout, [&petals](cairo_t* cr, const content::CelInfo& cel) {
      content::DrawFlower(cr, 26, petals[cel.cel][0], petals[cel.cel][1]);
    });
    writer.WritePicture("images/demo/flower.png", flowers);
  }
  {
    content::Picture beetle(56, 56);
    cairo_translate(beetle.Cr(), 28, 30);
    content::DrawBeetle(beetle.Cr(), 40, 0.0, -M_PI / 2);
    writer.WritePicture("images/demo/beetle.png", beetle);
  }
  {
    // 8 walk cels x 8 facings, the first facing right, the rows turning
    // counter-clockwise; an alpha picture beside it, as the game's sheets have.
    const content::SheetLayout layout{56, 56, 8, 8};
    content::Picture walk(layout.Width(), layout.Height());
    content::DrawSheet(walk, layout, [](cairo_t* cr, const content::CelInfo& cel) {
      // The shadow offset ignores cel.facing, so the light comes from the same side in every row.
      content::DropShadow(cr, 2, 4, 22, 18);
      content::DrawBeetle(cr, 38, cel.phase, cel.facing);
    });
    writer.WritePictureWithAlpha("images/demo/beetle_walk.png", "images/demo/beetle_walk_a.png", walk);
  }

  {
    const content::SheetLayout layout{160, 48, 4, 1};
    content::Picture sign(layout.Width(), layout.Height());
    content::DrawSheet(sign, layout, [](cairo_t* cr, const content::CelInfo& cel) {
      // The cel number is passed on as the button state, so the sheet's order is the order of
      // states in DrawSign. The size repeats the layout's cel size and must change with it.
      DrawSign(cr, 160, 48, cel.cel);
    });
    writer.WritePicture("images/demo/sign_button.png", sign);
  }

  // Finish gets the stamp only after every picture is written. A failure here exits with 1, bad
  // arguments with 2.
  if (!writer.Finish(stamp)) return 1;
  std::printf("demo_pictures: %zu files, %d rewritten\n", writer.Files().size(), writer.Rewritten());
  return 0;
}
