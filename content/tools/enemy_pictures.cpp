// The pictures of every pest, in the house style of kit/Style.h, each seen
// from above:
//   - sheets of square cels (40 x 40, 56 x 56 for the big ones), one row per
//     facing (8 rows: row 0 faces down the screen, the kinds'
//     "startDirection" 180, later rows turn counter-clockwise): the walk (or,
//     for a flier, the flight) of 6 cels, the attack of 4, the death of 4, the
//     cocoon of 4 (wrapped in silk, one row), and for the grasshopper its take-off and
//     landing of 4;
//   - a 64 x 64 selection picture for the pest panel, a 128 x 128 portrait
//     for the field guide (colour and alpha pictures; the body segments of the
//     centipede and the millipede have none), and a soft shadow;
//   - the field guide's portrait loop of each pest with a portrait
//     (movies/extras/<name>.swf, kit/Portrait.h): it walks or flies on the
//     spot.
// xml/Enemies.XML declares them (images/en/, and "swf" the movies).
//
//   enemy_pictures CONTENT_FOLDER STAMP
#include <cmath>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/tools/kit/Garden.h"
#include "content/tools/kit/Output.h"
#include "content/tools/kit/Paint.h"
#include "content/tools/kit/Picture.h"
#include "content/tools/kit/Portrait.h"
#include "content/tools/kit/Sheet.h"

namespace {

namespace style = content::style;
using content::Bounds;
using content::Rgb;

constexpr int kCels = 6;
constexpr int kDieCels = 4;
constexpr int kFacings = 8;
// Row 0 faces down the screen (picture coordinates, y down).
constexpr double kStartDirection = M_PI / 2;

constexpr Rgb kAntBody = style::FromHex(0x7A3B22);
constexpr Rgb kSlugBody = style::FromHex(0xC7A24A);
constexpr Rgb kSlugBelly = style::FromHex(0xE8CF7C);

// Strokes the current path as a coloured limb of `width` inside an outline
// of `outline`; the path is cleared.
void InkedStroke(cairo_t* cr, const Rgb& colour, double width, double outline) {
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, outline);
  cairo_stroke_preserve(cr);
  content::SetColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// --- the pests -------------------------------------------------------------
// Each routine draws around the origin, facing along `facing` (radians,
// 0 = right, y down), `size` the body length, legs or body at walk phase
// 0..1.

void DrawAnt(cairo_t* cr, double size, double phase, double facing) {
  const double s = size / 44.0;
  cairo_save(cr);
  cairo_rotate(cr, facing + M_PI / 2);  // drawn facing up (-y)
  cairo_scale(cr, s, s);
  // Six thin legs from the middle segment, in the tripod gait.
  content::TripodLegs(cr, phase, content::LegShape{4, -3, 3, 5.0, 12, -4, 16, 6, 20, 10});
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, 2.6);
  cairo_stroke(cr);
  // Antennae, elbowed.
  for (int side : {-1, 1}) {
    cairo_move_to(cr, side * 2.5, -18);
    cairo_line_to(cr, side * 7, -24);
    cairo_line_to(cr, side * 9 + std::sin(2 * M_PI * phase) * side, -30);
  }
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  // Abdomen, waist, head.
  content::Ellipse(cr, 0, 12, 9, 11);
  content::Paint(cr, kAntBody, Bounds{0, 12, 11}, 1.0 / s);
  content::Ellipse(cr, 0, -1, 5, 6);
  content::Paint(cr, kAntBody, Bounds{0, -1, 6}, 1.0 / s);
  content::Ellipse(cr, 0, -13, 7, 6.5);
  content::Paint(cr, kAntBody, Bounds{0, -13, 7}, 1.0 / s);
  content::Eyes(cr, 0, -16, 3.4, 2.4, 0, -1, 1.0 / s);
  content::Highlight(cr, Bounds{0, 12, 10}, 0.35);
  cairo_restore(cr);
}

void DrawSlug(cairo_t* cr, double size, double phase, double facing) {
  const double s = size / 44.0;
  const double stretch = 1.0 + 0.08 * std::sin(2 * M_PI * phase);
  cairo_save(cr);
  cairo_rotate(cr, facing + M_PI / 2);
  cairo_scale(cr, s, s);
  // The glistening trail behind it.
  content::Ellipse(cr, 0, 24, 6, 8);
  content::SetColour(cr, style::kCloud, 0.35);
  cairo_fill(cr);
  // The foot, rippling as it creeps, then the mantle.
  cairo_save(cr);
  cairo_scale(cr, 1.0 / std::sqrt(stretch), stretch);
  content::Ellipse(cr, 0, 3, 9.5, 20);
  content::Paint(cr, kSlugBelly, Bounds{0, 3, 20}, 1.0 / s);
  content::Ellipse(cr, 0, -2, 8, 11);
  content::Paint(cr, kSlugBody, Bounds{0, -2, 11}, 1.0 / s);
  cairo_new_path(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, -5, -6 + i * 4);
    cairo_curve_to(cr, -2, -7.5 + i * 4, 2, -7.5 + i * 4, 5, -6 + i * 4);
  }
  content::Ink(cr, 1.0 / s, style::kDetailWidth);
  cairo_restore(cr);
  // Eye stalks.
  const double wave = std::sin(2 * M_PI * phase) * 1.5;
  for (int side : {-1, 1}) {
    cairo_move_to(cr, side * 3, -16);
    cairo_line_to(cr, side * 6 + wave * side, -27);
  }
  content::SetColour(cr, kSlugBody);
  cairo_set_line_width(cr, 3.0);
  cairo_stroke(cr);
  for (int side : {-1, 1}) content::Circle(cr, side * 6 + wave * side, -28, 2.6);
  content::PaintFlat(cr, style::kEyePupil, 1.0 / s);
  content::Highlight(cr, Bounds{0, 0, 14}, 0.3);
  cairo_restore(cr);
}

