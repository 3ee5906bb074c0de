// The pictures of the game's first screens, in the house style of
// kit/Style.h: the main-menu background (a sunny cottage garden behind a
// hanging name board, with its gnome on guard and pests on the way), the loading screen (a potting bench with a board
// for the load bar), the load bar's empty and full pictures, the mouse
// pointer (a leaf), the window icon (a rose with its thorns), the chosen
// target's reticle and the spinning coin a pest drops.
//
//   game_screens CONTENT_FOLDER STAMP
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/tools/kit/Garden.h"
#include "content/tools/kit/Output.h"
#include "content/tools/kit/Paint.h"
#include "content/tools/kit/Picture.h"

namespace {

namespace style = content::style;
using content::Bounds;
using content::Rgb;

// Where the load bar stands on the loading screen (the game puts it there).
constexpr int kBarX = 208, kBarY = 314, kBarW = 384, kBarH = 24;

// A fixed pseudo-random sequence, so that every run draws the same picture.
class Scatter {
 public:
  // The seed alone fixes the whole sequence, so a picture changes when its seed changes or when a
  // call to Next is added, dropped or moved.
  explicit Scatter(uint32_t seed) : _seed(seed) {}
  // Steps the state by a multiply and an add, then takes 15 bits from the middle of it, because
  // the lowest bits of such a generator repeat after very few steps. The result runs from 0 to
  // range, both ends included: 0x7FFF / 32767.0 is exactly 1.
  double Next(double range) {
    _seed = _seed * 1664525u + 1013904223u;
    return static_cast<double>((_seed >> 9) & 0x7FFF) / 32767.0 * range;
  }

 private:
  // Unsigned on purpose: the multiply overflows all the time and has to wrap, which is defined for
  // unsigned numbers but not for signed ones.
  uint32_t _seed;
};

// --- garden pieces ---------------------------------------------------------------

// A rolling band of land whose top edge is y = base + a sum of two waves.
void Rolling(cairo_t* cr, int width, int height, double base, double amp, double period, double phase,
             const Rgb& colour) {
  // The shape reaches 10 pixels past the left, right and bottom sides of the picture, so that
  // Ink's outline shows only along the top edge.
  cairo_new_path(cr);
  cairo_move_to(cr, -10, height + 10);
  for (int x = -10; x <= width + 10; x += 4) {
    // The second wave is about a third as strong and nearly three times as quick, which keeps the
    // hill from looking regular. The edge stays within 1.35 * amp of base: with base 300 and amp
    // 18 that is 300 plus or minus 24.3.
    const double y = base + amp * std::sin(x / period + phase) + amp * 0.35 * std::sin(x / (period * 0.37) + phase * 3);
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, width + 10, height + 10);
  cairo_close_path(cr);
  // The gradient has to leave the path standing, since Ink draws its line along the same one.
  // Callers that want no outline clear the path themselves.
  content::VerticalGradient(cr, base - amp, base + 180, content::Lighter(colour, 0.15), content::Darker(colour, 0.10));
  content::Ink(cr, 0.8);
}

// Builds one flat ellipse and three puffs as a single path, with all sizes taken from the width w,
// so a cloud scales as a whole.
void PuffCloud(cairo_t* cr, double x, double y, double w) {
  cairo_new_path(cr);
  content::Ellipse(cr, x, y, w * 0.5, w * 0.16);
  content::Circle(cr, x - w * 0.2, y - w * 0.08, w * 0.17);
  content::Circle(cr, x + w * 0.05, y - w * 0.15, w * 0.22);
  content::Circle(cr, x + w * 0.27, y - w * 0.06, w * 0.14);
  cairo_save(cr);
  // The faint outline goes down before the fill. The fill then covers the inner half of the line
  // and the seams where the puffs overlap, leaving only a soft outer rim.
  content::SetColour(cr, style::kOutline, 0.25);
  cairo_set_line_width(cr, style::kOutlineWidth * 1.4);
  cairo_stroke_preserve(cr);
  content::VerticalGradient(cr, y - w * 0.35, y + w * 0.16, style::kCloud, content::Mix(style::kCloud, style::kSkyTop, 0.2));
  // Cairo's save and restore cover colour and line width but not the path, so the path must be
  // cleared by hand or the next shape would be joined to the cloud.
  cairo_new_path(cr);
  cairo_restore(cr);
}

// Draws a glow, then the disc and its face over it. The glow is painted over the whole picture and
// fades to nothing at four times r, so it also tints what is already there: with r = 40 it reaches
// 160 pixels from the centre. Call it after the sky, and before whatever should stay free of the
// glow.
void SunDisc(cairo_t* cr, double x, double y, double r) {
  cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, r, x, y, r * 4);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.96, 0.7, 0.7);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.96, 0.7, 0.0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  // The context keeps its own reference to the pattern it was given, so this releases only ours.
  cairo_pattern_destroy(glow);
  content::Circle(cr, x, y, r);
  content::Paint(cr, style::kGold, Bounds{x, y, r});
  // A smile: the garden is a friendly place.
  cairo_new_path(cr);
  // In cairo y grows downward, so the angles from 45 to 135 degrees are the lower part of the
  // circle, which makes the mouth curve up at its ends.
  cairo_arc(cr, x, y + r * 0.05, r * 0.5, 0.25 * M_PI, 0.75 * M_PI);
  content::Ink(cr, 0.8, style::kDetailWidth * 1.5);
  content::Circle(cr, x - r * 0.3, y - r * 0.2, r * 0.09);
  content::Circle(cr, x + r * 0.3, y - r * 0.2, r * 0.09);
  content::SetColour(cr, style::kOutline);
  cairo_fill(cr);
}

