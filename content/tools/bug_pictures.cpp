// The pictures of the player's bugs in the house style of kit/Style.h, seen
// from above: the Stink Bug, the Dragonfly and the Ladybug, each with sheets
// of 40 x 40 cels, 6 cels across and one row per facing (8 rows: row 0 faces
// down the screen, the kinds' "startDirection" 180, later rows turn
// counter-clockwise), a soft shadow and a 64 x 64 picture for the HUD; their
// super forms the same way (the winged Super Stink Bug, the fire-breathing
// dragonfly with its breath and its fireball, the Super Ladybug); the stink
// bugs' death clouds; the widow (the super weapon): its body, the silk thread
// it comes down on, and its blast; the garden catalog's portrait loop of each
// bug kind (movies/extras/, kit/Portrait.h).
// xml/Bugs.XML declares the pictures (images/bug/).
//
//   bug_pictures CONTENT_FOLDER STAMP
#include <cmath>
#include <functional>
#include <string>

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

constexpr int kCel = 40;
constexpr int kBreathCel = 56;
constexpr int kCels = 6;
constexpr int kFacings = 8;
constexpr double kStartDirection = M_PI / 2;

constexpr Rgb kStinkShield = style::FromHex(0x6FB03A);
constexpr Rgb kStinkBelly = style::FromHex(0xC8E07A);
constexpr Rgb kDragonBody = style::FromHex(0x3E8FD8);
constexpr Rgb kDragonTail = style::FromHex(0x2E6FB8);
constexpr Rgb kWing = style::FromHex(0xDFF4FF);
constexpr Rgb kWidowBody = style::FromHex(0x2B2530);
constexpr Rgb kWidowMark = style::FromHex(0xE8412F);
constexpr Rgb kCloudGreen = style::FromHex(0xA8D86A);
// The super forms: deeper colours with the gold of the other super kinds.
constexpr Rgb kSuperStinkShield = style::FromHex(0x2F9E6A);
constexpr Rgb kSuperStinkBelly = style::FromHex(0xE6E27A);
constexpr Rgb kFireBody = style::FromHex(0xE8602F);
constexpr Rgb kFireTail = style::FromHex(0xC23A2B);
constexpr Rgb kFireWing = style::FromHex(0xFFE6C4);
constexpr Rgb kFlameOuter = style::FromHex(0xFF7A2A);
constexpr Rgb kFlameInner = style::FromHex(0xFFE27A);
constexpr Rgb kSuperLadyShell = style::FromHex(0xD42A4A);
constexpr Rgb kSuperCloud = style::FromHex(0xD2E060);

// Each routine draws around the origin facing along `facing` (radians, 0 =
// right, y down); `phase` 0..1 animates legs or wings; `lift` 0..1 how high a
// flier is (bigger, wings wider).

struct StinkLook {
  Rgb shield, belly;
  bool super;  // gold edge and stripes; wings under the shield
};

