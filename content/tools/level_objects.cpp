// The pictures of the level objects, in the house style of kit/Style.h: the
// three bug houses (one row each: a ruined plot, the built house, the super
// house), the signpost (one row per switch: pointing left, pointing right),
// the flower bed (one row per flower lost, from five flowers to none), the
// tulip row that wilts with the bed (one row per stage), the pinwheel
// decoration (four cels turning), the bug house's level bar (unlit, lit) and
// the bed's health display (its board, the full tube and the drained tube).
//
//   level_objects CONTENT_FOLDER STAMP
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

// Sizes of one cel; the templates of xml/levelObjTemplate.XML declare them.
constexpr int kHouseW = 72, kHouseH = 72;
constexpr int kSignW = 48, kSignH = 60;
constexpr int kBedW = 104, kBedH = 72, kBedFlowers = 5;
constexpr int kTulipsW = 72, kTulipsH = 44, kWiltStages = 4;
constexpr int kPinwheelW = 44, kPinwheelH = 64, kPinwheelCels = 4;
constexpr int kBarW = 12, kBarH = 7;
constexpr int kHealthBgW = 26, kHealthBgH = 97, kTubeW = 8, kTubeH = 84;

// --- bug houses ------------------------------------------------------------------

struct HouseLook {
  Rgb roof;
  Rgb wall;
  Rgb emblem;
};

// A small round-bodied bug seen from the front: the house's sign.
void Emblem(cairo_t* cr, double x, double y, double r, const Rgb& colour) {
  content::Circle(cr, x, y, r);
  content::Paint(cr, colour, Bounds{x, y, r}, 0.6);
  content::Circle(cr, x, y - r * 0.9, r * 0.5);
  content::PaintFlat(cr, style::kBeetleShell, 0.6);
  cairo_move_to(cr, x, y - r);
  cairo_line_to(cr, x, y + r);
  content::Ink(cr, 0.5, style::kDetailWidth);
}

void HouseRuin(cairo_t* cr, const HouseLook& look) {
  content::DropShadow(cr, 0, 6, 30, 8);
  // A bare plot of earth with stones and a few fallen planks.
  content::Ellipse(cr, 0, 4, 28, 10);
  content::Paint(cr, style::kSoil, Bounds{0, 4, 28});
  for (int i = 0; i < 3; ++i) {
    cairo_save(cr);
    cairo_translate(cr, -12 + i * 12, 0 - i % 2 * 3);
    cairo_rotate(cr, -0.5 + i * 0.45);
    content::RoundedRect(cr, -11, -2.5, 22, 5, 2);
    content::Paint(cr, content::Darker(style::kWood, 0.15), Bounds{0, 0, 11}, 0.7);
    cairo_restore(cr);
  }
  content::Ellipse(cr, 16, 6, 5, 3.5);
  content::Paint(cr, style::kStone, Bounds{16, 6, 5}, 0.6);
  content::Ellipse(cr, -18, 7, 4, 3);
  content::Paint(cr, style::kStone, Bounds{-18, 7, 4}, 0.6);
  // A small stake with the house's colour, waiting to be built.
  content::RoundedRect(cr, -2, -22, 4, 24, 1.5);
  content::Paint(cr, style::kWood, Bounds{0, -10, 12}, 0.7);
  content::RoundedRect(cr, -10, -26, 20, 10, 2);
  content::Paint(cr, look.roof, Bounds{0, -21, 10}, 0.7);
}

