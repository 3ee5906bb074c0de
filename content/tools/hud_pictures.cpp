// The pictures of the in-level HUD, in the house style of kit/Style.h: the
// wooden shop column with its buy buttons (each showing what it buys), the
// bug houses' buttons in their three forms, the money roller's digit strip,
// the speed gauge, the ready, lab, menu, status and radius buttons, the five
// backgrounds of the selection strip, the stat-bar segments, the reach
// icons, the portrait frame, the meters and the destroy dialog.
//
// Buttons are sheets of four cels across (normal, pressed, rolled over,
// disabled); a toggle has a second row for its selected state.
//
//   hud_pictures CONTENT_FOLDER STAMP
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/tools/kit/Output.h"
#include "content/tools/kit/Paint.h"
#include "content/tools/kit/Picture.h"

namespace {

namespace style = content::style;
using content::Bounds;
using content::Rgb;

// The values are the column of each cel in a sheet: WriteButton hands its column counter straight
// on as the state. Reordering them would move the pictures about in every button sheet, and
// kStates must grow with any value added.
enum State { kNormal = 0, kPressed = 1, kRolledOver = 2, kDisabled = 3 };
constexpr int kStates = 4;
using Icon = std::function<void(cairo_t*, double cx, double cy, double size, int state)>;

// Derives all four looks of a colour from one base, so an icon names a single colour and passes it
// through here. A colour used without this call stays the same in every state, and a value outside
// the three named cases returns the base unchanged.
Rgb InState(const Rgb& base, int state) {
  switch (state) {
    case kPressed: return content::Darker(base, 0.18);
    case kRolledOver: return content::Lighter(base, 0.22);
    case kDisabled: return content::Mix(base, style::kStone, 0.75);
    default: return base;
  }
}

// A rounded wooden tile with a cream inset: every HUD button.
void Tile(cairo_t* cr, double w, double h, int state, const Rgb& tint, bool selected) {
  // A pressed face sinks by 1.5 pixels. WriteButton moves the icon down by the same 1.5, so the
  // two numbers must change together or the icon slides on its tile.
  const double dy = state == kPressed ? 1.5 : 0;
  // The shadow reaches down to h - 1 while the face ends at h - 4, which leaves three pixels of it
  // showing below. A pressed tile has none, so it looks pushed down to the ground.
  if (state != kPressed) {
    content::RoundedRect(cr, 2, 4, w - 4, h - 5, 8);
    content::SetColour(cr, style::kDropShadow, style::kDropShadowAlpha);
    cairo_fill(cr);
  }
  // The button's tint is mixed into the wood before the state is applied, so pressing or disabling
  // acts on the tinted wood and not on the plain one.
  const Rgb wood = InState(content::Mix(style::kWood, tint, 0.3), state);
  content::RoundedRect(cr, 2, 2 + dy, w - 4, h - 6, 8);
  content::VerticalGradient(cr, 2 + dy, h - 4, content::Lighter(wood, 0.3), content::Darker(wood, 0.1));
  content::Ink(cr, 0.8);
  content::RoundedRect(cr, 6, 6 + dy, w - 12, h - 14, 5);
  // Selection only swaps the paper's base colour. The state is still applied on top, so a selected
  // tile keeps its pressed, rolled-over and disabled looks.
  const Rgb paper = InState(selected ? content::Lighter(style::kGold, 0.3) : style::kPanel, state);
  content::VerticalGradient(cr, 6 + dy, h - 8, content::Lighter(paper, 0.4), paper);
  content::Ink(cr, 0.4, style::kDetailWidth);
  // Selection wins over rolling over where both hold, with the stronger 0.9 rim. The rim stays
  // inside its cel even when pressed: its path ends at 2.5 + h - 4 = h - 1.5, and half of the
  // 2-pixel line brings it to h - 0.5. A wider line would run into the next cel.
  if (state == kRolledOver || selected) {
    content::RoundedRect(cr, 1, 1 + dy, w - 2, h - 4, 9);
    content::SetColour(cr, style::kGold, selected ? 0.9 : 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

// A sheet of tiles: kStates cels across, and a second row (selected) when
// rows is 2.
void WriteButton(content::Writer& writer, const std::string& file, int w, int h, const Rgb& tint, const Icon& icon,
                 int rows = 1) {
  // The column picks the state and the row picks selection, so a 32 x 32 toggle with two rows
  // makes a sheet of 128 x 64.
  content::Picture sheet(w * kStates, h * rows);
  for (int row = 0; row < rows; ++row) {
    for (int s = 0; s < kStates; ++s) {
      cairo_t* cr = sheet.Cr();
      // Saving and restoring around each cel undoes the translation, so the next one is again
      // measured from the sheet's corner. Nothing clips the drawing here: an icon that outgrows
      // its tile would show in its neighbour's cel.
      cairo_save(cr);
      cairo_translate(cr, s * w, row * h);
      Tile(cr, w, h, s, tint, row == 1);
      // The centre ignores the bottom 4 pixels, which belong to the shadow, and the size is the
      // shorter side less 16 for the frame. A 48 x 44 tile gives centre (24, 20) and size 28, with
      // the centre at 21.5 when pressed. An empty icon leaves a plain tile.
      if (icon) icon(cr, w / 2.0, (h - 4) / 2.0 + (s == kPressed ? 1.5 : 0), std::min(w, h) - 16.0, s);
      cairo_restore(cr);
    }
  }
  writer.WritePicture(file, sheet);
}

// --- the shop's icons ------------------------------------------------------------

void Gnome(cairo_t* cr, double cx, double cy, double s, int st) {
  // The icon is built from back to front: the wide beard circle first, then the face over its
  // upper part, then the hat. At size 28 the face has a radius of about 6.2 and the beard about 8,
  // set 3.4 lower, so the beard shows around the chin.
  const double r = s * 0.22;
  content::Circle(cr, cx, cy + s * 0.12, r * 1.3);
  content::Paint(cr, InState(style::kPetalWhite, st), Bounds{cx, cy + s * 0.12, r}, 0.7);  // beard
  content::Circle(cr, cx, cy, r);
  content::Paint(cr, InState(style::FromHex(0xF2C39B), st), Bounds{cx, cy, r}, 0.7);
  // In cairo a move_to merely begins another subpath. Dropping the old path first keeps any
  // earlier shape out of the hat's fill and outline.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - r * 1.2, cy - r * 0.5);
  cairo_line_to(cr, cx + r * 0.2, cy - s * 0.5);
  cairo_line_to(cr, cx + r * 1.2, cy - r * 0.5);
  cairo_close_path(cr);
  content::Paint(cr, InState(style::kBeetleRed, st), Bounds{cx, cy - r, r}, 0.7);
}

void Cherub(cairo_t* cr, double cx, double cy, double s, int st) {
  // The wings come before the body so that it hides their roots. Angles grow clockwise because y
  // points down, so pi + 0.4 on the left and -0.4 on the right are mirror images that both tilt
  // upward.
  for (int side : {-1, 1}) {
    content::Petal(cr, cx + side * s * 0.1, cy, side < 0 ? M_PI + 0.4 : -0.4, s * 0.4, s * 0.22);
    content::Paint(cr, InState(style::kPetalWhite, st), Bounds{cx, cy, s * 0.3}, 0.6);
  }
  content::Circle(cr, cx, cy + s * 0.05, s * 0.2);
  content::Paint(cr, InState(style::FromHex(0xF7CFB0), st), Bounds{cx, cy, s * 0.2}, 0.7);
  // The halo is stroked and never filled, so the tile shows through its middle.
  content::Ellipse(cr, cx, cy - s * 0.28, s * 0.18, s * 0.06);
  content::SetColour(cr, InState(style::kGold, st));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void Flamingo(cairo_t* cr, double cx, double cy, double s, int st) {
  const Rgb pink = InState(style::kPetalPink, st);
  cairo_new_path(cr);
  // The leg goes down first and the body then covers its top end. It takes the outline colour
  // directly, without InState, so it looks the same in all four states.
  cairo_move_to(cr, cx, cy + s * 0.45);
  cairo_line_to(cr, cx, cy + s * 0.1);
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  content::Ellipse(cr, cx - s * 0.05, cy + s * 0.05, s * 0.26, s * 0.15);
  content::Paint(cr, pink, Bounds{cx, cy, s * 0.26}, 0.7);
  cairo_new_path(cr);
  // The neck is an open curve drawn with a thick line in the body's pink, not a filled shape. It
  // ends at 0.2 of the size to the right, where the head's circle, centred at 0.22 and 0.08 in
  // radius, hides the cut end.
  cairo_move_to(cr, cx + s * 0.15, cy);
  cairo_curve_to(cr, cx + s * 0.35, cy - s * 0.2, cx + s * 0.05, cy - s * 0.3, cx + s * 0.2, cy - s * 0.42);
  content::SetColour(cr, pink);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  content::Circle(cr, cx + s * 0.22, cy - s * 0.42, s * 0.08);
  content::Paint(cr, pink, Bounds{cx, cy, s * 0.08}, 0.6);
}

void Sunflower(cairo_t* cr, double cx, double cy, double s, int st) {
  // Ten petals a fifth of pi apart go exactly once around. The heart has to come after them, since
  // all of them start from the centre.
  for (int i = 0; i < 10; ++i) {
    content::Petal(cr, cx, cy, i * M_PI / 5, s * 0.42, s * 0.16);
    content::Paint(cr, InState(style::kPetalYellow, st), Bounds{cx, cy, s * 0.4}, 0.5);
  }
  content::Circle(cr, cx, cy, s * 0.17);
  content::Paint(cr, InState(style::kSoil, st), Bounds{cx, cy, s * 0.17}, 0.6);
}

void Digitalis(cairo_t* cr, double cx, double cy, double s, int st) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.48);
  cairo_line_to(cr, cx, cy - s * 0.45);
  content::SetColour(cr, InState(style::kStem, st));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    // The bells step down the stem and change sides each time. With size 28 they sit at about
    // -9.0, -3.4, 2.2 and 7.8 from the centre, on the left, right, left and right.
    const double y = cy - s * 0.32 + i * s * 0.2, side = i % 2 ? 1 : -1;
    content::Ellipse(cr, cx + side * s * 0.12, y, s * 0.13, s * 0.09);
    content::Paint(cr, InState(style::kPetalViolet, st), Bounds{cx, y, s * 0.13}, 0.6);
  }
}

void Cactus(cairo_t* cr, double cx, double cy, double s, int st) {
  const Rgb green = InState(style::kLeafDark, st);
  // A corner radius of half the width turns the ends into half circles. The arms keep the same
  // rule, 0.14 wide with 0.07, so a change of width needs its radius changed too.
  content::RoundedRect(cr, cx - s * 0.12, cy - s * 0.42, s * 0.24, s * 0.84, s * 0.12);
  content::Paint(cr, green, Bounds{cx, cy, s * 0.4}, 0.7);
  for (int side : {-1, 1}) {
    content::RoundedRect(cr, cx + side * s * 0.32 - s * 0.07, cy - s * 0.2, s * 0.14, s * 0.3, s * 0.07);
    content::Paint(cr, green, Bounds{cx, cy, s * 0.3}, 0.7);
  }
  content::Circle(cr, cx, cy - s * 0.42, s * 0.07);
  content::PaintFlat(cr, InState(style::kPetalPink, st), 0.4);
}

// A bug house: a little wooden house; built, a bug of its kind at the door;
// super, a gold roof.
Icon House(const Rgb& bug, int form) {
  // The colour and form are captured by value because the returned icon outlives this call and its
  // arguments. Form 0 has stone walls and no bug, form 1 wooden walls and a bug, and form 2 adds
  // the gold roof to form 1.
  return [bug, form](cairo_t* cr, double cx, double cy, double s, int st) {
    const Rgb roof = InState(form == 2 ? style::kGold : style::kBeetleRed, st);
    content::RoundedRect(cr, cx - s * 0.32, cy - s * 0.05, s * 0.64, s * 0.45, 3);
    content::Paint(cr, InState(form == 0 ? style::kStone : style::kWood, st), Bounds{cx, cy, s * 0.4}, 0.7);
    // The roof follows the walls because it overlaps them: its base lies at 0.02 of the size above
    // the centre and the walls begin at 0.05 above, so no slit opens between the two.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.42, cy - s * 0.02);
    cairo_line_to(cr, cx, cy - s * 0.45);
    cairo_line_to(cr, cx + s * 0.42, cy - s * 0.02);
    cairo_close_path(cr);
    content::Paint(cr, roof, Bounds{cx, cy - s * 0.2, s * 0.3}, 0.7);
    content::Circle(cr, cx, cy + s * 0.15, s * 0.1);
    content::PaintFlat(cr, style::kOutline, 0.3);
    if (form > 0) {
      content::Ellipse(cr, cx + s * 0.28, cy + s * 0.3, s * 0.14, s * 0.1);
      content::Paint(cr, InState(bug, st), Bounds{cx, cy, s * 0.14}, 0.6);
    }
  };
}

void Spider(cairo_t* cr, double cx, double cy, double s, int st) {
  for (int i = 0; i < 8; ++i) {
    // Legs 0 to 3 fan out to the right at -0.9, -0.3, 0.3 and 0.9 radians, and legs 4 to 7 repeat
    // that fan turned by half a circle to the left. The body is drawn last and covers the point
    // where they meet.
    const double a = (i < 4 ? -0.9 : M_PI - 0.9) + (i % 4) * 0.6;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(a) * s * 0.45, cy + std::sin(a) * s * 0.45);
    content::SetColour(cr, style::kOutline);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  content::Circle(cr, cx, cy, s * 0.22);
  content::Paint(cr, InState(style::kBeetleShell, st), Bounds{cx, cy, s * 0.22}, 0.7);
  content::Circle(cr, cx, cy + s * 0.04, s * 0.08);
  content::PaintFlat(cr, InState(style::kBeetleRed, st), 0.3);
}

// The icon keeps the pointer and not a copy of the letters, so the text must live as long as the
// icon does; string literals do. The lettering size is fixed by the caller and the size offered by
// the tile is ignored, so a longer word needs a smaller number or a wider button.
Icon Word(const char* text, const Rgb& colour, double size) {
  return [text, colour, size](cairo_t* cr, double cx, double cy, double, int st) {
    content::Lettering(cr, text, cx, cy, size, InState(colour, st), st == kDisabled ? 0.55 : 1.0);
  };
}

void Eye(cairo_t* cr, double cx, double cy, double s, int st) {
  content::Ellipse(cr, cx, cy, s * 0.42, s * 0.26);
  content::Paint(cr, InState(style::kPetalWhite, st), Bounds{cx, cy, s * 0.4}, 0.7);
  content::Circle(cr, cx, cy, s * 0.14);
  content::PaintFlat(cr, InState(style::kBugGreen, st), 0.5);
}

void Ring(cairo_t* cr, double cx, double cy, double s, int st) {
  // Only the rim is stroked, at a fixed 3 pixels, so the tile's paper stays visible between it and
  // the dot in the middle.
  content::Circle(cr, cx, cy, s * 0.38);
  content::SetColour(cr, InState(style::kGrassLight, st));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  content::Circle(cr, cx, cy, s * 0.1);
  content::PaintFlat(cr, InState(style::kLeafDark, st), 0.5);
}

// The shape points right at angle 0 and turns clockwise, so M_PI points left and -M_PI / 2 points
// up. The two extra parameters keep it from being an Icon by itself, which is why callers wrap it
// in a lambda that also settles the angle and colour.
void Arrow(cairo_t* cr, double cx, double cy, double s, int st, double angle, const Rgb& colour) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_new_path(cr);
  cairo_move_to(cr, -s * 0.35, s * 0.12);
  cairo_line_to(cr, s * 0.05, s * 0.12);
  cairo_line_to(cr, s * 0.05, s * 0.3);
  cairo_line_to(cr, s * 0.4, 0);
  cairo_line_to(cr, s * 0.05, -s * 0.3);
  cairo_line_to(cr, s * 0.05, -s * 0.12);
  cairo_line_to(cr, -s * 0.35, -s * 0.12);
  cairo_close_path(cr);
  // A cairo path is not part of the saved state and keeps its place once built. Restoring here
  // leaves the turned arrow in place while Paint works in the tile's own axes, where cx and cy in
  // the bounds are meant.
  cairo_restore(cr);
  content::Paint(cr, InState(colour, st), Bounds{cx, cy, s * 0.4}, 0.7);
}

// --- the other pictures ---------------------------------------------------------

// The shop column: a plank wall with a painted border.
void ShopColumn(content::Picture& p) {
  cairo_t* cr = p.Cr();
  const double w = p.Width(), h = p.Height();
  cairo_rectangle(cr, 0, 0, w, h);
  content::VerticalGradient(cr, 0, h, content::Lighter(style::kWood, 0.15), content::Darker(style::kWood, 0.15));
  // Clears the wall's rectangle away, so that the stroke below can only draw the seams between the
  // planks.
  cairo_new_path(cr);
  // All seams are gathered into one path and stroked together. At a width of 112 they fall at 22,
  // 44, 66, 88 and 110, and the last disappears under the border that covers the final 4 pixels.
  for (double x = 22; x < w; x += 22) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, h);
  }
  content::SetColour(cr, content::Darker(style::kWood, 0.3), 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, w - 4, 0, 4, h);
  content::SetColour(cr, style::kOutline, 0.8);
  cairo_fill(cr);
}