// `lift` 0..1 opens the super stink bug's wings (taking off).
void DrawStinkBug(cairo_t* cr, const StinkLook& look, double phase, double facing, double lunge, double lift) {
  cairo_save(cr);
  cairo_rotate(cr, facing + M_PI / 2);
  if (look.super) cairo_scale(cr, 1.06, 1.06);
  cairo_translate(cr, 0, -lunge * 4);
  content::TripodLegs(cr, phase, content::LegShape{4, -4, 4, 4.0, 10, -3, 13, 5, 16, 8});
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
  for (int side : {-1, 1}) {
    cairo_move_to(cr, side * 2.5, -12);
    cairo_line_to(cr, side * 7, -19 + std::sin(2 * M_PI * phase) * side);
  }
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  // The shield: a rounded pentagon, wider at the shoulders.
  const double shield[] = {0, -9, 11, -4, 9, 9, 0, 15, -9, 9, -11, -4};
  content::SmoothLoop(cr, shield, 6);
  content::Paint(cr, look.shield, Bounds{0, 2, 13});
  if (look.super) {
    // Two gold stripes down the shield.
    for (int side : {-1, 1}) {
      cairo_move_to(cr, side * 5.5, -5);
      cairo_line_to(cr, side * 4.5, 9);
    }
    content::SetColour(cr, style::kGold);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
  }
  content::Ellipse(cr, 0, 4, 4, 6);
  content::Paint(cr, look.belly, Bounds{0, 4, 6});
  if (lift > 0.0) {
    // Thin wings open over the shield and fan out backwards, beating.
    const double beat = std::sin(2 * M_PI * phase * 2) * 0.15;
    for (int side : {-1, 1}) {
      const double angle = M_PI / 2 - side * (0.2 + 0.65 * lift + beat);
      content::Petal(cr, side * 3, -3, angle, 8 + 9 * lift, 7);
      content::SetColour(cr, kWing, 0.35 + 0.35 * lift);
      cairo_fill_preserve(cr);
      content::Ink(cr, 0.7, style::kDetailWidth);
    }
  }
  content::Ellipse(cr, 0, -10, 5, 4);
  content::Paint(cr, look.shield, Bounds{0, -10, 5});
  content::Eyes(cr, 0, -11, 2.8, 1.9, 0, -1);
  content::Highlight(cr, Bounds{0, 2, 12}, 0.3);
  cairo_restore(cr);
}

void StinkBug(cairo_t* cr, double phase, double facing, double lunge) {
  DrawStinkBug(cr, StinkLook{kStinkShield, kStinkBelly, false}, phase, facing, lunge, 0.0);
}

// The super stink bug on the ground; `lift` for its take-off sheet.
void SuperStinkBug(cairo_t* cr, double phase, double facing, double lift) {
  DrawStinkBug(cr, StinkLook{kSuperStinkShield, kSuperStinkBelly, true}, phase, facing, 0.0, lift);
}

void SuperStinkBugFighting(cairo_t* cr, double phase, double facing, double lunge) {
  // It fights with its wings open, so its fights in the air and on the ground look alike.
  DrawStinkBug(cr, StinkLook{kSuperStinkShield, kSuperStinkBelly, true}, phase, facing, lunge, 1.0);
}

struct DragonLook {
  Rgb body, tail, wing;
  bool super;  // a gold band and horns
};

