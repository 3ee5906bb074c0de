// The pictures of the first defenses, in the house style of kit/Style.h:
//   - the garden gnome with his slingshot, the flamingo that sprays water
//     from its beak and the sunflower that shoots seeds, each as sheets of
//     48 x 48 cels with one row per facing (8 rows: row 0 faces down the
//     screen, the kinds' "startDirection" 180; later rows turn counter-
//     clockwise), and a 64 x 64 picture of each for the placement cursor;
//   - the sunflower's bud (a pink flower bud that sits on the stem);
//   - the projectiles: the gnome's pebble and the sunflower's seed, spinning;
//   - the play-field marks of a defense: its spacing ring (free, blocked),
//     the fertilizer icon and the build stopwatch;
//   - the garden catalog's portrait loop of each defense (movies/extras/,
//     kit/Portrait.h): its idle cycle on a patch of lawn.
// xml/Defenses.XML declares the unit sheets (images/def/), xml/Menus.XML the
// marks.
//
//   defense_pictures CONTENT_FOLDER STAMP
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "content/tools/kit/Output.h"
#include "content/tools/kit/Paint.h"
#include "content/tools/kit/Picture.h"
#include "content/tools/kit/Portrait.h"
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
constexpr Rgb kFlamingo = style::FromHex(0xFF8FB3);
constexpr Rgb kFlamingoDeep = style::FromHex(0xF0608C);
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

void DrawGnome(cairo_t* cr, double facing, double bob, double pull, const Rgb& coat = kGnomeCoat,
               const Rgb& hat = kGnomeHat) {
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
  content::Paint(cr, coat, Bounds{0, 6, 12});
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
  content::Paint(cr, hat, Bounds{lx, -16, 9});
  content::Highlight(cr, Bounds{lx - 2, -14, 5}, 0.3);
  if (!behind) slingshot();
  cairo_restore(cr);
  cairo_restore(cr);
}

// --- the flamingo ------------------------------------------------------------
// Stands on one leg; the head reaches along the facing by `reach` (0 upright,
// 1 lowered to spray); `spray` 0..1 is the phase of the water it sprays.

