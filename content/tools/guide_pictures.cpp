// The pictures that guide the player, in the house style of kit/Style.h: the
// tutorial narrators' portraits, the pages' illustrations and the callout
// arrow; the wave-warning sign with its five icons (JPEG colour pictures with
// PNG alpha masks); and the large "waves left" notices.
//
//   guide_pictures CONTENT_FOLDER STAMP
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "content/tools/kit/Output.h"
#include "content/tools/kit/Paint.h"
#include "content/tools/kit/Picture.h"

namespace {

namespace style = content::style;
using content::Bounds;
using content::Rgb;

// A round frame of wood around a sky-blue ground: every portrait sits in one.
void PortraitGround(cairo_t* cr, double s) {
  content::Circle(cr, s / 2, s / 2, s * 0.46);
  content::Paint(cr, style::kWood, Bounds{s / 2, s / 2, s * 0.46});
  content::Circle(cr, s / 2, s / 2, s * 0.40);
  content::VerticalGradient(cr, s * 0.1, s * 0.9, style::kSkyTop, style::kSkyLow);
  cairo_new_path(cr);
  // A strip of lawn at the bottom of the round window.
  cairo_save(cr);
  content::Circle(cr, s / 2, s / 2, s * 0.40);
  cairo_clip(cr);
  content::Ellipse(cr, s / 2, s * 0.98, s * 0.6, s * 0.22);
  content::SetColour(cr, style::kGrass);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Old Bramble, the gardener who explains the game: a round face, a white
// beard and a straw hat with a flower.
void Gardener(cairo_t* cr, double s) {
  PortraitGround(cr, s);
  const double cx = s / 2, cy = s * 0.56;
  cairo_save(cr);
  content::Circle(cr, s / 2, s / 2, s * 0.40);
  cairo_clip(cr);
  // Shoulders in green overalls.
  content::Ellipse(cr, cx, s * 0.98, s * 0.32, s * 0.2);
  content::Paint(cr, style::kLeafDark, Bounds{cx, s * 0.95, s * 0.3});
  cairo_restore(cr);
  // Beard, face, nose.
  const double beard[] = {cx - s * 0.2, cy,          cx - s * 0.14, cy + s * 0.2, cx, cy + s * 0.27,
                          cx + s * 0.14, cy + s * 0.2, cx + s * 0.2,  cy};
  content::SmoothLoop(cr, beard, 5);
  content::Paint(cr, style::kPetalWhite, Bounds{cx, cy + s * 0.1, s * 0.2});
  content::Circle(cr, cx, cy - s * 0.02, s * 0.17);
  content::Paint(cr, content::Mix(style::kPetalOrange, style::kPetalWhite, 0.55), Bounds{cx, cy, s * 0.17});
  content::Eyes(cr, cx, cy - s * 0.05, s * 0.065, s * 0.032, 0.2, 0.1);
  content::Circle(cr, cx, cy + s * 0.03, s * 0.04);
  content::Paint(cr, content::Mix(style::kPetalPink, style::kPetalOrange, 0.5), Bounds{cx, cy + s * 0.03, s * 0.04});
  // The smile.
  cairo_arc(cr, cx, cy + s * 0.05, s * 0.07, 0.35, M_PI - 0.35);
  content::Ink(cr, 1.0, style::kDetailWidth);
  // The straw hat: brim, crown, band and a pink flower.
  content::Ellipse(cr, cx, cy - s * 0.15, s * 0.27, s * 0.07);
  content::Paint(cr, style::kPetalYellow, Bounds{cx, cy - s * 0.15, s * 0.27});
  const double crown[] = {cx - s * 0.15, cy - s * 0.16, cx - s * 0.12, cy - s * 0.3, cx, cy - s * 0.34,
                          cx + s * 0.12, cy - s * 0.3,  cx + s * 0.15, cy - s * 0.16};
  content::SmoothLoop(cr, crown, 5);
  content::Paint(cr, style::kPetalYellow, Bounds{cx, cy - s * 0.25, s * 0.15});
  cairo_rectangle(cr, cx - s * 0.145, cy - s * 0.2, s * 0.29, s * 0.04);
  content::PaintFlat(cr, style::kBeetleRed);
  for (int p = 0; p < 5; ++p) {
    content::Petal(cr, cx + s * 0.1, cy - s * 0.2, p * 2 * M_PI / 5, s * 0.06, s * 0.04);
    content::PaintFlat(cr, style::kPetalPink, 0.6);
  }
  content::Circle(cr, cx + s * 0.1, cy - s * 0.2, s * 0.018);
  content::PaintFlat(cr, style::kFlowerHeart, 0.6);
}

// Dot, the ladybug who speaks for the bugs: a round red shell with spots.
void Ladybug(cairo_t* cr, double s) {
  PortraitGround(cr, s);
  const double cx = s / 2, cy = s * 0.58;
  content::Circle(cr, cx, cy - s * 0.2, s * 0.12);
  content::Paint(cr, style::kBeetleShell, Bounds{cx, cy - s * 0.2, s * 0.12});
  for (int side : {-1, 1}) {
    cairo_move_to(cr, cx + side * s * 0.05, cy - s * 0.3);
    cairo_curve_to(cr, cx + side * s * 0.08, cy - s * 0.38, cx + side * s * 0.14, cy - s * 0.38, cx + side * s * 0.15,
                   cy - s * 0.36);
    content::Ink(cr);
    content::Circle(cr, cx + side * s * 0.15, cy - s * 0.36, s * 0.025);
    content::PaintFlat(cr, style::kBeetleShell);
  }
  content::Eyes(cr, cx, cy - s * 0.22, s * 0.05, s * 0.035, 0.0, 0.2);
  content::Circle(cr, cx, cy + s * 0.04, s * 0.24);
  content::Paint(cr, style::kBeetleRed, Bounds{cx, cy + s * 0.04, s * 0.24});
  cairo_move_to(cr, cx, cy - s * 0.2);
  cairo_line_to(cr, cx, cy + s * 0.28);
  content::Ink(cr);
  const double spots[][3] = {{-0.12, -0.04, 0.05}, {0.12, -0.04, 0.05}, {-0.1, 0.12, 0.04}, {0.1, 0.12, 0.04}};
  for (const auto& spot : spots) {
    content::Circle(cr, cx + spot[0] * s, cy + spot[1] * s, spot[2] * s);
    content::PaintFlat(cr, style::kBeetleShell, 0.6);
  }
  content::Highlight(cr, Bounds{cx, cy + s * 0.04, s * 0.24});
}

// An illustration's card: a pale rounded panel the drawing sits on.
void Card(cairo_t* cr, double w, double h) {
  content::RoundedRect(cr, 3, 3, w - 6, h - 6, 12);
  content::VerticalGradient(cr, 3, h - 3, content::Lighter(style::kSkyLow, 0.4), style::kGrassLight);
  content::Ink(cr);
}

// A little gnome on a stone: the shop's first defense.
void Gnome(cairo_t* cr, double x, double y, double s) {
  content::DropShadow(cr, x, y + s * 0.5, s * 0.4, s * 0.1);
  content::Ellipse(cr, x, y + s * 0.2, s * 0.3, s * 0.3);
  content::Paint(cr, style::kBugBlue, Bounds{x, y + s * 0.2, s * 0.3});
  content::Circle(cr, x, y - s * 0.12, s * 0.2);
  content::Paint(cr, content::Mix(style::kPetalOrange, style::kPetalWhite, 0.55), Bounds{x, y - s * 0.12, s * 0.2});
  cairo_move_to(cr, x - s * 0.24, y - s * 0.2);
  cairo_line_to(cr, x, y - s * 0.75);
  cairo_line_to(cr, x + s * 0.24, y - s * 0.2);
  cairo_close_path(cr);
  content::Paint(cr, style::kBeetleRed, Bounds{x, y - s * 0.4, s * 0.3});
  content::Eyes(cr, x, y - s * 0.1, s * 0.07, s * 0.04, 0.3, 0.0);
}

// A bud on a stem with two leaves.
void Bud(cairo_t* cr, double x, double y, double s) {
  cairo_move_to(cr, x, y + s * 0.5);
  cairo_curve_to(cr, x - s * 0.1, y + s * 0.2, x + s * 0.1, y, x, y - s * 0.2);
  content::SetColour(cr, style::kStem);
  cairo_set_line_width(cr, s * 0.08);
  cairo_stroke(cr);
  for (double a : {-0.5, M_PI + 0.5}) {
    content::Petal(cr, x, y + s * 0.2, a, s * 0.35, s * 0.16);
    content::Paint(cr, style::kLeaf, Bounds{x, y + s * 0.2, s * 0.3});
  }
  const double bud[] = {x - s * 0.16, y - s * 0.25, x, y - s * 0.62, x + s * 0.16, y - s * 0.25, x, y - s * 0.14};
  content::SmoothLoop(cr, bud, 4);
  content::Paint(cr, style::kPetalPink, Bounds{x, y - s * 0.35, s * 0.2});
}

// The lab's flask with bubbling green drops.
void Flask(cairo_t* cr, double x, double y, double s) {
  cairo_move_to(cr, x - s * 0.08, y - s * 0.45);
  cairo_line_to(cr, x - s * 0.08, y - s * 0.15);
  cairo_line_to(cr, x - s * 0.32, y + s * 0.38);
  cairo_curve_to(cr, x - s * 0.34, y + s * 0.46, x + s * 0.34, y + s * 0.46, x + s * 0.32, y + s * 0.38);
  cairo_line_to(cr, x + s * 0.08, y - s * 0.15);
  cairo_line_to(cr, x + s * 0.08, y - s * 0.45);
  cairo_close_path(cr);
  content::Paint(cr, content::Lighter(style::kWater, 0.5), Bounds{x, y, s * 0.4});
  cairo_move_to(cr, x - s * 0.24, y + s * 0.2);
  cairo_line_to(cr, x - s * 0.32, y + s * 0.38);
  cairo_curve_to(cr, x - s * 0.34, y + s * 0.46, x + s * 0.34, y + s * 0.46, x + s * 0.32, y + s * 0.38);
  cairo_line_to(cr, x + s * 0.24, y + s * 0.2);
  cairo_close_path(cr);
  content::Paint(cr, style::kManna, Bounds{x, y + s * 0.3, s * 0.3});
  for (int b = 0; b < 3; ++b) {
    content::Circle(cr, x + (b - 1) * s * 0.1, y - s * 0.55 - b * s * 0.08, s * (0.05 + b * 0.01));
    content::PaintFlat(cr, style::kManna, 0.6);
  }
}

// A bug house: a little wooden box on a post, a round door.
void BugHouse(cairo_t* cr, double x, double y, double s) {
  cairo_rectangle(cr, x - s * 0.04, y + s * 0.1, s * 0.08, s * 0.4);
  content::PaintFlat(cr, content::Darker(style::kWood, 0.2));
  cairo_move_to(cr, x - s * 0.3, y - s * 0.15);
  cairo_line_to(cr, x, y - s * 0.45);
  cairo_line_to(cr, x + s * 0.3, y - s * 0.15);
  cairo_close_path(cr);
  content::Paint(cr, style::kBeetleRed, Bounds{x, y - s * 0.3, s * 0.3});
  cairo_rectangle(cr, x - s * 0.24, y - s * 0.15, s * 0.48, s * 0.3);
  content::Paint(cr, style::kWood, Bounds{x, y, s * 0.3});
  content::Circle(cr, x, y, s * 0.08);
  content::PaintFlat(cr, style::kBeetleShell);
}

// A path across a card, bending through the heights given (shares of h).
void CardPath(cairo_t* cr, double w, double h, const double (&y)[4], double width) {
  cairo_move_to(cr, 0, h * y[0]);
  cairo_curve_to(cr, w * 0.3, h * y[1], w * 0.6, h * y[2], w, h * y[3]);
  content::SetColour(cr, style::kPath);
  cairo_set_line_width(cr, h * width);
  cairo_stroke(cr);
}

// A wave of beetles marching along a path toward a flower.
void Waves(cairo_t* cr, double w, double h) {
  CardPath(cr, w, h, {0.7, 0.5, 0.9, 0.6}, 0.22);
  for (int b = 0; b < 3; ++b) {
    const double x = w * (0.15 + b * 0.17), y = h * (0.62 + (b % 2) * 0.06);
    content::Ellipse(cr, x, y, h * 0.1, h * 0.08);
    content::Paint(cr, style::kBeetleRed, Bounds{x, y, h * 0.1});
    content::Eyes(cr, x + h * 0.07, y - h * 0.03, h * 0.03, h * 0.025, 1.0, 0.0);
  }
  const double fx = w * 0.82, fy = h * 0.45;
  for (int p = 0; p < 6; ++p) {
    content::Petal(cr, fx, fy, p * M_PI / 3, h * 0.16, h * 0.1);
    content::Paint(cr, style::kPetalViolet, Bounds{fx, fy, h * 0.16});
  }
  content::Circle(cr, fx, fy, h * 0.05);
  content::PaintFlat(cr, style::kFlowerHeart);
}

// The callout: a bright, bobbing arrow pointing left (toward the shop).
void Arrow(cairo_t* cr, double w, double h) {
  cairo_move_to(cr, 4, h / 2);
  cairo_line_to(cr, w * 0.45, 4);
  cairo_line_to(cr, w * 0.45, h * 0.3);
  cairo_line_to(cr, w - 4, h * 0.3);
  cairo_line_to(cr, w - 4, h * 0.7);
  cairo_line_to(cr, w * 0.45, h * 0.7);
  cairo_line_to(cr, w * 0.45, h - 4);
  cairo_close_path(cr);
  content::Paint(cr, style::kGold, Bounds{w / 2, h / 2, w / 2});
}

// The wave-warning sign: a round wooden board with a red rim.
void SignBoard(cairo_t* cr, double s) {
  content::DropShadow(cr, s / 2, s * 0.92, s * 0.3, s * 0.06);
  content::Circle(cr, s / 2, s / 2, s * 0.44);
  content::Paint(cr, style::kWarning, Bounds{s / 2, s / 2, s * 0.44});
  content::Circle(cr, s / 2, s / 2, s * 0.35);
  content::Paint(cr, style::kPanel, Bounds{s / 2, s / 2, s * 0.35});
}

// The icons sit on the board: kinds in the middle, speeds at the lower right.
void CrawlerIcon(cairo_t* cr, double s) {
  const double cx = s * 0.46, cy = s * 0.5;
  for (int leg = -1; leg <= 1; ++leg) {
    cairo_move_to(cr, cx + leg * s * 0.08, cy);
    cairo_line_to(cr, cx + leg * s * 0.11, cy + s * 0.14);
    content::Ink(cr);
  }
  content::Ellipse(cr, cx, cy, s * 0.16, s * 0.11);
  content::Paint(cr, style::kBeetleRed, Bounds{cx, cy, s * 0.16});
  content::Circle(cr, cx + s * 0.15, cy - s * 0.02, s * 0.06);
  content::PaintFlat(cr, style::kBeetleShell);
}
void FlierIcon(cairo_t* cr, double s) {
  const double cx = s * 0.46, cy = s * 0.52;
  for (double a : {-2.2, -0.9}) {
    content::Petal(cr, cx, cy - s * 0.02, a, s * 0.2, s * 0.12);
    content::Paint(cr, content::Lighter(style::kBugBlue, 0.5), Bounds{cx, cy - s * 0.1, s * 0.15});
  }
  content::Ellipse(cr, cx, cy + s * 0.04, s * 0.12, s * 0.07);
  content::Paint(cr, style::kBugGreen, Bounds{cx, cy, s * 0.12});
}
void BossIcon(cairo_t* cr, double s) {
  const double cx = s / 2, cy = s * 0.52;
  cairo_move_to(cr, cx - s * 0.2, cy + s * 0.1);
  cairo_line_to(cr, cx - s * 0.22, cy - s * 0.12);
  cairo_line_to(cr, cx - s * 0.1, cy - s * 0.02);
  cairo_line_to(cr, cx, cy - s * 0.18);
  cairo_line_to(cr, cx + s * 0.1, cy - s * 0.02);
  cairo_line_to(cr, cx + s * 0.22, cy - s * 0.12);
  cairo_line_to(cr, cx + s * 0.2, cy + s * 0.1);
  cairo_close_path(cr);
  content::Paint(cr, style::kGold, Bounds{cx, cy, s * 0.2});
  content::Eyes(cr, cx, cy + s * 0.02, s * 0.07, s * 0.035, 0.0, 0.3);
}
void SpeedIcon(cairo_t* cr, double s, bool fast) {
  const double cx = s * 0.74, cy = s * 0.74, r = s * 0.15;
  content::Circle(cr, cx, cy, r);
  content::Paint(cr, fast ? style::kPetalOrange : style::kBugBlue, Bounds{cx, cy, r});
  if (fast) {
    for (int c = 0; c < 2; ++c) {
      const double x = cx - r * 0.45 + c * r * 0.5;
      cairo_move_to(cr, x, cy - r * 0.5);
      cairo_line_to(cr, x + r * 0.45, cy);
      cairo_line_to(cr, x, cy + r * 0.5);
      content::Ink(cr, 1.0, 2.0);
    }
  } else {
    // A snail's shell.
    cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI * 0.85);
    content::Ink(cr, 1.0, 1.6);
    cairo_arc(cr, cx, cy, r * 0.22, 0, 2 * M_PI);
    content::Ink(cr, 1.0, 1.4);
  }
}

// A sign picture as the game reads it: the colour as JPEG on the board's
// colour (so that no black shows at the soft edges), the alpha as PNG.
bool WriteSign(content::Writer& writer, const std::string& base, int size, void (*draw)(cairo_t*, double)) {
  content::Picture picture(size, size);
  draw(picture.Cr(), size);
  content::Picture backed(size, size);
  content::SetColour(backed.Cr(), style::kPanel);
  cairo_paint(backed.Cr());
  cairo_set_source_surface(backed.Cr(), picture.Surface(), 0, 0);
  cairo_paint(backed.Cr());
  return writer.Write("images/" + base + ".jpg", backed.EncodeJpeg(92)) &&
         writer.Write("images/" + base + "_alpha.png", picture.EncodeAlphaPng());
}

// "N waves left!" on a wooden plaque with flowers at its ends.
void WavesLeftPlaque(cairo_t* cr, double w, double h, int left) {
  content::RoundedRect(cr, 6, 8, w - 12, h - 16, h * 0.3);
  content::Paint(cr, style::kWood, Bounds{w / 2, h / 2, w / 2});
  content::RoundedRect(cr, 16, 16, w - 32, h - 32, h * 0.22);
  content::Paint(cr, style::kPanel, Bounds{w / 2, h / 2, w / 2});
  for (double fx : {20.0, w - 20}) {
    for (int p = 0; p < 5; ++p) {
      content::Petal(cr, fx, h / 2, p * 2 * M_PI / 5, h * 0.2, h * 0.13);
      content::Paint(cr, style::kPetalPink, Bounds{fx, h / 2, h * 0.2});
    }
    content::Circle(cr, fx, h / 2, h * 0.07);
    content::PaintFlat(cr, style::kFlowerHeart);
  }
  char text[48];
  if (left == 1) {
    std::snprintf(text, sizeof text, "Final wave!");
  } else {
    std::snprintf(text, sizeof text, "%d waves left!", left);
  }
  content::Lettering(cr, text, w / 2, h / 2, h * 0.36, left == 1 ? style::kWarning : style::kLeafDark);
}

// A level's little picture: its garden under the sky of its area (the
// garden, the orchard, the hillside), a path, a flower of its own colour and
// its number on a stone.
void LevelIcon(cairo_t* cr, double w, double h, int level) {
  const int area = level / 5;
  const Rgb skies[] = {style::kSkyTop, content::Mix(style::kSkyTop, style::kPetalOrange, 0.35),
                       content::Mix(style::kSkyTop, style::kShadeTint, 0.45)};
  const Rgb flowers[] = {style::kPetalPink, style::kPetalYellow, style::kPetalViolet, style::kPetalWhite,
                         style::kPetalOrange};
  content::RoundedRect(cr, 2, 2, w - 4, h - 4, 8);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  content::VerticalGradient(cr, 2, h * 0.55, skies[area], style::kSkyLow);
  cairo_new_path(cr);
  content::Ellipse(cr, w * (0.3 + 0.05 * (level % 3)), h * 0.62, w * 0.5, h * 0.2);
  content::SetColour(cr, area == 2 ? style::kHillFar : style::kHillNear);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, h * 0.6, w, h * 0.4);
  content::VerticalGradient(cr, h * 0.6, h, style::kGrassLight, style::kGrassDark);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, h * (0.75 + 0.03 * (level % 4)));
  cairo_curve_to(cr, w * 0.3, h * 0.65, w * 0.5, h * 0.95, w, h * 0.8);
  content::SetColour(cr, style::kPath);
  cairo_set_line_width(cr, h * 0.1);
  cairo_stroke(cr);
  cairo_restore(cr);
  content::RoundedRect(cr, 2, 2, w - 4, h - 4, 8);
  content::Ink(cr);
  const double fx = w * 0.72, fy = h * 0.55, r = h * 0.13;
  cairo_move_to(cr, fx, fy);
  cairo_line_to(cr, fx, h * 0.82);
  content::SetColour(cr, style::kStem);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  for (int p = 0; p < 5; ++p) {
    content::Petal(cr, fx, fy, p * 2 * M_PI / 5 + level, r * 1.4, r);
    content::Paint(cr, flowers[level % 5], Bounds{fx, fy, r * 1.4}, 0.6);
  }
  content::Circle(cr, fx, fy, r * 0.4);
  content::PaintFlat(cr, style::kFlowerHeart, 0.6);
  content::Circle(cr, w * 0.2, h * 0.3, h * 0.2);
  content::Paint(cr, style::kStone, Bounds{w * 0.2, h * 0.3, h * 0.2}, 0.8);
  char number[8];
  std::snprintf(number, sizeof number, "%d", level + 1);
  content::Lettering(cr, number, w * 0.2, h * 0.3, h * 0.24, style::kPanel);
}