void HouseBuilt(cairo_t* cr, const HouseLook& look, bool super) {
  content::DropShadow(cr, 0, 10, 30, 8);
  // The walls: a rounded wooden box on short legs.
  content::RoundedRect(cr, -22, -18, 44, 30, 5);
  content::Paint(cr, look.wall, Bounds{0, -3, 26});
  // Planks.
  for (int i = 1; i < 3; ++i) {
    cairo_move_to(cr, -20, -18 + i * 10);
    cairo_line_to(cr, 20, -18 + i * 10);
  }
  content::SetColour(cr, content::Darker(look.wall, 0.3));
  cairo_set_line_width(cr, style::kDetailWidth);
  cairo_stroke(cr);
  // The door: a round hole the bugs come out of.
  content::Ellipse(cr, 0, 2, 8, 9);
  content::PaintFlat(cr, style::kBeetleShell, 0.8);
  // The roof.
  cairo_move_to(cr, -30, -16);
  cairo_line_to(cr, 0, -38);
  cairo_line_to(cr, 30, -16);
  cairo_close_path(cr);
  content::Paint(cr, super ? content::Mix(look.roof, style::kGold, 0.45) : look.roof, Bounds{0, -26, 22});
  Emblem(cr, 0, -23, 5, look.emblem);
  if (super) {
    // Gold trim, a pennant and a sparkle.
    content::RoundedRect(cr, -24, 10, 48, 5, 2);
    content::PaintFlat(cr, style::kGold, 0.7);
    cairo_move_to(cr, 0, -38);
    cairo_line_to(cr, 0, -50);
    content::Ink(cr, 0.7);
    cairo_move_to(cr, 0, -50);
    cairo_line_to(cr, 12, -46);
    cairo_line_to(cr, 0, -42);
    cairo_close_path(cr);
    content::PaintFlat(cr, look.emblem, 0.6);
    for (int k = 0; k < 4; ++k) {
      const double a = k * M_PI / 2;
      content::Petal(cr, 22, -34, a, 6, 2.5);
    }
    content::PaintFlat(cr, style::kPetalWhite, 0.4);
  }
  content::Highlight(cr, Bounds{-10, -8, 10}, 0.3);
}

void WriteHouse(content::Writer& writer, const std::string& name, const HouseLook& look) {
  content::Picture sheet(kHouseW, kHouseH * 3);
  cairo_t* cr = sheet.Cr();
  for (int row = 0; row < 3; ++row) {
    cairo_save(cr);
    cairo_translate(cr, kHouseW / 2.0, row * kHouseH + 52);
    if (row == 0) HouseRuin(cr, look);
    else HouseBuilt(cr, look, row == 2);
    cairo_restore(cr);
  }
  writer.WritePictureWithAlpha("images/obj/" + name + ".png", "images/obj/" + name + "_a.png", sheet);
}

// --- the signpost -------------------------------------------------------------

void Sign(cairo_t* cr, bool right) {
  content::DropShadow(cr, 0, 2, 12, 4);
  content::RoundedRect(cr, -3, -44, 6, 46, 2);
  content::Paint(cr, content::Darker(style::kWood, 0.1), Bounds{0, -20, 20});
  // The arrow board.
  const double d = right ? 1 : -1;
  cairo_move_to(cr, -16 * d, -46);
  cairo_line_to(cr, 10 * d, -46);
  cairo_line_to(cr, 20 * d, -37);
  cairo_line_to(cr, 10 * d, -28);
  cairo_line_to(cr, -16 * d, -28);
  cairo_close_path(cr);
  content::Paint(cr, style::kWood, Bounds{0, -37, 18});
  // A painted footprint of a bug trail on the board.
  for (int i = 0; i < 3; ++i) content::Circle(cr, (-9 + i * 7) * d, -37, 1.8);
  content::PaintFlat(cr, style::kPanel, 0.4);
  content::Highlight(cr, Bounds{-4 * d, -41, 8}, 0.25);
}

// --- the flower bed and the tulips --------------------------------------------------

const Rgb kBedPetals[kBedFlowers] = {style::kPetalPink, style::kPetalYellow, style::kPetalViolet,
                                     style::kPetalOrange, style::kPetalWhite};

void Bed(cairo_t* cr, int flowers) {
  content::DropShadow(cr, 0, 8, 48, 12);
  // A low border of stones around the soil.
  content::Ellipse(cr, 0, 4, 48, 22);
  content::Paint(cr, style::kStone, Bounds{0, 4, 48});
  content::Ellipse(cr, 0, 2, 41, 17);
  content::Paint(cr, style::kSoil, Bounds{0, 2, 41}, 0.8);
  const double spots[kBedFlowers][2] = {{-24, 4}, {-9, -5}, {8, 6}, {22, -4}, {0, 12}};
  for (int i = 0; i < kBedFlowers; ++i) {
    const double x = spots[i][0], y = spots[i][1];
    if (i < flowers) {
      // Stem and leaves, then the blossom (kit/Garden.h's flower).
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x, y - 14);
      content::SetColour(cr, style::kStem);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
      content::Petal(cr, x, y - 4, -2.4, 9, 4);
      content::Petal(cr, x, y - 6, -0.7, 9, 4);
      content::Paint(cr, style::kLeaf, Bounds{x, y - 5, 8}, 0.6);
      cairo_save(cr);
      cairo_translate(cr, x, y - 18);
      content::DrawFlower(cr, 9, kBedPetals[i], style::kFlowerHeart);
      cairo_restore(cr);
    } else {
      // A bitten stalk.
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 1, y - 5);
      content::SetColour(cr, content::Darker(style::kStem, 0.3));
      cairo_set_line_width(cr, 2.2);
      cairo_stroke(cr);
      content::Circle(cr, x + 4, y + 1, 1.6);
      content::PaintFlat(cr, content::Darker(style::kLeaf, 0.4), 0.4);
    }
  }
}