// A wooden picket fence along y (the pickets' feet), from x0 to x1.
void PicketFence(cairo_t* cr, double x0, double x1, double y, double h) {
  // The two rails come first so that the pickets stand in front of them. With y = 392 and h = 56
  // their centres lie at 372.4 and 350.
  for (double rail : {0.35, 0.75}) {
    content::RoundedRect(cr, x0, y - h * rail - 4, x1 - x0, 8, 3);
    content::Paint(cr, content::Lighter(style::kWood, 0.35), Bounds{(x0 + x1) / 2, y - h * rail, (x1 - x0) / 2}, 0.8);
  }
  // Pickets are 16 wide and start every 26 pixels, which leaves gaps of 10. Only a picket's left
  // edge is tested against x1, so the last one may stick out past it.
  for (double x = x0 + 4; x < x1; x += 26) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - h + 8);
    cairo_line_to(cr, x + 8, y - h);
    cairo_line_to(cr, x + 16, y - h + 8);
    cairo_line_to(cr, x + 16, y);
    cairo_close_path(cr);
    content::Paint(cr, content::Lighter(style::kWood, 0.55), Bounds{x + 8, y - h * 0.6, h * 0.6}, 0.8);
  }
}

// The point (x, y) is where the stem meets the ground. The flower head starts 1.4 sizes above it
// and its outer tips end at 1.9 sizes, so a tulip of size 26 is about 49 pixels tall.
void Tulip(cairo_t* cr, double x, double y, double size, const Rgb& petal) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, y);
  cairo_curve_to(cr, x - size * 0.1, y - size * 0.6, x + size * 0.1, y - size * 0.9, x, y - size * 1.4);
  content::SetColour(cr, style::kStem);
  // The floor of 1.5 takes over below a size of 12.5, so that small tulips still have a visible
  // stem.
  cairo_set_line_width(cr, std::max(1.5, size * 0.12));
  cairo_stroke(cr);
  content::Petal(cr, x, y - size * 0.15, -M_PI / 2 - 0.6, size * 0.8, size * 0.28);
  content::Paint(cr, style::kLeaf, Bounds{x - size * 0.3, y - size * 0.5, size * 0.4}, 0.7);
  const double top = y - size * 1.4;
  cairo_new_path(cr);
  cairo_move_to(cr, x - size * 0.32, top - size * 0.45);
  cairo_line_to(cr, x - size * 0.16, top - size * 0.25);
  cairo_line_to(cr, x, top - size * 0.5);
  cairo_line_to(cr, x + size * 0.16, top - size * 0.25);
  cairo_line_to(cr, x + size * 0.32, top - size * 0.45);
  cairo_curve_to(cr, x + size * 0.36, top + size * 0.05, x + size * 0.2, top + size * 0.12, x, top + size * 0.12);
  cairo_curve_to(cr, x - size * 0.2, top + size * 0.12, x - size * 0.36, top + size * 0.05, x - size * 0.32,
                 top - size * 0.45);
  cairo_close_path(cr);
  content::Paint(cr, petal, Bounds{x, top - size * 0.15, size * 0.4}, 0.7);
}

// Puts five petals 72 degrees apart into one path, the first pointing straight up, and paints them
// in one go. The heart comes last to hide the point where they meet.
void StarFlower(cairo_t* cr, double x, double y, double r, const Rgb& petal) {
  cairo_new_path(cr);
  for (int k = 0; k < 5; ++k) {
    const double a = -M_PI / 2 + k * 2 * M_PI / 5;
    content::Petal(cr, x, y, a, r, r * 0.55);
  }
  content::Paint(cr, petal, Bounds{x, y, r}, 0.6);
  content::Circle(cr, x, y, r * 0.3);
  content::PaintFlat(cr, style::kFlowerHeart, 0.6);
}

// A round shrub with a few blossoms.
void Shrub(cairo_t* cr, double x, double y, double size, const Rgb& blossom) {
  // The shadow lies at the foot (x, y), and the leaves rise from there to 1.45 times size.
  content::DropShadow(cr, x, y, size * 1.1, size * 0.25);
  cairo_new_path(cr);
  content::Circle(cr, x - size * 0.55, y - size * 0.45, size * 0.5);
  content::Circle(cr, x + size * 0.55, y - size * 0.45, size * 0.5);
  content::Circle(cr, x, y - size * 0.8, size * 0.65);
  content::Paint(cr, style::kLeaf, Bounds{x, y - size * 0.6, size});
  // Seeding from the position gives each shrub its own scatter of blossoms, and moving a shrub
  // rearranges them. The sum x * 7 + y must not be negative, as converting a negative double to an
  // unsigned type is undefined. For the shrub at (70, 350) the seed is 840.
  Scatter s(static_cast<uint32_t>(x * 7 + y));
  for (int i = 0; i < 5; ++i) {
    StarFlower(cr, x - size * 0.8 + s.Next(size * 1.6), y - size * 1.2 + s.Next(size * 0.9), size * 0.16, blossom);
  }
}

// A flower bed: a soil mound edged with stones, planted with tulips.
void FlowerBed(cairo_t* cr, double x, double y, double w, const Rgb* colours, int count) {
  content::DropShadow(cr, x, y + 6, w * 0.55, 12);
  content::Ellipse(cr, x, y, w * 0.5, w * 0.14);
  content::Paint(cr, style::kSoil, Bounds{x, y, w * 0.5});
  for (int i = 0; i < 9; ++i) {
    // The angles run from 0.05 to 0.95 of a half turn. With y growing downward their sine lies
    // below the centre, so the nine stones edge only the front of the mound, from left to right.
    const double a = M_PI * (0.05 + 0.9 * i / 8.0);
    content::Ellipse(cr, x - std::cos(a) * w * 0.5, y + std::sin(a) * w * 0.13, 9, 6);
    content::Paint(cr, style::kStone, Bounds{x - std::cos(a) * w * 0.5, y + std::sin(a) * w * 0.13, 9}, 0.7);
  }
  for (int i = 0; i < count; ++i) {
    // The half step centres each tulip in its own share of the row, so none stands at the very
    // end: with count 7, t runs from 0.07 to 0.93. A count of 0 skips the loop and so the
    // division.
    const double t = (i + 0.5) / count;
    // The sine lifts the middle of the row by up to 10 pixels to follow the mound. The colours
    // repeat every three plants, so the array needs at least three entries whatever count is.
    Tulip(cr, x - w * 0.4 + t * w * 0.8, y + 4 - std::sin(t * M_PI) * 10, 26, colours[i % 3]);
  }
}