// `flame` 0..1: the fire breather's breath, a tongue of fire from its mouth.
void DrawDragonfly(cairo_t* cr, const DragonLook& look, double phase, double facing, double lift, double flame) {
  const double flap = std::sin(2 * M_PI * phase);
  cairo_save(cr);
  cairo_rotate(cr, facing + M_PI / 2);
  const double s = (look.super ? 0.9 : 0.85) + 0.2 * lift;
  cairo_scale(cr, s, s);
  // Four see-through wings, beating.
  for (int pair = 0; pair < 2; ++pair) {
    for (int side : {-1, 1}) {
      // Out to the sides, the fore pair a little forward, the hind pair back.
      const double sweep = (pair == 0 ? -0.35 : 0.3) + flap * 0.25;
      const double angle = side > 0 ? sweep : M_PI - sweep;
      content::Petal(cr, side * 2, -3 + pair * 5, angle, 16 + 2 * lift, 5);
      content::SetColour(cr, look.wing, 0.6);
      cairo_fill_preserve(cr);
      content::Ink(cr, 1.0, style::kDetailWidth);
    }
  }
  // The long tail, then the thorax and the big round eyes.
  content::Ellipse(cr, 0, 9, 2.6, 11);
  content::Paint(cr, look.tail, Bounds{0, 9, 11});
  if (look.super) {
    for (int band = 0; band < 3; ++band) {
      cairo_move_to(cr, -2.4, 6 + band * 4);
      cairo_line_to(cr, 2.4, 6 + band * 4);
    }
    content::SetColour(cr, style::kGold);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  }
  content::Ellipse(cr, 0, -3, 4.5, 6);
  content::Paint(cr, look.body, Bounds{0, -3, 6});
  if (flame > 0.0) {
    // The breath: an outer orange tongue and a yellow heart.
    const double length = 4 + 12 * flame;
    const double wobble = std::sin(2 * M_PI * phase * 3) * 1.2;
    for (int layer = 0; layer < 2; ++layer) {
      const double k = layer == 0 ? 1.0 : 0.6;
      cairo_move_to(cr, -3.2 * k, -12);
      cairo_curve_to(cr, -6 * k + wobble, -12 - length * 0.5, -2 * k, -12 - length * k, wobble * 0.5, -13 - length * k);
      cairo_curve_to(cr, 2 * k, -12 - length * k, 6 * k + wobble, -12 - length * 0.5, 3.2 * k, -12);
      cairo_close_path(cr);
      content::SetColour(cr, layer == 0 ? kFlameOuter : kFlameInner, 0.95);
      if (layer == 0) {
        cairo_fill_preserve(cr);
        content::Ink(cr, 0.6, style::kDetailWidth);
      } else {
        cairo_fill(cr);
      }
    }
  }
  content::Eyes(cr, 0, -10, 3.6, 3.0, 0, -1);
  if (look.super) {
    // Two little golden horns over the eyes.
    for (int side : {-1, 1}) {
      cairo_move_to(cr, side * 2.0, -12.5);
      cairo_line_to(cr, side * 4.2, -16.5);
      cairo_line_to(cr, side * 4.0, -12.0);
      cairo_close_path(cr);
    }
    content::PaintFlat(cr, style::kGold, 0.8);
  }
  cairo_restore(cr);
}

void Dragonfly(cairo_t* cr, double phase, double facing, double lift) {
  DrawDragonfly(cr, DragonLook{kDragonBody, kDragonTail, kWing, false}, phase, facing, lift, 0.0);
}

void FireDragonfly(cairo_t* cr, double phase, double facing, double lift) {
  DrawDragonfly(cr, DragonLook{kFireBody, kFireTail, kFireWing, true}, phase, facing, lift, 0.0);
}

// The breath: the flame swells to its longest at the cel the fireball
// leaves (cel 3 of 6), then dies down.
void FireDragonflyBreathing(cairo_t* cr, const content::CelInfo& c) {
  static const double kFlame[kCels] = {0.15, 0.45, 0.8, 1.0, 0.6, 0.25};
  DrawDragonfly(cr, DragonLook{kFireBody, kFireTail, kFireWing, true}, c.phase * 2, c.facing, 0.0, kFlame[c.cel]);
}

void DrawLadybug(cairo_t* cr, const Rgb& shell, bool super, double phase, double facing, double lunge) {
  cairo_save(cr);
  cairo_rotate(cr, facing + M_PI / 2);
  if (super) cairo_scale(cr, 1.04, 1.04);
  cairo_translate(cr, 0, -lunge * 3);
  content::TripodLegs(cr, phase, content::LegShape{4, -3, 4, 3.5, 9, -3, 12, 5, 14, 7});
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  content::Circle(cr, 0, 2, 11);
  content::Paint(cr, shell, Bounds{0, 2, 11});
  if (super) {
    // A gold rim round the shell.
    content::Circle(cr, 0, 2, 9.8);
    content::SetColour(cr, style::kGold);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, 0, -8);
  cairo_line_to(cr, 0, 13);
  content::Ink(cr, 1.0, style::kDetailWidth);
  // Five spots, and twice as many on the super form.
  const double spots[][2] = {{-5, -1}, {5, -1}, {-6, 6}, {6, 6}, {0, 9}};
  const double more[][2] = {{-3, -5}, {3, -5}, {-8, 2}, {8, 2}, {-3, 11}};
  for (const auto& p : spots) {
    content::Circle(cr, p[0], p[1], super ? 1.9 : 2.2);
    content::SetColour(cr, style::kBeetleShell);
    cairo_fill(cr);
  }
  if (super) {
    for (const auto& p : more) {
      content::Circle(cr, p[0], p[1], 1.5);
      content::SetColour(cr, style::kBeetleShell);
      cairo_fill(cr);
    }
  }
  content::Ellipse(cr, 0, -10, 6, 3.8);
  content::Paint(cr, style::kBeetleShell, Bounds{0, -10, 6});
  content::Eyes(cr, 0, -11, 3.2, 1.7, 0, -1);
  content::Highlight(cr, Bounds{0, 2, 11}, 0.32);
  cairo_restore(cr);
}