// --- how a pest is posed ------------------------------------------------------

struct Pose {
  bool flying = false;  // wings spread and beating, legs tucked
  double lunge = 0.0;   // 0..1: reaching forward to bite or strike
  double lift = 0.0;    // 0..1: a jumper between the ground and the air
};

using DrawFn = std::function<void(cairo_t*, double size, double phase, double facing, const Pose&)>;

// The three pests drawn without a pose of their own: a bite shifts them
// forward a little.
DrawFn Plain(const std::function<void(cairo_t*, double, double, double)>& draw) {
  return [draw](cairo_t* cr, double size, double phase, double facing, const Pose& pose) {
    cairo_save(cr);
    cairo_translate(cr, std::cos(facing) * pose.lunge * size * 0.12, std::sin(facing) * pose.lunge * size * 0.12);
    draw(cr, size, phase, facing);
    cairo_restore(cr);
  };
}

// --- the insects ----------------------------------------------------------------
// One routine draws every six-legged pest from a description: head, thorax
// and abdomen, legs, feelers, wings and the extras that make a kind itself.

enum class Wings { None, Shell, Clear, Moth, Long };

struct Insect {
  Rgb head, thorax, abdomen;
  double headR = 6, thoraxR = 5.5;
  double abdomenY = 11, abdomenRx = 9, abdomenRy = 11;
  double legWidth = 2.4;  // ink width of the legs
  double legReach = 1.0;  // scales the legs' spread
  double feelers = 1.0;   // length of the antennae
  Wings wings = Wings::None;
  Rgb wing = style::kCloud;
  Rgb pattern = style::kCloud;  // spots on shells and moth wings
  bool stripes = false;         // bands across the abdomen
  bool pincers = false;         // the earwig's forceps at the tail
  bool jumper = false;          // big hind legs of grasshoppers and locusts
  bool raptor = false;          // the mantis's folded striking arms
  bool crown = false;           // a boss's golden crown
  bool fuzzy = false;           // a moth's furry body and plumed feelers
};

void Crown(cairo_t* cr, double x, double y, double w, double ink) {
  cairo_new_path(cr);
  cairo_move_to(cr, x - w, y + w * 0.5);
  cairo_line_to(cr, x - w, y - w * 0.4);
  cairo_line_to(cr, x - w * 0.5, y);
  cairo_line_to(cr, x, y - w * 0.7);
  cairo_line_to(cr, x + w * 0.5, y);
  cairo_line_to(cr, x + w, y - w * 0.4);
  cairo_line_to(cr, x + w, y + w * 0.5);
  cairo_close_path(cr);
  content::Paint(cr, style::kGold, Bounds{x, y, w}, ink);
  content::Circle(cr, x, y + w * 0.15, w * 0.22);
  content::PaintFlat(cr, style::kBeetleRed, ink);
}

// One wing from the shoulder (x, y) outward along angle a, length len.
void Wing(cairo_t* cr, const Insect& look, double x, double y, double a, double len, double width, double ink) {
  content::Petal(cr, x, y, a, len, width);
  if (look.wings == Wings::Moth) {
    content::Paint(cr, look.wing, Bounds{x + std::cos(a) * len * 0.5, y + std::sin(a) * len * 0.5, len * 0.5}, ink);
    content::Circle(cr, x + std::cos(a) * len * 0.6, y + std::sin(a) * len * 0.6, width * 0.22);
    content::PaintFlat(cr, look.pattern, ink);
  } else {
    content::SetColour(cr, look.wing, 0.55);
    cairo_fill_preserve(cr);
    content::Ink(cr, ink, style::kDetailWidth);
  }
}

