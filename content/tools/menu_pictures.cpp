// The pictures of the menu screens, in the house style of kit/Style.h: the
// button sheets (four cels across: normal, pressed, rolled over, disabled;
// the check box has a second row for its checked state), their captions set
// in the game's rounded font, the slider's knob and track, the name field,
// the dialog frame, the big screen panel and the hand-hold callouts.
//
//   menu_pictures CONTENT_FOLDER STAMP
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/tools/kit/Output.h"
#include "content/tools/kit/Paint.h"
#include "content/tools/kit/Picture.h"

namespace {

namespace style = content::style;
using content::Bounds;
using content::Rgb;

enum State { kNormal = 0, kPressed = 1, kRolledOver = 2, kDisabled = 3 };
constexpr int kStates = 4;

// The colour of a thing in a button state: lighter under the pointer, darker
// when pressed, greyed when disabled.
Rgb InState(const Rgb& base, int state) {
  switch (state) {
    case kPressed:
      return content::Darker(base, 0.18);
    case kRolledOver:
      return content::Lighter(base, 0.22);
    case kDisabled:
      return content::Mix(base, style::kStone, 0.75);
    default:
      return base;
  }
}

// A little leaf sprig, the mark of every plank button.
void Sprig(cairo_t* cr, double x, double y, double size, int state) {
  const Rgb leaf = InState(style::kLeaf, state);
  for (double a : {-0.9, 0.1}) {
    content::Petal(cr, x, y, a - M_PI / 2, size, size * 0.5);
    content::Paint(cr, leaf, Bounds{x, y - size / 2, size / 2}, 0.6);
  }
  content::Circle(cr, x, y, size * 0.18);
  content::PaintFlat(cr, InState(style::kPetalPink, state), 0.5);
}

// A rounded wooden plank with a caption: the buttons of the screens.
void Plank(cairo_t* cr, double w, double h, int state, const std::string& caption, const Rgb& tint) {
  const double dy = state == kPressed ? 2 : 0;
  const double inset = 3;
  if (state != kPressed) {
    content::RoundedRect(cr, inset + 1, inset + 4, w - 2 * inset - 2, h - 2 * inset - 2, h * 0.3);
    content::SetColour(cr, style::kDropShadow, style::kDropShadowAlpha);
    cairo_fill(cr);
  }
  if (state == kRolledOver) {
    // A warm glow around the plank under the pointer.
    content::RoundedRect(cr, 1, 1 + dy, w - 2, h - 4, h * 0.34);
    content::SetColour(cr, style::kGold, 0.55);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  const Rgb wood = InState(content::Mix(style::kWood, tint, 0.35), state);
  content::RoundedRect(cr, inset, inset + dy, w - 2 * inset, h - 2 * inset - 3, h * 0.3);
  content::VerticalGradient(cr, inset + dy, h - inset, content::Lighter(wood, 0.3), content::Darker(wood, 0.08));
  content::Ink(cr, 0.9);
  // The grain: two faint lines along the plank.
  for (double t : {0.35, 0.7}) {
    cairo_new_path(cr);
    cairo_move_to(cr, inset + h * 0.45, inset + dy + (h - 2 * inset - 3) * t);
    cairo_curve_to(cr, w * 0.4, inset + dy + (h - 2 * inset - 3) * t - 2, w * 0.6, inset + dy + (h - 2 * inset - 3) * t + 2,
                   w - inset - h * 0.45, inset + dy + (h - 2 * inset - 3) * t);
    content::SetColour(cr, content::Darker(wood, 0.25), 0.35);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  content::Highlight(cr, Bounds{w * 0.25, inset + dy + h * 0.2, h * 0.5}, 0.2);
  Sprig(cr, inset + h * 0.32, inset + dy + h * 0.3, h * 0.32, state);
  const double size = std::min(h * 0.46, 24.0);
  content::Lettering(cr, caption.c_str(), w / 2 + h * 0.12, h / 2 - 1 + dy, size, InState(style::kPanel, state),
          state == kDisabled ? 0.55 : 1.0);
}

// A round wooden button with a symbol: arrows, plus and minus, the cross.
enum Symbol { kArrowLeft, kArrowRight, kPlus, kMinus, kCross };

void RoundButton(cairo_t* cr, double s, int state, Symbol symbol, const Rgb& tint) {
  const double dy = state == kPressed ? 2 : 0;
  const double r = s / 2 - 4;
  if (state != kPressed) content::DropShadow(cr, s / 2, s / 2 + r * 0.9, r * 0.8, r * 0.25);
  if (state == kRolledOver) {
    content::Circle(cr, s / 2, s / 2 + dy, r + 2);
    content::SetColour(cr, style::kGold, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  content::Circle(cr, s / 2, s / 2 + dy, r);
  content::Paint(cr, InState(tint, state), Bounds{s / 2, s / 2 + dy, r}, 0.8);
  content::Highlight(cr, Bounds{s / 2, s / 2 + dy, r}, 0.3);
  const double c = s / 2, m = s / 2 + dy, k = r * 0.5;
  cairo_new_path(cr);
  switch (symbol) {
    case kArrowLeft:
    case kArrowRight: {
      const double d = symbol == kArrowLeft ? -1 : 1;
      cairo_move_to(cr, c + d * k, m);
      cairo_line_to(cr, c - d * k * 0.6, m - k);
      cairo_line_to(cr, c - d * k * 0.6, m + k);
      cairo_close_path(cr);
      break;
    }
    case kPlus:
      cairo_rectangle(cr, c - k, m - k * 0.28, 2 * k, k * 0.56);
      cairo_rectangle(cr, c - k * 0.28, m - k, k * 0.56, 2 * k);
      break;
    case kMinus:
      cairo_rectangle(cr, c - k, m - k * 0.28, 2 * k, k * 0.56);
      break;
    case kCross:
      for (double a : {M_PI / 4, -M_PI / 4}) {
        cairo_save(cr);
        cairo_translate(cr, c, m);
        cairo_rotate(cr, a);
        cairo_rectangle(cr, -k, -k * 0.26, 2 * k, k * 0.52);
        cairo_restore(cr);
      }
      break;
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  content::SetColour(cr, style::kOutline, state == kDisabled ? 0.5 : 1.0);
  cairo_set_line_width(cr, style::kOutlineWidth * 1.4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  content::SetColour(cr, InState(style::kPanel, state), state == kDisabled ? 0.6 : 1.0);
  cairo_fill(cr);
}

// The check box: a little seed tray, checked with a sprouting leaf tick.
void CheckBox(cairo_t* cr, double s, int state, bool checked) {
  const double dy = state == kPressed ? 1.5 : 0;
  if (state == kRolledOver) {
    content::RoundedRect(cr, 2, 2 + dy, s - 4, s - 4, 9);
    content::SetColour(cr, style::kGold, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  content::RoundedRect(cr, 5, 5 + dy, s - 10, s - 10, 7);
  content::Paint(cr, InState(style::kPanel, state), Bounds{s / 2, s / 2, s / 2}, 0.9);
  content::RoundedRect(cr, 10, 10 + dy, s - 20, s - 20, 4);
  content::PaintFlat(cr, InState(content::Mix(style::kSoil, style::kPanel, 0.55), state), 0.5);
  if (!checked) return;
  cairo_new_path(cr);
  cairo_move_to(cr, s * 0.26, s * 0.5 + dy);
  cairo_line_to(cr, s * 0.44, s * 0.7 + dy);
  cairo_line_to(cr, s * 0.78, s * 0.24 + dy);
  content::SetColour(cr, style::kOutline, state == kDisabled ? 0.5 : 1.0);
  cairo_set_line_width(cr, s * 0.17);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  content::SetColour(cr, InState(style::kGrass, state));
  cairo_set_line_width(cr, s * 0.1);
  cairo_stroke(cr);
  content::Petal(cr, s * 0.78, s * 0.24 + dy, -0.4, s * 0.2, s * 0.1);
  content::Paint(cr, InState(style::kLeaf, state), Bounds{s * 0.82, s * 0.2, s * 0.1}, 0.5);
}

// The slider's knob: a daisy head.
void Knob(cairo_t* cr, double s, int state) {
  const double c = s / 2, r = s / 2 - 3;
  cairo_new_path(cr);
  for (int k = 0; k < 8; ++k) content::Petal(cr, c, c, k * M_PI / 4, r, r * 0.45);
  content::Paint(cr, InState(style::kPetalWhite, state), Bounds{c, c, r}, 0.7);
  content::Circle(cr, c, c, r * 0.42);
  content::Paint(cr, InState(style::kFlowerHeart, state), Bounds{c, c, r * 0.42}, 0.7);
  if (state == kRolledOver) content::Highlight(cr, Bounds{c, c, r * 0.5}, 0.4);
}

// The slider's track: a stem in a groove.
void Track(content::Picture& p) {
  cairo_t* cr = p.Cr();
  const double w = p.Width(), h = p.Height();
  content::RoundedRect(cr, 2, h / 2 - 6, w - 4, 12, 6);
  content::PaintFlat(cr, content::Mix(style::kSoil, style::kPanel, 0.3), 0.8);
  cairo_new_path(cr);
  cairo_move_to(cr, 10, h / 2);
  cairo_line_to(cr, w - 10, h / 2);
  content::SetColour(cr, style::kStem);
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  for (double x = 24; x < w - 16; x += 36) {
    content::Petal(cr, x, h / 2, -M_PI / 2 - 0.5, 9, 4.5);
    content::Paint(cr, style::kLeaf, Bounds{x, h / 2 - 4, 5}, 0.5);
  }
}

// The name field: a strip of cream paper set into the wood.
void NameField(content::Picture& p) {
  cairo_t* cr = p.Cr();
  const double w = p.Width(), h = p.Height();
  content::RoundedRect(cr, 2, 2, w - 4, h - 4, 10);
  content::PaintFlat(cr, content::Darker(style::kWood, 0.2), 0.9);
  content::RoundedRect(cr, 7, 7, w - 14, h - 14, 7);
  content::VerticalGradient(cr, 7, h - 7, content::Darker(style::kPanel, 0.06), content::Lighter(style::kPanel, 0.5));
  content::Ink(cr, 0.5, style::kDetailWidth);
}

// A framed panel: a wooden frame with rounded corners round cream paper,
// roses in two corners. The dialogs and the screens.
void Frame(content::Picture& p, double border) {
  cairo_t* cr = p.Cr();
  const double w = p.Width(), h = p.Height();
  content::RoundedRect(cr, 6, 10, w - 12, h - 14, 26);
  content::SetColour(cr, style::kDropShadow, style::kDropShadowAlpha);
  cairo_fill(cr);
  content::RoundedRect(cr, 4, 4, w - 8, h - 12, 24);
  content::Paint(cr, style::kWood, Bounds{w / 2, h / 2, std::max(w, h) / 2});
  content::RoundedRect(cr, 4 + border, 4 + border, w - 8 - 2 * border, h - 12 - 2 * border, 16);
  content::VerticalGradient(cr, 4 + border, h - 8 - border, content::Lighter(style::kPanel, 0.4), style::kPanel);
  content::Ink(cr, 0.7);
  // Nails at the corners.
  for (double x : {4 + border / 2, w - 4 - border / 2}) {
    for (double y : {4 + border / 2, h - 8 - border / 2}) {
      content::Circle(cr, x, y, 3.2);
      content::PaintFlat(cr, style::kStone, 0.5);
    }
  }
  // A climbing sprig along the top and the bottom edges.
  for (double y : {4 + border / 2, h - 8 - border / 2}) {
    for (double x = 40; x < w - 40; x += 46) {
      const double side = std::fmod(x, 92) < 46 ? 1 : -1;
      content::Petal(cr, x, y, side > 0 ? -0.5 : M_PI + 0.5, 12, 6);
      content::Paint(cr, style::kLeaf, Bounds{x, y, 6}, 0.5);
    }
  }
  // Two roses in the top-left and bottom-right corners.
  for (int k = 0; k < 2; ++k) {
    const double x = k == 0 ? 16 : w - 16, y = k == 0 ? 16 : h - 20;
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
      const double a = i * M_PI / 3 + 0.3;
      content::Circle(cr, x + std::cos(a) * 6, y + std::sin(a) * 6, 6);
    }
    content::Paint(cr, k == 0 ? style::kPetalPink : style::kBeetleRed, Bounds{x, y, 12}, 0.8);
    content::Circle(cr, x, y, 5);
    content::Paint(cr, content::Darker(k == 0 ? style::kPetalPink : style::kBeetleRed, 0.15), Bounds{x, y, 5}, 0.6);
  }
}

// A hand-hold callout: a speech bubble with a tail toward tailX at the top
// (tailUp) or the left (!tailUp).
void Callout(content::Picture& p, bool tailLeft) {
  cairo_t* cr = p.Cr();
  const double w = p.Width(), h = p.Height();
  const double x0 = tailLeft ? 24 : 4;
  cairo_new_path(cr);
  content::RoundedRect(cr, x0, 4, w - x0 - 4, h - 10, 16);
  if (tailLeft) {
    cairo_move_to(cr, x0 + 2, h / 2 - 12);
    cairo_line_to(cr, 3, h / 2);
    cairo_line_to(cr, x0 + 2, h / 2 + 12);
    cairo_close_path(cr);
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, style::kOutlineWidth * 1.4);
  cairo_stroke_preserve(cr);
  content::VerticalGradient(cr, 4, h - 6, content::Lighter(style::kPanel, 0.5), style::kPanel);
  cairo_new_path(cr);
  Sprig(cr, w - 22, h - 20, 12, kNormal);
}

// A level button: a round stepping stone with the level's number.
void SteppingStone(cairo_t* cr, double size, int state, int level) {
  const double c = size / 2, dy = state == kPressed ? 2 : 0;
  if (state != kPressed) content::DropShadow(cr, c, size - 8, 20, 5);
  if (state == kRolledOver) {
    content::Circle(cr, c, c + dy, 25);
    content::SetColour(cr, style::kGold, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  content::Circle(cr, c, c + dy, 22);
  content::Paint(cr, InState(style::kStone, state), Bounds{c, c, 22}, 0.8);
  content::Lettering(cr, std::to_string(level).c_str(), c, c + dy, 22, InState(style::kPanel, state),
                     state == kDisabled ? 0.5 : 1.0);
}

// A sheet of the four states across, each drawn by draw(cr, state) in its
// own cel of w x h.
template <class Draw>
void WriteStates(content::Writer& writer, const std::string& file, int w, int h, Draw draw) {
  content::Picture sheet(w * kStates, h);
  for (int s = 0; s < kStates; ++s) {
    cairo_save(sheet.Cr());
    cairo_translate(sheet.Cr(), s * w, 0);
    draw(sheet.Cr(), s);
    cairo_restore(sheet.Cr());
  }
  writer.WritePicture(file, sheet);
}

// The metals of the three ranks a level can be won with: won, with every
// flower, without a single lost petal.
Rgb RankMetal(int rank) {
  static const Rgb kMetals[3] = {style::FromHex(0xC98A4B), style::FromHex(0xCFD6DC), style::kGold};
  return kMetals[rank < 0 ? 0 : rank > 2 ? 2 : rank];
}

// The colours of the five difficulties, as on their buttons.
Rgb DifficultyTint(int difficulty) {
  static const Rgb kTints[5] = {style::kGrassLight, style::kGrass, style::kWood, style::kPetalPink,
                                style::kBeetleRed};
  return kTints[difficulty < 0 ? 0 : difficulty > 4 ? 4 : difficulty];
}

// A rank medal: a disc of the rank's metal with a leaf, one more leaf per
// rank.
void Medal(cairo_t* cr, double size, int rank) {
  const double c = size / 2, r = size / 2 - 3;
  content::Circle(cr, c, c, r);
  content::Paint(cr, RankMetal(rank), Bounds{c, c, r}, 0.7);
  for (int i = 0; i <= rank; ++i) {
    const double angle = -1.57 + (i - rank / 2.0) * 0.7;
    content::Petal(cr, c, c + r * 0.35, angle, r * 0.8, r * 0.3);
    content::Paint(cr, style::kLeaf, Bounds{c, c, r * 0.8}, 0.6);
  }
}

// A trophy cup of the rank's metal; big: the super trophy, with a flower.
void Cup(cairo_t* cr, double w, double h, int rank, bool big) {
  const Rgb metal = RankMetal(rank);
  const double c = w / 2;
  content::RoundedRect(cr, c - w * 0.3, h - 8, w * 0.6, 6, 2);
  content::Paint(cr, metal, Bounds{c, h - 5, w * 0.3}, 0.7);
  cairo_rectangle(cr, c - w * 0.06, h * 0.55, w * 0.12, h * 0.4);
  content::Paint(cr, metal, Bounds{c, h * 0.75, w * 0.1}, 0.7);
  cairo_move_to(cr, c - w * 0.38, h * 0.1);
  cairo_line_to(cr, c + w * 0.38, h * 0.1);
  cairo_curve_to(cr, c + w * 0.38, h * 0.5, c + w * 0.2, h * 0.6, c, h * 0.6);
  cairo_curve_to(cr, c - w * 0.2, h * 0.6, c - w * 0.38, h * 0.5, c - w * 0.38, h * 0.1);
  cairo_close_path(cr);
  content::Paint(cr, metal, Bounds{c, h * 0.3, w * 0.38}, 0.8);
  if (big) {
    for (int i = 0; i < 5; ++i) content::Petal(cr, c, h * 0.3, i * 1.2566, w * 0.16, w * 0.09);
    content::Paint(cr, style::kPetalPink, Bounds{c, h * 0.3, w * 0.16}, 0.6);
    content::Circle(cr, c, h * 0.3, w * 0.05);
    content::Paint(cr, style::kFlowerHeart, Bounds{c, h * 0.3, w * 0.05}, 0.6);
  }
}

// A won level's stone: the difficulty's colour, ringed in the rank's metal.
void BadgeStone(cairo_t* cr, double size, int state, int difficulty, int rank) {
  const double c = size / 2, dy = state == kPressed ? 2 : 0;
  if (state != kPressed) content::DropShadow(cr, c, size - 8, 20, 5);
  content::Circle(cr, c, c + dy, 24);
  content::Paint(cr, InState(RankMetal(rank), state), Bounds{c, c, 24}, 0.8);
  content::Circle(cr, c, c + dy, 18);
  content::Paint(cr, InState(DifficultyTint(difficulty), state), Bounds{c, c, 18}, 0.8);
  Sprig(cr, c - 4, c + dy - 2, 14, state);
}

// The next level to play: a stone that glows gold, a sprout on it.
void UnlockedStone(cairo_t* cr, double size, int state) {
  const double c = size / 2, dy = state == kPressed ? 2 : 0;
  if (state != kPressed) content::DropShadow(cr, c, size - 8, 20, 5);
  content::Circle(cr, c, c + dy, 26);
  content::SetColour(cr, style::kGold, state == kRolledOver ? 0.8 : 0.5);
  cairo_fill(cr);
  content::Circle(cr, c, c + dy, 22);
  content::Paint(cr, InState(content::Lighter(style::kStone, 0.3), state), Bounds{c, c, 22}, 0.8);
  Sprig(cr, c - 6, c + dy - 4, 18, state);
}

// A gold ring around a picked item; pointer: with a small arrow above it.
void PickRing(cairo_t* cr, double w, double h, bool pointer) {
  const double c = w / 2, cy = h - w / 2;
  content::Circle(cr, c, cy, w / 2 - 3);
  content::SetColour(cr, style::kOutline);
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  content::SetColour(cr, style::kGold);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  if (!pointer) return;
  cairo_move_to(cr, c - 6, 0);
  cairo_line_to(cr, c + 6, 0);
  cairo_line_to(cr, c, 8);
  cairo_close_path(cr);
  content::Paint(cr, style::kGold, Bounds{c, 4, 6}, 0.6);
}

// The results' picture: a flower in bloom (won) or hanging its head (lost).
void ResultFlower(cairo_t* cr, double s, bool won) {
  const double c = s / 2, head = won ? s * 0.35 : s * 0.5;
  cairo_move_to(cr, c, s - 4);
  if (won) {
    cairo_line_to(cr, c, head);
  } else {
    cairo_curve_to(cr, c, s * 0.4, c + s * 0.25, s * 0.3, c + s * 0.25, head);
  }
  content::SetColour(cr, style::kStem);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  const double hx = won ? c : c + s * 0.25;
  const Rgb petal = won ? style::kPetalYellow : content::Mix(style::kPetalPink, style::kSoil, 0.6);
  for (int i = 0; i < (won ? 8 : 5); ++i) {
    content::Petal(cr, hx, head, won ? i * 0.785 : 0.6 + i * 0.45, s * (won ? 0.28 : 0.22), s * 0.1);
    content::Paint(cr, petal, Bounds{hx, head, s * 0.28}, 0.6);
  }
  content::Circle(cr, hx, head, s * 0.09);
  content::Paint(cr, won ? style::kSoil : content::Darker(style::kSoil, 0.3), Bounds{hx, head, s * 0.09}, 0.6);
}

// A sheet of loops (rows) of one cel, each drawn by draw(cr, loop).
template <class Draw>
void WriteLoops(content::Writer& writer, const std::string& file, int w, int h, int loops, Draw draw) {
  content::Picture sheet(w, h * loops);
  for (int l = 0; l < loops; ++l) {
    cairo_save(sheet.Cr());
    cairo_translate(sheet.Cr(), 0, l * h);
    draw(sheet.Cr(), l);
    cairo_restore(sheet.Cr());
  }
  writer.WritePicture(file, sheet);
}

struct PlankButton {
  const char* file;
  const char* caption;
  int width, height;
  Rgb tint;
};

struct RoundSpec {
  const char* file;
  Symbol symbol;
  int size;
  Rgb tint;
};

}  // namespace

int main(int argc, char** argv) {
  std::string folder, stamp;
  if (!content::ParseToolArguments(argc, argv, folder, stamp)) return 2;
  content::Writer writer(folder);

  const Rgb wood = style::kWood, yes = style::kGrass, no = style::kPetalPink, gold = style::kGold;
  const std::vector<PlankButton> planks = {
      // The main menu.
      {"main_play", "Play", 230, 54, gold},
      {"main_players", "Gardeners", 230, 54, wood},
      {"main_options", "Options", 230, 54, wood},
      {"main_extras", "Extras", 230, 54, wood},
      {"main_help", "Help", 230, 54, wood},
      {"main_exit", "Exit", 230, 54, wood},
      // The dialogs and the screens.
      {"yes", "Yes", 150, 46, yes},
      {"no", "No", 150, 46, no},
      {"back", "Back", 150, 46, wood},
      {"accept", "OK", 150, 46, yes},
      {"cancel", "Cancel", 150, 46, no},
      {"continue", "Continue", 190, 46, yes},
      {"new_level", "New level", 190, 46, wood},
      {"start", "Start", 170, 50, gold},
      {"new", "New", 110, 40, yes},
      {"try", "Try it", 150, 46, gold},
      {"watch", "Watch", 150, 46, gold},
      {"buy", "Buy", 150, 46, gold},
      {"done", "Done", 150, 46, yes},
      {"slot", "", 300, 44, wood},
      // The in-game menu and the extras.
      {"resume", "Resume", 240, 48, gold},
      {"options", "Options", 240, 48, wood},
      {"help", "Help", 240, 48, wood},
      {"restart", "Restart", 240, 48, wood},
      {"give_up", "Give up", 240, 48, wood},
      {"quit", "Quit", 240, 48, no},
      {"movies", "Movies", 260, 50, wood},
      {"catalog", "Garden catalog", 260, 50, wood},
      {"field_guide", "Field guide", 260, 50, wood},
      {"challenges", "Challenges", 260, 50, wood},
      // The level select's difficulties.
      {"very_easy", "Very easy", 118, 38, yes},
      {"easy", "Easy", 118, 38, yes},
      {"normal", "Normal", 118, 38, wood},
      {"hard", "Hard", 118, 38, no},
      {"very_hard", "Very hard", 118, 38, no},
  };
  for (const PlankButton& b : planks) {
    WriteStates(writer, std::string("images/menu/btn_") + b.file + ".png", b.width, b.height,
                [&b](cairo_t* cr, int s) { Plank(cr, b.width, b.height, s, b.caption, b.tint); });
  }

  // The level buttons 1 to 15: round numbered stepping stones.
  for (int level = 1; level <= 15; ++level) {
    char name[64];
    std::snprintf(name, sizeof name, "images/menu/btn_level%02d.png", level);
    WriteStates(writer, name, 56, 56, [level](cairo_t* cr, int s) { SteppingStone(cr, 56, s, level); });
  }

  const std::vector<RoundSpec> rounds = {
      {"prev", kArrowLeft, 52, wood}, {"next", kArrowRight, 52, wood}, {"plus", kPlus, 40, yes},
      {"minus", kMinus, 40, no},      {"delete", kCross, 40, no},
  };
  for (const RoundSpec& r : rounds) {
    WriteStates(writer, std::string("images/menu/btn_") + r.file + ".png", r.size, r.size,
                [&r](cairo_t* cr, int s) { RoundButton(cr, r.size, s, r.symbol, r.tint); });
  }

  {
    constexpr int kSize = 40;
    content::Picture sheet(kSize * kStates, kSize * 2);
    for (int row = 0; row < 2; ++row) {
      for (int s = 0; s < kStates; ++s) {
        cairo_save(sheet.Cr());
        cairo_translate(sheet.Cr(), s * kSize, row * kSize);
        CheckBox(sheet.Cr(), kSize, s, row == 1);
        cairo_restore(sheet.Cr());
      }
    }
    writer.WritePicture("images/menu/check.png", sheet);
  }
  WriteStates(writer, "images/menu/slider_knob.png", 34, 34, [](cairo_t* cr, int s) { Knob(cr, 34, s); });
  {
    content::Picture track(260, 24);
    Track(track);
    writer.WritePicture("images/menu/slider_track.png", track);
  }
  {
    content::Picture field(340, 46);
    NameField(field);
    writer.WritePicture("images/menu/name_field.png", field);
    // The main menu's welcome plaque is made the same way.
    content::Picture plaque(300, 58);
    NameField(plaque);
    writer.WritePicture("images/menu/plaque.png", plaque);
  }
  {
    content::Picture dialog(460, 270);
    Frame(dialog, 18);
    writer.WritePicture("images/menu/dialog.png", dialog);
  }
  {
    content::Picture panel(680, 520);
    Frame(panel, 22);
    writer.WritePicture("images/menu/panel.png", panel);
  }
  {
    // The lab's board: the panel's wooden frame around a dark chalkboard
    // (the lab's light writing stands out on it), with chalk rules between
    // the three columns of upgrades and above the information line.
    content::Picture board(680, 520);
    Frame(board, 22);
    cairo_t* cr = board.Cr();
    const double inset = 4 + 22;
    content::RoundedRect(cr, inset, inset, 680 - 2 * inset, 520 - 12 - 2 * inset, 16);
    content::VerticalGradient(cr, inset, 520 - 8 - inset, content::Mix(style::kLeafDark, style::kOutline, 0.55),
                              content::Mix(style::kShadeTint, style::kOutline, 0.6));
    content::Ink(cr, 0.7);
    content::SetColour(cr, style::kPetalWhite, 0.35);
    cairo_set_line_width(cr, 2);
    for (double x : {238.0, 448.0}) {
      cairo_move_to(cr, x, 86);
      cairo_line_to(cr, x, 392);
    }
    cairo_move_to(cr, 40, 402);
    cairo_line_to(cr, 640, 402);
    cairo_stroke(cr);
    writer.WritePicture("images/menu/lab_board.png", board);
  }
  for (int wide : {800, 112}) {
    // The shade over the screen under a dialog (and over the HUD's column
    // while the lab is open): the garden's cool dusk.
    content::Picture shade(wide, 600);
    content::SetColour(shade.Cr(), content::Mix(style::kShadeTint, style::kLeafDark, 0.4), 0.55);
    cairo_paint(shade.Cr());
    writer.WritePicture(wide == 800 ? "images/menu/shade.png" : "images/menu/shade_hud.png", shade);
  }
  {
    content::Picture tall(320, 470);
    Frame(tall, 18);
    writer.WritePicture("images/menu/tall.png", tall);
  }
  {
    content::Picture callout(300, 110);
    Callout(callout, true);
    writer.WritePicture("images/menu/callout.png", callout);
  }
  // The level select's and the results' marks: rank medals, trophies, the
  // badges of won levels, the next level's stone, the pick rings and the
  // results' flower.
  WriteLoops(writer, "images/menu/medal.png", 40, 40, 3, [](cairo_t* cr, int rank) { Medal(cr, 40, rank); });
  WriteLoops(writer, "images/menu/trophy.png", 40, 44, 3, [](cairo_t* cr, int rank) { Cup(cr, 40, 44, rank, false); });
  WriteLoops(writer, "images/menu/super_trophy.png", 56, 64, 1, [](cairo_t* cr, int) { Cup(cr, 56, 64, 2, true); });
  {
    content::Picture sheet(56 * kStates, 56 * 15);
    for (int loop = 0; loop < 15; ++loop) {
      for (int s = 0; s < kStates; ++s) {
        cairo_save(sheet.Cr());
        cairo_translate(sheet.Cr(), s * 56, loop * 56);
        BadgeStone(sheet.Cr(), 56, s, loop / 3, loop % 3);
        cairo_restore(sheet.Cr());
      }
    }
    writer.WritePicture("images/menu/level_badge.png", sheet);
  }
  WriteStates(writer, "images/menu/level_unlocked.png", 56, 56, [](cairo_t* cr, int s) { UnlockedStone(cr, 56, s); });
  WriteLoops(writer, "images/menu/level_pick.png", 56, 56, 1, [](cairo_t* cr, int) { PickRing(cr, 56, 56, false); });
  WriteLoops(writer, "images/menu/difficulty_pick.png", 46, 56, 1, [](cairo_t* cr, int) { PickRing(cr, 46, 56, true); });
  WriteLoops(writer, "images/menu/result_won.png", 80, 80, 1, [](cairo_t* cr, int) { ResultFlower(cr, 80, true); });
  WriteLoops(writer, "images/menu/result_lost.png", 80, 80, 1, [](cairo_t* cr, int) { ResultFlower(cr, 80, false); });
  if (!writer.Finish(stamp)) return 1;
  std::printf("menu_pictures: %zu files, %d rewritten\n", writer.Files().size(), writer.Rewritten());
  return 0;
}
