// Writes one of the game's movies as a SWF file from a short description.
//
//   make_movie DESCRIPTION.json OUTPUT.swf
//
// The description (JSON):
//   "size": [w, h]            the stage in pixels
//   "frameRate": n            frames per second
//   "frames": n               length of the movie
//   "background": [r, g, b]   the stage colour (also drawn as the backdrop,
//                             since the program gives the player a black one)
//   "compress": true|false    CWS (zlib) or FWS
//   "ground": {"color": [r, g, b], "line": [r, g, b], "top": y, "bulge": px}
//                             optional: a hill across the bottom of the stage
//   "pictures": {name: {"draw": routine, "size": [w, h]}}
//                             pictures drawn by the routines below
//   "actors": [{"picture": name, "keys": [{"frame": f, "at": [x, y],
//               "scale": s, "rotation": degrees, "alpha": 0..255}, ...]}]
//                             each actor is on stage from its first key to its
//                             last; between keys its centre, scale, rotation
//                             and alpha change linearly.
// Every run writes the same bytes for the same description.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/tools/swf/SwfWriter.h"

namespace {

using json = nlohmann::json;
using swfwriter::Rgba;

constexpr double kPi = 3.14159265358979323846;

// The picture routines: they draw into a w x h cairo context.
void DrawSun(cairo_t* cr, int w, int h) {
  // Everything scales from r, and the rays end at 1.7 r. In a 100 x 100 picture r is 28, so the
  // rays run from 36.4 to 47.6 pixels from the centre, just inside the half size of 50.
  const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.28;
  cairo_set_source_rgb(cr, 1.0, 0.78, 0.15);
  cairo_set_line_width(cr, std::max(2.0, r * 0.18));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 12; ++i) {
    const double a = i * kPi / 6;
    cairo_move_to(cr, cx + std::cos(a) * r * 1.3, cy + std::sin(a) * r * 1.3);
    cairo_line_to(cr, cx + std::cos(a) * r * 1.7, cy + std::sin(a) * r * 1.7);
  }
  cairo_stroke(cr);
  // The gradient's inner circle sits up and left of the disc's centre, which puts the highlight
  // there. The stroke before it cleared the path, so the arc below starts fresh and no ray joins
  // the fill.
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(glow, 0, 1.0, 0.97, 0.6);
  cairo_pattern_add_color_stop_rgb(glow, 1, 1.0, 0.75, 0.1);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
}

void DrawFlower(cairo_t* cr, int w, int h) {
  // The petals reach 2.4 r from the flower's centre. At 100 x 100 r is 9.6 and the reach about 23,
  // which fits above the centre at y = 32.
  const double cx = w / 2.0, top = h * 0.32, r = std::min<double>(w, h * 0.6) * 0.16;
  cairo_set_source_rgb(cr, 0.25, 0.6, 0.2);
  cairo_set_line_width(cr, std::max(2.0, w * 0.08));
  cairo_move_to(cr, cx, top);
  cairo_curve_to(cr, cx - w * 0.1, h * 0.6, cx + w * 0.1, h * 0.8, cx, h - 1);
  cairo_stroke(cr);
  for (int i = 0; i < 6; ++i) {
    const double a = i * kPi / 3;
    cairo_arc(cr, cx + std::cos(a) * r * 1.4, top + std::sin(a) * r * 1.4, r, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.95, 0.45, 0.65);
    // Filling inside the loop clears the path each time; otherwise cairo_arc would draw a line
    // from the end of one petal to the start of the next.
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, top, r, 0, 2 * kPi);
  cairo_set_source_rgb(cr, 1.0, 0.85, 0.2);
  cairo_fill(cr);
}

// Paints from back to front: legs, then the body over their inner ends, then the head. The head is
// on the right, so an actor with rotation 0 faces right.
void DrawBeetle(cairo_t* cr, int w, int h) {
  const double cx = w / 2.0, cy = h / 2.0;
  cairo_set_source_rgb(cr, 0.15, 0.1, 0.05);
  cairo_set_line_width(cr, std::max(1.5, h * 0.05));
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, cx + i * w * 0.15, cy);
    cairo_line_to(cr, cx + i * w * 0.2, h * 0.05);
    cairo_move_to(cr, cx + i * w * 0.15, cy);
    cairo_line_to(cr, cx + i * w * 0.2, h * 0.95);
  }
  cairo_stroke(cr);
  // The unit circle becomes an ellipse under the scale. Restoring before the stroke keeps the path
  // but drops the scale, so the outline has an even width.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, w * 0.36, h * 0.34);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_set_source_rgb(cr, 0.2, 0.55, 0.25);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.08, 0.2, 0.08);
  cairo_stroke(cr);
  cairo_arc(cr, cx + w * 0.36, cy, h * 0.17, 0, 2 * kPi);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_fill(cr);
}