// A path that forks in two, with a pointing sign where it parts.
void Fork(cairo_t* cr, double w, double h) {
  for (const double endY : {h * 0.28, h * 0.8}) {
    cairo_move_to(cr, 0, h * 0.58);
    cairo_curve_to(cr, w * 0.35, h * 0.58, w * 0.5, endY, w, endY);
  }
  content::SetColour(cr, style::kPath);
  cairo_set_line_width(cr, h * 0.16);
  cairo_stroke(cr);
  const double x = w * 0.42, y = h * 0.55;
  cairo_rectangle(cr, x - 2, y - h * 0.38, 4, h * 0.38);
  content::PaintFlat(cr, content::Darker(style::kWood, 0.2));
  cairo_move_to(cr, x - w * 0.1, y - h * 0.4);
  cairo_line_to(cr, x + w * 0.08, y - h * 0.4);
  cairo_line_to(cr, x + w * 0.12, y - h * 0.31);
  cairo_line_to(cr, x + w * 0.08, y - h * 0.22);
  cairo_line_to(cr, x - w * 0.1, y - h * 0.22);
  cairo_close_path(cr);
  content::Paint(cr, style::kWood, Bounds{x, y - h * 0.31, w * 0.1});
  for (int b = 0; b < 2; ++b) {
    cairo_save(cr);
    cairo_translate(cr, w * (0.02 + 0.14 * b), h * 0.32);
    CrawlerIcon(cr, h * 0.5);
    cairo_restore(cr);
  }
}