void Ladybug(cairo_t* cr, double phase, double facing, double lunge) {
  DrawLadybug(cr, style::kBeetleRed, false, phase, facing, lunge);
}

void SuperLadybug(cairo_t* cr, double phase, double facing, double lunge) {
  DrawLadybug(cr, kSuperLadyShell, true, phase, facing, lunge);
}

void Widow(cairo_t* cr, double phase) {
  // Eight long legs, bent, stirring a little.
  for (int side : {-1, 1}) {
    for (int i = 0; i < 4; ++i) {
      const double a = (i - 1.5) * 0.45 + std::sin(2 * M_PI * phase + i) * 0.08;
      const double kx = side * (10 + 2 * std::cos(a)), ky = -6 + i * 4 + 6 * std::sin(a);
      cairo_move_to(cr, side * 4, -3 + i * 2.5);
      cairo_line_to(cr, kx, ky - 5);
      cairo_line_to(cr, side * (16 + 2 * std::cos(a)), ky + 4);
    }
  }
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  content::Circle(cr, 0, 5, 9);
  content::Paint(cr, kWidowBody, Bounds{0, 5, 9});
  // The red hourglass.
  cairo_move_to(cr, -3, 1);
  cairo_line_to(cr, 3, 1);
  cairo_line_to(cr, -3, 9);
  cairo_line_to(cr, 3, 9);
  cairo_close_path(cr);
  content::PaintFlat(cr, kWidowMark);
  content::Circle(cr, 0, -7, 5);
  content::Paint(cr, kWidowBody, Bounds{0, -7, 5});
  content::Eyes(cr, 0, -8, 2.4, 1.6, 0, 1);
  content::Highlight(cr, Bounds{0, 5, 9}, 0.3);
}

using Draw = std::function<void(cairo_t*, double, double, double)>;

void WriteSheet(content::Writer& writer, const std::string& base, const std::function<void(cairo_t*, const content::CelInfo&)>& draw,
                int rows = kFacings, int cel = kCel) {
  const content::SheetLayout layout{cel, cel, kCels, rows};
  content::Picture sheet(layout.Width(), layout.Height());
  content::DrawSheet(sheet, layout, draw, kStartDirection);
  writer.WritePictureWithAlpha(base + ".png", base + "_a.png", sheet);
}

// Falls over, shrinks and fades.
void Dying(cairo_t* cr, const Draw& draw, const content::CelInfo& cel) {
  const double p = (cel.cel + 1.0) / kCels;
  cairo_push_group(cr);
  cairo_save(cr);
  cairo_rotate(cr, p * 0.8);
  cairo_scale(cr, 1.0 - 0.4 * p, 1.0 - 0.4 * p);
  draw(cr, 0.2, cel.facing, 0.0);
  cairo_restore(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 1.0 - 0.85 * p);
}

struct KindPictures {
  std::string file;
  Draw draw;           // walking, dying and the HUD picture
  Draw fight;          // attacking; null: the walking routine, lunging
  bool takeOff;        // a take-off sheet (landing plays it back)
  bool super;          // a gold ring round the HUD picture, a wider shadow
};