// Maps the "draw" names of a description to their routines; a new routine can be used once it has
// an entry here.
const std::map<std::string, std::function<void(cairo_t*, int, int)>>& Routines() {
  static const std::map<std::string, std::function<void(cairo_t*, int, int)>> routines = {
      {"sun", DrawSun}, {"flower", DrawFlower}, {"beetle", DrawBeetle}};
  return routines;
}

// The picture as premultiplied 0xAARRGGBB pixels.
bool DrawPicture(const std::string& routine, int w, int h, std::vector<uint32_t>& pixels) {
  auto it = Routines().find(routine);
  if (it == Routines().end() || w <= 0 || h <= 0) return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  it->second(cr, w, h);
  cairo_destroy(cr);
  // Pending drawing must reach the image memory before it is read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Rows are stepped by cairo's stride in bytes, which may be more than w * 4.
  const int stride = cairo_image_surface_get_stride(surface);
  pixels.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[static_cast<size_t>(y) * w + x] = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x];
  cairo_surface_destroy(surface);
  return true;
}

// A missing key arrives as a null value and gives the fallback, as does an array of fewer than
// three entries. Further entries are ignored, and the result is opaque.
Rgba ColorOf(const json& v, Rgba fallback) {
  if (!v.is_array() || v.size() < 3) return fallback;
  return Rgba{v[0].get<uint8_t>(), v[1].get<uint8_t>(), v[2].get<uint8_t>(), 255};
}

struct Key {
  int frame = 0;
  double x = 0, y = 0, scale = 1, rotation = 0, alpha = 255;
};

// An actor as shown in one frame. main compares it with the last state written, so alpha is
// already rounded here: a change too small to alter it causes no new tag by itself.
struct ActorState {
  double x, y, scale, rotation;
  int alpha;
  bool operator==(const ActorState&) const = default;
};

// Finds the last key at or before the frame and mixes it with the next one. Keys must be non-empty
// and in rising frame order. With x = 0 at frame 10 and x = 100 at frame 20, frame 15 gives t =
// 0.5 and x = 50. On the last key both ends are the same key, so t is 0. Rotation is mixed as a
// plain number: 350 to 10 turns back through 180.
ActorState StateAt(const std::vector<Key>& keys, int frame) {
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].frame <= frame) ++i;
  const Key& a = keys[i];
  const Key& b = i + 1 < keys.size() ? keys[i + 1] : keys[i];
  const double t = b.frame > a.frame ? static_cast<double>(frame - a.frame) / (b.frame - a.frame) : 0.0;
  const auto mix = [t](double p, double q) { return p + (q - p) * t; };
  return ActorState{mix(a.x, b.x), mix(a.y, b.y), mix(a.scale, b.scale), mix(a.rotation, b.rotation),
                    static_cast<int>(std::lround(mix(a.alpha, b.alpha)))};
}