// A strip of the selection panel: cream paper in a wooden frame, with a tint
// of the panel's kind and a slot for the portrait.
void Strip(content::Picture& p, const Rgb& tint, const char* caption) {
  cairo_t* cr = p.Cr();
  const double w = p.Width(), h = p.Height();
  cairo_rectangle(cr, 0, 0, w, h);
  content::VerticalGradient(cr, 0, h, style::kWood, content::Darker(style::kWood, 0.15));
  content::RoundedRect(cr, 3, 3, w - 6, h - 6, 8);
  // The tint only flavours the paper here, while the portrait's slot below uses it darkened and
  // much stronger, which is what tells the kinds of strip apart.
  const Rgb paper = content::Mix(style::kPanel, tint, 0.18);
  content::VerticalGradient(cr, 3, h - 3, content::Lighter(paper, 0.4), paper);
  content::Ink(cr, 0.6);
  content::RoundedRect(cr, 3, 2, 68, h - 4, 6);  // the portrait's frame
  content::SetColour(cr, content::Darker(tint, 0.2), 0.55);
  cairo_fill(cr);
  // Both a null and an empty caption are skipped, and the pointer is tested before it is read. The
  // position is fixed at x = 430, so a strip must be wide enough to hold it, as the 688 used in
  // main is.
  if (caption && *caption) content::Lettering(cr, caption, 430, 10, 9, content::Darker(tint, 0.35), 0.8);
}