void WriteKind(content::Writer& writer, const KindPictures& kind) {
  const std::string base = "images/bug/" + kind.file;
  const Draw& draw = kind.draw;
  const Draw& fight = kind.fight ? kind.fight : kind.draw;
  WriteSheet(writer, base + "_move", [&](cairo_t* cr, const content::CelInfo& c) { draw(cr, c.phase, c.facing, 0.0); });
  WriteSheet(writer, base + "_attack", [&](cairo_t* cr, const content::CelInfo& c) {
    fight(cr, c.phase * 2, c.facing, std::sin(M_PI * c.phase));
  });
  WriteSheet(writer, base + "_die", [&](cairo_t* cr, const content::CelInfo& c) { Dying(cr, draw, c); });
  if (kind.takeOff) {
    // Rising: bigger and its wings beating faster (landing plays it back).
    WriteSheet(writer, base + "_takeoff", [&](cairo_t* cr, const content::CelInfo& c) {
      draw(cr, c.phase * 3, c.facing, (c.cel + 1.0) / kCels);
    });
  }
  {
    content::Picture shadow(32, 32);
    cairo_t* cr = shadow.Cr();
    cairo_translate(cr, 16, 16);
    content::DropShadow(cr, 0, 0, kind.super ? 13 : 11, kind.super ? 9 : 8);
    writer.WritePicture(base + "_shadow.png", shadow);
  }
  {
    content::Picture icon(64, 64);
    cairo_t* cr = icon.Cr();
    cairo_translate(cr, 32, 32);
    content::Circle(cr, 0, 0, 29);
    content::SetColour(cr, style::kGrassLight, 0.85);
    cairo_fill_preserve(cr);
    content::Ink(cr);
    if (kind.super) {
      content::Circle(cr, 0, 0, 26.5);
      content::SetColour(cr, style::kGold);
      cairo_set_line_width(cr, 3.0);
      cairo_stroke(cr);
    }
    cairo_scale(cr, 1.5, 1.5);
    draw(cr, 0.1, -M_PI / 2 - 0.5, 0.0);
    writer.WritePictureWithAlpha(base + ".png", base + "_a.png", icon);
  }
}

// A stink bug's cloud: soft puffs that swell and thin, 64 x 64 cels.
void WriteCloud(content::Writer& writer, const std::string& base, const Rgb& colour) {
  const content::SheetLayout layout{64, 64, kCels, 1};
  content::Picture sheet(layout.Width(), layout.Height());
  content::DrawSheet(sheet, layout, [&](cairo_t* cr, const content::CelInfo& c) {
    const double p = c.phase;
    for (int k = 0; k < 6; ++k) {
      const double a = k * 2 * M_PI / 6 + p * 1.2;
      content::Circle(cr, std::cos(a) * (10 + 6 * p), std::sin(a) * (8 + 5 * p), 11 + 4 * p);
    }
    content::Circle(cr, 0, 0, 14 + 3 * p);
    content::SetColour(cr, colour, 0.55 - 0.2 * p);
    cairo_fill(cr);
  }, kStartDirection);
  writer.WritePictureWithAlpha(base + ".png", base + "_a.png", sheet);
}

// The fire breather's fireball record: its breath (the dragonfly with the
// flame at its mouth, 8 facings in cels of 56 x 56, so that the flame has
// room) and the fireball, a flickering ball of fire in 4 cels of 16 x 16.
void WriteFireball(content::Writer& writer) {
  WriteSheet(writer, "images/bug/superfly_breath", FireDragonflyBreathing, kFacings, kBreathCel);
  const content::SheetLayout layout{16, 16, 4, 1};
  content::Picture sheet(layout.Width(), layout.Height());
  content::DrawSheet(sheet, layout, [](cairo_t* cr, const content::CelInfo& c) {
    const double turn = c.phase * 2 * M_PI;
    double outer[16];
    for (int i = 0; i < 8; ++i) {
      const double a = i * M_PI / 4 + turn / 4;
      const double r = 6.2 + 1.2 * std::sin(3 * a + turn);
      outer[2 * i] = std::cos(a) * r;
      outer[2 * i + 1] = std::sin(a) * r;
    }
    content::SmoothLoop(cr, outer, 8);
    content::SetColour(cr, kFlameOuter, 0.95);
    cairo_fill_preserve(cr);
    content::Ink(cr, 0.6, style::kDetailWidth);
    content::Circle(cr, 0.6 * std::cos(turn), 0.6 * std::sin(turn), 3.4);
    content::SetColour(cr, kFlameInner);
    cairo_fill(cr);
    content::Circle(cr, -1.2, -1.2, 1.3);
    content::SetColour(cr, style::kCloud, 0.9);
    cairo_fill(cr);
  });
  writer.WritePictureWithAlpha("images/bug/fireball.png", "images/bug/fireball_a.png", sheet);
}