// Scales and rotates about the picture's top-left corner, then picks the translation that puts its
// centre at (s.x, s.y). A 40 x 20 picture at scale 2, rotation 0 and centre (100, 50) gets tx = 60
// and ty = 30. As y grows downwards, positive angles turn clockwise.
swfwriter::Matrix MatrixFor(const ActorState& s, int w, int h) {
  const double r = s.rotation * kPi / 180.0;
  swfwriter::Matrix m;
  m.a = s.scale * std::cos(r);
  m.b = s.scale * std::sin(r);
  m.c = -s.scale * std::sin(r);
  m.d = s.scale * std::cos(r);
  m.tx = s.x - (m.a * w / 2 + m.c * h / 2);
  m.ty = s.y - (m.b * w / 2 + m.d * h / 2);
  return m;
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "make_movie: %s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: make_movie DESCRIPTION.json OUTPUT.swf");
  json d;
  try {
    // A file that cannot be opened gives an empty read, so the parser throws and the catch below
    // reports it.
    std::ifstream in(argv[1]);
    d = json::parse(in);
  } catch (const std::exception& e) {
    return Fail(std::string(argv[1]) + ": " + e.what());
  }
  try {
    const int width = d.at("size").at(0), height = d.at("size").at(1);
    const int frames = d.value("frames", 1);
    swfwriter::SwfWriter writer(width, height, d.value("frameRate", 12.0));
    const Rgba back = ColorOf(d.value("background", json()), Rgba{255, 255, 255, 255});
    writer.SetBackground(back);
    // Depths set the drawing order: backdrop 1, hill 2, actors from 10 up.
    writer.Place(1, writer.DefineRect(width, height, back), {});

    if (d.contains("ground")) {
      const json& g = d["ground"];
      const double top = g.value("top", height * 0.75), bulge = g.value("bulge", 20.0);
      swfwriter::Shape hill;
      swfwriter::Fill grass;
      grass.color = ColorOf(g.value("color", json()), Rgba{90, 170, 70, 255});
      hill.fills.push_back(grass);
      hill.lines.push_back({3.0, ColorOf(g.value("line", json()), Rgba{50, 110, 40, 255})});
      swfwriter::Path p;
      p.startX = 0;
      p.startY = top;
      p.fill = 1;
      p.line = 1;
      // A quadratic curve passes halfway between its chord and its control point at its middle.
      // With a bulge of 20 the left half rises 20 pixels above top and the right half dips 10
      // below it.
      p.segments.push_back({width / 2.0, top, std::make_pair(width / 4.0, top - 2 * bulge)});
      p.segments.push_back({double(width), top, std::make_pair(width * 0.75, top + bulge)});
      p.segments.push_back({double(width), double(height), {}});
      p.segments.push_back({0, double(height), {}});
      p.segments.push_back({0, top, {}});
      hill.paths.push_back(p);
      writer.Place(2, writer.DefineShape(hill), {});
    }

    struct Picture {
      uint16_t shape;
      int w, h;
    };
    std::map<std::string, Picture> pictures;
    // A named copy, because items() only refers to the object and a temporary would be gone before
    // the loop runs.
    const json pictureSpecs = d.value("pictures", json::object());
    for (const auto& [name, spec] : pictureSpecs.items()) {
      const int w = spec.at("size").at(0), h = spec.at("size").at(1);
      std::vector<uint32_t> pixels;
      if (!DrawPicture(spec.at("draw"), w, h, pixels)) return Fail("picture " + name + ": unknown routine or size");
      pictures[name] = Picture{writer.DefineBitmapRect(writer.DefineBitmap(w, h, pixels), w, h), w, h};
    }

    struct Actor {
      Picture picture;
      std::vector<Key> keys;
      bool placed = false;
      ActorState last{};
    };
    std::vector<Actor> actors;
    const json actorSpecs = d.value("actors", json::array());
    for (const json& a : actorSpecs) {
      auto it = pictures.find(a.at("picture"));
      if (it == pictures.end()) return Fail("actor names an unknown picture");
      Actor actor{it->second, {}};
      for (const json& k : a.at("keys")) {
        Key key;
        key.frame = k.at("frame");
        key.x = k.at("at").at(0);
        key.y = k.at("at").at(1);
        key.scale = k.value("scale", 1.0);
        key.rotation = k.value("rotation", 0.0);
        key.alpha = k.value("alpha", 255.0);
        // Strictly rising frames are what StateAt and the on-stage test below rely on; two keys on
        // the same frame are refused too.
        if (!actor.keys.empty() && key.frame <= actor.keys.back().frame) return Fail("keys must go forward in time");
        actor.keys.push_back(key);
      }
      if (actor.keys.empty()) return Fail("an actor needs keys");
      actors.push_back(actor);
    }

    // The display list carries over from frame to frame, so an actor needs a tag only when it
    // appears, changes or leaves.
    for (int frame = 0; frame < frames; ++frame) {
      for (size_t i = 0; i < actors.size(); ++i) {
        Actor& a = actors[i];
        const uint16_t depth = static_cast<uint16_t>(10 + i);
        // Both ends count: keys at 5 and 20 place the actor in frame 5 and remove it in frame 21.
        // A single key shows it for one frame.
        const bool on = frame >= a.keys.front().frame && frame <= a.keys.back().frame;
        if (!on) {
          if (a.placed) writer.Remove(depth);
          a.placed = false;
          continue;
        }
        const ActorState s = StateAt(a.keys, frame);
        std::optional<swfwriter::ColorTransform> cx;
        if (s.alpha < 255) cx = swfwriter::ColorTransform::Alpha(std::max(0, s.alpha));
        if (!a.placed) {
          writer.Place(depth, a.picture.shape, MatrixFor(s, a.picture.w, a.picture.h), cx);
        } else if (!(s == a.last)) {
          // An object keeps its old colour transform when a move brings none, so an actor back at
          // full alpha is sent the identity explicitly.
          writer.Move(depth, MatrixFor(s, a.picture.w, a.picture.h), cx ? cx : swfwriter::ColorTransform());
        }
        a.placed = true;
        a.last = s;
      }
      writer.ShowFrame();
    }

    const std::vector<uint8_t> bytes = writer.Finish(d.value("compress", true));
    // The bytes go to a temporary file that is renamed at the end, so a failed write leaves an
    // earlier output as it was.
    const std::string out = argv[2], tmp = out + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return Fail("cannot write " + tmp);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed on every path, and its result counts because
    // buffered data may fail to reach the disk only then.
    if (std::fclose(f) != 0 || !written || std::rename(tmp.c_str(), out.c_str()) != 0) {
      std::remove(tmp.c_str());
      return Fail("cannot write " + out);
    }
  } catch (const std::exception& e) {
    return Fail(std::string(argv[1]) + ": " + e.what());
  }
  return 0;
}