void DrawInsect(cairo_t* cr, const Insect& look, double size, double phase, double facing, const Pose& pose) {
  const double s = size / 44.0;
  const double ink = 1.0 / s;
  const double beat = std::sin(2 * M_PI * phase);
  const bool spread = pose.flying || pose.lift > 0.0;
  cairo_save(cr);
  cairo_rotate(cr, facing + M_PI / 2);  // drawn facing up (-y)
  cairo_scale(cr, s, s);
  cairo_translate(cr, 0, -pose.lunge * 5);
  // Legs: walking in the tripod gait, tucked in flight.
  const double reach = look.legReach * (pose.flying ? 0.7 : 1.0);
  const double swing = pose.flying ? 0.6 : 4.0;
  content::TripodLegs(cr, pose.flying ? 0.0 : phase,
                      content::LegShape{4, -5, 4.5, swing, 11 * reach, -3, 15 * reach, 6, 18 * reach, 10});
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, look.legWidth);
  cairo_stroke(cr);
  if (look.jumper) {
    // The big hind legs, folded like a Z along the abdomen, stretched in a leap.
    const double out = pose.lift;
    for (int side : {-1, 1}) {
      cairo_new_path(cr);
      cairo_move_to(cr, side * 4, 2);
      cairo_line_to(cr, side * (11 + out * 3), 10 + out * 6);
      cairo_line_to(cr, side * (7 + out * 4), 24 + out * 8);
      InkedStroke(cr, content::Lighter(look.thorax, 0.1), 3.0, 5.0);
    }
  }
  // Wings under the body when spread: beating seen from above is a wing
  // that shortens and lengthens.
  if (spread && look.wings != Wings::None) {
    const double open = pose.flying ? 1.0 : pose.lift;
    const double span = (0.65 + 0.35 * std::fabs(beat)) * open;
    for (int side : {-1, 1}) {
      const double base = side > 0 ? 0.0 : M_PI;
      switch (look.wings) {
        case Wings::Moth:
          Wing(cr, look, side * 2, -4, base - side * 0.45, 26 * span, 22, ink);
          Wing(cr, look, side * 2, 0, base + side * 0.55, 18 * span, 16, ink);
          break;
        case Wings::Long:
          Wing(cr, look, side * 2, -4, base + side * 0.25, 28 * span, 9, ink);
          Wing(cr, look, side * 2, -2, base + side * 0.6, 22 * span, 8, ink);
          break;
        default:
          Wing(cr, look, side * 2, -5, base + side * 0.3, 22 * span, 10, ink);
          break;
      }
    }
  }
  // Abdomen (with the earwig's forceps behind it).
  if (look.pincers) {
    const double snap = 0.5 + 0.5 * pose.lunge;
    for (int side : {-1, 1}) {
      cairo_new_path(cr);
      cairo_move_to(cr, side * 3, look.abdomenY + look.abdomenRy - 2);
      cairo_curve_to(cr, side * 7, look.abdomenY + look.abdomenRy + 6, side * (6 - snap * 3),
                     look.abdomenY + look.abdomenRy + 12, side * 1, look.abdomenY + look.abdomenRy + 13);
      InkedStroke(cr, content::Darker(look.abdomen, 0.2), 2.2, 4.2);
    }
  }
  content::Ellipse(cr, 0, look.abdomenY, look.abdomenRx, look.abdomenRy);
  content::Paint(cr, look.abdomen, Bounds{0, look.abdomenY, look.abdomenRy}, ink);
  if (look.stripes) {
    cairo_new_path(cr);
    for (int k = -1; k <= 2; ++k) {
      const double y = look.abdomenY + k * look.abdomenRy * 0.35;
      const double half = look.abdomenRx * std::sqrt(std::max(0.0, 1.0 - std::pow((y - look.abdomenY) / look.abdomenRy, 2)));
      cairo_move_to(cr, -half * 0.9, y);
      cairo_curve_to(cr, -half * 0.3, y + 2, half * 0.3, y + 2, half * 0.9, y);
    }
    content::Ink(cr, ink, style::kDetailWidth);
  }
  if (look.fuzzy) content::Highlight(cr, Bounds{0, look.abdomenY, look.abdomenRy}, 0.25);
  // Folded wings over the back.
  if (!spread) {
    switch (look.wings) {
      case Wings::Shell: {
        const double y = look.abdomenY - 1;
        content::Ellipse(cr, 0, y, look.abdomenRx + 2, look.abdomenRy + 1);
        content::Paint(cr, look.wing, Bounds{0, y, look.abdomenRy + 1}, ink);
        cairo_move_to(cr, 0, y - look.abdomenRy);
        cairo_line_to(cr, 0, y + look.abdomenRy + 1);
        content::Ink(cr, ink, style::kDetailWidth);
        cairo_new_path(cr);
        for (int side : {-1, 1}) content::Circle(cr, side * look.abdomenRx * 0.45, y, 2.6);
        content::SetColour(cr, look.pattern);
        cairo_fill(cr);
        content::Highlight(cr, Bounds{0, y, look.abdomenRy}, 0.35);
        break;
      }
      case Wings::Moth:
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -6);
        cairo_line_to(cr, -look.abdomenRx - 7, look.abdomenY + look.abdomenRy);
        cairo_curve_to(cr, -4, look.abdomenY + look.abdomenRy + 4, 4, look.abdomenY + look.abdomenRy + 4,
                       look.abdomenRx + 7, look.abdomenY + look.abdomenRy);
        cairo_close_path(cr);
        content::Paint(cr, look.wing, Bounds{0, look.abdomenY, look.abdomenRy + 4}, ink);
        for (int side : {-1, 1}) content::Circle(cr, side * 5, look.abdomenY + 3, 2.6);
        content::PaintFlat(cr, look.pattern, ink);
        break;
      case Wings::Long:
      case Wings::Clear:
        for (int side : {-1, 1}) {
          const double len = look.wings == Wings::Long ? look.abdomenRy * 2 + 6 : look.abdomenRy * 2;
          content::Petal(cr, side * 1.5, -4, M_PI / 2 - side * 0.12, len, look.wings == Wings::Long ? 7 : 9);
          content::SetColour(cr, look.wing, look.wings == Wings::Long ? 0.9 : 0.5);
          cairo_fill_preserve(cr);
          content::Ink(cr, ink, style::kDetailWidth);
        }
        break;
      case Wings::None:
        break;
    }
  }
  // Thorax, with the mantis's long neck.
  if (look.raptor) {
    content::Ellipse(cr, 0, -9, 3.2, 9);
    content::Paint(cr, look.thorax, Bounds{0, -9, 9}, ink);
  }
  const double headY = look.raptor ? -21 : -6 - look.thoraxR - look.headR + 2;
  content::Ellipse(cr, 0, -3, look.thoraxR, look.thoraxR * 1.1);
  content::Paint(cr, look.thorax, Bounds{0, -3, look.thoraxR}, ink);
  if (look.raptor) {
    // Folded striking arms; in a strike they shoot out ahead.
    const double out = pose.lunge;
    for (int side : {-1, 1}) {
      cairo_new_path(cr);
      cairo_move_to(cr, side * 2, -13);
      cairo_line_to(cr, side * 8, -20 - out * 6);
      cairo_line_to(cr, side * (4 + out * 2), -27 - out * 10);
      InkedStroke(cr, content::Lighter(look.thorax, 0.15), 3.0, 5.0);
    }
  }
  // Feelers: plumed on a moth.
  if (look.feelers > 0) {
    cairo_new_path(cr);
    for (int side : {-1, 1}) {
      const double tipX = side * (6 + 4 * look.feelers) + beat * 0.8 * side;
      const double tipY = headY - look.headR - 8 * look.feelers;
      cairo_move_to(cr, side * 2, headY - look.headR + 1);
      cairo_curve_to(cr, side * 3, headY - look.headR - 4 * look.feelers, side * 5, tipY + 2, tipX, tipY);
    }
    content::SetColour(cr, style::kOutline);
    cairo_set_line_width(cr, look.fuzzy ? 2.6 : 1.8);
    cairo_stroke(cr);
  }
  // Head, eyes, and jaws that open for a bite.
  if (look.raptor) {
    cairo_new_path(cr);
    cairo_move_to(cr, -look.headR - 1, headY - 1);
    cairo_line_to(cr, look.headR + 1, headY - 1);
    cairo_line_to(cr, 0, headY + look.headR);
    cairo_close_path(cr);
    content::Paint(cr, look.head, Bounds{0, headY, look.headR}, ink);
    content::Eyes(cr, 0, headY - 1, look.headR, 2.4, 0, -1, ink);
  } else {
    const double jaw = 0.3 + 0.7 * pose.lunge;
    cairo_new_path(cr);
    for (int side : {-1, 1}) {
      cairo_move_to(cr, side * 2.5, headY - look.headR + 2);
      cairo_line_to(cr, side * (2 + jaw * 3), headY - look.headR - 3);
      cairo_line_to(cr, side * 0.5, headY - look.headR - 4);
    }
    content::SetColour(cr, style::kOutline);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    content::Ellipse(cr, 0, headY, look.headR, look.headR * 0.9);
    content::Paint(cr, look.head, Bounds{0, headY, look.headR}, ink);
    content::Eyes(cr, 0, headY - look.headR * 0.35, look.headR * 0.55, look.headR * 0.42, 0, -1, ink);
  }
  if (look.crown) Crown(cr, 0, headY + 1, look.headR * 0.8, ink);
  content::Highlight(cr, Bounds{0, -3, look.thoraxR}, 0.3);
  cairo_restore(cr);
}