void WriteWidow(content::Writer& writer) {
  WriteSheet(writer, "images/bug/widow_move", [](cairo_t* cr, const content::CelInfo& c) { Widow(cr, c.phase); }, 1);
  {
    // The silk: a thin line from far above down to the widow's back.
    content::Picture thread(8, 400);
    cairo_t* cr = thread.Cr();
    cairo_move_to(cr, 4, 0);
    cairo_line_to(cr, 4, 394);
    content::SetColour(cr, style::kCloud, 0.9);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    writer.WritePictureWithAlpha("images/bug/widow_thread.png", "images/bug/widow_thread_a.png", thread);
  }
  {
    // The blast: a white web bursting out, 128 x 128 cels.
    const content::SheetLayout layout{128, 128, kCels, 1};
    content::Picture sheet(layout.Width(), layout.Height());
    content::DrawSheet(sheet, layout, [](cairo_t* cr, const content::CelInfo& c) {
      const double p = (c.cel + 1.0) / kCels;
      const double r = 12 + 50 * p;
      for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
      }
      for (int ring = 1; ring <= 3; ++ring) content::Circle(cr, 0, 0, r * ring / 3.0);
      content::SetColour(cr, style::kCloud, 1.0 - 0.8 * p);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
      cairo_push_group(cr);
      Widow(cr, 0.3);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, 1.0 - p);
    }, kStartDirection);
    writer.WritePictureWithAlpha("images/bug/widow_blast.png", "images/bug/widow_blast_a.png", sheet);
  }
  {
    content::Picture icon(64, 64);
    cairo_t* cr = icon.Cr();
    cairo_translate(cr, 32, 32);
    content::Circle(cr, 0, 0, 29);
    content::SetColour(cr, style::kPanel, 0.9);
    cairo_fill_preserve(cr);
    content::Ink(cr);
    cairo_scale(cr, 1.4, 1.4);
    Widow(cr, 0.1);
    writer.WritePictureWithAlpha("images/bug/widow.png", "images/bug/widow_a.png", icon);
  }
}

// --- the catalog's portrait loops (movies/extras/, kit/Portrait.h) ------------
// Each bug large on a daisy, walking or flying on the spot.

// The daisy the bugs are shown on, with the bug's shadow.
void PortraitDaisy(cairo_t* cr, double shadowY, double shadowW) {
  content::DrawFlower(cr, 54, style::kPetalWhite, style::kFlowerHeart);
  content::DropShadow(cr, 0, shadowY, shadowW, shadowW * 0.3);
}

