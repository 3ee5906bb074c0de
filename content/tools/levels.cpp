// The play-field pictures of the levels: for every level description in
// content/tools/levels/ (the JSON that lvltool makes the level file from), the
// lawn with the level's paths drawn along the very curves the enemies walk,
// written as images/screens/<the description's "screen">.
//
//   levels CONTENT_FOLDER STAMP      (run with content/tools/ as the working folder)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/tools/kit/Output.h"
#include "content/tools/kit/Paint.h"
#include "content/tools/kit/Picture.h"

namespace {

namespace style = content::style;
using content::Bounds;
using content::Rgb;
using nlohmann::json;

constexpr int kWidth = 688;   // the play field
constexpr int kHeight = 536;

struct Point {
  double x, y;
};
using Curve = std::vector<Point>;  // 3k + 1 control points

// A small deterministic generator, so that every build draws the same lawn.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : _state(seed) {}
  double Next() {  // 0 .. 1
    // A linear congruential step that relies on unsigned wrap-around at 32 bits.
    _state = _state * 1664525u + 1013904223u;
    // The low 8 bits, the least random ones of such a generator, are dropped. The other 24 are
    // divided by 2^24, so 1 itself is never returned.
    return static_cast<double>(_state >> 8) / static_cast<double>(1u << 24);
  }
  double Between(double a, double b) { return a + (b - a) * Next(); }

 private:
  uint32_t _state;
};

// The curve must have at least one point; DrawLevel drops empty ones. Segment k uses points 3k to
// 3k + 3 and shares its last point with the next segment, so 7 points make two segments. Points
// left over after the last full segment are ignored.
void TracePath(cairo_t* cr, const Curve& c) {
  cairo_new_path(cr);
  cairo_move_to(cr, c[0].x, c[0].y);
  for (size_t k = 0; 3 * k + 3 < c.size(); ++k)
    cairo_curve_to(cr, c[3 * k + 1].x, c[3 * k + 1].y, c[3 * k + 2].x, c[3 * k + 2].y, c[3 * k + 3].x,
                   c[3 * k + 3].y);
}

// Evaluates segment k at t from 0 to 1 by the cubic Bernstein weights; at t = 0.5 they are 1/8,
// 3/8, 3/8 and 1/8. The caller must make sure that 3k + 3 is a valid index.
Point Bezier(const Curve& c, size_t k, double t) {
  const double s = 1 - t;
  const Point& a = c[3 * k];
  const Point& b = c[3 * k + 1];
  const Point& d = c[3 * k + 2];
  const Point& e = c[3 * k + 3];
  return {s * s * s * a.x + 3 * t * s * s * b.x + 3 * t * t * s * d.x + t * t * t * e.x,
          s * s * s * a.y + 3 * t * s * s * b.y + 3 * t * t * s * d.y + t * t * t * e.y};
}

// Places along the curves, a few pixels apart.
std::vector<Point> Samples(const std::vector<Curve>& curves) {
  std::vector<Point> out;
  for (const Curve& c : curves) {
    // A single point has no segment to sample, but is still kept so that plants stay away from it.
    if (c.size() == 1) out.push_back(c[0]);
    for (size_t k = 0; 3 * k + 3 < c.size(); ++k)
      for (int i = 0; i <= 64; ++i) out.push_back(Bezier(c, k, i / 64.0));
  }
  return out;
}

// Measures to the nearest sample, not to the curve itself, so the result can be slightly too large
// between samples. With no samples it returns 1e9, and every place counts as clear of the paths.
double DistanceToPaths(const std::vector<Point>& samples, double x, double y) {
  double best = 1e9;
  for (const Point& p : samples) best = std::min(best, std::hypot(p.x - x, p.y - y));
  return best;
}