DrawFn InsectDraw(const Insect& look) {
  return [look](cairo_t* cr, double size, double phase, double facing, const Pose& pose) {
    DrawInsect(cr, look, size, phase, facing, pose);
  };
}

// --- the scorpion ---------------------------------------------------------------

void DrawScorpion(cairo_t* cr, double size, double phase, double facing, const Pose& pose) {
  const double s = size / 44.0;
  const double ink = 1.0 / s;
  const Rgb body = style::FromHex(0xC9813A);
  cairo_save(cr);
  cairo_rotate(cr, facing + M_PI / 2);
  cairo_scale(cr, s, s);
  // Eight legs.
  content::TripodLegs(cr, phase, content::LegShape{4, -4, 4.0, 3.0, 11, -3, 15, 5, 17, 8});
  content::TripodLegs(cr, phase + 0.5, content::LegShape{4, 1, 3.0, 3.0, 10, -2, 14, 5, 16, 7});
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  // Claws, reaching out and snapping in an attack.
  const double reach = pose.lunge * 5;
  for (int side : {-1, 1}) {
    cairo_new_path(cr);
    cairo_move_to(cr, side * 4, -8);
    cairo_line_to(cr, side * 11, -14 - reach * 0.5);
    cairo_line_to(cr, side * 9, -21 - reach);
    InkedStroke(cr, body, 2.4, 4.2);
    content::Ellipse(cr, side * 9, -24 - reach, 4, 5);
    content::Paint(cr, body, Bounds{side * 9.0, -24 - reach, 5}, ink);
    cairo_new_path(cr);
    cairo_move_to(cr, side * 9, -29 - reach);
    cairo_line_to(cr, side * 9, -25 - reach + pose.lunge * 3);
    content::Ink(cr, ink, style::kDetailWidth);
  }
  // Body and head.
  content::Ellipse(cr, 0, 2, 7.5, 11);
  content::Paint(cr, body, Bounds{0, 2, 11}, ink);
  content::Ellipse(cr, 0, -9, 6, 5);
  content::Paint(cr, content::Darker(body, 0.15), Bounds{0, -9, 6}, ink);
  content::Eyes(cr, 0, -10, 2.6, 2.0, 0, -1, ink);
  // The tail: segments going back, then arching forward over the back to
  // the sting (striking further forward in an attack).
  const double arch = 0.5 + 0.5 * pose.lunge + 0.05 * std::sin(2 * M_PI * phase);
  double x = 0, y = 13;
  for (int k = 0; k < 5; ++k) {
    const double a = M_PI / 2 - k * (0.55 + 0.25 * arch);
    x += std::cos(a) * 4.2 * 0.3;
    y += std::sin(a) * 4.2;
    content::Circle(cr, x, y, 3.6 - k * 0.3);
    content::Paint(cr, content::Lighter(body, 0.08 * k), Bounds{x, y, 3.6}, ink);
  }
  content::Petal(cr, x, y, -M_PI / 2 - 0.2, 7, 3.5);
  content::Paint(cr, style::kBeetleRed, Bounds{x, y - 3, 3}, ink);
  content::Highlight(cr, Bounds{0, 2, 10}, 0.3);
  cairo_restore(cr);
}

// --- the snails ---------------------------------------------------------------

