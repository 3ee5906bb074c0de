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
    _state = _state * 1664525u + 1013904223u;
    return static_cast<double>(_state >> 8) / static_cast<double>(1u << 24);
  }
  double Between(double a, double b) { return a + (b - a) * Next(); }

 private:
  uint32_t _state;
};

void TracePath(cairo_t* cr, const Curve& c) {
  cairo_new_path(cr);
  cairo_move_to(cr, c[0].x, c[0].y);
  for (size_t k = 0; 3 * k + 3 < c.size(); ++k)
    cairo_curve_to(cr, c[3 * k + 1].x, c[3 * k + 1].y, c[3 * k + 2].x, c[3 * k + 2].y, c[3 * k + 3].x,
                   c[3 * k + 3].y);
}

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
    if (c.size() == 1) out.push_back(c[0]);
    for (size_t k = 0; 3 * k + 3 < c.size(); ++k)
      for (int i = 0; i <= 64; ++i) out.push_back(Bezier(c, k, i / 64.0));
  }
  return out;
}

double DistanceToPaths(const std::vector<Point>& samples, double x, double y) {
  double best = 1e9;
  for (const Point& p : samples) best = std::min(best, std::hypot(p.x - x, p.y - y));
  return best;
}

void Lawn(cairo_t* cr) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, kWidth * 0.3, kHeight);
  cairo_pattern_add_color_stop_rgb(g, 0, style::kGrassLight.r, style::kGrassLight.g, style::kGrassLight.b);
  cairo_pattern_add_color_stop_rgb(g, 1, style::kGrass.r, style::kGrass.g, style::kGrass.b);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // Mown stripes, slanted, every other one a shade lighter.
  cairo_save(cr);
  content::SetColour(cr, content::Lighter(style::kGrass, 0.25), 0.22);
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
    const double a = k * 2 * M_PI / 5 - M_PI / 2;
    content::Circle(cr, x + std::cos(a) * r, y + std::sin(a) * r, r * 0.7);
  }
  content::PaintFlat(cr, petal, 0.45);
  content::Circle(cr, x, y, r * 0.5);
  content::PaintFlat(cr, style::kFlowerHeart, 0.45);
}

void Shrub(cairo_t* cr, double x, double y, double size) {
  content::DropShadow(cr, x, y + size * 0.35, size * 1.2, size * 0.35);
  cairo_new_path(cr);
  content::Circle(cr, x - size * 0.55, y, size * 0.6);
  content::Circle(cr, x + size * 0.55, y, size * 0.6);
  content::Circle(cr, x, y - size * 0.35, size * 0.75);
  content::Paint(cr, style::kLeafDark, Bounds{x, y - size * 0.2, size});
  content::Highlight(cr, Bounds{x - size * 0.2, y - size * 0.45, size * 0.5}, 0.3);
}

void Pebble(cairo_t* cr, double x, double y, double r) {
  content::Ellipse(cr, x, y, r, r * 0.7);
  content::Paint(cr, style::kStone, Bounds{x, y, r}, 0.5);
}

// The paths: a trodden edge, the sandy path, a lighter middle and pebbles.
void Paths(cairo_t* cr, const std::vector<Curve>& curves, double width, Scatter& scatter) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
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
        const Point p = Bezier(c, k, scatter.Next());
        const double a = scatter.Between(0, 2 * M_PI);
        const double d = scatter.Between(0, width * 0.38);
        Pebble(cr, p.x + std::cos(a) * d, p.y + std::sin(a) * d, scatter.Between(1.6, 3.2));
      }
    }
  }
}

bool DrawLevel(const std::string& description, content::Writer& writer) {
  json level;
  std::ifstream in(description);
  try {
    level = json::parse(in);
  } catch (const json::exception& e) {
    std::fprintf(stderr, "levels: %s: %s\n", description.c_str(), e.what());
    return false;
  }
  if (!level.contains("screen") || !level["screen"].is_string() || !level.contains("paths")) {
    std::fprintf(stderr, "levels: %s: no \"screen\" or \"paths\"\n", description.c_str());
    return false;
  }
  std::vector<Curve> curves;
  try {
    for (const json& path : level["paths"]) {
      Curve c;
      for (const json& point : path.at("points")) c.push_back({point.at(0).get<double>(), point.at(1).get<double>()});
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
  const double width = std::max(12.0, 2 * clearance - 16);

  content::Picture picture(kWidth, kHeight);
  cairo_t* cr = picture.Cr();
  Scatter scatter(0x7E11A5u + static_cast<uint32_t>(curves.size()));
  Lawn(cr);
  const std::vector<Point> samples = Samples(curves);
  // Grass and flowers on the lawn, never on a path.
  for (int i = 0; i < 260; ++i) {
    const double x = scatter.Between(4, kWidth - 4), y = scatter.Between(8, kHeight - 2);
    if (DistanceToPaths(samples, x, y) < width * 0.5 + 8) continue;
    GrassBlades(cr, x, y, scatter.Between(5, 9), scatter.Next() < 0.5 ? style::kGrassDark : style::kLeafDark);
  }
  const Rgb petals[] = {style::kPetalPink, style::kPetalYellow, style::kPetalWhite, style::kPetalViolet};
  for (int i = 0; i < 40; ++i) {
    const double x = scatter.Between(10, kWidth - 10), y = scatter.Between(10, kHeight - 10);
    if (DistanceToPaths(samples, x, y) < width * 0.5 + 10) continue;
    Blossom(cr, x, y, scatter.Between(2.5, 4.0), petals[i % 4]);
  }
  Paths(cr, curves, width, scatter);
  // Shrubs in the field's margin, where nothing is ever placed.
  for (double x = 30; x < kWidth; x += scatter.Between(70, 120)) {
    if (DistanceToPaths(samples, x, 6) > width * 0.5 + 14) Shrub(cr, x, 6, 13);
    if (DistanceToPaths(samples, x, kHeight - 4) > width * 0.5 + 14) Shrub(cr, x + 35, kHeight - 4, 13);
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
  std::sort(descriptions.begin(), descriptions.end());
  bool ok = true;
  for (const std::string& description : descriptions) ok = DrawLevel(description, writer) && ok;
  if (!writer.Finish(stamp) || !ok || !writer.Ok()) return 1;
  return 0;
}