// A plank board with round corners, hanging from two ropes when ropeTop >= 0.
void Board(cairo_t* cr, double x, double y, double w, double h, double ropeTop) {
  // The ropes are drawn before the board and run 10 pixels below its top edge, so the board hides
  // their lower ends. A ropeTop of 0 hangs them from the top of the picture, and a negative one
  // leaves them out.
  if (ropeTop >= 0) {
    for (double rx : {x + w * 0.18, x + w * 0.82}) {
      cairo_new_path(cr);
      cairo_move_to(cr, rx, ropeTop);
      cairo_line_to(cr, rx, y + 10);
      content::SetColour(cr, content::Darker(style::kWood, 0.3));
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
    }
  }
  content::DropShadow(cr, x + w / 2, y + h + 6, w * 0.45, 8);
  content::RoundedRect(cr, x, y, w, h, 16);
  content::Paint(cr, style::kWood, Bounds{x + w / 2, y + h / 2, w / 2});
  // Plank lines and a few nails.
  for (int i = 1; i < 3; ++i) {
    cairo_new_path(cr);
    // Lines at one and two thirds of the height split the board into three planks. They stop 10
    // pixels short of the sides, clear of the outline.
    cairo_move_to(cr, x + 10, y + h * i / 3.0);
    cairo_line_to(cr, x + w - 10, y + h * i / 3.0);
    content::Ink(cr, 0.5, style::kDetailWidth);
  }
  for (double nx : {x + 16, x + w - 16}) {
    for (double ny : {y + 14, y + h - 14}) {
      content::Circle(cr, nx, ny, 3.2);
      content::PaintFlat(cr, style::kStone, 0.5);
    }
  }
}

// A climbing rose stem with thorns and leaves along a curve.
void ThornyVine(cairo_t* cr, double x0, double y0, double x1, double y1, double bow) {
  // Both control points of the curve are this one point. The middle of the vine therefore moves by
  // three quarters of its offset: a bow of 40 pushes it 30 pixels to the right and 9 up, and a
  // negative bow pushes it left. With bow 0 the vine is a straight line.
  const double mx = (x0 + x1) / 2 + bow, my = (y0 + y1) / 2 - std::fabs(bow) * 0.3;
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, mx, my, mx, my, x1, y1);
  content::SetColour(cr, style::kOutline);
  // A dark stroke of 7 under a green one of 4 leaves a border of 1.5 on each side. The first
  // stroke must preserve the path for the second.
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  content::SetColour(cr, style::kLeafDark);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  for (int i = 1; i < 8; ++i) {
    // Leaving out t = 0 and t = 1 keeps the two ends bare. The doubled control point slows the
    // curve near its middle, so the thorns crowd there: on a straight vine the first four sit at
    // about 0.17, 0.30, 0.40 and 0.50 of its length.
    const double t = i / 8.0, u = 1 - t;
    // This is the same cubic that cairo_curve_to drew above, worked out by hand. If the control
    // points change there, they must change here too, or the thorns and leaves will float off the
    // stem.
    const double px = u * u * u * x0 + 3 * u * u * t * mx + 3 * u * t * t * mx + t * t * t * x1;
    const double py = u * u * u * y0 + 3 * u * u * t * my + 3 * u * t * t * my + t * t * t * y1;
    // Odd steps get a thorn pointing up and a leaf to the right, even steps a thorn pointing down
    // and a leaf to the left.
    const double side = i % 2 ? 1.0 : -1.0;
    // A thorn.
    cairo_new_path(cr);
    cairo_move_to(cr, px - 3, py);
    cairo_line_to(cr, px + side * 2, py - 9 * side);
    cairo_line_to(cr, px + 3, py);
    cairo_close_path(cr);
    content::PaintFlat(cr, content::Mix(style::kLeafDark, style::kSoil, 0.4), 0.5);
    // A leaf.
    content::Petal(cr, px, py, side > 0 ? 0.4 : M_PI - 0.4, 16, 8);
    content::Paint(cr, style::kLeaf, Bounds{px + side * 8, py, 8}, 0.6);
  }
}

// A rose seen from the front, centred on (x, y).
void Rose(cairo_t* cr, double x, double y, double r, const Rgb& petal) {
  cairo_new_path(cr);
  for (int k = 0; k < 6; ++k) {
    // Six petals stand 60 degrees apart, turned by 0.3 so that the ring does not sit square. Each
    // has its centre at 0.55 r and a radius of 0.5 r, so the rose reaches slightly past r, to 1.05
    // r.
    const double a = k * M_PI / 3 + 0.3;
    content::Circle(cr, x + std::cos(a) * r * 0.55, y + std::sin(a) * r * 0.55, r * 0.5);
  }
  content::Paint(cr, petal, Bounds{x, y, r});
  content::Circle(cr, x, y, r * 0.55);
  content::Paint(cr, content::Darker(petal, 0.12), Bounds{x, y, r * 0.55}, 0.8);
  cairo_new_path(cr);
  // The arc stops short of a full circle, and the open ring reads as a curled inner petal.
  cairo_arc(cr, x, y, r * 0.3, 0.3, 1.7 * M_PI);
  content::Ink(cr, 0.7, style::kDetailWidth);
  content::Highlight(cr, Bounds{x, y, r * 0.8}, 0.3);
}