void DigitStrip(content::Picture& p) {
  cairo_t* cr = p.Cr();
  // The height should be a multiple of 11, since the division drops the remainder: 220 gives cells
  // of 20, but 225 would too, with 5 blank rows left at the bottom.
  const int w = p.Width(), cell = p.Height() / 11;
  for (int i = 0; i < 11; ++i) {
    cairo_rectangle(cr, 0, i * cell, w, cell);
    content::VerticalGradient(cr, i * cell, (i + 1) * cell, style::kPetalWhite, content::Darker(style::kPanel, 0.1));
    cairo_new_path(cr);
    // The eleventh cell wraps round to 0 again, so a window sliding down past the 9 comes onto a 0
    // without jumping back to the top.
    const std::string digit = std::to_string(i % 10);
    content::Lettering(cr, digit.c_str(), w / 2.0, i * cell + cell / 2.0, cell * 0.8, style::kOutline);
  }
}

// The money roller's window: a dark slot with a coin at its left.
void RollerBg(content::Picture& p) {
  cairo_t* cr = p.Cr();
  const double w = p.Width(), h = p.Height();
  content::RoundedRect(cr, 1, 1, w - 2, h - 2, 7);
  content::PaintFlat(cr, content::Darker(style::kWood, 0.35), 0.9);
  // The coin has fixed measures that suit a window 28 high: centred at 14 with a radius of 9, it
  // leaves 5 pixels above and below.
  content::Circle(cr, 14, h / 2, 9);
  content::Paint(cr, style::kGold, Bounds{14, h / 2, 9}, 0.7);
  content::Lettering(cr, "$", 14, h / 2, 11, content::Darker(style::kGold, 0.4));
}

