// The pictures of the first defenses, in the house style of kit/Style.h:
//   - the garden gnome with his slingshot, the flamingo that sprays water
//     from its beak and the sunflower that shoots seeds, each as sheets of
//     48 x 48 cels with one row per facing (8 rows: row 0 faces down the
//     screen, the kinds' "startDirection" 180; later rows turn counter-
//     clockwise), and a 64 x 64 picture of each for the placement cursor;
//   - the sunflower's bud (a pink flower bud that sits on the stem);
//   - the projectiles: the gnome's pebble and the sunflower's seed, spinning;
//   - the play-field marks of a defense: its spacing ring (free, blocked),
//     the fertilizer icon and the build stopwatch.
// xml/Defenses.XML declares the unit sheets (images/def/), xml/Menus.XML the
// marks.
//
//   defense_pictures CONTENT_FOLDER STAMP
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "content/tools/kit/Output.h"
#include "content/tools/kit/Paint.h"
#include "content/tools/kit/Picture.h"
#include "content/tools/kit/Sheet.h"

namespace {

namespace style = content::style;
using content::Bounds;
using content::Rgb;

constexpr int kCel = 48;
constexpr int kFacings = 8;
// Row 0 faces down the screen (picture coordinates, y down).
constexpr double kStartDirection = M_PI / 2;

constexpr Rgb kGnomeCoat = style::FromHex(0x3F7FD8);
constexpr Rgb kGnomeHat = style::FromHex(0xE8412F);
constexpr Rgb kGnomeSkin = style::FromHex(0xF7C9A0);
constexpr Rgb kGnomeBeard = style::FromHex(0xF4F1EA);
constexpr Rgb kSuperCoat = style::kPetalViolet;
constexpr Rgb kFlamingo = style::FromHex(0xFF8FB3);
constexpr Rgb kFlamingoDeep = style::FromHex(0xF0608C);
constexpr Rgb kSuperFlamingo = style::FromHex(0xFF6FA8);
constexpr Rgb kSuperFlamingoDeep = style::FromHex(0xD9306E);
constexpr Rgb kChick = style::FromHex(0xFFB8CF);
constexpr Rgb kBeak = style::FromHex(0x2E2A1E);
constexpr Rgb kSeed = style::FromHex(0x5A4632);
constexpr Rgb kBud = style::FromHex(0xFF7FB0);

// Strokes the current path as a coloured line inside a wider outline.
void InkedLine(cairo_t* cr, const Rgb& colour, double width) {
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, width + 2.0);
  cairo_stroke_preserve(cr);
  content::SetColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// --- the gnome ---------------------------------------------------------------
// Stands upright whatever his facing; he looks and aims along it. pull 0..1
// draws the slingshot's band back.

void DrawGnome(cairo_t* cr, double facing, double bob, double pull, bool super = false) {
  const double fx = std::cos(facing), fy = std::sin(facing);
  cairo_save(cr);
  cairo_translate(cr, 0, 3.5);  // the hat's tip stays inside the cel
  content::DropShadow(cr, 0, 15, 13, 4);
  cairo_save(cr);
  cairo_translate(cr, 0, bob);
  // The slingshot arm behind him when he aims away (up the screen).
  auto slingshot = [&]() {
    const double hx = fx * 12, hy = fy * 7 + 2;
    cairo_new_path(cr);
    cairo_move_to(cr, fx * 4, fy * 3 + 3);
    cairo_line_to(cr, hx, hy);
    content::SetColour(cr, style::kWood);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    // The fork and its band, drawn back by the pull.
    const double px = -fy, py = fx;
    const double tx = hx + fx * 5, ty = hy + fy * 4;
    cairo_new_path(cr);
    cairo_move_to(cr, hx, hy);
    cairo_line_to(cr, tx + px * 4, ty + py * 3);
    cairo_move_to(cr, hx, hy);
    cairo_line_to(cr, tx - px * 4, ty - py * 3);
    content::SetColour(cr, content::Darker(style::kWood, 0.3));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    const double bx = tx - fx * (2 + pull * 9), by = ty - fy * (2 + pull * 7);
    cairo_new_path(cr);
    cairo_move_to(cr, tx + px * 4, ty + py * 3);
    cairo_line_to(cr, bx, by);
    cairo_line_to(cr, tx - px * 4, ty - py * 3);
    content::SetColour(cr, style::kBeetleRed);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (pull > 0.05) {
      content::Circle(cr, bx, by, 2.2);
      content::Paint(cr, style::kStone, Bounds{bx, by, 2.2}, 0.5);
    }
  };
  const bool behind = fy < -0.2;
  if (behind) slingshot();
  // Coat.
  cairo_new_path(cr);
  cairo_move_to(cr, -11, 14);
  cairo_curve_to(cr, -12, 2, -8, -4, 0, -4);
  cairo_curve_to(cr, 8, -4, 12, 2, 11, 14);
  cairo_close_path(cr);
  content::Paint(cr, super ? kSuperCoat : kGnomeCoat, Bounds{0, 6, 12});
  // Boots.
  for (int side : {-1, 1}) {
    content::Ellipse(cr, side * 5, 15, 4, 2.5);
    content::Paint(cr, style::kSoil, Bounds{side * 5.0, 15, 4}, 0.7);
  }
  // Face and beard, turned toward the facing.
  const double lx = fx * 3, ly = fy * 1.5;
  content::Circle(cr, lx, -7, 6.5);
  content::Paint(cr, kGnomeSkin, Bounds{lx, -7, 6.5});
  if (fy > -0.6) {
    cairo_new_path(cr);
    cairo_move_to(cr, lx - 6, -6);
    cairo_curve_to(cr, lx - 6, 2, lx - 2, 5 + ly, lx, 6 + ly);
    cairo_curve_to(cr, lx + 2, 5 + ly, lx + 6, 2, lx + 6, -6);
    cairo_curve_to(cr, lx + 3, -3, lx - 3, -3, lx - 6, -6);
    content::Paint(cr, kGnomeBeard, Bounds{lx, 0, 6});
    content::Eyes(cr, lx + fx * 1.5, -9 + fy * 0.5, 2.4, 1.3, fx, fy, 0.6);
    content::Circle(cr, lx + fx * 2.5, -6.5 + fy, 1.6);
    content::Paint(cr, content::Darker(kGnomeSkin, 0.1), Bounds{lx, -6.5, 1.6}, 0.5);
  }
  // The pointed hat, leaning a little along the facing.
  cairo_new_path(cr);
  cairo_move_to(cr, lx - 7.5, -10);
  cairo_curve_to(cr, lx - 5, -16, lx + fx * 4 - 1, -24, lx + fx * 6, -27);
  cairo_curve_to(cr, lx + fx * 4 + 2, -22, lx + 5, -16, lx + 7.5, -10);
  cairo_close_path(cr);
  content::Paint(cr, super ? style::kGold : kGnomeHat, Bounds{lx, -16, 9});
  content::Highlight(cr, Bounds{lx - 2, -14, 5}, 0.3);
  if (super) {
    // The super gnome's star on the tip of his golden hat.
    const double sx = lx + fx * 6, sy = -27;
    cairo_new_path(cr);
    for (int k = 0; k < 10; ++k) {
      const double a = -M_PI / 2 + k * M_PI / 5;
      const double rr = k % 2 == 0 ? 3.6 : 1.5;
      if (k == 0) {
        cairo_move_to(cr, sx + std::cos(a) * rr, sy + std::sin(a) * rr);
      } else {
        cairo_line_to(cr, sx + std::cos(a) * rr, sy + std::sin(a) * rr);
      }
    }
    cairo_close_path(cr);
    content::Paint(cr, style::kPetalWhite, Bounds{sx, sy, 3.6}, 0.5);
  }
  if (!behind) slingshot();
  cairo_restore(cr);
  cairo_restore(cr);
}

// --- the flamingo ------------------------------------------------------------
// Stands on one leg; the head reaches along the facing by `reach` (0 upright,
// 1 lowered to spray); `spray` 0..1 is the phase of the water it sprays.

void DrawFlamingo(cairo_t* cr, double facing, double reach, double bob, double spray, bool super = false) {
  const Rgb plume = super ? kSuperFlamingo : kFlamingo;
  const Rgb deep = super ? kSuperFlamingoDeep : kFlamingoDeep;
  const double fx = std::cos(facing), fy = std::sin(facing);
  content::DropShadow(cr, 0, 17, 10, 3.5);
  cairo_save(cr);
  cairo_translate(cr, 0, bob);
  // The leg.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 4);
  cairo_line_to(cr, 0, 17);
  content::SetColour(cr, deep);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  // The body, turned a little with the facing.
  cairo_save(cr);
  cairo_translate(cr, -fx * 2, 2);
  cairo_rotate(cr, fx * 0.25);
  content::Ellipse(cr, 0, 0, 10, 6.5);
  cairo_restore(cr);
  content::Paint(cr, plume, Bounds{-fx * 2, 2, 10});
  // A folded wing and the tail feathers, so it reads as a bird from any side.
  cairo_new_path(cr);
  cairo_move_to(cr, -fx * 2 - 6, 0);
  cairo_curve_to(cr, -fx * 2 - 2, -3, -fx * 2 + 5, -2, -fx * 2 + 7, 2);
  cairo_curve_to(cr, -fx * 2 + 3, 5, -fx * 2 - 3, 4, -fx * 2 - 6, 0);
  content::Paint(cr, deep, Bounds{-fx * 2, 1, 6}, 0.6);
  for (int k = -1; k <= 1; ++k) {
    content::Petal(cr, -fx * 11, 3 + k * 1.5, M_PI + (fx >= 0 ? 0.0 : -M_PI) + k * 0.35, 6, 2.4);
    content::Paint(cr, deep, Bounds{-fx * 13, 3, 3}, 0.5);
  }
  // The neck: from the shoulder up and over toward the facing.
  // Lowered, the head reaches out past the body toward the facing.
  const double hx = fx * (5 + reach * 14), hy = -16 + reach * 8 + fy * (3 + reach * 13);
  cairo_new_path(cr);
  cairo_move_to(cr, fx * 6, -1);
  cairo_curve_to(cr, fx * 1, -8, -fx * 4, -16 + reach * 4, hx, hy);
  InkedLine(cr, plume, 2.4);
  // Head and beak.
  content::Circle(cr, hx, hy, 3.0);
  content::Paint(cr, plume, Bounds{hx, hy, 3.0}, 0.8);
  const double bx = hx + fx * 6.5, by = hy + fy * 4 + 2;
  cairo_new_path(cr);
  cairo_move_to(cr, hx + fx * 2 - fy * 1.5, hy + fy * 2 + 1.5);
  cairo_line_to(cr, bx, by);
  cairo_line_to(cr, hx + fx * 2 + fy * 1.5, hy + fy * 2 - 1.5);
  cairo_close_path(cr);
  content::Paint(cr, kBeak, Bounds{bx, by, 2}, 0.5);
  content::Circle(cr, hx - fy * 1.2, hy - 1, 0.9);
  content::SetColour(cr, style::kEyePupil);
  cairo_fill(cr);
  if (super) {
    // The super flamingo's little golden crown.
    cairo_new_path(cr);
    cairo_move_to(cr, hx - 3, hy - 2.5);
    cairo_line_to(cr, hx - 3, hy - 6.5);
    cairo_line_to(cr, hx - 1.5, hy - 4.5);
    cairo_line_to(cr, hx, hy - 7.5);
    cairo_line_to(cr, hx + 1.5, hy - 4.5);
    cairo_line_to(cr, hx + 3, hy - 6.5);
    cairo_line_to(cr, hx + 3, hy - 2.5);
    cairo_close_path(cr);
    content::Paint(cr, style::kGold, Bounds{hx, hy - 5, 3}, 0.5);
  }
  // The spray: drops flying out along the facing.
  if (spray >= 0) {
    for (int k = 0; k < 5; ++k) {
      const double t = std::fmod(spray + k * 0.2, 1.0);
      const double d = 3 + t * 14;
      const double side = (k % 2 ? 1 : -1) * t * 3;
      const double dx = bx + fx * d - fy * side, dy = by + fy * d * 0.7 + fx * side + t * t * 3;
      content::Circle(cr, dx, dy, 1.8 * (1.1 - t * 0.5));
      content::SetColour(cr, style::kWater, 0.85 - t * 0.5);
      cairo_fill_preserve(cr);
      content::SetColour(cr, content::Darker(style::kWater, 0.4), 0.6 - t * 0.4);
      cairo_set_line_width(cr, 0.7);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

// --- the sunflower -------------------------------------------------------------
// The stem stands; the head turns to the facing and swells by `pulse` when it
// shoots.

void DrawSunflower(cairo_t* cr, double facing, double sway, double pulse, bool super = false) {
  const double fx = std::cos(facing), fy = std::sin(facing);
  content::DropShadow(cr, 0, 17, 11, 3.5);
  // Stem and two leaves.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 17);
  cairo_curve_to(cr, 1, 8, -1 + sway, 0, sway + fx * 2, -6);
  InkedLine(cr, style::kStem, 2.4);
  for (int side : {-1, 1}) {
    content::Petal(cr, 0, 9, side > 0 ? -0.4 : M_PI + 0.4, 10, 4.5);
    content::Paint(cr, style::kLeaf, Bounds{side * 5.0, 8, 5}, 0.8);
  }
  // The head: a ring of petals around the seed disc, seen turned along the
  // facing (squashed across it).
  const double cx = sway + fx * 3, cy = -9 + fy * 2;
  const double r = 9.5 * (1 + pulse * 0.12) * (super ? 1.12 : 1.0);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  if (super) {
    // The super sunflower's second, fiery ring behind the first.
    for (int k = 0; k < 12; ++k) {
      const double a = k * M_PI / 6 + 0.13 + M_PI / 12;
      content::Petal(cr, std::cos(a) * r * 0.5, std::sin(a) * r * 0.5, a, r * 0.85, r * 0.34);
      content::Paint(cr, style::kPetalOrange, Bounds{std::cos(a) * r * 0.9, std::sin(a) * r * 0.9, r * 0.4}, 0.7);
    }
  }
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6 + 0.13;
    content::Petal(cr, std::cos(a) * r * 0.45, std::sin(a) * r * 0.45, a, r * 0.75, r * 0.36);
    content::Paint(cr, style::kPetalYellow, Bounds{std::cos(a) * r * 0.8, std::sin(a) * r * 0.8, r * 0.4}, 0.7);
  }
  const double dx = fx * 2.2, dy = fy * 1.6;
  content::Ellipse(cr, dx, dy, r * 0.5, r * 0.5);
  content::Paint(cr, content::Mix(kSeed, style::kPetalOrange, pulse * 0.4), Bounds{dx, dy, r * 0.5});
  content::SetColour(cr, content::Darker(kSeed, 0.4));
  for (int k = 0; k < 7; ++k) {
    const double a = k * 2 * M_PI / 7;
    content::Circle(cr, dx + std::cos(a) * r * 0.25, dy + std::sin(a) * r * 0.25, 0.8);
  }
  cairo_fill(cr);
  if (fy > -0.5) content::Eyes(cr, dx, dy - 1, 2.0, 1.1, fx, fy, 0.5);
  content::Highlight(cr, Bounds{dx, dy, r * 0.5}, 0.35);
  cairo_restore(cr);
}

// A pink flower bud on a short stalk.
void DrawBud(cairo_t* cr, double sway, double pulse) {
  cairo_new_path(cr);
  cairo_move_to(cr, 6, 8);
  cairo_curve_to(cr, 9, 4, 10 + sway, 1, 11 + sway, -1);
  content::SetColour(cr, style::kStem);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  const double x = 11 + sway, y = -3;
  const double s = 1 + pulse * 0.15;
  content::Petal(cr, x, y + 2.5, -M_PI / 2, 6 * s, 4.2 * s);
  content::Paint(cr, kBud, Bounds{x, y, 3.5}, 0.7);
  content::Petal(cr, x, y + 3, -M_PI / 2 - 0.7, 3.5, 2.2);
  content::Petal(cr, x, y + 3, -M_PI / 2 + 0.7, 3.5, 2.2);
  content::Paint(cr, style::kLeaf, Bounds{x, y + 2, 2.5}, 0.6);
}

// --- the super flamingo's chick -----------------------------------------------------
// The companion stands on the super flamingo's spot and is drawn beside its
// foot, lower right in the cel; it throws feathers (pull 0..1 winds its
// wing back).

void DrawChick(cairo_t* cr, double facing, double bob, double pull) {
  const double fx = std::cos(facing), fy = std::sin(facing);
  cairo_save(cr);
  cairo_translate(cr, 12, 10 + bob);
  content::DropShadow(cr, 0, 7, 6, 2);
  content::Circle(cr, 0, 0, 6);
  content::Paint(cr, kChick, Bounds{0, 0, 6}, 0.8);
  // The wing, wound back by the pull.
  content::Petal(cr, -fx * 2, 1, M_PI + std::atan2(fy, fx) - pull * 1.2, 5, 2.6);
  content::Paint(cr, kFlamingo, Bounds{-fx * 3, 1, 3}, 0.5);
  const double hx = fx * 3, hy = -4 + fy * 1.5;
  content::Circle(cr, hx, hy, 3.4);
  content::Paint(cr, kChick, Bounds{hx, hy, 3.4}, 0.7);
  cairo_new_path(cr);
  cairo_move_to(cr, hx + fx * 2.5 - fy, hy + fy * 1.5 + 1);
  cairo_line_to(cr, hx + fx * 5.5, hy + fy * 3 + 1);
  cairo_line_to(cr, hx + fx * 2.5 + fy, hy + fy * 1.5);
  cairo_close_path(cr);
  content::Paint(cr, kBeak, Bounds{hx + fx * 4, hy, 1.5}, 0.4);
  if (fy > -0.6) {
    content::Circle(cr, hx + fx * 1.2 - fy * 1.0, hy - 0.8, 0.8);
    content::SetColour(cr, style::kEyePupil);
    cairo_fill(cr);
  }
  content::Highlight(cr, Bounds{-1.5, -1.5, 4}, 0.3);
  cairo_restore(cr);
}

// --- projectiles -------------------------------------------------------------

// A pink feather, tumbling.
void DrawFeather(cairo_t* cr, double spin) {
  cairo_save(cr);
  cairo_rotate(cr, spin);
  content::Petal(cr, -4.5, 0, 0, 9, 3.6);
  content::Paint(cr, kFlamingo, Bounds{0, 0, 4}, 0.5);
  cairo_new_path(cr);
  cairo_move_to(cr, -5, 0);
  cairo_line_to(cr, 4, 0);
  content::SetColour(cr, kFlamingoDeep, 0.9);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawPebble(cairo_t* cr, double spin) {
  cairo_save(cr);
  cairo_rotate(cr, spin);
  content::Ellipse(cr, 0, 0, 4.2, 3.4);
  cairo_restore(cr);
  content::Paint(cr, style::kStone, Bounds{0, 0, 4}, 0.6);
  content::Highlight(cr, Bounds{0, 0, 4}, 0.4);
}

void DrawSeed(cairo_t* cr, double spin) {
  cairo_save(cr);
  cairo_rotate(cr, spin);
  content::Petal(cr, -4, 0, 0, 8, 4.5);
  content::Paint(cr, kSeed, Bounds{0, 0, 4}, 0.6);
  cairo_new_path(cr);
  cairo_move_to(cr, -2.5, 0);
  cairo_line_to(cr, 2.5, 0);
  content::SetColour(cr, style::kPetalWhite, 0.8);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// --- the marks on the field --------------------------------------------------

// The spacing ring of a defense (radius 48: no other defense within it).
void DrawRing(cairo_t* cr, const Rgb& colour) {
  content::Circle(cr, 0, 0, 47);
  content::SetColour(cr, colour, 0.14);
  cairo_fill_preserve(cr);
  content::SetColour(cr, colour, 0.75);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
}

void DrawFertilizer(cairo_t* cr) {
  // A little sack of plant food with a leaf on it.
  cairo_new_path(cr);
  cairo_move_to(cr, -6, -4);
  cairo_curve_to(cr, -7, 2, -7, 6, -5, 7);
  cairo_line_to(cr, 5, 7);
  cairo_curve_to(cr, 7, 6, 7, 2, 6, -4);
  cairo_curve_to(cr, 3, -6, -3, -6, -6, -4);
  content::Paint(cr, style::kPanel, Bounds{0, 1, 7}, 0.7);
  content::Petal(cr, -2, 3, -0.8, 6, 3);
  content::Paint(cr, style::kLeaf, Bounds{0, 1, 3}, 0.5);
}

void DrawStopwatch(cairo_t* cr, double phase) {
  content::RoundedRect(cr, -2, -12, 4, 3, 1);
  content::Paint(cr, style::kStone, Bounds{0, -11, 2}, 0.6);
  content::Circle(cr, 0, 1, 10);
  content::Paint(cr, style::kPanel, Bounds{0, 1, 10}, 0.8);
  // The part of the build that has passed, and the hand.
  const double a0 = -M_PI / 2, a1 = a0 + phase * 2 * M_PI;
  if (phase > 0) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 1);
    cairo_arc(cr, 0, 1, 8, a0, a1);
    cairo_close_path(cr);
    content::SetColour(cr, style::kManna, 0.7);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 1);
  cairo_line_to(cr, std::cos(a1) * 7.5, 1 + std::sin(a1) * 7.5);
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
}

// --- writing -----------------------------------------------------------------

using Draw = std::function<void(cairo_t*, const content::CelInfo&)>;

void Sheet(content::Writer& writer, const std::string& name, int cel, int cels, int rows, const Draw& draw) {
  const content::SheetLayout layout{cel, cel, cels, rows};
  content::Picture sheet(layout.Width(), layout.Height());
  content::DrawSheet(sheet, layout, draw, kStartDirection);
  writer.WritePictureWithAlpha("images/def/" + name + ".png", "images/def/" + name + "_a.png", sheet);
}

void Single(content::Writer& writer, const std::string& path, int w, int h, double scale,
            const std::function<void(cairo_t*)>& draw) {
  content::Picture p(w, h);
  cairo_translate(p.Cr(), w / 2.0, h / 2.0);
  cairo_scale(p.Cr(), scale, scale);
  draw(p.Cr());
  writer.WritePictureWithAlpha(path + ".png", path + "_a.png", p);
}

double Wave(double phase) { return std::sin(2 * M_PI * phase); }

}  // namespace

int main(int argc, char** argv) {
  std::string folder, stamp;
  if (!content::ParseToolArguments(argc, argv, folder, stamp)) return 2;
  content::Writer writer(folder);

  // The gnome: a gentle bob; the shot pulls the band back and lets go at cel 3.
  Sheet(writer, "gnome_idle", kCel, 4, kFacings,
        [](cairo_t* cr, const content::CelInfo& c) { DrawGnome(cr, c.facing, Wave(c.phase) * 0.8, 0); });
  Sheet(writer, "gnome_fire", kCel, 6, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    const double pull[6] = {0.3, 0.7, 1.0, 0.0, 0.0, 0.1};
    DrawGnome(cr, c.facing, 0, pull[c.cel]);
  });
  // The flamingo: it lowers its head (ramp-up, ramp-down is the same drawn
  // the other way), sprays while it attacks, and preens upright at rest.
  Sheet(writer, "flamingo_idle", kCel, 4, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    DrawFlamingo(cr, c.facing, 0.05 + 0.05 * Wave(c.phase), Wave(c.phase) * 0.6, -1);
  });
  Sheet(writer, "flamingo_rampup", kCel, 4, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    DrawFlamingo(cr, c.facing, (c.cel + 1) / 4.0, 0, -1);
  });
  Sheet(writer, "flamingo_rampdown", kCel, 4, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    DrawFlamingo(cr, c.facing, 1.0 - (c.cel + 1) / 4.0, 0, -1);
  });
  Sheet(writer, "flamingo_attack", kCel, 4, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    DrawFlamingo(cr, c.facing, 1.0, 0, c.phase);
  });
  // The sunflower: it sways, and its head swells to shoot (the seed leaves
  // at cel 2).
  Sheet(writer, "sunflower_idle", kCel, 4, kFacings,
        [](cairo_t* cr, const content::CelInfo& c) { DrawSunflower(cr, c.facing, Wave(c.phase) * 1.2, 0); });
  Sheet(writer, "sunflower_fire", kCel, 4, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    const double pulse[4] = {0.5, 1.0, 0.3, 0.0};
    DrawSunflower(cr, c.facing, 0, pulse[c.cel]);
  });
  // Its bud, one row (the bud does not turn).
  Sheet(writer, "sunflower_bud_idle", kCel, 4, 1,
        [](cairo_t* cr, const content::CelInfo& c) { DrawBud(cr, Wave(c.phase) * 1.2, 0); });
  Sheet(writer, "sunflower_bud_fire", kCel, 4, 1, [](cairo_t* cr, const content::CelInfo& c) {
    const double pulse[4] = {0.5, 1.0, 0.3, 0.0};
    DrawBud(cr, 0, pulse[c.cel]);
  });
  // The super gnome and the super sunflower: the same moves in their finery.
  Sheet(writer, "supergnome_idle", kCel, 4, kFacings,
        [](cairo_t* cr, const content::CelInfo& c) { DrawGnome(cr, c.facing, Wave(c.phase) * 0.8, 0, true); });
  Sheet(writer, "supergnome_fire", kCel, 6, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    const double pull[6] = {0.3, 0.7, 1.0, 0.0, 0.0, 0.1};
    DrawGnome(cr, c.facing, 0, pull[c.cel], true);
  });
  Sheet(writer, "supersunflower_idle", kCel, 4, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    DrawSunflower(cr, c.facing, Wave(c.phase) * 1.2, 0, true);
  });
  Sheet(writer, "supersunflower_fire", kCel, 4, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    const double pulse[4] = {0.5, 1.0, 0.3, 0.0};
    DrawSunflower(cr, c.facing, 0, pulse[c.cel], true);
  });
  Single(writer, "images/def/supergnome", 64, 64, 1.25, [](cairo_t* cr) { DrawGnome(cr, M_PI / 2, 0, 0, true); });
  Single(writer, "images/def/supersunflower", 64, 64, 1.25,
         [](cairo_t* cr) { DrawSunflower(cr, M_PI / 2, 0, 0, true); });
  // The super flamingo: the flamingo's moves in deeper pink with a crown;
  // its chick winds its wing and lets a feather go at cel 2.
  Sheet(writer, "superflamingo_idle", kCel, 4, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    DrawFlamingo(cr, c.facing, 0.05 + 0.05 * Wave(c.phase), Wave(c.phase) * 0.6, -1, true);
  });
  Sheet(writer, "superflamingo_rampup", kCel, 4, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    DrawFlamingo(cr, c.facing, (c.cel + 1) / 4.0, 0, -1, true);
  });
  Sheet(writer, "superflamingo_rampdown", kCel, 4, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    DrawFlamingo(cr, c.facing, 1.0 - (c.cel + 1) / 4.0, 0, -1, true);
  });
  Sheet(writer, "superflamingo_attack", kCel, 4, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    DrawFlamingo(cr, c.facing, 1.0, 0, c.phase, true);
  });
  Sheet(writer, "chick_idle", kCel, 4, kFacings,
        [](cairo_t* cr, const content::CelInfo& c) { DrawChick(cr, c.facing, Wave(c.phase) * 0.6, 0); });
  Sheet(writer, "chick_fire", kCel, 4, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    const double pull[4] = {0.5, 1.0, 0.0, 0.2};
    DrawChick(cr, c.facing, 0, pull[c.cel]);
  });
  Single(writer, "images/def/superflamingo", 64, 64, 1.25,
         [](cairo_t* cr) { DrawFlamingo(cr, M_PI / 2, 0.1, 0, -1, true); });
  Single(writer, "images/def/chick", 64, 64, 1.25, [](cairo_t* cr) { DrawChick(cr, M_PI / 2, 0, 0); });
  {
    const content::SheetLayout layout{12, 12, 4, 1};
    content::Picture feather(layout.Width(), layout.Height());
    content::DrawSheet(feather, layout,
                       [](cairo_t* cr, const content::CelInfo& c) { DrawFeather(cr, c.phase * 2 * M_PI); });
    writer.WritePictureWithAlpha("images/def/feather.png", "images/def/feather_a.png", feather);
  }
  // The kinds' own pictures.
  Single(writer, "images/def/gnome", 64, 64, 1.25, [](cairo_t* cr) { DrawGnome(cr, M_PI / 2, 0, 0); });
  Single(writer, "images/def/flamingo", 64, 64, 1.25, [](cairo_t* cr) { DrawFlamingo(cr, M_PI / 2, 0.1, 0, -1); });
  Single(writer, "images/def/sunflower", 64, 64, 1.25, [](cairo_t* cr) { DrawSunflower(cr, M_PI / 2, 0, 0); });
  // Projectiles, 4 cels of 12 x 12 spinning.
  {
    const content::SheetLayout layout{12, 12, 4, 1};
    content::Picture pebble(layout.Width(), layout.Height());
    content::DrawSheet(pebble, layout, [](cairo_t* cr, const content::CelInfo& c) { DrawPebble(cr, c.phase * M_PI); });
    writer.WritePictureWithAlpha("images/def/pebble.png", "images/def/pebble_a.png", pebble);
    content::Picture seed(layout.Width(), layout.Height());
    content::DrawSheet(seed, layout, [](cairo_t* cr, const content::CelInfo& c) { DrawSeed(cr, c.phase * 2 * M_PI); });
    writer.WritePictureWithAlpha("images/def/seed.png", "images/def/seed_a.png", seed);
  }
  // The marks: ring (2 cels of 100 x 100: free, blocked), fertilizer
  // (18 x 18), stopwatch (8 cels of 28 x 28). The level pips are the level
  // objects' "levelBar" (content/tools/level_objects.cpp).
  {
    const content::SheetLayout ring{100, 100, 2, 1};
    content::Picture rings(ring.Width(), ring.Height());
    content::DrawSheet(rings, ring, [](cairo_t* cr, const content::CelInfo& c) {
      DrawRing(cr, c.cel == 0 ? style::kManna : style::kWarning);
    });
    writer.WritePicture("images/ui/placement_radius.png", rings);
    content::Picture bag(18, 18);
    cairo_translate(bag.Cr(), 9, 9);
    DrawFertilizer(bag.Cr());
    writer.WritePicture("images/ui/fertilizer.png", bag);
    const content::SheetLayout watch{28, 28, 8, 1};
    content::Picture watches(watch.Width(), watch.Height());
    content::DrawSheet(watches, watch, [](cairo_t* cr, const content::CelInfo& c) { DrawStopwatch(cr, c.phase); });
    writer.WritePicture("images/ui/stopwatch.png", watches);
  }

  if (!writer.Finish(stamp)) return 1;
  std::printf("defense_pictures: %zu files, %d rewritten\n", writer.Files().size(), writer.Rewritten());
  return 0;
}