// A garden gnome standing with his feet at (x, y): pointed red hat, white
// beard, blue coat, a little shovel; the garden's guardian.
void Gnome(cairo_t* cr, double x, double y, double s) {
  // The scale s is multiplied into the coordinates and line widths here instead of using
  // cairo_scale. The parts go on from back to front, so their order matters: the beard covers the
  // lower face, the nose lies on the beard, and the hat covers the crown. The hat's tip is 126 * s
  // above the feet, about 120 pixels for s = 0.95.
  content::DropShadow(cr, x, y, 30 * s, 7 * s);
  // Boots and coat.
  for (double side : {-1.0, 1.0}) {
    content::Ellipse(cr, x + side * 11 * s, y - 4 * s, 10 * s, 6 * s);
    content::Paint(cr, style::kSoil, Bounds{x + side * 11 * s, y - 4 * s, 10 * s}, 0.8);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x - 24 * s, y - 6 * s);
  cairo_curve_to(cr, x - 26 * s, y - 40 * s, x - 16 * s, y - 58 * s, x, y - 60 * s);
  cairo_curve_to(cr, x + 16 * s, y - 58 * s, x + 26 * s, y - 40 * s, x + 24 * s, y - 6 * s);
  cairo_close_path(cr);
  content::Paint(cr, style::kBugBlue, Bounds{x, y - 32 * s, 28 * s});
  // The belt.
  content::RoundedRect(cr, x - 24 * s, y - 26 * s, 48 * s, 7 * s, 3 * s);
  content::PaintFlat(cr, style::kSoil, 0.6);
  content::RoundedRect(cr, x - 5 * s, y - 27 * s, 10 * s, 9 * s, 2 * s);
  content::PaintFlat(cr, style::kGold, 0.6);
  // The face and the beard.
  content::Circle(cr, x, y - 68 * s, 14 * s);
  content::Paint(cr, content::Mix(style::kPetalOrange, style::kPetalWhite, 0.6), Bounds{x, y - 68 * s, 14 * s});
  cairo_new_path(cr);
  cairo_move_to(cr, x - 15 * s, y - 66 * s);
  cairo_curve_to(cr, x - 18 * s, y - 40 * s, x - 6 * s, y - 30 * s, x, y - 28 * s);
  cairo_curve_to(cr, x + 6 * s, y - 30 * s, x + 18 * s, y - 40 * s, x + 15 * s, y - 66 * s);
  cairo_curve_to(cr, x + 8 * s, y - 58 * s, x - 8 * s, y - 58 * s, x - 15 * s, y - 66 * s);
  cairo_close_path(cr);
  content::Paint(cr, style::kPetalWhite, Bounds{x, y - 48 * s, 18 * s});
  content::Circle(cr, x, y - 64 * s, 4.5 * s);  // the nose
  content::Paint(cr, style::kPetalPink, Bounds{x, y - 64 * s, 4.5 * s}, 0.6);
  content::Eyes(cr, x, y - 71 * s, 5.5 * s, 2.6 * s, 0.3, 0.2);
  // The hat.
  cairo_new_path(cr);
  cairo_move_to(cr, x - 17 * s, y - 76 * s);
  cairo_curve_to(cr, x - 12 * s, y - 100 * s, x + 2 * s, y - 118 * s, x + 14 * s, y - 126 * s);
  cairo_curve_to(cr, x + 10 * s, y - 108 * s, x + 16 * s, y - 90 * s, x + 17 * s, y - 76 * s);
  cairo_close_path(cr);
  content::Paint(cr, style::kBeetleRed, Bounds{x, y - 96 * s, 22 * s});
  content::Highlight(cr, Bounds{x - 4 * s, y - 92 * s, 12 * s}, 0.25);
  // A little shovel held at his side.
  cairo_new_path(cr);
  cairo_move_to(cr, x + 30 * s, y - 2 * s);
  cairo_line_to(cr, x + 30 * s, y - 52 * s);
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, 5 * s);
  cairo_stroke_preserve(cr);
  content::SetColour(cr, style::kWood);
  cairo_set_line_width(cr, 2.5 * s);
  cairo_stroke(cr);
  // The blade comes after the handle and hides its lower end.
  content::RoundedRect(cr, x + 24 * s, y - 14 * s, 12 * s, 16 * s, 5 * s);
  content::Paint(cr, style::kStone, Bounds{x + 30 * s, y - 6 * s, 8 * s}, 0.7);
}

// --- the pictures --------------------------------------------------------------------

void Sky(cairo_t* cr, int w, double horizon) {
  cairo_new_path(cr);
  // The sky goes 40 pixels below the horizon so that no bare strip shows where the hills dip. In
  // the main menu it ends at 360, while the far hill's edge cannot fall below about 324.
  cairo_rectangle(cr, 0, 0, w, horizon + 40);
  content::VerticalGradient(cr, 0, horizon, style::kSkyTop, style::kSkyLow);
  cairo_new_path(cr);
}