void DrawFlamingo(cairo_t* cr, double facing, double reach, double bob, double spray, const Rgb& kFlamingo = ::kFlamingo,
                  const Rgb& kFlamingoDeep = ::kFlamingoDeep) {
  const double fx = std::cos(facing), fy = std::sin(facing);
  content::DropShadow(cr, 0, 17, 10, 3.5);
  cairo_save(cr);
  cairo_translate(cr, 0, bob);
  // The leg.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 4);
  cairo_line_to(cr, 0, 17);
  content::SetColour(cr, kFlamingoDeep);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  // The body, turned a little with the facing.
  cairo_save(cr);
  cairo_translate(cr, -fx * 2, 2);
  cairo_rotate(cr, fx * 0.25);
  content::Ellipse(cr, 0, 0, 10, 6.5);
  cairo_restore(cr);
  content::Paint(cr, kFlamingo, Bounds{-fx * 2, 2, 10});
  // A folded wing and the tail feathers, so it reads as a bird from any side.
  cairo_new_path(cr);
  cairo_move_to(cr, -fx * 2 - 6, 0);
  cairo_curve_to(cr, -fx * 2 - 2, -3, -fx * 2 + 5, -2, -fx * 2 + 7, 2);
  cairo_curve_to(cr, -fx * 2 + 3, 5, -fx * 2 - 3, 4, -fx * 2 - 6, 0);
  content::Paint(cr, kFlamingoDeep, Bounds{-fx * 2, 1, 6}, 0.6);
  for (int k = -1; k <= 1; ++k) {
    content::Petal(cr, -fx * 11, 3 + k * 1.5, M_PI + (fx >= 0 ? 0.0 : -M_PI) + k * 0.35, 6, 2.4);
    content::Paint(cr, kFlamingoDeep, Bounds{-fx * 13, 3, 3}, 0.5);
  }
  // The neck: from the shoulder up and over toward the facing.
  // Lowered, the head reaches out past the body toward the facing.
  const double hx = fx * (5 + reach * 14), hy = -16 + reach * 8 + fy * (3 + reach * 13);
  cairo_new_path(cr);
  cairo_move_to(cr, fx * 6, -1);
  cairo_curve_to(cr, fx * 1, -8, -fx * 4, -16 + reach * 4, hx, hy);
  InkedLine(cr, kFlamingo, 2.4);
  // Head and beak.
  content::Circle(cr, hx, hy, 3.0);
  content::Paint(cr, kFlamingo, Bounds{hx, hy, 3.0}, 0.8);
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

void DrawSunflower(cairo_t* cr, double facing, double sway, double pulse, const Rgb& petal = style::kPetalYellow) {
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
  const double r = 9.5 * (1 + pulse * 0.12);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6 + 0.13;
    content::Petal(cr, std::cos(a) * r * 0.45, std::sin(a) * r * 0.45, a, r * 0.75, r * 0.36);
    content::Paint(cr, petal, Bounds{std::cos(a) * r * 0.8, std::sin(a) * r * 0.8, r * 0.4}, 0.7);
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
void DrawBud(cairo_t* cr, double sway, double pulse, const Rgb& kBud = ::kBud) {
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

// --- projectiles -------------------------------------------------------------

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

// --- the cherub and cupid ----------------------------------------------------
// A chubby stone cherub on a little plinth. The fountain cherub tips its urn
// along the facing and pours (`pour` 0..1); cupid has wings and a bow that
// he draws (`pull` 0..1).

constexpr Rgb kMarble = style::FromHex(0xF2EEE6);
constexpr Rgb kCupidSkin = style::FromHex(0xFFD6C2);
constexpr Rgb kHeart = style::FromHex(0xFF4F7A);

void DrawCherub(cairo_t* cr, double facing, double bob, double pour, bool cupid, double pull) {
  const double fx = std::cos(facing), fy = std::sin(facing);
  const Rgb skin = cupid ? kCupidSkin : kMarble;
  content::DropShadow(cr, 0, 17, 12, 3.5);
  // The plinth.
  content::RoundedRect(cr, -9, 9, 18, 8, 2);
  content::Paint(cr, style::kStone, Bounds{0, 13, 9}, 0.8);
  cairo_save(cr);
  cairo_translate(cr, 0, bob + (cupid ? -3 : 0));
  // Wings behind (cupid flutters above his plinth).
  if (cupid) {
    for (int side : {-1, 1}) {
      content::Petal(cr, side * 3, -2, side > 0 ? -0.5 - bob * 0.1 : M_PI + 0.5 + bob * 0.1, 13, 7);
      content::Paint(cr, style::kPetalWhite, Bounds{side * 8.0, -5, 6}, 0.7);
    }
  }
  // Body and head.
  content::Ellipse(cr, 0, 3, 7.5, 7);
  content::Paint(cr, skin, Bounds{0, 3, 7.5});
  const double hx = fx * 1.5, hy = -8 + fy * 0.8;
  content::Circle(cr, hx, hy, 6.5);
  content::Paint(cr, skin, Bounds{hx, hy, 6.5});
  // Curls.
  for (int k = 0; k < 5; ++k) content::Circle(cr, hx - 5 + k * 2.5, hy - 5.5 + (k % 2) * 1.2, 2.0);
  content::Paint(cr, cupid ? style::kGold : content::Darker(kMarble, 0.12), Bounds{hx, hy - 5, 5}, 0.6);
  if (fy > -0.6) {
    content::Eyes(cr, hx + fx * 1.5, hy + 0.5 + fy * 0.5, 2.2, 1.2, fx, fy, 0.6);
    content::Circle(cr, hx + fx * 2.5, hy + 3.5 + fy * 0.5, 1.0);
    content::SetColour(cr, kHeart, 0.8);
    cairo_fill(cr);
  }
  if (!cupid) {
    // The urn on his shoulder, its mouth along the facing, and the water.
    const double ux = fx * 8, uy = -1 + fy * 5;
    cairo_save(cr);
    cairo_translate(cr, ux, uy);
    cairo_rotate(cr, facing - pour * 0.5);
    content::Ellipse(cr, 0, 0, 5, 4);
    cairo_restore(cr);
    content::Paint(cr, style::kBugBlue, Bounds{ux, uy, 5}, 0.7);
    if (pour > 0.05) {
      for (int k = 0; k < 6; ++k) {
        const double t = std::fmod(pour + k / 6.0, 1.0);
        const double d = 5 + t * 13;
        const double px = ux + fx * d, py = uy + fy * d * 0.7 + t * t * 7;
        content::Circle(cr, px, py, 1.9 * (1.1 - t * 0.4));
        content::SetColour(cr, style::kWater, 0.9 - t * 0.5);
        cairo_fill(cr);
      }
    }
  } else {
    // The bow along the facing, its string drawn back by the pull, and an
    // arrow on it.
    const double bx = fx * 9, by = 1 + fy * 6;
    const double px = -fy, py = fx;
    cairo_new_path(cr);
    cairo_move_to(cr, bx + px * 7, by + py * 5);
    cairo_curve_to(cr, bx + fx * 5 + px * 4, by + fy * 4 + py * 3, bx + fx * 5 - px * 4, by + fy * 4 - py * 3,
                   bx - px * 7, by - py * 5);
    InkedLine(cr, style::kGold, 1.8);
    const double sx = bx - fx * pull * 6, sy = by - fy * pull * 4;
    cairo_new_path(cr);
    cairo_move_to(cr, bx + px * 7, by + py * 5);
    cairo_line_to(cr, sx, sy);
    cairo_line_to(cr, bx - px * 7, by - py * 5);
    content::SetColour(cr, style::kPetalWhite);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    if (pull > 0.05) {
      cairo_new_path(cr);
      cairo_move_to(cr, sx, sy);
      cairo_line_to(cr, sx + fx * 12, sy + fy * 9);
      content::SetColour(cr, style::kWood);
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
      content::Circle(cr, sx + fx * 12, sy + fy * 9, 1.8);
      content::PaintFlat(cr, kHeart, 0.5);
    }
  }
  content::Highlight(cr, Bounds{hx, hy, 6}, 0.3);
  cairo_restore(cr);
}

// The cherub's puddle on the lawn, as wide as his reach; ripples run out
// from the middle (`ripple` 0..1), brighter while he pours.
void DrawPuddle(cairo_t* cr, double radius, double ripple, double bright) {
  content::Ellipse(cr, 0, 0, radius, radius * 0.92);
  content::SetColour(cr, style::kWater, 0.22 + 0.1 * bright);
  cairo_fill_preserve(cr);
  content::SetColour(cr, content::Darker(style::kWater, 0.3), 0.45);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  for (int k = 0; k < 3; ++k) {
    const double t = std::fmod(ripple + k / 3.0, 1.0);
    content::Ellipse(cr, 0, 0, radius * t, radius * 0.92 * t);
    content::SetColour(cr, style::kCloud, 0.35 * (1 - t) * (0.6 + 0.4 * bright));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
}

// --- the foxgloves -------------------------------------------------------------
// A tall stem of bell flowers that puffs a cloud of pollen (`puff` 0..1);
// the poison plant is darker, with bigger bells and a greener, meaner cloud.

void DrawFoxglove(cairo_t* cr, double facing, double sway, double puff, bool poison) {
  const double fx = std::cos(facing), fy = std::sin(facing);
  const Rgb bell = poison ? style::FromHex(0x8A3FC0) : style::FromHex(0xD07BEA);
  const Rgb cloud = poison ? style::FromHex(0x9BE05A) : style::FromHex(0xF0C8FF);
  content::DropShadow(cr, 0, 17, 10, 3.5);
  for (int side : {-1, 1}) {
    content::Petal(cr, 0, 14, side > 0 ? -0.3 : M_PI + 0.3, 11, 5);
    content::Paint(cr, poison ? style::kLeafDark : style::kLeaf, Bounds{side * 5.0, 12, 5}, 0.8);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 16);
  cairo_curve_to(cr, 0, 4, sway, -8, sway * 1.5, -20);
  InkedLine(cr, style::kStem, 2.2);
  // Bells down both sides of the stem, opening toward the facing.
  const double size = poison ? 1.25 : 1.0;
  for (int k = 0; k < 5; ++k) {
    const double t = k / 4.0;
    const double x = sway * t * 1.5 + (k % 2 ? 1 : -1) * 3.5 + fx * 2, y = 8 - t * 26;
    const double r = (4.2 - t * 1.6) * size * (1 + puff * 0.15);
    content::Petal(cr, x, y - r * 0.6, M_PI / 2 + fx * 0.4, r * 2, r * 1.4);
    content::Paint(cr, bell, Bounds{x, y, r}, 0.7);
    content::Circle(cr, x + fx * r * 0.3, y + r * 0.6 + fy * 0.5, r * 0.35);
    content::SetColour(cr, content::Darker(bell, 0.5));
    cairo_fill(cr);
  }
  if (fy > -0.5) content::Eyes(cr, sway + fx * 2, -2, 2.0, 1.2, fx, fy, 0.5);
  if (puff > 0.02) {
    for (int k = 0; k < 7; ++k) {
      const double a = k * 2 * M_PI / 7 + puff;
      const double d = 6 + puff * 12;
      content::Circle(cr, fx * 4 + std::cos(a) * d, -4 + std::sin(a) * d * 0.7, 3.5 * (1.2 - puff * 0.5) * size);
    }
    content::SetColour(cr, cloud, 0.55 * (1.1 - puff));
    cairo_fill(cr);
  }
}

// --- the cacti -------------------------------------------------------------------
// A round barrel cactus with ribs, spines and a flower on top; it squashes
// (`squash` 0..1) as it shoots a needle. The sneezing cactus is bigger, has
// a red nose and sneezes with its eyes shut.

void DrawCactus(cairo_t* cr, double facing, double squash, bool sneezing) {
  const double fx = std::cos(facing), fy = std::sin(facing);
  const double big = sneezing ? 1.15 : 1.0;
  const Rgb body = sneezing ? style::FromHex(0x4FB060) : style::FromHex(0x6CC46A);
  content::DropShadow(cr, 0, 17, 12, 3.5);
  // The pot.
  cairo_new_path(cr);
  cairo_move_to(cr, -9, 8);
  cairo_line_to(cr, 9, 8);
  cairo_line_to(cr, 7, 17);
  cairo_line_to(cr, -7, 17);
  cairo_close_path(cr);
  content::Paint(cr, style::kPetalOrange, Bounds{0, 12, 9}, 0.8);
  const double rx = 10 * big * (1 + squash * 0.12), ry = 13 * big * (1 - squash * 0.12);
  const double cy = 8 - ry;
  content::Ellipse(cr, 0, cy, rx, ry);
  content::Paint(cr, body, Bounds{0, cy, ry});
  cairo_new_path(cr);
  for (int k = -1; k <= 1; ++k) {
    cairo_move_to(cr, k * rx * 0.5, cy - ry * 0.9);
    cairo_curve_to(cr, k * rx * 0.75, cy - ry * 0.3, k * rx * 0.75, cy + ry * 0.3, k * rx * 0.5, cy + ry * 0.9);
  }
  content::Ink(cr, 0.6, style::kDetailWidth);
  // Spines.
  cairo_new_path(cr);
  for (int k = 0; k < 12; ++k) {
    const double a = k * 2 * M_PI / 12;
    const double x = std::cos(a) * rx, y = cy + std::sin(a) * ry;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + std::cos(a) * 3, y + std::sin(a) * 3);
  }
  content::SetColour(cr, style::kPetalWhite);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  // The flower on top.
  for (int k = 0; k < 5; ++k) {
    content::Petal(cr, 0, cy - ry, k * 2 * M_PI / 5, 5, 3);
    content::Paint(cr, style::kPetalPink, Bounds{0, cy - ry, 4}, 0.5);
  }
  // A face toward the facing.
  if (fy > -0.6) {
    const double ex = fx * 3, ey = cy + fy * 2;
    if (sneezing && squash > 0.5) {
      cairo_new_path(cr);
      for (int side : {-1, 1}) {
        cairo_move_to(cr, ex + side * 4 - 1.5, ey - 1);
        cairo_line_to(cr, ex + side * 4 + 1.5, ey);
        cairo_line_to(cr, ex + side * 4 - 1.5, ey + 1);
      }
      content::Ink(cr, 0.6, style::kDetailWidth);
    } else {
      content::Eyes(cr, ex, ey - 1, 3.5, 1.7, fx, fy, 0.6);
    }
    if (sneezing) {
      content::Circle(cr, ex + fx * 1.5, ey + 3, 2.4);
      content::Paint(cr, style::kBeetleRed, Bounds{ex, ey + 3, 2.4}, 0.6);
    }
  }
  content::Highlight(cr, Bounds{0, cy, ry}, 0.3);
}

// --- the superflamingo's chick ---------------------------------------------------
// A fluffy flamingo chick that stands at its parent's side (behind and to
// the left of the spot) and blows water bubbles at fliers (`blow` 0..1).

void DrawChick(cairo_t* cr, double facing, double bob, double blow) {
  const double fx = std::cos(facing), fy = std::sin(facing);
  cairo_save(cr);
  cairo_translate(cr, -14, -6);
  content::DropShadow(cr, 0, 11, 6, 2.2);
  cairo_translate(cr, 0, bob);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 4);
  cairo_line_to(cr, 0, 11);
  content::SetColour(cr, kFlamingoDeep);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  content::Circle(cr, 0, 1, 6);
  content::Paint(cr, content::Lighter(kFlamingo, 0.3), Bounds{0, 1, 6}, 0.8);
  const double hx = fx * 3, hy = -6 + fy * 1.5;
  content::Circle(cr, hx, hy, 4);
  content::Paint(cr, content::Lighter(kFlamingo, 0.35), Bounds{hx, hy, 4}, 0.8);
  cairo_new_path(cr);
  cairo_move_to(cr, hx + fx * 3 - fy * 1.2, hy + fy * 2 + 1.2);
  cairo_line_to(cr, hx + fx * 7, hy + fy * 4 + 1);
  cairo_line_to(cr, hx + fx * 3 + fy * 1.2, hy + fy * 2 - 1.2);
  cairo_close_path(cr);
  content::PaintFlat(cr, kBeak, 0.5);
  if (fy > -0.6) content::Eyes(cr, hx + fx, hy - 0.5, 1.6, 1.0, fx, fy, 0.5);
  if (blow > 0.05) {
    const double d = 8 + blow * 8;
    content::Circle(cr, hx + fx * d, hy + fy * d * 0.7 - blow * 3, 1.5 + blow * 2.5);
    content::SetColour(cr, style::kWater, 0.5);
    cairo_fill_preserve(cr);
    content::SetColour(cr, style::kCloud, 0.9);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// --- more projectiles ----------------------------------------------------------

void DrawNeedle(cairo_t* cr, double spin, bool sneeze) {
  if (sneeze) {
    // A green sneeze drop carrying a spine.
    content::Circle(cr, 0, 0, 3.6);
    content::SetColour(cr, style::FromHex(0xB8EE8A), 0.75);
    cairo_fill(cr);
  }
  cairo_save(cr);
  cairo_rotate(cr, spin);
  cairo_new_path(cr);
  cairo_move_to(cr, -4.5, 0);
  cairo_line_to(cr, 4.5, 0);
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke_preserve(cr);
  content::SetColour(cr, style::kPetalWhite);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawBoulder(cairo_t* cr, double spin) {
  cairo_save(cr);
  cairo_rotate(cr, spin);
  content::Ellipse(cr, 0, 0, 5.2, 4.4);
  cairo_restore(cr);
  content::Paint(cr, content::Darker(style::kStone, 0.1), Bounds{0, 0, 5}, 0.6);
  content::Highlight(cr, Bounds{0, 0, 5}, 0.4);
}

void DrawHeartArrow(cairo_t* cr, double wobble) {
  cairo_save(cr);
  cairo_rotate(cr, wobble * 0.15);
  cairo_new_path(cr);
  cairo_move_to(cr, -5, 0);
  cairo_line_to(cr, 3, 0);
  content::SetColour(cr, style::kWood);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 5.5, 0);
  cairo_curve_to(cr, 3, -3.5, 1, -1.5, 2.5, 0);
  cairo_curve_to(cr, 1, 1.5, 3, 3.5, 5.5, 0);
  content::PaintFlat(cr, kHeart, 0.5);
  cairo_restore(cr);
}

void DrawBubble(cairo_t* cr, double phase) {
  const double r = 3.6 + 0.4 * std::sin(2 * M_PI * phase);
  content::Circle(cr, 0, 0, r);
  content::SetColour(cr, style::kWater, 0.45);
  cairo_fill_preserve(cr);
  content::SetColour(cr, style::kCloud, 0.9);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  content::Circle(cr, -1.2, -1.2, 0.9);
  content::SetColour(cr, style::kCloud);
  cairo_fill(cr);
}

void DrawGoldSeed(cairo_t* cr, double spin) {
  content::Circle(cr, 0, 0, 5);
  content::SetColour(cr, style::kGold, 0.3);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_rotate(cr, spin);
  content::Petal(cr, -4, 0, 0, 8, 4.5);
  content::Paint(cr, style::kGold, Bounds{0, 0, 4}, 0.6);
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

// The catalog's portrait loop of a defense: its idle cycle (it bobs or
// sways by itself), large, facing the viewer, on a patch of lawn.
void Portrait(content::Writer& writer, const std::string& movie, const std::function<void(cairo_t*, double)>& idle) {
  content::PortraitLoop loop;
  loop.ground = [](cairo_t* cr) { content::PortraitLawn(cr); };
  loop.unit = [&idle](cairo_t* cr, double phase) {
    cairo_scale(cr, 2.25, 2.25);
    cairo_translate(cr, 0, 1);
    idle(cr, phase);
  };
  loop.bob = 0;
  content::WritePortraitLoop(writer, movie, loop);
}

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
  // The super gnome: a royal coat, a golden hat and a boulder in his sling.
  static constexpr Rgb kSuperCoat = style::FromHex(0x8A4FD8);
  Sheet(writer, "supergnome_idle", kCel, 4, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    DrawGnome(cr, c.facing, Wave(c.phase) * 0.8, 0, kSuperCoat, style::kGold);
  });
  Sheet(writer, "supergnome_fire", kCel, 6, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    const double pull[6] = {0.3, 0.7, 1.0, 0.0, 0.0, 0.1};
    DrawGnome(cr, c.facing, 0, pull[c.cel], kSuperCoat, style::kGold);
  });
  // The cherub pours from his urn (the water leaves at once, every cel),
  // into a puddle as wide as his reach; cupid draws his bow (the arrow
  // flies at cel 2).
  Sheet(writer, "cherub_idle", kCel, 4, kFacings,
        [](cairo_t* cr, const content::CelInfo& c) { DrawCherub(cr, c.facing, Wave(c.phase) * 0.6, 0, false, 0); });
  Sheet(writer, "cherub_fire", kCel, 4, kFacings,
        [](cairo_t* cr, const content::CelInfo& c) { DrawCherub(cr, c.facing, 0, 0.1 + c.phase, false, 0); });
  {
    const int puddle = 144;
    for (int fire = 0; fire < 2; ++fire) {
      const content::SheetLayout layout{puddle, puddle, 4, 1};
      content::Picture sheet(layout.Width(), layout.Height());
      content::DrawSheet(sheet, layout, [fire](cairo_t* cr, const content::CelInfo& c) {
        DrawPuddle(cr, 64, c.phase, fire);
      });
      const std::string name = fire ? "images/def/cherub_puddle_fire" : "images/def/cherub_puddle_idle";
      writer.WritePictureWithAlpha(name + ".png", name + "_a.png", sheet);
    }
  }
  Sheet(writer, "cupid_idle", kCel, 4, kFacings,
        [](cairo_t* cr, const content::CelInfo& c) { DrawCherub(cr, c.facing, Wave(c.phase) * 1.2, 0, true, 0); });
  Sheet(writer, "cupid_fire", kCel, 4, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    const double pull[4] = {0.5, 1.0, 0.0, 0.0};
    DrawCherub(cr, c.facing, 0, 0, true, pull[c.cel]);
  });
  // The superflamingo: deeper pink, taller; its chick at its side.
  static constexpr Rgb kSuperPink = style::FromHex(0xFF6FA0);
  static constexpr Rgb kSuperDeep = style::FromHex(0xD8407A);
  auto super = [=](cairo_t* cr, double facing, double reach, double bob, double spray) {
    cairo_save(cr);
    cairo_translate(cr, 0, 17);
    cairo_scale(cr, 1.12, 1.12);
    cairo_translate(cr, 0, -17);
    DrawFlamingo(cr, facing, reach, bob, spray, kSuperPink, kSuperDeep);
    cairo_restore(cr);
  };
  Sheet(writer, "superflamingo_idle", kCel, 4, kFacings, [&](cairo_t* cr, const content::CelInfo& c) {
    super(cr, c.facing, 0.05 + 0.05 * Wave(c.phase), Wave(c.phase) * 0.6, -1);
  });
  Sheet(writer, "superflamingo_rampup", kCel, 4, kFacings,
        [&](cairo_t* cr, const content::CelInfo& c) { super(cr, c.facing, (c.cel + 1) / 4.0, 0, -1); });
  Sheet(writer, "superflamingo_rampdown", kCel, 4, kFacings,
        [&](cairo_t* cr, const content::CelInfo& c) { super(cr, c.facing, 1.0 - (c.cel + 1) / 4.0, 0, -1); });
  Sheet(writer, "superflamingo_attack", kCel, 4, kFacings,
        [&](cairo_t* cr, const content::CelInfo& c) { super(cr, c.facing, 1.0, 0, c.phase); });
  Sheet(writer, "chick_idle", kCel, 4, kFacings,
        [](cairo_t* cr, const content::CelInfo& c) { DrawChick(cr, c.facing, Wave(c.phase) * 0.6, 0); });
  Sheet(writer, "chick_fire", kCel, 4, kFacings, [](cairo_t* cr, const content::CelInfo& c) {
    const double blow[4] = {0.3, 0.7, 1.0, 0.0};
    DrawChick(cr, c.facing, 0, blow[c.cel]);
  });
  // The plants and their buds: the foxglove and the poison plant puff (an
  // instant attack), the cacti shoot at cel 2, the super sunflower glows.
  const double burst[4] = {0.5, 1.0, 0.3, 0.0};
  struct Plant {
    const char* name;
    std::function<void(cairo_t*, double facing, double sway, double pulse)> draw;
    Rgb bud;
  };
  const Plant plants[] = {
      {"digitalis", [](cairo_t* cr, double f, double s, double p) { DrawFoxglove(cr, f, s, p, false); },
       style::FromHex(0xD07BEA)},
      {"cactus", [](cairo_t* cr, double f, double s, double p) { (void)s; DrawCactus(cr, f, p, false); },
       style::kPetalPink},
      {"supersunflower",
       [](cairo_t* cr, double f, double s, double p) {
         cairo_save(cr);
         cairo_translate(cr, 0, 17);
         cairo_scale(cr, 1.15, 1.15);
         cairo_translate(cr, 0, -17);
         DrawSunflower(cr, f, s, p, style::kPetalOrange);
         cairo_restore(cr);
       },
       style::kGold},
      {"poisonplant", [](cairo_t* cr, double f, double s, double p) { DrawFoxglove(cr, f, s, p, true); },
       style::FromHex(0x8A3FC0)},
      {"sneezingcactus", [](cairo_t* cr, double f, double s, double p) { (void)s; DrawCactus(cr, f, p, true); },
       style::kBeetleRed},
  };
  for (const Plant& plant : plants) {
    const std::string name = plant.name;
    Sheet(writer, name + "_idle", kCel, 4, kFacings,
          [&plant](cairo_t* cr, const content::CelInfo& c) { plant.draw(cr, c.facing, Wave(c.phase) * 1.2, 0); });
    Sheet(writer, name + "_fire", kCel, 4, kFacings,
          [&](cairo_t* cr, const content::CelInfo& c) { plant.draw(cr, c.facing, 0, burst[c.cel]); });
    Sheet(writer, name + "_bud_idle", kCel, 4, 1,
          [&plant](cairo_t* cr, const content::CelInfo& c) { DrawBud(cr, Wave(c.phase) * 1.2, 0, plant.bud); });
    Sheet(writer, name + "_bud_fire", kCel, 4, 1,
          [&](cairo_t* cr, const content::CelInfo& c) { DrawBud(cr, 0, burst[c.cel], plant.bud); });
    Single(writer, "images/def/" + name, 64, 64, 1.25, [&plant](cairo_t* cr) { plant.draw(cr, M_PI / 2, 0, 0); });
  }
  Single(writer, "images/def/cherub", 64, 64, 1.25, [](cairo_t* cr) { DrawCherub(cr, M_PI / 2, 0, 0, false, 0); });
  Single(writer, "images/def/cupid", 64, 64, 1.25, [](cairo_t* cr) { DrawCherub(cr, M_PI / 2, 0, 0, true, 0); });
  Single(writer, "images/def/supergnome", 64, 64, 1.25,
         [](cairo_t* cr) { DrawGnome(cr, M_PI / 2, 0, 0, kSuperCoat, style::kGold); });
  Single(writer, "images/def/superflamingo", 64, 64, 1.25, [&](cairo_t* cr) { super(cr, M_PI / 2, 0.1, 0, -1); });
  Single(writer, "images/def/chick", 64, 64, 1.25, [](cairo_t* cr) { DrawChick(cr, M_PI / 2, 0, 0); });
  // More projectiles, 4 cels of 12 x 12.
  {
    const content::SheetLayout layout{12, 12, 4, 1};
    const std::pair<const char*, std::function<void(cairo_t*, double)>> shots[] = {
        {"needle", [](cairo_t* cr, double p) { DrawNeedle(cr, p * M_PI, false); }},
        {"sneeze", [](cairo_t* cr, double p) { DrawNeedle(cr, p * M_PI, true); }},
        {"boulder", [](cairo_t* cr, double p) { DrawBoulder(cr, p * M_PI); }},
        {"heartarrow", [](cairo_t* cr, double p) { DrawHeartArrow(cr, Wave(p)); }},
        {"bubble", [](cairo_t* cr, double p) { DrawBubble(cr, p); }},
        {"goldseed", [](cairo_t* cr, double p) { DrawGoldSeed(cr, p * 2 * M_PI); }},
    };
    for (const auto& [name, draw] : shots) {
      content::Picture sheet(layout.Width(), layout.Height());
      content::DrawSheet(sheet, layout, [&draw](cairo_t* cr, const content::CelInfo& c) { draw(cr, c.phase); });
      writer.WritePictureWithAlpha(std::string("images/def/") + name + ".png",
                                   std::string("images/def/") + name + "_a.png", sheet);
    }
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

  // The catalog's portrait loops (movies/extras/), as the catalog names them;
  // the super flamingo's chick stands at its side.
  Portrait(writer, "gnome", [](cairo_t* cr, double p) { DrawGnome(cr, M_PI / 2, Wave(p) * 0.8, 0); });
  Portrait(writer, "Super Gnome",
           [](cairo_t* cr, double p) { DrawGnome(cr, M_PI / 2, Wave(p) * 0.8, 0, kSuperCoat, style::kGold); });
  Portrait(writer, "Flamingo",
           [](cairo_t* cr, double p) { DrawFlamingo(cr, M_PI / 2, 0.05 + 0.05 * Wave(p), Wave(p) * 0.6, -1); });
  Portrait(writer, "Super Flamingo", [&](cairo_t* cr, double p) {
    cairo_save(cr);
    cairo_translate(cr, -12, 4);
    cairo_scale(cr, 0.6, 0.6);
    DrawChick(cr, M_PI / 2, Wave(p + 0.25) * 0.6, 0);
    cairo_restore(cr);
    cairo_translate(cr, 4, -2);
    cairo_scale(cr, 0.9, 0.9);
    super(cr, M_PI / 2, 0.05 + 0.05 * Wave(p), Wave(p) * 0.6, -1);
  });
  Portrait(writer, "Cherub", [](cairo_t* cr, double p) { DrawCherub(cr, M_PI / 2, Wave(p) * 0.6, 0, false, 0); });
  Portrait(writer, "Cupid", [](cairo_t* cr, double p) { DrawCherub(cr, M_PI / 2, Wave(p) * 1.2, 0, true, 0); });
  Portrait(writer, "Sunflower", [](cairo_t* cr, double p) { DrawSunflower(cr, M_PI / 2, Wave(p) * 1.2, 0); });
  const std::pair<const char*, const char*> plantMovies[] = {{"digitalis", "Nightbells"},
                                                             {"cactus", "Cactus"},
                                                             {"supersunflower", "Super Sunflower"},
                                                             {"poisonplant", "Hellsbells"},
                                                             {"sneezingcactus", "Super Cactus"}};
  for (const auto& [name, movie] : plantMovies) {
    for (const Plant& plant : plants) {
      if (std::string(plant.name) != name) continue;
      // A cactus does not sway: it breathes, squashing a little.
      const bool cactus = std::string(name).find("cactus") != std::string::npos;
      Portrait(writer, movie, [&plant, cactus](cairo_t* cr, double p) {
        plant.draw(cr, M_PI / 2, Wave(p) * 1.2, cactus ? 0.12 * (1 + Wave(p)) : 0);
      });
    }
  }

  if (!writer.Finish(stamp)) return 1;
  std::printf("defense_pictures: %zu files, %d rewritten\n", writer.Files().size(), writer.Rewritten());
  return 0;
}