// The speed gauge: a half dial with the needle at one of n angles.
void Needle(content::Writer& writer, const std::string& file, int w, int h, int cels) {
  content::Picture sheet(w * cels, h);
  for (int c = 0; c < cels; ++c) {
    cairo_t* cr = sheet.Cr();
    cairo_save(cr);
    cairo_translate(cr, c * w, 0);
    cairo_new_path(cr);
    // Cairo draws arcs toward growing angles and y points down, so pi to 2 pi passes over the top.
    // With h = 26 the centre is at y = 24 and the radius 22, so the dial needs 44 pixels of width.
    // Closing the path adds the flat base.
    cairo_arc(cr, w / 2.0, h - 2, h - 4, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    content::Paint(cr, style::kPanel, Bounds{w / 2.0, h / 2.0, h / 2.0}, 0.7);
    // The half circle is split into three equal zones from left to right: blue, green, then the
    // warning colour. Each is a thick open arc, so the path is cleared first to keep a line from
    // joining it to the one before.
    for (int k = 0; k < 3; ++k) {
      cairo_new_path(cr);
      cairo_arc(cr, w / 2.0, h - 2, h - 8, M_PI + k * M_PI / 3, M_PI + (k + 1) * M_PI / 3);
      const Rgb zone = k == 0 ? style::kBugBlue : k == 1 ? style::kGrass : style::kWarning;
      content::SetColour(cr, zone, 0.8);
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
    }
    // The needle stands in the middle of its slice. With 9 cels a slice is 20 degrees, so cel 0 is
    // at 190, cel 4 at 270, straight up, and cel 8 at 350. Without the half step the first would
    // lie flat on the base and the last would not reach the mirrored position.
    const double a = M_PI + (c + 0.5) * M_PI / cels;
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2.0, h - 2);
    cairo_line_to(cr, w / 2.0 + std::cos(a) * (h - 9), h - 2 + std::sin(a) * (h - 9));
    content::SetColour(cr, style::kOutline);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // The hub comes after the needle, to hide the end of the line at the pivot.
    content::Circle(cr, w / 2.0, h - 2, 3);
    content::PaintFlat(cr, style::kBeetleRed, 0.5);
    cairo_restore(cr);
  }
  writer.WritePicture(file, sheet);
}