// Paints from back to front, since each layer covers the one before: sky, sun, clouds, hills,
// fence, lawn, path, flowers, figures and last the board. The positions are fixed numbers for a
// picture of 800 x 600; only the full-width and full-height shapes follow w and h.
void DrawMainMenu(content::Picture& p) {
  cairo_t* cr = p.Cr();
  const int w = p.Width(), h = p.Height();
  Sky(cr, w, 320);
  SunDisc(cr, 690, 90, 40);
  PuffCloud(cr, 140, 95, 150);
  PuffCloud(cr, 520, 150, 110);
  PuffCloud(cr, 760, 210, 80);
  Rolling(cr, w, h, 300, 18, 110, 0.6, style::kHillFar);
  Rolling(cr, w, h, 345, 14, 160, 2.2, style::kHillNear);
  Shrub(cr, 70, 350, 40, style::kPetalPink);
  Shrub(cr, 735, 352, 46, style::kPetalWhite);
  PicketFence(cr, -10, w + 10, 392, 56);

  // The lawn with a winding path toward the viewer.
  cairo_new_path(cr);
  // The lawn starts at 388, 4 pixels above the feet of the fence at 392, so the pickets seem to
  // stand in the grass.
  cairo_rectangle(cr, 0, 388, w, h - 388);
  content::VerticalGradient(cr, 388, h, style::kGrassLight, style::kGrass);
  cairo_new_path(cr);
  // The path is 60 wide at the fence and 180 wide at its lower end, which gives the depth. It ends
  // 10 pixels below the picture, so its bottom outline stays out of view.
  cairo_move_to(cr, 370, 392);
  cairo_curve_to(cr, 300, 450, 520, 500, 380, h + 10);
  cairo_line_to(cr, 560, h + 10);
  cairo_curve_to(cr, 640, 500, 380, 450, 430, 392);
  cairo_close_path(cr);
  content::Paint(cr, style::kPath, Bounds{430, 500, 150}, 0.9);
  // The stones and the loose flowers share this sequence. Changing the number of stones therefore
  // moves all the flowers too.
  Scatter s(2718);
  for (int i = 0; i < 14; ++i) {
    const double t = i / 13.0;
    const double px = 400 + (s.Next(60) - 30) + std::sin(t * 3.2) * 50, py = 405 + t * 185;
    // The stones grow toward the viewer, from 7 x 4 at y = 405 to 15 x 8 at y = 590.
    content::Ellipse(cr, px, py, 7 + t * 8, 4 + t * 4);
    content::PaintFlat(cr, content::Mix(style::kPath, style::kStone, 0.5), 0.5);
  }
  const Rgb bedA[3] = {style::kPetalPink, style::kPetalYellow, style::kPetalViolet};
  const Rgb bedB[3] = {style::kPetalOrange, style::kPetalWhite, style::kPetalPink};
  FlowerBed(cr, 150, 500, 210, bedA, 7);
  FlowerBed(cr, 665, 520, 200, bedB, 6);
  for (int i = 0; i < 40; ++i) {
    // Both numbers are taken before the test below, so a skipped flower uses up its share and the
    // later ones keep their places when the band is changed.
    const double x = s.Next(w), y = 420 + s.Next(h - 420);
    if (std::fabs(x - 440) < 110) continue;  // not on the path
    const Rgb petals[] = {style::kPetalWhite, style::kPetalYellow, style::kPetalPink};
    // Flowers nearer the viewer are larger: the radius goes from 3 at y = 420 to 7.5 at y = 600.
    StarFlower(cr, x, y, 3 + (y - 420) / 40, petals[i % 3]);
  }

  // The garden's characters: the gnome on guard beside the left bed, a
  // ladybug resting on the right bed and two beetles sneaking up the path.
  Gnome(cr, 92, 588, 0.95);
  cairo_save(cr);
  cairo_translate(cr, 668, 470);
  content::DrawBeetle(cr, 22, 0.0, -0.5);
  cairo_restore(cr);
  for (int i = 0; i < 2; ++i) {
    cairo_save(cr);
    // The beetle is drawn around the origin, so the origin is moved first and put back afterwards.
    // The second one is higher up at (482, 526) and smaller, 26 instead of 30, so it looks farther
    // away.
    cairo_translate(cr, 452 + i * 30, 560 - i * 34);
    content::DrawBeetle(cr, 30 - i * 4, 0.25 + i * 0.5, -M_PI / 2 - 0.2 + i * 0.4);
    cairo_restore(cr);
  }

  // The name board hanging above the garden, framed by a thorny rose.
  Board(cr, 200, 150, 400, 118, 0);
  // The board spans 200 to 600, hence the centre at 400. The lettering must follow the board,
  // whose plank lines would otherwise run over it.
  content::Lettering(cr, "Thornwall", 400, 200, 64, style::kPetalYellow);
  ThornyVine(cr, 185, 285, 615, 285, 0);
  // The two side vines have opposite bows, so both bulge outward, away from the lettering.
  ThornyVine(cr, 185, 285, 170, 150, -40);
  ThornyVine(cr, 615, 285, 630, 150, 40);
  // The roses come after the vines, and the two lower ones hide the corners where the vines meet.
  Rose(cr, 190, 280, 20, style::kPetalPink);
  Rose(cr, 612, 282, 18, style::kBeetleRed);
  Rose(cr, 176, 170, 14, style::kPetalPink);
  Rose(cr, 626, 168, 15, style::kPetalPink);
}