// The look of a level's lawn (the description's "theme"): the grass, its
// blades, how many flowers and which, and the small things scattered on it.
struct Theme {
  // The grass colours are the two ends of Lawn's gradient; each tuft takes one of the two blade
  // colours at random.
  Rgb grassLight, grass, blade1, blade2;
  double stripeAlpha;
  // These are numbers of attempts: places too near a path are skipped and not replaced, so fewer
  // may be drawn.
  int blades, blossoms;
  Rgb petals[4];
  enum Extra { kNone, kWildflowers, kFallenLeaves, kFireflies } extra;
};

Rgb Dusky(const Rgb& c) { return content::Mix(c, style::kShadeTint, 0.38); }

Theme ThemeNamed(const std::string& name) {
  // The plain lawn is the starting point, and each theme below changes only what differs. A name
  // that matches none of them keeps these values.
  Theme t{style::kGrassLight, style::kGrass, style::kGrassDark, style::kLeafDark, 0.22, 260, 40,
          {style::kPetalPink, style::kPetalYellow, style::kPetalWhite, style::kPetalViolet}, Theme::kNone};
  if (name == "meadow") {
    t.grassLight = content::Lighter(style::kGrassLight, 0.08);
    // Zero makes Lawn return before it draws the stripes.
    t.stripeAlpha = 0.0;  // nobody mows a meadow
    t.blades = 420;
    t.blossoms = 55;
    t.petals[2] = style::kPetalOrange;
    t.extra = Theme::kWildflowers;
  } else if (name == "autumn") {
    t.grassLight = content::Mix(style::kGrassLight, style::kPetalYellow, 0.3);
    t.grass = content::Mix(style::kGrass, style::kWood, 0.25);
    t.blade2 = content::Mix(style::kLeafDark, style::kSoil, 0.4);
    t.blossoms = 24;
    t.petals[0] = style::kPetalOrange;
    t.petals[3] = style::kBeetleRed;
    t.extra = Theme::kFallenLeaves;
  } else if (name == "dusk") {
    t.grassLight = Dusky(style::kGrassLight);
    t.grass = Dusky(style::kGrass);
    t.blade1 = Dusky(style::kGrassDark);
    t.blade2 = Dusky(style::kLeafDark);
    t.stripeAlpha = 0.12;
    t.blossoms = 30;
    // All four petals are dimmed first; the white one is set afterwards, or it would be dimmed
    // too.
    for (Rgb& p : t.petals) p = Dusky(p);
    t.petals[2] = style::kPetalWhite;  // white flowers still glow at night
    t.extra = Theme::kFireflies;
  }
  return t;
}

// Covers the whole picture, so it has to come before everything else that is drawn.
void Lawn(cairo_t* cr, const Theme& theme) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, kWidth * 0.3, kHeight);
  cairo_pattern_add_color_stop_rgb(g, 0, theme.grassLight.r, theme.grassLight.g, theme.grassLight.b);
  cairo_pattern_add_color_stop_rgb(g, 1, theme.grass.r, theme.grass.g, theme.grass.b);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  // The context keeps its own reference to the pattern, so this one can be released once the
  // painting is done.
  cairo_pattern_destroy(g);
  if (theme.stripeAlpha <= 0) return;
  // Mown stripes, slanted, every other one a shade lighter.
  cairo_save(cr);
  content::SetColour(cr, content::Lighter(theme.grass, 0.25), theme.stripeAlpha);
  // Stripes are 64 wide with gaps of 64, and lean 160 to the right on the way down. They start
  // left of the field for that reason: the one for i = -2 begins at x = -128 at the top but
  // reaches 32 at the bottom, and fills the lower left corner.
  for (int i = -4; i < 16; i += 2) {
    const double x = i * 64.0;
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + 64, 0);
    cairo_line_to(cr, x + 64 + 160, kHeight);
    cairo_line_to(cr, x + 160, kHeight);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