void DrawSnail(cairo_t* cr, double size, double phase, double facing, const Pose& pose, const Rgb& shell,
               bool topHat) {
  const double s = size / 44.0;
  const double ink = 1.0 / s;
  const double stretch = 1.0 + 0.06 * std::sin(2 * M_PI * phase);
  cairo_save(cr);
  cairo_rotate(cr, facing + M_PI / 2);
  cairo_scale(cr, s, s);
  cairo_translate(cr, 0, -pose.lunge * 3);
  content::Ellipse(cr, 0, 24, 5, 7);
  content::SetColour(cr, style::kCloud, 0.35);
  cairo_fill(cr);
  // The foot, then the eye stalks, then the shell on top.
  cairo_save(cr);
  cairo_scale(cr, 1.0, stretch);
  content::Ellipse(cr, 0, 1, 8, 20);
  content::Paint(cr, kSlugBelly, Bounds{0, 1, 20}, ink);
  cairo_restore(cr);
  const double wave = std::sin(2 * M_PI * phase) * 1.2;
  for (int side : {-1, 1}) {
    cairo_move_to(cr, side * 2.5, -15);
    cairo_line_to(cr, side * 6 + wave * side, -25);
  }
  content::SetColour(cr, content::Darker(kSlugBelly, 0.15));
  cairo_set_line_width(cr, 2.6);
  cairo_stroke(cr);
  for (int side : {-1, 1}) content::Circle(cr, side * 6 + wave * side, -26, 2.4);
  content::PaintFlat(cr, style::kEyePupil, ink);
  content::Circle(cr, 0, 5, 12.5);
  content::Paint(cr, shell, Bounds{0, 5, 12.5}, ink);
  cairo_new_path(cr);
  for (double t = 0; t < 3.2 * M_PI; t += 0.15) {
    const double r = 10.5 * (1 - t / (3.6 * M_PI));
    const double px = std::cos(t + 2.0) * r, py = 5 + std::sin(t + 2.0) * r;
    if (t == 0) cairo_move_to(cr, px, py); else cairo_line_to(cr, px, py);
  }
  content::Ink(cr, ink, style::kDetailWidth);
  content::Highlight(cr, Bounds{0, 5, 12}, 0.35);
  if (topHat) {
    // A gentleman's top hat, seen from above: brim, crown and a band.
    content::Circle(cr, 0, 3, 9.5);
    content::Paint(cr, style::kBeetleShell, Bounds{0, 3, 9.5}, ink);
    content::Circle(cr, 0, 3, 6.5);
    content::Paint(cr, content::Lighter(style::kBeetleShell, 0.12), Bounds{0, 3, 6.5}, ink);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 3, 6.5, 0.3, 2.8);
    content::SetColour(cr, style::kPetalViolet);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    content::Highlight(cr, Bounds{0, 3, 6}, 0.3);
  }
  cairo_restore(cr);
}

// --- centipedes and millipedes --------------------------------------------------
// A head with feelers and fangs, and the body segments that follow it, each
// with its pair of legs (two pairs on a millipede).

struct Crawler {
  Rgb body, legs;
  double width;
  int pairs;
};

void CrawlerLegs(cairo_t* cr, const Crawler& c, double phase, double y, double ink) {
  cairo_new_path(cr);
  for (int p = 0; p < c.pairs; ++p) {
    const double y0 = y + (p - (c.pairs - 1) * 0.5) * 5;
    for (int side : {-1, 1}) {
      const double swing = std::sin(2 * M_PI * phase + p * 1.6 + (side > 0 ? M_PI : 0)) * 3.5;
      cairo_move_to(cr, side * c.width * 0.6, y0);
      cairo_curve_to(cr, side * (c.width + 3), y0 - 2 + swing * 0.3, side * (c.width + 6), y0 + swing,
                     side * (c.width + 8), y0 + 3 + swing);
    }
  }
  content::SetColour(cr, c.legs);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke_preserve(cr);
  (void)ink;
  cairo_new_path(cr);
}

void DrawCrawlerSegment(cairo_t* cr, const Crawler& c, double size, double phase, double facing, const Pose& pose) {
  const double s = size / 44.0;
  const double ink = 1.0 / s;
  cairo_save(cr);
  cairo_rotate(cr, facing + M_PI / 2);
  cairo_scale(cr, s, s);
  cairo_translate(cr, 0, -pose.lunge * 3);
  CrawlerLegs(cr, c, phase, 0, ink);
  content::Ellipse(cr, 0, 0, c.width, c.width * 0.85);
  content::Paint(cr, c.body, Bounds{0, 0, c.width}, ink);
  cairo_new_path(cr);
  cairo_move_to(cr, -c.width * 0.7, -c.width * 0.25);
  cairo_curve_to(cr, -c.width * 0.3, -c.width * 0.45, c.width * 0.3, -c.width * 0.45, c.width * 0.7, -c.width * 0.25);
  content::Ink(cr, ink, style::kDetailWidth);
  content::Highlight(cr, Bounds{0, 0, c.width}, 0.35);
  cairo_restore(cr);
}

void DrawCrawlerHead(cairo_t* cr, const Crawler& c, double size, double phase, double facing, const Pose& pose) {
  const double s = size / 44.0;
  const double ink = 1.0 / s;
  const double beat = std::sin(2 * M_PI * phase);
  cairo_save(cr);
  cairo_rotate(cr, facing + M_PI / 2);
  cairo_scale(cr, s, s);
  cairo_translate(cr, 0, -pose.lunge * 4);
  CrawlerLegs(cr, c, phase, 6, ink);
  // A neck segment behind, so the head joins the first body segment.
  content::Ellipse(cr, 0, 8, c.width * 0.9, c.width * 0.75);
  content::Paint(cr, c.body, Bounds{0, 8, c.width}, ink);
  // Feelers and fangs.
  cairo_new_path(cr);
  for (int side : {-1, 1}) {
    cairo_move_to(cr, side * 3, -10);
    cairo_curve_to(cr, side * 6, -18, side * 12, -20, side * (15 + beat), -26);
  }
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  const double jaw = 0.4 + 0.6 * pose.lunge;
  for (int side : {-1, 1}) {
    cairo_new_path(cr);
    cairo_move_to(cr, side * 4, -9);
    cairo_curve_to(cr, side * (6 + jaw * 2), -14, side * (4 + jaw), -18, side * 1, -17);
    InkedStroke(cr, c.legs, 1.8, 3.6);
  }
  content::Ellipse(cr, 0, -4, c.width * 0.95, c.width * 0.8);
  content::Paint(cr, content::Darker(c.body, 0.1), Bounds{0, -4, c.width}, ink);
  content::Eyes(cr, 0, -7, c.width * 0.45, 2.6, 0, -1, ink);
  content::Highlight(cr, Bounds{0, -4, c.width}, 0.3);
  cairo_restore(cr);
}

// --- the kinds --------------------------------------------------------------------