void DrawLoadingScreen(content::Picture& p) {
  cairo_t* cr = p.Cr();
  const int w = p.Width(), h = p.Height();
  Sky(cr, w, 380);
  PuffCloud(cr, 160, 120, 140);
  PuffCloud(cr, 640, 90, 120);
  Rolling(cr, w, h, 390, 16, 130, 1.3, style::kHillNear);
  // The sun is drawn after the clouds here, so its disc and glow lie over the right-hand cloud.
  SunDisc(cr, 700, 110, 34);
  // The potting bench.
  constexpr double kBench = 520;
  content::RoundedRect(cr, 120, kBench, 560, 26, 6);
  content::Paint(cr, style::kWood, Bounds{400, kBench + 13, 280});
  for (double lx : {150.0, 630.0}) {
    // The legs run to 10 pixels below the picture, which keeps their lower ends out of sight.
    content::RoundedRect(cr, lx, kBench + 26, 22, h - kBench - 16, 4);
    content::Paint(cr, content::Darker(style::kWood, 0.1), Bounds{lx + 11, kBench + 60, 40}, 0.8);
  }
  // Pots with seedlings that grow from left to right, like the bar.
  for (int i = 0; i < 5; ++i) {
    const double x = 190 + i * 105, y = kBench;
    cairo_new_path(cr);
    cairo_move_to(cr, x - 30, y - 52);
    cairo_line_to(cr, x + 30, y - 52);
    cairo_line_to(cr, x + 22, y);
    cairo_line_to(cr, x - 22, y);
    cairo_close_path(cr);
    content::Paint(cr, style::kPetalOrange, Bounds{x, y - 26, 30});
    // The growth goes from 0.4 to 1.6 over the five pots, so the stems rise from 12 to 48 pixels
    // above the rim.
    const double grow = 0.4 + i * 0.3;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - 56);
    cairo_line_to(cr, x, y - 60 - 30 * grow);
    content::SetColour(cr, style::kStem);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (double side : {-1.0, 1.0}) {
      content::Petal(cr, x, y - 60 - 26 * grow, side > 0 ? -0.5 : M_PI + 0.5, 12 + 8 * grow, 7 + 3 * grow);
      content::Paint(cr, style::kLeaf, Bounds{x + side * 8, y - 64 - 26 * grow, 10}, 0.7);
    }
    // The rim is painted after the stem and covers its foot, so the seedling seems to come from
    // inside the pot.
    content::RoundedRect(cr, x - 34, y - 60, 68, 14, 4);
    content::Paint(cr, content::Darker(style::kPetalOrange, 0.1), Bounds{x, y - 53, 34}, 0.8);
    // Only the last pot, the fully grown one, is in bloom.
    if (i == 4) StarFlower(cr, x, y - 60 - 30 * grow, 14, style::kPetalPink);
  }
  // The board that carries the load bar, and the word above it.
  Board(cr, kBarX - 40, kBarY - 64, kBarW + 80, 120, 0);
  content::Lettering(cr, "Loading the garden...", 400, kBarY - 28, 30, style::kPetalWhite);
  // A dark recess 4 pixels larger than the bar on each side. The bar itself is not painted here,
  // only its place, so this must keep following the kBar values.
  content::RoundedRect(cr, kBarX - 4, kBarY - 4, kBarW + 8, kBarH + 8, 14);
  content::PaintFlat(cr, content::Darker(style::kWood, 0.35), 0.8);
}

// The splash sequence: the studio's card, then the game's title card.
void DrawStudioCard(content::Picture& p) {
  cairo_t* cr = p.Cr();
  const int w = p.Width(), h = p.Height();
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  content::VerticalGradient(cr, 0, h, content::Darker(style::kLeafDark, 0.55), content::Darker(style::kSoil, 0.6));
  cairo_new_path(cr);
  // The potting shed: a wooden hut with a pitched roof, a round window and a
  // seedling in a pot on its sill.
  const double cx = 400, base = 330;
  content::DropShadow(cr, cx, base + 4, 120, 14);
  content::RoundedRect(cr, cx - 90, base - 120, 180, 120, 8);
  content::Paint(cr, style::kWood, Bounds{cx, base - 60, 110});
  // Gives five plank lines, from 60 left of the centre to 60 right of it, inside walls that reach
  // 90 to either side.
  for (double x = cx - 60; x < cx + 90; x += 30) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, base - 116);
    cairo_line_to(cr, x, base - 4);
    content::Ink(cr, 0.5, style::kDetailWidth);
  }
  cairo_new_path(cr);
  // The roof overhangs the walls by 22 on each side, and its lower edge lies 8 below their top,
  // which hides the wall's rounded upper corners.
  cairo_move_to(cr, cx - 112, base - 112);
  cairo_line_to(cr, cx, base - 190);
  cairo_line_to(cr, cx + 112, base - 112);
  cairo_close_path(cr);
  content::Paint(cr, style::kBeetleRed, Bounds{cx, base - 140, 100});
  // Painted after the planks so that the window covers the line running through the hut's centre.
  content::Circle(cr, cx, base - 70, 26);
  content::Paint(cr, style::kSkyLow, Bounds{cx, base - 70, 26});
  content::Highlight(cr, Bounds{cx, base - 70, 26}, 0.35);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 22, base - 30);
  cairo_line_to(cr, cx + 22, base - 30);
  cairo_line_to(cr, cx + 16, base);
  cairo_line_to(cr, cx - 16, base);
  cairo_close_path(cr);
  content::Paint(cr, style::kPetalOrange, Bounds{cx, base - 15, 22});
  cairo_new_path(cr);
  // The seedling rises from the pot to 62 above the base, in front of the window, so the window
  // must already be there.
  cairo_move_to(cr, cx, base - 32);
  cairo_curve_to(cr, cx - 2, base - 46, cx + 3, base - 54, cx, base - 62);
  content::SetColour(cr, style::kStem);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  content::Petal(cr, cx, base - 56, -0.5, 22, 12);
  content::Paint(cr, style::kLeaf, Bounds{cx + 10, base - 62, 12}, 0.7);
  content::Petal(cr, cx, base - 50, M_PI + 0.4, 18, 10);
  content::Paint(cr, style::kLeaf, Bounds{cx - 8, base - 54, 10}, 0.7);
  content::Lettering(cr, "Potting Shed Games", cx, 410, 44, style::kPetalWhite);
  content::Lettering(cr, "grown with care", cx, 458, 22, style::kGrassLight);
}