// Draws three blades from roots close together at y, fanning out upwards. The tips end 0.9 of size
// to the left, straight above and 0.9 to the right.
void GrassBlades(cairo_t* cr, double x, double y, double size, const Rgb& colour) {
  cairo_new_path(cr);
  for (int b = -1; b <= 1; ++b) {
    cairo_move_to(cr, x + b * size * 0.25, y);
    cairo_curve_to(cr, x + b * size * 0.3, y - size * 0.5, x + b * size * 0.6, y - size * 0.8, x + b * size * 0.9,
                   y - size);
  }
  content::SetColour(cr, colour);
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void Blossom(cairo_t* cr, double x, double y, double r, const Rgb& petal) {
  cairo_new_path(cr);
  for (int k = 0; k < 5; ++k) {
    // The petals stand 72 degrees apart, and the quarter turn taken off puts the first one
    // straight up, as y grows downwards.
    const double a = k * 2 * M_PI / 5 - M_PI / 2;
    content::Circle(cr, x + std::cos(a) * r, y + std::sin(a) * r, r * 0.7);
  }
  content::PaintFlat(cr, petal, 0.45);
  // The heart is painted after the petals because it covers the middle, where they meet.
  content::Circle(cr, x, y, r * 0.5);
  content::PaintFlat(cr, style::kFlowerHeart, 0.45);
}

void Shrub(cairo_t* cr, double x, double y, double size) {
  // The shadow goes first so that the leaves lie over it.
  content::DropShadow(cr, x, y + size * 0.35, size * 1.2, size * 0.35);
  cairo_new_path(cr);
  content::Circle(cr, x - size * 0.55, y, size * 0.6);
  content::Circle(cr, x + size * 0.55, y, size * 0.6);
  content::Circle(cr, x, y - size * 0.35, size * 0.75);
  content::Paint(cr, style::kLeafDark, Bounds{x, y - size * 0.2, size});
  content::Highlight(cr, Bounds{x - size * 0.2, y - size * 0.45, size * 0.5}, 0.3);
}

// A fallen leaf, turned by angle.
void FallenLeaf(cairo_t* cr, double x, double y, double size, double angle, const Rgb& colour) {
  content::Petal(cr, x, y, angle, size, size * 0.5);
  content::PaintFlat(cr, colour, 0.4);
}

// A firefly: a soft glow with a bright core.
void Firefly(cairo_t* cr, double x, double y, double r) {
  cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r * 3);
  cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.97, 0.6, 0.9);
  // The glow reaches full transparency at the same radius as the circle that is filled, so no edge
  // shows.
  cairo_pattern_add_color_stop_rgba(g, 1, 1.0, 0.9, 0.3, 0.0);
  cairo_set_source(cr, g);
  cairo_new_path(cr);
  content::Circle(cr, x, y, r * 3);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void Pebble(cairo_t* cr, double x, double y, double r) {
  content::Ellipse(cr, x, y, r, r * 0.7);
  content::Paint(cr, style::kStone, Bounds{x, y, r}, 0.5);
}

