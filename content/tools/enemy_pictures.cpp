// The pictures of the pests of the first levels, the Beetle, the Ant and the
// Slug, in the house style of kit/Style.h, each seen from above:
//   - a walk sheet and a die sheet of 40 x 40 cels, 6 cels across and one row
//     per facing (8 rows: row 0 faces down the screen, the kinds'
//     "startDirection" 180, later rows turn counter-clockwise);
//   - a 64 x 64 selection picture for the pest panel, a 128 x 128 portrait
//     for the field guide (colour and alpha pictures), and a soft shadow.
// xml/Enemies.XML declares them (images/en/).
//
//   enemy_pictures CONTENT_FOLDER STAMP
#include <cmath>
#include <functional>
#include <string>

#include "content/tools/kit/Garden.h"
#include "content/tools/kit/Output.h"
#include "content/tools/kit/Paint.h"
#include "content/tools/kit/Picture.h"
#include "content/tools/kit/Sheet.h"

namespace {

namespace style = content::style;
using content::Bounds;
using content::Rgb;

constexpr int kCel = 40;
constexpr int kCels = 6;
constexpr int kFacings = 8;
// Row 0 faces down the screen (picture coordinates, y down).
constexpr double kStartDirection = M_PI / 2;

constexpr Rgb kAntBody = style::FromHex(0x7A3B22);
constexpr Rgb kSlugBody = style::FromHex(0xC7A24A);
constexpr Rgb kSlugBelly = style::FromHex(0xE8CF7C);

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

struct Kind {
  std::string file;  // "beetle" names images/en/beetle_*.png
  double size;       // body length in a cel
  std::function<void(cairo_t*, double, double, double)> draw;
  double shadowLength;
  double shadowWidth;
};

// The fall of a dying pest: it shrinks, turns over a little and fades,
// leaving a small puff of dust.
void DrawDying(cairo_t* cr, const Kind& kind, const content::CelInfo& cel) {
  const double p = (cel.cel + 1.0) / kCels;
  // The dust first, so that it rises around the pest rather than over it.
  for (int k = 0; k < 5; ++k) {
    const double a = k * 2 * M_PI / 5 + 0.4;
    const double r = 8 + 9 * p;
    content::Circle(cr, std::cos(a) * r, std::sin(a) * r, 1.5 + 2.0 * (1 - p));
  }
  content::SetColour(cr, style::kPetalWhite, 0.45 * (1 - p) + 0.1);
  cairo_fill(cr);
  cairo_push_group(cr);
  cairo_save(cr);
  cairo_rotate(cr, p * 0.6);
  cairo_scale(cr, 1.0 - 0.35 * p, 1.0 - 0.45 * p);
  kind.draw(cr, kind.size, 0.25, cel.facing);
  cairo_restore(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 1.0 - 0.85 * p);
}

void WriteKind(content::Writer& writer, const Kind& kind) {
  const std::string base = "images/en/" + kind.file;
  const content::SheetLayout layout{kCel, kCel, kCels, kFacings};
  {
    content::Picture walk(layout.Width(), layout.Height());
    content::DrawSheet(
        walk, layout,
        [&kind](cairo_t* cr, const content::CelInfo& cel) { kind.draw(cr, kind.size, cel.phase, cel.facing); },
        kStartDirection);
    writer.WritePictureWithAlpha(base + "_walk.png", base + "_walk_a.png", walk);
  }
  {
    content::Picture die(layout.Width(), layout.Height());
    content::DrawSheet(
        die, layout, [&kind](cairo_t* cr, const content::CelInfo& cel) { DrawDying(cr, kind, cel); },
        kStartDirection);
    writer.WritePictureWithAlpha(base + "_die.png", base + "_die_a.png", die);
  }
  {
    // The pest panel: turned a little toward the viewer, on a soft disc.
    content::Picture selection(64, 64);
    cairo_t* cr = selection.Cr();
    cairo_translate(cr, 32, 32);
    content::Circle(cr, 0, 0, 29);
    content::SetColour(cr, style::kGrassLight, 0.85);
    cairo_fill_preserve(cr);
    content::Ink(cr);
    kind.draw(cr, kind.size * 1.25, 0.1, -M_PI / 2 - 0.5);
    writer.WritePictureWithAlpha(base + "_sel.png", base + "_sel_a.png", selection);
  }
  {
    // The field guide's portrait: the pest large on a leaf in a round frame.
    content::Picture portrait(128, 128);
    cairo_t* cr = portrait.Cr();
    cairo_translate(cr, 64, 64);
    content::Circle(cr, 0, 0, 60);
    content::Paint(cr, style::kPanel, Bounds{0, 0, 60});
    cairo_save(cr);
    cairo_rotate(cr, -0.6);
    content::Ellipse(cr, 0, 0, 30, 50);
    content::Paint(cr, style::kLeaf, Bounds{0, 0, 50});
    cairo_move_to(cr, 0, -46);
    cairo_line_to(cr, 0, 46);
    content::Ink(cr, 1.0, style::kDetailWidth);
    cairo_restore(cr);
    content::DropShadow(cr, 0, 22, kind.shadowWidth * 1.8, kind.shadowWidth * 0.5);
    kind.draw(cr, kind.size * 2.6, 0.1, -M_PI / 2 - 0.4);
    content::Circle(cr, 0, 0, 60);
    content::Ink(cr, 1.0, style::kOutlineWidth * 1.6);
    writer.WritePictureWithAlpha(base + "_p.png", base + "_p_a.png", portrait);
  }
  {
    // The shadow on the lawn, drawn under the pest; round enough for every
    // facing.
    content::Picture shadow(32, 32);
    cairo_t* cr = shadow.Cr();
    cairo_translate(cr, 16, 16);
    content::DropShadow(cr, 0, 0, kind.shadowLength / 2, kind.shadowWidth / 2);
    writer.WritePicture(base + "_shadow.png", shadow);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, stamp;
  if (!content::ParseToolArguments(argc, argv, folder, stamp)) return 2;
  content::Writer writer(folder);
  const Kind kinds[] = {
      {"beetle", 30.0, content::DrawBeetle, 26.0, 22.0},
      {"ant", 30.0, DrawAnt, 24.0, 14.0},
      {"slug", 32.0, DrawSlug, 26.0, 14.0},
  };
  for (const Kind& kind : kinds) WriteKind(writer, kind);
  if (!writer.Ok()) return 1;
  return writer.Finish(stamp) ? 0 : 1;
}