// Uses the same pieces as the main menu, with a larger board, a single bed in the middle and no
// figures. Its positions too are fixed for 800 x 600.
void DrawTitleCard(content::Picture& p) {
  cairo_t* cr = p.Cr();
  const int w = p.Width(), h = p.Height();
  Sky(cr, w, 360);
  SunDisc(cr, 120, 100, 38);
  PuffCloud(cr, 600, 110, 150);
  PuffCloud(cr, 300, 70, 90);
  Rolling(cr, w, h, 380, 16, 140, 1.1, style::kHillFar);
  Rolling(cr, w, h, 430, 12, 180, 2.7, style::kHillNear);
  cairo_new_path(cr);
  // The lawn hides everything of the near hill below 470, so the hill's wavy edge around 430
  // remains as a strip behind it.
  cairo_rectangle(cr, 0, 470, w, h - 470);
  content::VerticalGradient(cr, 470, h, style::kGrassLight, style::kGrass);
  cairo_new_path(cr);
  const Rgb bed[3] = {style::kPetalPink, style::kPetalYellow, style::kPetalViolet};
  FlowerBed(cr, 400, 540, 320, bed, 9);
  Board(cr, 170, 200, 460, 140, 0);
  content::Lettering(cr, "Thornwall", 400, 258, 78, style::kPetalYellow);
  content::Lettering(cr, "a garden defence", 400, 312, 24, style::kPetalWhite);
  ThornyVine(cr, 150, 350, 650, 350, 0);
  ThornyVine(cr, 150, 350, 140, 190, -40);
  ThornyVine(cr, 650, 350, 660, 190, 40);
  Rose(cr, 156, 344, 22, style::kPetalPink);
  Rose(cr, 646, 346, 20, style::kBeetleRed);
  Rose(cr, 146, 206, 15, style::kPetalPink);
  Rose(cr, 654, 204, 16, style::kPetalPink);
}

// Both states start from the same outline, so the full picture fits exactly over the empty one.
void DrawLoadBar(content::Picture& p, bool full) {
  cairo_t* cr = p.Cr();
  const double w = p.Width(), h = p.Height();
  // The inset of 1.5 keeps the outline inside the picture. For a height of 24 the shape is 21 high
  // with a corner radius of 10.5, so its ends are exact half circles.
  content::RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, h / 2 - 1.5);
  if (!full) {
    content::Paint(cr, style::kSoil, Bounds{w / 2, h / 2, w / 2}, 0.8);
    return;
  }
  content::VerticalGradient(cr, 0, h, content::Lighter(style::kGrassLight, 0.2), style::kGrassDark);
  content::Ink(cr, 0.8);
  // Little leaves along the vine.
  for (double x = 18; x < w - 10; x += 30) {
    content::Petal(cr, x, h / 2, -0.6, 12, 6);
    content::Paint(cr, style::kLeaf, Bounds{x + 5, h / 2 - 3, 6}, 0.5);
  }
  content::Highlight(cr, Bounds{w * 0.3, h * 0.3, h}, 0.25);
}

// A leaf pointing up and left, its tip at the picture's (1, 1): the pointer.
void DrawPointer(content::Picture& p) {
  cairo_t* cr = p.Cr();
  cairo_new_path(cr);
  cairo_move_to(cr, 1.5, 1.5);
  // The two curves mirror each other across the diagonal, with x and y swapped in each point.
  // Change both together to keep the leaf even.
  cairo_curve_to(cr, 20, 3, 28, 14, 24, 24);
  cairo_curve_to(cr, 14, 28, 3, 20, 1.5, 1.5);
  cairo_close_path(cr);
  content::Paint(cr, style::kLeaf, Bounds{12, 12, 14}, 0.8);
  cairo_new_path(cr);
  cairo_move_to(cr, 3, 3);
  // The middle vein runs on past the leaf's end at (24, 24), and the extra piece forms the stalk.
  cairo_line_to(cr, 29, 29);
  content::Ink(cr, 0.8, style::kDetailWidth);
  for (double t : {0.3, 0.55}) {
    cairo_new_path(cr);
    // Each pass draws a mirrored pair of side veins from one point on the diagonal. For t = 0.3
    // they start at (9.2, 9.2) and end at (15.2, 4.2) and (4.2, 15.2).
    cairo_move_to(cr, 24 * t + 2, 24 * t + 2);
    cairo_line_to(cr, 24 * t + 8, 24 * t - 3);
    cairo_move_to(cr, 24 * t + 2, 24 * t + 2);
    cairo_line_to(cr, 24 * t - 3, 24 * t + 8);
    content::Ink(cr, 0.6, style::kDetailWidth * 0.8);
  }
  content::Highlight(cr, Bounds{10, 10, 10}, 0.3);
}

void DrawIcon(content::Picture& p) {
  cairo_t* cr = p.Cr();
  const double s = p.Width();
  content::Circle(cr, s / 2, s / 2, s / 2 - 2);
  content::Paint(cr, style::kGrassLight, Bounds{s / 2, s / 2, s / 2}, 0.8);
  cairo_save(cr);
  // From here on the drawing works in a 64 x 64 space, so the stem and rose keep their proportions
  // at other icon sizes. Only the width is read, so the picture is taken to be square.
  cairo_scale(cr, s / 64.0, s / 64.0);
  ThornyVine(cr, 32, 60, 32, 30, 10);
  // Drawn after the stem, whose upper end at y = 30 disappears behind the petals.
  Rose(cr, 32, 24, 15, style::kPetalPink);
  cairo_restore(cr);
}