// Fliers crossing over a hedge while a crawler keeps to the path below.
void Fliers(cairo_t* cr, double w, double h) {
  cairo_move_to(cr, 0, h * 0.88);
  cairo_line_to(cr, w, h * 0.88);
  content::SetColour(cr, style::kPath);
  cairo_set_line_width(cr, h * 0.16);
  cairo_stroke(cr);
  for (int bush = 0; bush < 9; ++bush) {
    const double x = w * (0.04 + bush * 0.115), y = h * (0.66 + 0.03 * (bush % 2));
    content::Circle(cr, x, y, h * 0.15);
    content::Paint(cr, style::kLeaf, Bounds{x, y, h * 0.15});
  }
  const double at[][2] = {{0.2, 0.28}, {0.48, 0.4}, {0.74, 0.24}};  // the fliers' middles
  const double s = h * 0.62;
  for (const auto& f : at) {
    cairo_save(cr);
    cairo_translate(cr, w * f[0] - s * 0.46, h * f[1] - s * 0.52);
    FlierIcon(cr, s);
    cairo_restore(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, w * 0.82 - h * 0.2, h * 0.86 - h * 0.22);
  CrawlerIcon(cr, h * 0.44);
  cairo_restore(cr);
}

// A boss: a huge crowned beetle with little ones trailing behind.
void Boss(cairo_t* cr, double w, double h) {
  CardPath(cr, w, h, {0.74, 0.6, 0.9, 0.7}, 0.2);
  for (int b = 0; b < 2; ++b) {
    cairo_save(cr);
    cairo_translate(cr, w * (0.04 + 0.13 * b), h * 0.42);
    CrawlerIcon(cr, h * 0.42);
    cairo_restore(cr);
  }
  // The big one's body in the middle, its crown on its head.
  const double big = h * 1.4;
  cairo_save(cr);
  cairo_translate(cr, w * 0.5 - big * 0.46, h * 0.55 - big * 0.5);
  CrawlerIcon(cr, big);
  cairo_restore(cr);
  const double crown = h * 0.4;
  cairo_save(cr);
  cairo_translate(cr, w * 0.5 + big * 0.15 - crown * 0.5, h * 0.45 - crown * 0.62);
  BossIcon(cr, crown);
  cairo_restore(cr);
}

}  // namespace