// A stat-bar segment: empty, have, gain, lose.
void Segments(content::Writer& writer, const std::string& file, const Rgb& have) {
  const int w = 6, h = 12;
  content::Picture sheet(w * 4, h);
  // Only the second colour differs between the bars; the empty, gain and lose cels are shared. The
  // order of this array is the order of the cels in the sheet.
  const Rgb fills[4] = {content::Mix(style::kPanel, style::kStone, 0.5), have, style::kGrassLight, style::kWarning};
  for (int c = 0; c < 4; ++c) {
    cairo_t* cr = sheet.Cr();
    // The half-pixel inset lets the 1-pixel outline cover whole pixels and stay within its own
    // 6-pixel cel: cel 1 runs from 6.5 to 11.5, and its line from 6 to 12.
    content::RoundedRect(cr, c * w + 0.5, 0.5, w - 1, h - 1, 2);
    content::VerticalGradient(cr, 0, h, content::Lighter(fills[c], 0.3), fills[c]);
    content::Ink(cr, 0.3, 1.0);
  }
  writer.WritePicture(file, sheet);
}

// Each kind has its own fixed half of the 24-pixel picture, the crawler from 1 to 11 and the flier
// from 12 to 24. A kind therefore stays in the same spot whether it is shown alone or with the
// other.
void Reach(content::Picture& p, bool crawler, bool flier) {
  cairo_t* cr = p.Cr();
  const double h = p.Height();
  if (crawler) {
    content::Ellipse(cr, 6, h / 2 + 2, 5, 4);
    content::Paint(cr, style::kBeetleRed, Bounds{6, h / 2, 5}, 0.6);
  }
  if (flier) {
    for (int side : {-1, 1}) {
      content::Petal(cr, 18, h / 2, side < 0 ? M_PI + 0.5 : -0.5 + M_PI * 0, 6, 3);
      content::Paint(cr, style::kBugBlue, Bounds{18, h / 2, 6}, 0.5);
    }
    content::Circle(cr, 18, h / 2, 2);
    content::PaintFlat(cr, style::kOutline, 0.3);
  }
}