struct Kind {
  std::string file;   // "beetle" names images/en/beetle_*.png
  int cel;            // cel size of the sheets
  double size;        // body length in a cel
  DrawFn draw;
  double shadowLength;
  double shadowWidth;
  bool walks = true;       // a walk sheet
  bool flies = false;      // a flight sheet (the attack and death drawn in the air)
  bool jumps = false;      // take-off and landing sheets
  bool portrait = true;    // a field-guide portrait
};

// The fall of a dying pest: it shrinks, turns over a little and fades,
// leaving a small puff of dust. A flier drops from the air.
void DrawDying(cairo_t* cr, const Kind& kind, const content::CelInfo& cel) {
  const double p = (cel.cel + 1.0) / kDieCels;
  const double scale = kind.size / 30.0;
  // The dust first, so that it rises around the pest rather than over it.
  for (int k = 0; k < 5; ++k) {
    const double a = k * 2 * M_PI / 5 + 0.4;
    const double r = (8 + 9 * p) * scale;
    content::Circle(cr, std::cos(a) * r, std::sin(a) * r, (1.5 + 2.0 * (1 - p)) * scale);
  }
  content::SetColour(cr, style::kPetalWhite, 0.45 * (1 - p) + 0.1);
  cairo_fill(cr);
  cairo_push_group(cr);
  cairo_save(cr);
  cairo_rotate(cr, p * 0.6);
  cairo_scale(cr, 1.0 - 0.35 * p, 1.0 - 0.45 * p);
  Pose pose;
  pose.flying = kind.flies && p < 0.5;
  kind.draw(cr, kind.size, 0.25, cel.facing, pose);
  cairo_restore(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 1.0 - 0.85 * p);
}

// Wrapped in silk by a spider's bite: the pest under layers of white thread
// that shiver as it struggles.
void DrawCocooned(cairo_t* cr, const Kind& kind, const content::CelInfo& cel) {
  Pose pose;
  pose.flying = false;
  kind.draw(cr, kind.size * 0.9, 0.0, cel.facing, pose);
  const double r = kind.size * 0.5;
  const double shiver = std::sin(2 * M_PI * cel.phase) * 0.08;
  cairo_save(cr);
  cairo_rotate(cr, cel.facing + shiver);
  content::Ellipse(cr, 0, 0, r * 1.05, r * 0.72);
  content::SetColour(cr, style::kPetalWhite, 0.72);
  cairo_fill_preserve(cr);
  content::Ink(cr, 0.8, style::kDetailWidth);
  cairo_new_path(cr);
  for (int k = -3; k <= 3; ++k) {
    const double x = k * r * 0.28;
    cairo_move_to(cr, x - r * 0.12, -r * 0.7 * std::sqrt(1 - std::pow(x / (r * 1.05), 2)));
    cairo_curve_to(cr, x + r * 0.1, -r * 0.2, x - r * 0.1, r * 0.2, x + r * 0.12,
                   r * 0.7 * std::sqrt(1 - std::pow(x / (r * 1.05), 2)));
  }
  content::SetColour(cr, content::Darker(style::kCloud, 0.25), 0.7);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  content::Highlight(cr, Bounds{0, 0, r}, 0.35);
  cairo_restore(cr);
}

void WriteSheet(content::Writer& writer, const std::string& path, int cel, int cels,
                const std::function<void(cairo_t*, const content::CelInfo&)>& draw, int rows = kFacings) {
  const content::SheetLayout layout{cel, cel, cels, rows};
  content::Picture sheet(layout.Width(), layout.Height());
  content::DrawSheet(sheet, layout, draw, kStartDirection);
  writer.WritePictureWithAlpha(path + ".png", path + "_a.png", sheet);
}

// The portrait's leaf and the pest's shadow on it.
void PortraitGround(cairo_t* cr, const Kind& kind) {
  content::PortraitLeaf(cr);
  const double fit = std::min(1.0, 30.0 / kind.size);
  content::DropShadow(cr, 0, 22, kind.shadowWidth * 1.8 * fit, kind.shadowWidth * 0.5 * fit);
}

// The pest large, turned toward the viewer, at walk (or flight) phase 0..1.
void PortraitPest(cairo_t* cr, const Kind& kind, double phase) {
  Pose pose;
  pose.flying = !kind.walks;
  const double fit = std::min(1.0, 30.0 / kind.size);
  kind.draw(cr, kind.size * 2.6 * fit, phase, -M_PI / 2 - 0.4, pose);
}

// The extras pages' portrait loop: the pest walking (or flying) on the spot.
void WritePortraitLoop(content::Writer& writer, const Kind& kind, const std::string& movie) {
  content::PortraitLoop loop;
  loop.ground = [&kind](cairo_t* cr) { PortraitGround(cr, kind); };
  loop.unit = [&kind](cairo_t* cr, double phase) { PortraitPest(cr, kind, phase); };
  loop.bob = kind.walks ? 1.0 : 4.0;
  content::WritePortraitLoop(writer, movie, loop);
}