void PortraitBug(content::Writer& writer, const std::string& movie, const Draw& draw, bool flier, bool super) {
  content::PortraitLoop loop;
  loop.ground = [](cairo_t* cr) { PortraitDaisy(cr, 20, 24); };
  loop.unit = [draw, flier, super](cairo_t* cr, double phase) {
    if (super) {
      // A super bug shines with a golden glow.
      content::Circle(cr, 0, 0, 46);
      cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 10, 0, 0, 46);
      cairo_pattern_add_color_stop_rgba(glow, 0, style::kGold.r, style::kGold.g, style::kGold.b, 0.55);
      cairo_pattern_add_color_stop_rgba(glow, 1, style::kGold.r, style::kGold.g, style::kGold.b, 0.0);
      cairo_set_source(cr, glow);
      cairo_fill(cr);
      cairo_pattern_destroy(glow);
    }
    const double scale = flier ? 2.6 : 2.2;
    cairo_scale(cr, scale, scale);
    draw(cr, flier ? phase * 2 : phase, -M_PI / 2 - 0.4, flier ? 0.6 : 0.0);
  };
  loop.bob = flier ? 4.0 : 1.0;
  content::WritePortraitLoop(writer, movie, loop);
}

// The widow (the weed bomb) swinging down on her silk thread.
void PortraitWidow(content::Writer& writer) {
  content::PortraitLoop loop;
  loop.ground = [](cairo_t* cr) { PortraitDaisy(cr, 28, 18); };
  loop.unit = [](cairo_t* cr, double phase) {
    cairo_move_to(cr, 0, -80);
    cairo_line_to(cr, 0, -10);
    content::SetColour(cr, style::kCloud, 0.9);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    cairo_scale(cr, 1.9, 1.9);
    Widow(cr, phase);
  };
  loop.bob = 5.0;
  content::WritePortraitLoop(writer, "Weed Bomb", loop);
}

// The super dragonfly's fireball, flickering.
void PortraitFireball(content::Writer& writer) {
  content::PortraitLoop loop;
  loop.unit = [](cairo_t* cr, double phase) {
    for (int k = 0; k < 7; ++k) {
      const double a = k * 2 * M_PI / 7 + phase * 2 * M_PI / 7;
      const double r = 22 + 4 * std::sin(2 * M_PI * phase + k);
      content::Circle(cr, std::cos(a) * 14, std::sin(a) * 14, r * 0.6);
    }
    content::SetColour(cr, style::kPetalOrange, 0.85);
    cairo_fill(cr);
    content::Circle(cr, 0, 0, 20 + 2 * std::sin(4 * M_PI * phase));
    content::Paint(cr, style::kPetalYellow, Bounds{0, 0, 22});
    content::Highlight(cr, Bounds{0, 0, 20}, 0.35);
  };
  loop.bob = 3.0;
  content::WritePortraitLoop(writer, "Dragonfly Fireball", loop);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, stamp;
  if (!content::ParseToolArguments(argc, argv, folder, stamp)) return 2;
  content::Writer writer(folder);
  WriteKind(writer, {"stinkbug", StinkBug, nullptr, false, false});
  WriteKind(writer, {"dragonfly", Dragonfly, nullptr, true, false});
  WriteKind(writer, {"ladybug", Ladybug, nullptr, false, false});
  WriteKind(writer, {"superstinkbug", SuperStinkBug, SuperStinkBugFighting, true, true});
  WriteKind(writer, {"superfly", FireDragonfly, nullptr, true, true});
  WriteKind(writer, {"superladybug", SuperLadybug, nullptr, false, true});
  WriteFireball(writer);
  WriteCloud(writer, "images/bug/stink_cloud", kCloudGreen);
  WriteCloud(writer, "images/bug/superstink_cloud", kSuperCloud);
  WriteWidow(writer);
  // The portrait loops, as the garden catalog names them.
  PortraitBug(writer, "Stinkbug", StinkBug, false, false);
  PortraitBug(writer, "Dragonfly", Dragonfly, true, false);
  PortraitBug(writer, "Ladybug", Ladybug, false, false);
  PortraitBug(writer, "Super Stinkbug", SuperStinkBug, false, true);
  PortraitBug(writer, "Super Dragonfly", FireDragonfly, true, true);
  PortraitBug(writer, "Super Ladybug", SuperLadybug, false, true);
  PortraitWidow(writer);
  PortraitFireball(writer);
  if (!writer.Ok()) return 1;
  return writer.Finish(stamp) ? 0 : 1;
}