// The paths: a trodden edge, the sandy path, a lighter middle and pebbles.
void Paths(cairo_t* cr, const std::vector<Curve>& curves, double width, Scatter& scatter) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Each layer is stroked for all curves before the next layer begins. Where paths cross or join,
  // the sand of one then covers the outline of the other, instead of being cut by it.
  for (const Curve& c : curves) {
    TracePath(cr, c);
    content::SetColour(cr, style::kGrassDark, 0.55);
    cairo_set_line_width(cr, width + 10);
    cairo_stroke(cr);
  }
  for (const Curve& c : curves) {
    TracePath(cr, c);
    content::SetColour(cr, style::kOutline);
    cairo_set_line_width(cr, width + 2 * style::kOutlineWidth);
    cairo_stroke(cr);
  }
  for (const Curve& c : curves) {
    TracePath(cr, c);
    content::SetColour(cr, content::Darker(style::kPath, 0.12));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // The path is traced again for each stroke because cairo_stroke clears it.
    TracePath(cr, c);
    content::SetColour(cr, style::kPath);
    cairo_set_line_width(cr, width * 0.7);
    cairo_stroke(cr);
    TracePath(cr, c);
    content::SetColour(cr, content::Lighter(style::kPath, 0.3), 0.7);
    cairo_set_line_width(cr, width * 0.25);
    cairo_stroke(cr);
  }
  for (const Curve& c : curves) {
    for (size_t k = 0; 3 * k + 3 < c.size(); ++k) {
      for (int i = 0; i < 7; ++i) {
        // The generator is called in separate statements here, which fixes the order of the draws:
        // place, angle, distance, then size.
        const Point p = Bezier(c, k, scatter.Next());
        const double a = scatter.Between(0, 2 * M_PI);
        // The centre of a pebble stays within 0.38 of the width from the middle line, inside the
        // half width of the sand: at most 16.7 of 22 for a path 44 wide.
        const double d = scatter.Between(0, width * 0.38);
        Pebble(cr, p.x + std::cos(a) * d, p.y + std::sin(a) * d, scatter.Between(1.6, 3.2));
      }
    }
  }
}