void WriteKind(content::Writer& writer, const Kind& kind) {
  const std::string base = "images/en/" + kind.file;
  if (kind.walks) {
    WriteSheet(writer, base + "_walk", kind.cel, kCels, [&kind](cairo_t* cr, const content::CelInfo& cel) {
      kind.draw(cr, kind.size, cel.phase, cel.facing, Pose{});
    });
  }
  if (kind.flies) {
    WriteSheet(writer, base + "_fly", kind.cel, kCels, [&kind](cairo_t* cr, const content::CelInfo& cel) {
      Pose pose;
      pose.flying = true;
      kind.draw(cr, kind.size, cel.phase, cel.facing, pose);
    });
  }
  WriteSheet(writer, base + "_attack", kind.cel, 4, [&kind](cairo_t* cr, const content::CelInfo& cel) {
    const double lunge[4] = {0.3, 1.0, 0.6, 0.0};
    Pose pose;
    pose.flying = kind.flies;
    pose.lunge = lunge[cel.cel];
    kind.draw(cr, kind.size, cel.phase, cel.facing, pose);
  });
  WriteSheet(writer, base + "_die", kind.cel, kDieCels,
             [&kind](cairo_t* cr, const content::CelInfo& cel) { DrawDying(cr, kind, cel); });
  // The cocoon hides the facing: one row.
  WriteSheet(
      writer, base + "_cocoon", kind.cel, 4,
      [&kind](cairo_t* cr, const content::CelInfo& cel) { DrawCocooned(cr, kind, cel); }, 1);
  if (kind.jumps) {
    // Springing up: legs stretch, wings open, the body rises (larger); the
    // landing is the same drawn backwards.
    for (int land = 0; land < 2; ++land) {
      WriteSheet(writer, base + (land ? "_land" : "_takeoff"), kind.cel, 4,
                 [&kind, land](cairo_t* cr, const content::CelInfo& cel) {
                   const double t = (cel.cel + 1) / 4.0;
                   Pose pose;
                   pose.lift = land ? 1.0 - t + 0.05 : t;
                   kind.draw(cr, kind.size * (1.0 + 0.15 * pose.lift), cel.phase, cel.facing, pose);
                 });
    }
  }
  Pose still;
  still.flying = !kind.walks;
  {
    // The pest panel: turned a little toward the viewer, on a soft disc.
    content::Picture selection(64, 64);
    cairo_t* cr = selection.Cr();
    cairo_translate(cr, 32, 32);
    content::Circle(cr, 0, 0, 29);
    content::SetColour(cr, style::kGrassLight, 0.85);
    cairo_fill_preserve(cr);
    content::Ink(cr);
    kind.draw(cr, 30.0 * 1.25 * std::min(1.0, 30.0 / kind.size) * kind.size / 30.0, 0.1, -M_PI / 2 - 0.5, still);
    writer.WritePictureWithAlpha(base + "_sel.png", base + "_sel_a.png", selection);
  }
  if (kind.portrait) {
    // The field guide's portrait: the pest large on a leaf in a round frame.
    content::Picture portrait(128, 128);
    cairo_t* cr = portrait.Cr();
    cairo_translate(cr, 64, 64);
    content::PortraitPanel(cr);
    PortraitGround(cr, kind);
    PortraitPest(cr, kind, 0.1);
    content::PortraitRing(cr);
    writer.WritePictureWithAlpha(base + "_p.png", base + "_p_a.png", portrait);
  }
  {
    // The shadow on the lawn, drawn under the pest; round enough for every
    // facing.
    const int side = kind.cel > 40 ? 48 : 32;
    content::Picture shadow(side, side);
    cairo_t* cr = shadow.Cr();
    cairo_translate(cr, side / 2.0, side / 2.0);
    content::DropShadow(cr, 0, 0, kind.shadowLength / 2, kind.shadowWidth / 2);
    writer.WritePicture(base + "_shadow.png", shadow);
  }
}