// Taking the drawing as a template parameter accepts plain functions such as ShopColumn as well as
// lambdas. It is called before this returns, so a lambda may safely capture the caller's loop
// variables by reference.
template <class Draw>
void Write(content::Writer& writer, const std::string& file, int w, int h, Draw draw) {
  content::Picture p(w, h);
  draw(p);
  writer.WritePicture(file, p);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, stamp;
  // Wrong arguments end the tool with 2 before a writer exists, which keeps them apart from the 1
  // returned when the output could not be finished.
  if (!content::ParseToolArguments(argc, argv, folder, stamp)) return 2;
  content::Writer writer(folder);
  const std::string dir = "images/hud/";

  Write(writer, dir + "shop_column.png", 112, 600, ShopColumn);
  struct StripSpec {
    const char* file;
    Rgb tint;
    const char* caption;
  };
  for (const StripSpec& s : {StripSpec{"strip_bed.png", style::kPetalPink, ""},
                             StripSpec{"strip_gadget.png", style::kStone, ""},
                             StripSpec{"strip_plant.png", style::kLeaf, ""},
                             StripSpec{"strip_bug.png", style::kBugBlue, ""},
                             StripSpec{"strip_pest.png", style::kBeetleRed, ""}}) {
    Write(writer, dir + s.file, 688, 64, [&](content::Picture& p) { Strip(p, s.tint, s.caption); });
  }

  // The shop.
  WriteButton(writer, dir + "shop_gnome.png", 48, 44, style::kBeetleRed, Gnome);
  WriteButton(writer, dir + "shop_cherub.png", 48, 44, style::kPetalWhite, Cherub);
  WriteButton(writer, dir + "shop_flamingo.png", 48, 44, style::kPetalPink, Flamingo);
  WriteButton(writer, dir + "shop_sunflower.png", 48, 44, style::kPetalYellow, Sunflower);
  WriteButton(writer, dir + "shop_digitalis.png", 48, 44, style::kPetalViolet, Digitalis);
  WriteButton(writer, dir + "shop_cactus.png", 48, 44, style::kLeaf, Cactus);
  // The place in this array decides the number in the file name: entry 0 becomes house01 and entry
  // 2 becomes house03. Reordering the colours gives the houses different bugs.
  const Rgb bugColours[3] = {style::kBugGreen, style::kBugBlue, style::kBeetleRed};
  for (int n = 0; n < 3; ++n) {
    const std::string index = "0" + std::to_string(n + 1);
    // The last argument is the form and has to agree with the file's ending: 0 for unbuilt, 1 for
    // built, 2 for super.
    WriteButton(writer, dir + "house" + index + "_unbuilt.png", 48, 44, style::kStone, House(bugColours[n], 0));
    WriteButton(writer, dir + "house" + index + "_built.png", 48, 44, bugColours[n], House(bugColours[n], 1));
    WriteButton(writer, dir + "house" + index + "_super.png", 48, 44, style::kGold, House(bugColours[n], 2));
  }
  WriteButton(writer, dir + "shop_wmd.png", 48, 44, style::kBeetleShell, Spider);

  // Money, waves and speed.
  Write(writer, dir + "roller_bg.png", 100, 28, RollerBg);
  // Eleven cells of 20 pixels, matching the division by 11 in DigitStrip.
  Write(writer, dir + "digits.png", 14, 11 * 20, DigitStrip);
  Needle(writer, dir + "speed_needle.png", 56, 26, 9);
  // A 32 x 26 tile offers a size of only 10, so these arrows are scaled up by 1.6 to 16, which
  // makes them 12 pixels long.
  WriteButton(writer, dir + "speed_slow.png", 32, 26, style::kBugBlue,
              [](cairo_t* cr, double cx, double cy, double s, int st) { Arrow(cr, cx, cy, s * 1.6, st, M_PI, style::kBugBlue); });
  WriteButton(writer, dir + "speed_normal.png", 32, 26, style::kGrass,
              [](cairo_t* cr, double cx, double cy, double s, int st) { Arrow(cr, cx, cy, s * 1.6, st, 0, style::kGrass); });
  // Two arrows 8 pixels apart overlap into a double arrow, the right one on top. The smaller
  // factor of 1.4 keeps the pair within the tile's inset, from about 7 to 26 across.
  WriteButton(writer, dir + "speed_fast.png", 32, 26, style::kWarning, [](cairo_t* cr, double cx, double cy, double s, int st) {
    Arrow(cr, cx - 4, cy, s * 1.4, st, 0, style::kWarning);
    Arrow(cr, cx + 4, cy, s * 1.4, st, 0, style::kWarning);
  });
  // The final 2 adds the row for the selected state; buttons without it get a single row.
  WriteButton(writer, dir + "status.png", 32, 32, style::kBugGreen, Eye, 2);
  WriteButton(writer, dir + "radius.png", 32, 32, style::kGrass, Ring, 2);
  WriteButton(writer, dir + "menu.png", 32, 32, style::kWood, Word("...", style::kOutline, 14));
  WriteButton(writer, dir + "ready.png", 100, 40, style::kGold, Word("Ready!", style::kBeetleRed, 16), 2);
  WriteButton(writer, dir + "ready_cut.png", 64, 40, style::kGold, Word("Ready", style::kBeetleRed, 13), 2);
  WriteButton(writer, dir + "lab.png", 34, 34, style::kManna, Word("Lab", style::kOutline, 10));

  // The selection strip.
  WriteButton(writer, dir + "panel_move.png", 40, 40, style::kStone,
              [](cairo_t* cr, double cx, double cy, double s, int st) { Arrow(cr, cx, cy, s, st, 0, style::kBugBlue); });
  WriteButton(writer, dir + "panel_salvage.png", 40, 40, style::kGold, Word("$", style::kGold, 18));
  WriteButton(writer, dir + "panel_upgrade.png", 40, 40, style::kGrass, [](cairo_t* cr, double cx, double cy, double s, int st) {
    Arrow(cr, cx, cy, s, st, -M_PI / 2, style::kGrassLight);
  });
  WriteButton(writer, dir + "panel_bud.png", 40, 40, style::kPetalPink, [](cairo_t* cr, double cx, double cy, double s, int st) {
    content::Circle(cr, cx, cy, s * 0.25);
    content::Paint(cr, InState(style::kPetalPink, st), Bounds{cx, cy, s * 0.25}, 0.6);
  });
  WriteButton(writer, dir + "panel_mulch.png", 40, 40, style::kSoil, [](cairo_t* cr, double cx, double cy, double s, int st) {
    content::Ellipse(cr, cx, cy + s * 0.1, s * 0.4, s * 0.2);
    content::Paint(cr, InState(style::kSoil, st), Bounds{cx, cy, s * 0.4}, 0.6);
  });
  WriteButton(writer, dir + "panel_fertilize.png", 40, 40, style::kLeaf, [](cairo_t* cr, double cx, double cy, double s, int st) {
    // The leaf starts at the lower left and runs up to the right at -0.8 radians, about 46
    // degrees. Its length of 0.8 of the size ends it at about (0.26, -0.27), so it lies roughly
    // centred on the tile.
    content::Petal(cr, cx - s * 0.3, cy + s * 0.3, -0.8, s * 0.8, s * 0.4);
    content::Paint(cr, InState(style::kLeaf, st), Bounds{cx, cy, s * 0.4}, 0.6);
  });
  WriteButton(writer, dir + "panel_use.png", 40, 40, style::kBugGreen, Word("Go!", style::kOutline, 12));
  WriteButton(writer, dir + "panel_go.png", 40, 40, style::kGrass,
              [](cairo_t* cr, double cx, double cy, double s, int st) { Arrow(cr, cx, cy, s, st, 0, style::kGrass); });
  WriteButton(writer, dir + "panel_stop.png", 40, 40, style::kWarning, [](cairo_t* cr, double cx, double cy, double s, int st) {
    content::RoundedRect(cr, cx - s * 0.25, cy - s * 0.25, s * 0.5, s * 0.5, 3);
    content::Paint(cr, InState(style::kWarning, st), Bounds{cx, cy, s * 0.3}, 0.6);
  });
  WriteButton(writer, dir + "panel_explode.png", 40, 40, style::kPetalOrange, [](cairo_t* cr, double cx, double cy, double s, int st) {
    for (int i = 0; i < 8; ++i) {
      content::Petal(cr, cx, cy, i * M_PI / 4, s * 0.42, s * 0.16);
      content::Paint(cr, InState(style::kPetalOrange, st), Bounds{cx, cy, s * 0.4}, 0.5);
    }
  });
  WriteButton(writer, dir + "yes.png", 44, 26, style::kGrass, Word("Yes", style::kOutline, 11));
  WriteButton(writer, dir + "no.png", 44, 26, style::kPetalPink, Word("No", style::kOutline, 11));

  Segments(writer, dir + "bar_damage.png", style::kBeetleRed);
  Segments(writer, dir + "bar_slow.png", style::kBugBlue);
  Segments(writer, dir + "bar_range.png", style::kGold);
  Write(writer, dir + "reach_crawler.png", 24, 14, [](content::Picture& p) { Reach(p, true, false); });
  Write(writer, dir + "reach_flier.png", 24, 14, [](content::Picture& p) { Reach(p, false, true); });
  Write(writer, dir + "reach_both.png", 24, 14, [](content::Picture& p) { Reach(p, true, true); });
  struct Caption {
    const char* file;
    const char* text;
  };
  // The file name and the word shown are independent: caption_speed.png reads "Slow" and
  // caption_damage.png reads "Power". Changing a word here leaves its file name as it was.
  for (const Caption& c : {Caption{"caption_damage.png", "Power"}, Caption{"caption_speed.png", "Slow"},
                           Caption{"caption_radius.png", "Reach"}}) {
    Write(writer, dir + c.file, 48, 14, [&](content::Picture& p) {
      content::Lettering(p.Cr(), c.text, 24, 7, 10, content::Darker(style::kWood, 0.4));
    });
  }
  Write(writer, dir + "tv.png", 66, 60, [](content::Picture& p) {
    cairo_t* cr = p.Cr();
    content::RoundedRect(cr, 1, 1, 64, 58, 9);
    content::SetColour(cr, style::kOutline, 0.9);
    cairo_set_line_width(cr, 2);
    // Preserving the path lets the gradient fill the same shape. Because the fill comes second, it
    // lies over the inner half of the 2-pixel outline.
    cairo_stroke_preserve(cr);
    content::VerticalGradient(cr, 1, 59, content::Lighter(style::kSkyLow, 0.3), style::kGrassLight, 0.8);
  });
  Write(writer, dir + "health_empty.png", 116, 10, [](content::Picture& p) {
    content::RoundedRect(p.Cr(), 0.5, 0.5, 115, 9, 4);
    content::PaintFlat(p.Cr(), content::Mix(style::kPanel, style::kStone, 0.6), 0.5);
  });
  Write(writer, dir + "health_full.png", 116, 10, [](content::Picture& p) {
    // The shape and picture size repeat those of health_empty.png, so the two cover each other
    // exactly when drawn at the same place; change them together.
    content::RoundedRect(p.Cr(), 0.5, 0.5, 115, 9, 4);
    content::VerticalGradient(p.Cr(), 0, 10, style::kGrassLight, style::kGrassDark);
    content::Ink(p.Cr(), 0.5, 1.0);
  });
  Write(writer, dir + "health_marker.png", 10, 30, [](content::Picture& p) {
    cairo_t* cr = p.Cr();
    content::Circle(cr, 5, 19, 4);
    content::Paint(cr, style::kPetalPink, Bounds{5, 19, 4}, 0.6);
    cairo_new_path(cr);
    // The stalk begins at y = 23, the lowest point of the circle centred at 19 with a radius of 4,
    // and runs down to 29.
    cairo_move_to(cr, 5, 23);
    cairo_line_to(cr, 5, 29);
    content::SetColour(cr, style::kOutline);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  });
  Write(writer, dir + "grow_meter.png", 100, 12, [](content::Picture& p) {
    content::RoundedRect(p.Cr(), 0.5, 0.5, 99, 11, 5);
    content::PaintFlat(p.Cr(), content::Mix(style::kPanel, style::kSoil, 0.3), 0.5);
  });
  Write(writer, dir + "grow_bar.png", 22, 8, [](content::Picture& p) {
    content::RoundedRect(p.Cr(), 0.5, 0.5, 21, 7, 3);
    content::PaintFlat(p.Cr(), style::kLeaf, 0.4);
  });
  Write(writer, dir + "bug_count_bg.png", 50, 10, [](content::Picture& p) {
    content::RoundedRect(p.Cr(), 0.5, 0.5, 49, 9, 4);
    content::PaintFlat(p.Cr(), content::Darker(style::kWood, 0.3), 0.4);
  });
  {
    content::Picture sheet(10, 8);
    for (int c = 0; c < 2; ++c) {
      // Two cels of 5 pixels, with dots centred at 2.5 and 7.5. A radius of 2 leaves half a pixel
      // clear on each side, so neither dot touches the other's cel.
      content::Circle(sheet.Cr(), c * 5 + 2.5, 4, 2);
      content::PaintFlat(sheet.Cr(), c == 0 ? style::kPanel : style::kBugGreen, 0.3);
    }
    writer.WritePicture(dir + "bug_count.png", sheet);
  }
  Write(writer, dir + "bar_cover.png", 180, 18, [](content::Picture& p) {
    // With no outline to fit in, the shape fills the whole picture. The colour is laid on at 0.75,
    // so what lies beneath the cover still shows faintly.
    content::RoundedRect(p.Cr(), 0, 0, 180, 18, 4);
    content::SetColour(p.Cr(), style::kPanel, 0.75);
    cairo_fill(p.Cr());
  });
  Write(writer, dir + "pest_back.png", 24, 24, [](content::Picture& p) {
    content::Circle(p.Cr(), 12, 12, 10);
    content::Paint(p.Cr(), style::kPetalYellow, Bounds{12, 12, 10}, 0.6);
  });
  Write(writer, dir + "pest_crawler.png", 20, 20, [](content::Picture& p) {
    content::Ellipse(p.Cr(), 10, 11, 6, 5);
    content::Paint(p.Cr(), style::kBeetleRed, Bounds{10, 10, 6}, 0.6);
  });
  Write(writer, dir + "pest_flier.png", 20, 20, [](content::Picture& p) {
    for (int side : {-1, 1}) {
      content::Petal(p.Cr(), 10, 10, side < 0 ? M_PI + 0.4 : -0.4, 8, 4);
      content::Paint(p.Cr(), style::kBugBlue, Bounds{10, 10, 8}, 0.5);
    }
  });
  Write(writer, dir + "destroy_window.png", 236, 60, [](content::Picture& p) {
    cairo_t* cr = p.Cr();
    content::RoundedRect(cr, 2, 2, 232, 56, 10);
    content::Paint(cr, style::kPanel, Bounds{118, 30, 118}, 0.8);
  });
  // None of the calls above tests for a failed write, so the outcome is judged once, here. The
  // exit code is 0 only if Finish succeeds and Ok() holds after it; when Finish fails, Ok() is not
  // asked.
  return writer.Finish(stamp) && writer.Ok() ? 0 : 1;
}