// The mark on the player's chosen target (drawn at twice its size, turning):
// a warm red ring with four notches pointing in, centred on the picture.
void DrawTargetReticle(content::Picture& p) {
  cairo_t* cr = p.Cr();
  const double c = p.Width() / 2.0;
  // The margin of 3 leaves room for the thick stroke and the notches. In a picture of 24 the
  // radius is 9, the dark ring reaches 10.8 and the notch corners about 10.3, all within the 12
  // available.
  const double r = c - 3.0;
  cairo_new_path(cr);
  content::Circle(cr, c, c, r);
  content::SetColour(cr, style::kOutline, 0.85);
  cairo_set_line_width(cr, 3.6);
  cairo_stroke(cr);
  content::Circle(cr, c, c, r);
  content::SetColour(cr, style::kWarning);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    // The quarter turns are shifted by 45 degrees, so the notches sit on the diagonals.
    const double a = i * M_PI / 2.0 + M_PI / 4.0;
    const double dx = std::cos(a), dy = std::sin(a);
    cairo_new_path(cr);
    // The pair (-dy, dx) is at right angles to the direction (dx, dy). Adding it on one side and
    // taking it away on the other gives the notch a base 5.2 wide, just outside the ring, while
    // its tip points at the centre.
    cairo_move_to(cr, c + dx * (r + 1.0) - dy * 2.6, c + dy * (r + 1.0) + dx * 2.6);
    cairo_line_to(cr, c + dx * (r - 4.5), c + dy * (r - 4.5));
    cairo_line_to(cr, c + dx * (r + 1.0) + dy * 2.6, c + dy * (r + 1.0) - dx * 2.6);
    cairo_close_path(cr);
    content::PaintFlat(cr, style::kWarning, 0.6);
  }
  content::Circle(cr, c, c, 1.4);
  content::SetColour(cr, style::kWarning, 0.8);
  cairo_fill(cr);
}

// One cel of the flying coin turning about its upright axis: a gold disc
// squeezed by the turn, with its rim and a sparkle.
void DrawCoin(cairo_t* cr, double phase, double size) {
  const double c = size / 2.0;
  const double r = c - 1.5;
  // One unit of phase is half a turn: 0 shows the full face, 0.5 the edge, and 1 would show the
  // full face again. The absolute value is what makes both halves look alike.
  const double squeeze = std::fabs(std::cos(phase * M_PI));
  // Seen edge-on the disc would have no width at all, so it keeps at least 1.2. At size 12 the
  // half widths go 4.5, 4.16, 3.18, 1.72, 1.2 and then back up.
  const double rx = std::max(1.2, r * squeeze);
  content::Ellipse(cr, c, c, rx, r);
  content::Paint(cr, style::kGold, Bounds{c, c, r}, 0.5);
  // The inner rim is left out when the coin is too narrow to show it. At size 12 it appears in
  // cels 0, 1, 2, 6 and 7.
  if (rx > 3.0) {
    content::Ellipse(cr, c, c, rx * 0.6, r * 0.6);
    content::SetColour(cr, content::Darker(style::kGold, 0.35), 0.8);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  }
  content::Highlight(cr, Bounds{c - rx * 0.3, c - r * 0.35, r * 0.5}, 0.35);
}

}  // namespace

// Draws each picture in memory and hands it to one shared writer, which is finished only after the
// last picture. Returns 2 for arguments that cannot be used, 1 when finishing fails and 0 on
// success.
int main(int argc, char** argv) {
  std::string folder, stamp;
  if (!content::ParseToolArguments(argc, argv, folder, stamp)) return 2;
  content::Writer writer(folder);
  {
    content::Picture menu(800, 600);
    DrawMainMenu(menu);
    // The four full-screen scenes go out as JPEG, which has no transparency. The smaller pictures
    // below are PNG, so the space around their shapes can stay clear.
    writer.Write("images/screens/main_menu.jpg", menu.EncodeJpeg());
  }
  {
    content::Picture loading(800, 600);
    DrawLoadingScreen(loading);
    writer.Write("images/screens/loading.jpg", loading.EncodeJpeg());
  }
  {
    content::Picture studio(800, 600);
    DrawStudioCard(studio);
    writer.Write("images/splash/studio.jpg", studio.EncodeJpeg());
    content::Picture title(800, 600);
    DrawTitleCard(title);
    writer.Write("images/splash/title.jpg", title.EncodeJpeg());
  }
  for (bool full : {false, true}) {
    // Takes its size from the same constants that cut the recess on the loading screen, so the two
    // stay matched.
    content::Picture bar(kBarW, kBarH);
    DrawLoadBar(bar, full);
    writer.WritePicture(full ? "images/ui/loadbar_full.png" : "images/ui/loadbar_empty.png", bar);
  }
  {
    content::Picture pointer(32, 32);
    DrawPointer(pointer);
    writer.WritePicture("images/ui/pointer.png", pointer);
  }
  {
    content::Picture reticle(24, 24);
    DrawTargetReticle(reticle);
    writer.WritePicture("images/ui/target_reticle.png", reticle);
  }
  {
    // Eight cels of 12 x 12 in one row: half a turn, which repeats.
    constexpr int kCel = 12, kCels = 8;
    content::Picture coin(kCel * kCels, kCel);
    for (int i = 0; i < kCels; ++i) {
      cairo_save(coin.Cr());
      // Each cel is drawn as if it stood at the origin, and the shift puts it in its slot of the
      // 96 x 12 strip. Nothing clips it, so a coin must keep within its own 12 pixels.
      cairo_translate(coin.Cr(), i * kCel, 0);
      // The phase stops at 7/8. A cel at phase 1 would equal cel 0 and make the loop pause for a
      // frame.
      DrawCoin(coin.Cr(), static_cast<double>(i) / kCels, kCel);
      cairo_restore(coin.Cr());
    }
    writer.WritePicture("images/ui/flying_coin.png", coin);
  }
  {
    content::Picture icon(64, 64);
    DrawIcon(icon);
    writer.WritePicture("icons/101.png", icon);
  }
  // The summary is printed only when finishing worked, so a failed run ends with exit code 1 and
  // without that line.
  if (!writer.Finish(stamp)) return 1;
  std::printf("game_screens: %zu files, %d rewritten\n", writer.Files().size(), writer.Rewritten());
  return 0;
}