// The looks of the insects.
Insect FireAnt() {
  Insect i{style::FromHex(0xD8452B), style::FromHex(0xD8452B), style::FromHex(0xE2562F)};
  i.headR = 5.5; i.thoraxR = 4; i.abdomenY = 10; i.abdomenRx = 7.5; i.abdomenRy = 9; i.legWidth = 2.0;
  i.stripes = true;
  return i;
}
Insect Earwig() {
  Insect i{style::FromHex(0x6B3A1F), style::FromHex(0x8E5128), style::FromHex(0xA5612E)};
  i.headR = 5; i.thoraxR = 4.5; i.abdomenY = 9; i.abdomenRx = 5.5; i.abdomenRy = 12; i.legWidth = 2.0;
  i.wings = Wings::Shell; i.wing = style::FromHex(0xB8763C); i.pattern = style::FromHex(0xB8763C);
  i.stripes = true; i.pincers = true;
  return i;
}
Insect Mantis(bool wings) {
  const Rgb green = style::FromHex(0x8BD448);
  Insect i{green, green, style::FromHex(0x7CC63E)};
  i.headR = 5; i.thoraxR = 3.5; i.abdomenY = 11; i.abdomenRx = 5.5; i.abdomenRy = 12; i.legWidth = 1.8;
  i.legReach = 1.15; i.raptor = true; i.feelers = 0.8;
  i.wings = wings ? Wings::Long : Wings::None; i.wing = style::FromHex(0xC8EFA0);
  return i;
}
Insect FlyingBeetle() {
  Insect i{style::kBeetleShell, style::kBeetleShell, style::FromHex(0x3B3F4A)};
  i.headR = 5.5; i.thoraxR = 5.5; i.abdomenY = 9; i.abdomenRx = 9; i.abdomenRy = 11; i.legWidth = 2.6;
  i.wings = Wings::Shell; i.wing = style::kBugBlue; i.pattern = style::kPetalYellow;
  return i;
}
Insect FruitFly() {
  Insect i{style::FromHex(0xE0702E), style::FromHex(0xC98A3A), style::FromHex(0xD9A04A)};
  i.headR = 6.5; i.thoraxR = 6; i.abdomenY = 9; i.abdomenRx = 6.5; i.abdomenRy = 8; i.legWidth = 1.6;
  i.feelers = 0.4; i.wings = Wings::Clear; i.wing = style::FromHex(0xE6F6FF); i.stripes = true;
  return i;
}
Insect Grasshopper(bool locust, bool king) {
  const Rgb body = locust ? style::FromHex(0xC8A040) : style::FromHex(0x7CCB3C);
  Insect i{body, content::Darker(body, 0.08), body};
  i.headR = 5.5; i.thoraxR = 5; i.abdomenY = 11; i.abdomenRx = 5.5; i.abdomenRy = 12; i.legWidth = 1.8;
  i.jumper = true; i.feelers = 1.2; i.wings = Wings::Long;
  i.wing = locust ? style::FromHex(0xE8D08A) : style::FromHex(0xB6E882);
  i.stripes = locust; i.crown = king;
  return i;
}
Insect Moth(bool mothra) {
  Insect i{style::FromHex(0xC9B79A), style::FromHex(0xD8C8A8), style::FromHex(0xD2BE98)};
  i.headR = 4.5; i.thoraxR = 5.5; i.abdomenY = 9; i.abdomenRx = 5; i.abdomenRy = 9; i.legWidth = 1.6;
  i.feelers = 0.9; i.fuzzy = true; i.wings = Wings::Moth; i.stripes = true;
  i.wing = mothra ? style::FromHex(0xB98AF0) : style::FromHex(0xE6D6B4);
  i.pattern = mothra ? style::kPetalOrange : style::FromHex(0x8A6A4A);
  i.crown = mothra;
  return i;
}
Insect AntQueen() {
  Insect i{kAntBody, kAntBody, style::FromHex(0x8C4A2A)};
  i.headR = 6; i.thoraxR = 5; i.abdomenY = 13; i.abdomenRx = 10; i.abdomenRy = 13; i.legWidth = 2.4;
  i.wings = Wings::Clear; i.wing = style::FromHex(0xE6F6FF); i.stripes = true; i.crown = true;
  return i;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, stamp;
  if (!content::ParseToolArguments(argc, argv, folder, stamp)) return 2;
  content::Writer writer(folder);
  const Crawler centipede{style::FromHex(0xE0782E), style::FromHex(0xB24A1E), 8.0, 1};
  const Crawler millipede{style::FromHex(0x7A4A8C), style::FromHex(0x4A2A5A), 9.0, 2};
  auto snail = [](const Rgb& shell, bool hat) {
    return [shell, hat](cairo_t* cr, double size, double phase, double facing, const Pose& pose) {
      DrawSnail(cr, size, phase, facing, pose, shell, hat);
    };
  };
  auto head = [](const Crawler& c) {
    return [c](cairo_t* cr, double size, double phase, double facing, const Pose& pose) {
      DrawCrawlerHead(cr, c, size, phase, facing, pose);
    };
  };
  auto segment = [](const Crawler& c) {
    return [c](cairo_t* cr, double size, double phase, double facing, const Pose& pose) {
      DrawCrawlerSegment(cr, c, size, phase, facing, pose);
    };
  };
  std::vector<Kind> kinds = {
      {"beetle", 40, 30.0, Plain(content::DrawBeetle), 26.0, 22.0},
      {"ant", 40, 30.0, Plain(DrawAnt), 24.0, 14.0},
      {"slug", 40, 32.0, Plain(DrawSlug), 26.0, 14.0},
      {"snail", 40, 30.0, snail(style::FromHex(0xE89A4A), false), 26.0, 20.0},
      {"fireant", 40, 28.0, InsectDraw(FireAnt()), 22.0, 14.0},
      {"earwig", 40, 30.0, InsectDraw(Earwig()), 26.0, 12.0},
      {"scorpion", 40, 30.0, DrawScorpion, 26.0, 22.0},
      {"mantis", 40, 32.0, InsectDraw(Mantis(false)), 28.0, 14.0},
      {"flyingbeetle", 40, 28.0, InsectDraw(FlyingBeetle()), 26.0, 22.0, false, true},
      {"fruitfly", 40, 22.0, InsectDraw(FruitFly()), 18.0, 16.0, false, true},
      {"grasshopper", 40, 30.0, InsectDraw(Grasshopper(false, false)), 26.0, 14.0, true, true, true},
      {"antqueen", 56, 44.0, InsectDraw(AntQueen()), 36.0, 26.0},
      {"moth", 40, 24.0, InsectDraw(Moth(false)), 22.0, 22.0, false, true},
      {"mothra", 56, 38.0, InsectDraw(Moth(true)), 36.0, 36.0, false, true},
      {"locust", 40, 30.0, InsectDraw(Grasshopper(true, false)), 26.0, 16.0, false, true},
      {"flyingmantis", 40, 30.0, InsectDraw(Mantis(true)), 28.0, 18.0, false, true},
      {"kinglocust", 56, 42.0, InsectDraw(Grasshopper(true, true)), 36.0, 26.0, false, true},
      {"tophatsnail", 56, 42.0, snail(style::FromHex(0xB98AF0), true), 34.0, 30.0},
      {"centipede", 40, 36.0, head(centipede), 22.0, 18.0},
      {"centipedebody", 40, 36.0, segment(centipede), 20.0, 18.0, true, false, false, false},
      {"millipede", 40, 36.0, head(millipede), 22.0, 20.0},
      {"millipedebody", 40, 36.0, segment(millipede), 20.0, 20.0, true, false, false, false},
  };
  for (const Kind& kind : kinds) WriteKind(writer, kind);
  // The portrait loops, named as xml/Enemies.XML's "swf" names them.
  const std::pair<const char*, const char*> movies[] = {
      {"beetle", "Beetle"},          {"ant", "Ant"},
      {"slug", "Slug"},              {"snail", "Snail"},
      {"fireant", "Fire Ant"},       {"earwig", "Earwig"},
      {"scorpion", "Scorpion"},      {"mantis", "Praying Mantis"},
      {"flyingbeetle", "Flying Beetle"}, {"fruitfly", "Fruit Fly"},
      {"grasshopper", "Grasshopper"}, {"antqueen", "Ant Queen"},
      {"moth", "Moth"},              {"mothra", "Mothra"},
      {"locust", "Locust"},          {"flyingmantis", "Flying Mantis"},
      {"kinglocust", "King Locust"}, {"tophatsnail", "Top Hat Snail"},
      {"centipede", "Centipede"},    {"millipede", "Millipede"},
  };
  for (const auto& [file, movie] : movies) {
    for (const Kind& kind : kinds) {
      if (kind.file == file) WritePortraitLoop(writer, kind, movie);
    }
  }
  if (!writer.Ok()) return 1;
  return writer.Finish(stamp) ? 0 : 1;
}