// A row of three tulips; stage 0 fresh, each later stage more wilted.
void Tulips(cairo_t* cr, int stage) {
  const double wilt = stage / static_cast<double>(kWiltStages - 1);  // 0 .. 1
  content::DropShadow(cr, 0, 4, 30, 5);
  for (int i = 0; i < 3; ++i) {
    const double x = -22 + i * 22;
    const double bend = wilt * (0.9 + 0.25 * i) * (i % 2 == 0 ? 1 : -1);
    cairo_save(cr);
    cairo_translate(cr, x, 2);
    content::Petal(cr, -1, -2, -2.3 + wilt * 0.6, 12, 4.5);
    content::Petal(cr, 1, -2, -0.8 - wilt * 0.6, 12, 4.5);
    content::Paint(cr, content::Mix(style::kLeaf, style::kSoil, wilt * 0.7), Bounds{0, -6, 10}, 0.6);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 0, -10, bend * 6, -20, bend * 9, -26 + wilt * 10);
    content::SetColour(cr, content::Mix(style::kStem, style::kSoil, wilt * 0.6));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    cairo_translate(cr, bend * 9, -28 + wilt * 10);
    cairo_rotate(cr, bend * 1.2);
    const Rgb petal = content::Mix(i == 1 ? style::kPetalYellow : style::kPetalPink, style::kSoil, wilt * 0.55);
    cairo_move_to(cr, -6, -2);
    cairo_curve_to(cr, -7, 6, 7, 6, 6, -2);
    cairo_line_to(cr, 4, -8);
    cairo_line_to(cr, 2, -4);
    cairo_line_to(cr, 0, -9);
    cairo_line_to(cr, -2, -4);
    cairo_line_to(cr, -4, -8);
    cairo_close_path(cr);
    content::Paint(cr, petal, Bounds{0, -1, 7}, 0.7);
    cairo_restore(cr);
  }
}

// --- the pinwheel --------------------------------------------------------------

void Pinwheel(cairo_t* cr, double turn) {
  content::DropShadow(cr, 0, 2, 8, 3);
  content::RoundedRect(cr, -2, -36, 4, 38, 1.5);
  content::Paint(cr, style::kWood, Bounds{0, -17, 18}, 0.8);
  const Rgb vanes[4] = {style::kPetalPink, style::kPetalYellow, style::kBugBlue, style::kBugGreen};
  cairo_save(cr);
  cairo_translate(cr, 0, -40);
  cairo_rotate(cr, turn);
  for (int k = 0; k < 4; ++k) {
    cairo_save(cr);
    cairo_rotate(cr, k * M_PI / 2);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -17);
    cairo_curve_to(cr, 9, -17, 14, -8, 14, -3);
    cairo_close_path(cr);
    content::Paint(cr, vanes[k], Bounds{6, -9, 10}, 0.7);
    cairo_restore(cr);
  }
  content::Circle(cr, 0, 0, 2.5);
  content::PaintFlat(cr, style::kGold, 0.6);
  cairo_restore(cr);
}

// --- bars --------------------------------------------------------------------

void LevelBar(cairo_t* cr, double x, bool lit) {
  content::RoundedRect(cr, x + 1, 1, kBarW - 2, kBarH - 2, 2);
  content::PaintFlat(cr, lit ? style::kGold : content::Darker(style::kPanel, 0.45), 0.5);
}

// The bed's health board: a wooden plank with a flower on top and a slot for
// the tube from y = 13 down (the game puts the tube 9 pixels in, 84 tall).
void HealthBoard(cairo_t* cr) {
  content::RoundedRect(cr, 1.5, 10, kHealthBgW - 3, kHealthBgH - 11, 5);
  content::Paint(cr, style::kWood, Bounds{kHealthBgW / 2.0, 50, 40}, 0.8);
  content::RoundedRect(cr, 8, 12.5, kTubeW + 2, kTubeH + 1, 3);
  content::PaintFlat(cr, style::kOutline, 0.4);
  cairo_save(cr);
  cairo_translate(cr, kHealthBgW / 2.0, 8);
  content::DrawFlower(cr, 7.5, style::kPetalPink, style::kFlowerHeart);
  cairo_restore(cr);
}