// Draws one level and writes its picture. A description that cannot be used is reported on stderr
// and gives false, before anything is drawn. The steps from the lawn to the fireflies are painted
// over each other, so their order matters, and they share one Scatter: a draw added or removed at
// one step changes all that follows it.
bool DrawLevel(const std::string& description, content::Writer& writer) {
  json level;
  std::ifstream in(description);
  try {
    // A file that could not be opened reads as empty, which is a parse error as well, so it is
    // reported below.
    level = json::parse(in);
  } catch (const json::exception& e) {
    std::fprintf(stderr, "levels: %s: %s\n", description.c_str(), e.what());
    return false;
  }
  // contains gives false for anything that is not an object, so a top level of another kind stops
  // here before it is indexed.
  if (!level.contains("screen") || !level["screen"].is_string() || !level.contains("paths")) {
    std::fprintf(stderr, "levels: %s: no \"screen\" or \"paths\"\n", description.c_str());
    return false;
  }
  std::vector<Curve> curves;
  try {
    for (const json& path : level["paths"]) {
      Curve c;
      // at throws when "points" or a coordinate is missing, and get when a coordinate is not a
      // number; both end in the handler below.
      for (const json& point : path.at("points")) c.push_back({point.at(0).get<double>(), point.at(1).get<double>()});
      // TracePath reads the first point without a test, so an empty curve must not get through.
      if (!c.empty()) curves.push_back(c);
    }
  } catch (const json::exception& e) {
    std::fprintf(stderr, "levels: %s: paths: %s\n", description.c_str(), e.what());
    return false;
  }
  // The path is as wide as the strip the grid keeps free of defenses, less a
  // margin of lawn on each side.
  double clearance = 30;
  if (level.contains("grid") && level["grid"].contains("pathClearance") && level["grid"]["pathClearance"].is_number())
    clearance = level["grid"]["pathClearance"].get<double>();
  // Takes 8 off each side of the strip: a clearance of 30 gives a path 44 wide. From a clearance
  // of 14 down, the width stays at 12.
  const double width = std::max(12.0, 2 * clearance - 16);

  const Theme theme =
      ThemeNamed(level.contains("theme") && level["theme"].is_string() ? level["theme"].get<std::string>() : "lawn");
  content::Picture picture(kWidth, kHeight);
  cairo_t* cr = picture.Cr();
  // A level with a theme also mixes its picture's name into the seed, so that
  // levels of one theme differ.
  uint32_t seed = 0x7E11A5u + static_cast<uint32_t>(curves.size());
  // Each character is mixed in by an exclusive or and a multiplication, as in the FNV-1a hash.
  // Without a "theme" key, the seed depends on the number of curves alone.
  if (level.contains("theme"))
    for (const char c : level["screen"].get<std::string>()) seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
  Scatter scatter(seed);
  Lawn(cr, theme);
  const std::vector<Point> samples = Samples(curves);
  // Grass and flowers on the lawn, never on a path.
  for (int i = 0; i < theme.blades; ++i) {
    // Both numbers are drawn before the test below, so a rejected place uses up two draws, while
    // an accepted one goes on to take more for size and colour.
    const double x = scatter.Between(4, kWidth - 4), y = scatter.Between(8, kHeight - 2);
    // Half the width reaches the path's edge, and 8 more keeps the tuft off it: 30 from the middle
    // for a width of 44.
    if (DistanceToPaths(samples, x, y) < width * 0.5 + 8) continue;
    const double size = scatter.Between(5, 9) * (theme.extra == Theme::kWildflowers ? 1.4 : 1.0);
    GrassBlades(cr, x, y, size, scatter.Next() < 0.5 ? theme.blade1 : theme.blade2);
  }
  for (int i = 0; i < theme.blossoms; ++i) {
    const double x = scatter.Between(10, kWidth - 10), y = scatter.Between(10, kHeight - 10);
    if (DistanceToPaths(samples, x, y) < width * 0.5 + 10) continue;
    // The colour follows the attempt's number, skipped attempts included, so the four petals need
    // not appear equally often.
    Blossom(cr, x, y, scatter.Between(2.5, 4.0), theme.petals[i % 4]);
  }
  // Leaves are scattered without regard to the paths; those that land on one are covered when
  // Paths draws over them.
  if (theme.extra == Theme::kFallenLeaves) {
    const Rgb leaves[] = {style::kPetalOrange, style::kBeetleRed, style::kPetalYellow, style::kWood};
    for (int i = 0; i < 70; ++i) {
      const double x = scatter.Between(6, kWidth - 6), y = scatter.Between(6, kHeight - 6);
      FallenLeaf(cr, x, y, scatter.Between(5, 9), scatter.Between(0, 2 * M_PI), leaves[i % 4]);
    }
  }
  Paths(cr, curves, width, scatter);
  // Shrubs in the field's margin, where nothing is ever placed.
  for (double x = 30; x < kWidth; x += scatter.Between(70, 120)) {
    // For a path 44 wide, the shrub's centre must be more than 36 from every sample.
    if (DistanceToPaths(samples, x, 6) > width * 0.5 + 14) Shrub(cr, x, 6, 13);
    if (DistanceToPaths(samples, x, kHeight - 4) > width * 0.5 + 14) Shrub(cr, x + 35, kHeight - 4, 13);
  }
  if (theme.extra == Theme::kFireflies) {
    // Fireflies come last, so they glow over paths and shrubs as well.
    for (int i = 0; i < 26; ++i) Firefly(cr, scatter.Between(10, kWidth - 10), scatter.Between(10, kHeight - 10), 1.8);
  }
  return writer.WritePicture("images/screens/" + level["screen"].get<std::string>(), picture);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, stamp;
  if (!content::ParseToolArguments(argc, argv, folder, stamp)) return 2;
  content::Writer writer(folder);
  std::vector<std::string> descriptions;
  for (const auto& entry : std::filesystem::directory_iterator("levels"))
    if (entry.path().extension() == ".json") descriptions.push_back(entry.path().string());
  // Directory entries come in no particular order; sorting makes each run handle the levels in the
  // same one.
  std::sort(descriptions.begin(), descriptions.end());
  bool ok = true;
  // DrawLevel stands on the left of && so that it still runs after an earlier level has failed,
  // and one run reports every bad description.
  for (const std::string& description : descriptions) ok = DrawLevel(description, writer) && ok;
  // Finish comes first in the condition, so it is called even when a level has failed. The exit
  // code is then 1, while 2 stands for unusable arguments.
  if (!writer.Finish(stamp) || !ok || !writer.Ok()) return 1;
  return 0;
}