int main(int argc, char** argv) {
  std::string root, stamp;
  if (!content::ParseToolArguments(argc, argv, root, stamp)) return 2;
  content::Writer writer(root);

  // Narrators (96 x 96).
  {
    content::Picture gardener(96, 96);
    Gardener(gardener.Cr(), 96);
    writer.WritePicture("images/tutorial/gardener.png", gardener);
    content::Picture ladybug(96, 96);
    Ladybug(ladybug.Cr(), 96);
    writer.WritePicture("images/tutorial/ladybug.png", ladybug);
  }
  // Illustrations (200 x 90), each on its card.
  {
    constexpr int kW = 200, kH = 90;
    const auto illustration = [&writer](const char* name, const std::function<void(cairo_t*)>& draw) {
      content::Picture picture(kW, kH);
      Card(picture.Cr(), kW, kH);
      draw(picture.Cr());
      writer.WritePicture(std::string("images/tutorial/") + name + ".png", picture);
    };
    illustration("shop", [](cairo_t* cr) {
      Gnome(cr, 60, 52, 50);
      Gnome(cr, 140, 52, 50);
    });
    illustration("bud", [](cairo_t* cr) { Bud(cr, kW / 2.0, 50, 60); });
    illustration("lab", [](cairo_t* cr) { Flask(cr, kW / 2.0, 52, 60); });
    illustration("bughouse", [](cairo_t* cr) { BugHouse(cr, kW / 2.0, 45, 60); });
    illustration("waves", [](cairo_t* cr) { Waves(cr, kW, kH); });
    // These fill their cards to the edge: drawn inside it, its rim inked again.
    const auto inCard = [](cairo_t* cr, void (*draw)(cairo_t*, double, double)) {
      cairo_save(cr);
      content::RoundedRect(cr, 3, 3, kW - 6, kH - 6, 12);
      cairo_clip(cr);
      draw(cr, kW, kH);
      cairo_restore(cr);
      content::RoundedRect(cr, 3, 3, kW - 6, kH - 6, 12);
      content::Ink(cr);
    };
    illustration("fork", [&inCard](cairo_t* cr) { inCard(cr, Fork); });
    illustration("fliers", [&inCard](cairo_t* cr) { inCard(cr, Fliers); });
    illustration("boss", [&inCard](cairo_t* cr) { inCard(cr, Boss); });
  }
  {
    content::Picture arrow(90, 50);
    Arrow(arrow.Cr(), 90, 50);
    writer.WritePicture("images/tutorial/arrow.png", arrow);
  }

  // The wave-warning sign and its icons (40 x 40; the HUD's pest panel shows
  // the same pictures).
  constexpr int kSign = 40;
  WriteSign(writer, "warning_bg", kSign, SignBoard);
  WriteSign(writer, "warning_crawler", kSign, CrawlerIcon);
  WriteSign(writer, "warning_flier", kSign, FlierIcon);
  WriteSign(writer, "warning_boss", kSign, BossIcon);
  WriteSign(writer, "warning_fast", kSign, [](cairo_t* cr, double s) { SpeedIcon(cr, s, true); });
  WriteSign(writer, "warning_slow", kSign, [](cairo_t* cr, double s) { SpeedIcon(cr, s, false); });

  for (int left : {1, 2, 3, 5, 10, 15}) {
    content::Picture plaque(340, 90);
    WavesLeftPlaque(plaque.Cr(), 340, 90, left);
    writer.WritePicture("images/ui/wavesleft" + std::to_string(left) + ".png", plaque);
  }

  {
    constexpr int kW = 80, kH = 52;
    content::Picture icons(kW, kH * 15);
    for (int level = 0; level < 15; ++level) {
      cairo_save(icons.Cr());
      cairo_translate(icons.Cr(), 0, level * kH);
      LevelIcon(icons.Cr(), kW, kH, level);
      cairo_restore(icons.Cr());
    }
    writer.WritePicture("images/menu/level_icon.png", icons);
  }

  if (!writer.Finish(stamp)) return 1;
  std::printf("guide_pictures: %zu files, %d rewritten\n", writer.Files().size(), writer.Rewritten());
  return 0;
}