void Tube(cairo_t* cr, bool full) {
  cairo_rectangle(cr, 0, 0, kTubeW, kTubeH);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, kTubeW, 0);
  const Rgb base = full ? style::kPetalPink : content::Darker(style::kSoil, 0.35);
  const Rgb lit = content::Lighter(base, 0.35);
  cairo_pattern_add_color_stop_rgb(g, 0, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(g, 0.35, lit.r, lit.g, lit.b);
  cairo_pattern_add_color_stop_rgb(g, 1, base.r * 0.8, base.g * 0.8, base.b * 0.8);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Notches every fifth of the tube.
  for (int i = 1; i < 5; ++i) {
    cairo_move_to(cr, 0, i * kTubeH / 5.0);
    cairo_line_to(cr, kTubeW * 0.4, i * kTubeH / 5.0);
  }
  content::SetColour(cr, style::kOutline, 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, stamp;
  if (!content::ParseToolArguments(argc, argv, folder, stamp)) return 2;
  content::Writer writer(folder);

  WriteHouse(writer, "house_stinkbug", HouseLook{style::kBugGreen, style::kWood, style::kLeafDark});
  WriteHouse(writer, "house_dragonfly", HouseLook{style::kBugBlue, style::kWood, style::kWater});
  WriteHouse(writer, "house_ladybug", HouseLook{style::kBeetleRed, style::kWood, style::kBeetleRed});

  {
    content::Picture sheet(kSignW, kSignH * 2);
    for (int row = 0; row < 2; ++row) {
      cairo_save(sheet.Cr());
      cairo_translate(sheet.Cr(), kSignW / 2.0, row * kSignH + 54);
      Sign(sheet.Cr(), row == 1);
      cairo_restore(sheet.Cr());
    }
    writer.WritePictureWithAlpha("images/obj/sign.png", "images/obj/sign_a.png", sheet);
  }
  {
    content::Picture sheet(kBedW, kBedH * (kBedFlowers + 1));
    for (int lost = 0; lost <= kBedFlowers; ++lost) {
      cairo_save(sheet.Cr());
      cairo_translate(sheet.Cr(), kBedW / 2.0, lost * kBedH + 44);
      Bed(sheet.Cr(), kBedFlowers - lost);
      cairo_restore(sheet.Cr());
    }
    writer.WritePictureWithAlpha("images/obj/bed.png", "images/obj/bed_a.png", sheet);
  }
  {
    content::Picture sheet(kTulipsW, kTulipsH * kWiltStages);
    for (int stage = 0; stage < kWiltStages; ++stage) {
      cairo_save(sheet.Cr());
      cairo_translate(sheet.Cr(), kTulipsW / 2.0, stage * kTulipsH + 38);
      Tulips(sheet.Cr(), stage);
      cairo_restore(sheet.Cr());
    }
    writer.WritePictureWithAlpha("images/obj/tulips.png", "images/obj/tulips_a.png", sheet);
  }
  {
    content::Picture sheet(kPinwheelW * kPinwheelCels, kPinwheelH);
    for (int cel = 0; cel < kPinwheelCels; ++cel) {
      cairo_save(sheet.Cr());
      cairo_translate(sheet.Cr(), cel * kPinwheelW + kPinwheelW / 2.0, 60);
      Pinwheel(sheet.Cr(), cel * M_PI / 2 / kPinwheelCels);
      cairo_restore(sheet.Cr());
    }
    writer.WritePictureWithAlpha("images/obj/pinwheel.png", "images/obj/pinwheel_a.png", sheet);
  }
  {
    content::Picture bars(kBarW * 2, kBarH);
    LevelBar(bars.Cr(), 0, false);
    LevelBar(bars.Cr(), kBarW, true);
    writer.WritePicture("images/ui/level_bar.png", bars);
  }
  {
    content::Picture board(kHealthBgW, kHealthBgH);
    HealthBoard(board.Cr());
    writer.WritePicture("images/ui/flower_health_bg.png", board);
    content::Picture full(kTubeW, kTubeH);
    Tube(full.Cr(), true);
    writer.WritePicture("images/ui/flower_health_full_tube.png", full);
    content::Picture drained(kTubeW, kTubeH);
    Tube(drained.Cr(), false);
    writer.WritePicture("images/ui/flower_health_drained_tube.png", drained);
  }
  if (!writer.Finish(stamp) || !writer.Ok()) return 1;
  return 0;
}
