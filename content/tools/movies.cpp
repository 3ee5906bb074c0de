// The game's movies: every description movies/<name>.json (in this tool's
// folder, content/tools/movies/, or one of its subfolders extras/ and
// stills/) becomes movies/<name>.swf in the content folder (in the same
// subfolder), a SWF movie the movie library plays; and the locked pages'
// portrait movies/extras/questionmark.swf (kit/Portrait.h, like the units'
// portraits that their picture tools write).
//
//   movies CONTENT_FOLDER STAMP
//
// A description (JSON):
//   "size": [w, h]            the stage in pixels
//   "frameRate": n            frames per second
//   "frames": n               length of the movie
//   "background": [r, g, b]   the stage colour (also drawn as the backdrop,
//                             since the program gives the player a black one)
//   "compress": true|false    CWS (zlib) or FWS
//   "ground": {"top": y, "bulge": px}
//                             optional: a hill across the bottom of the stage
//   "pictures": {name: {"draw": "sun" | "cloud" | "flower" | "beetle" | "question",
//                       "size": [w, h], "cels": n, "petal": colour name,
//                       "facing": degrees}}
//                             pictures drawn by the routines of kit/Garden.h;
//                             a beetle of n cels walks through n leg phases
//   "actors": [{"picture": name, "keys": [{"frame": f, "at": [x, y],
//               "scale": s, "rotation": degrees, "alpha": 0..255}, ...]}]
//                             each actor is on stage from its first key to its
//                             last; between keys its centre, scale, rotation
//                             and alpha change linearly, and it shows its
//                             picture's cels in turn, one a frame.
// Every run writes the same bytes for the same description.
#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/tools/kit/Garden.h"
#include "content/tools/kit/Output.h"
#include "content/tools/kit/Paint.h"
#include "content/tools/kit/Picture.h"
#include "content/tools/kit/Portrait.h"
#include "content/tools/swf/SwfWriter.h"

namespace {

using json = nlohmann::json;
using swfwriter::Rgba;
namespace style = content::style;

Rgba ToRgba(const style::Rgb& c) {
  const auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return Rgba{byte(c.r), byte(c.g), byte(c.b), 255};
}

style::Rgb Petal(const std::string& name) {
  static const std::map<std::string, style::Rgb> petals = {{"pink", style::kPetalPink},
                                                           {"yellow", style::kPetalYellow},
                                                           {"violet", style::kPetalViolet},
                                                           {"white", style::kPetalWhite},
                                                           {"orange", style::kPetalOrange}};
  auto it = petals.find(name);
  return it == petals.end() ? style::kPetalPink : it->second;
}

// A round seed badge with a question mark: what is not met yet.
void QuestionBadge(cairo_t* cr, double r) {
  content::Circle(cr, 0, 0, r);
  content::Paint(cr, style::kPetalYellow, {0, 0, r});
  content::Lettering(cr, "?", 0, r * 0.08, r * 1.3, style::kWood);
}

// One cel of a picture, drawn around its centre; false for an unknown routine.
bool Draw(const json& desc, int cel, int cels, content::Picture& picture) {
  cairo_t* cr = picture.Cr();
  const double w = picture.Width(), h = picture.Height(), side = std::min(w, h);
  const std::string routine = desc.value("draw", "");
  cairo_translate(cr, w / 2, h / 2);
  if (routine == "sun") {
    content::DrawSun(cr, 0, 0, side / 6.5);
  } else if (routine == "cloud") {
    content::DrawCloud(cr, 0, 0, std::min(w / 3.2, h / 1.8));
  } else if (routine == "flower") {
    content::DrawFlower(cr, side / 2.4, Petal(desc.value("petal", "pink")), style::kFlowerHeart);
  } else if (routine == "question") {
    QuestionBadge(cr, side * 0.42);
  } else if (routine == "beetle") {
    const double facing = desc.value("facing", 0.0) * M_PI / 180.0;
    content::DrawBeetle(cr, side * 0.7, static_cast<double>(cel) / cels, facing);
  } else {
    return false;
  }
  return true;
}

struct Key {
  int frame = 0;
  double x = 0, y = 0, scale = 1, rotation = 0, alpha = 255;
};

struct State {
  double x, y, scale, rotation;
  int alpha;
  bool operator==(const State&) const = default;
};

State StateAt(const std::vector<Key>& keys, int frame) {
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].frame <= frame) ++i;
  const Key& a = keys[i];
  const Key& b = i + 1 < keys.size() ? keys[i + 1] : keys[i];
  const double t = b.frame > a.frame ? static_cast<double>(frame - a.frame) / (b.frame - a.frame) : 0.0;
  const auto mix = [t](double p, double q) { return p + (q - p) * t; };
  return State{mix(a.x, b.x), mix(a.y, b.y), mix(a.scale, b.scale), mix(a.rotation, b.rotation),
               static_cast<int>(std::lround(mix(a.alpha, b.alpha)))};
}

// The picture of w x h centred on the state's point, scaled and turned.
swfwriter::Matrix MatrixFor(const State& s, int w, int h) {
  const double r = s.rotation * M_PI / 180.0;
  swfwriter::Matrix m;
  m.a = s.scale * std::cos(r);
  m.b = s.scale * std::sin(r);
  m.c = -s.scale * std::sin(r);
  m.d = s.scale * std::cos(r);
  m.tx = s.x - (m.a * w / 2 + m.c * h / 2);
  m.ty = s.y - (m.b * w / 2 + m.d * h / 2);
  return m;
}

// The movie of one description; throws on a description that is not whole.
std::vector<uint8_t> MakeMovie(const json& d) {
  const int width = d.at("size").at(0), height = d.at("size").at(1);
  const int frames = d.value("frames", 1);
  swfwriter::SwfWriter writer(width, height, d.value("frameRate", 12.0));
  Rgba back = ToRgba(style::kSkyLow);
  if (d.contains("background")) back = Rgba{d["background"][0], d["background"][1], d["background"][2], 255};
  writer.SetBackground(back);
  writer.Place(1, writer.DefineRect(width, height, back), {});

  if (d.contains("ground")) {
    const json& g = d["ground"];
    const double top = g.value("top", height * 0.75), bulge = g.value("bulge", 20.0);
    swfwriter::Shape hill;
    swfwriter::Fill grass;
    grass.color = ToRgba(style::kHillNear);
    hill.fills.push_back(grass);
    hill.lines.push_back({style::kOutlineWidth, ToRgba(style::kOutline)});
    swfwriter::Path p;
    p.startX = -10;
    p.startY = top;
    p.fill = 1;
    p.line = 1;
    p.segments.push_back({width / 2.0, top, std::make_pair(width / 4.0, top - 2 * bulge)});
    p.segments.push_back({width + 10.0, top, std::make_pair(width * 0.75, top + bulge)});
    p.segments.push_back({width + 10.0, height + 10.0, {}});
    p.segments.push_back({-10, height + 10.0, {}});
    p.segments.push_back({-10, top, {}});
    hill.paths.push_back(p);
    writer.Place(2, writer.DefineShape(hill), {});
  }

  struct Picture {
    std::vector<uint16_t> cels;  // one shape per cel
    int w = 0, h = 0;
  };
  std::map<std::string, Picture> pictures;
  for (const auto& [name, desc] : d.at("pictures").items()) {
    Picture picture;
    picture.w = desc.at("size").at(0);
    picture.h = desc.at("size").at(1);
    const int cels = std::max(1, desc.value("cels", 1));
    for (int cel = 0; cel < cels; ++cel) {
      content::Picture drawn(picture.w, picture.h);
      if (!Draw(desc, cel, cels, drawn)) throw std::runtime_error("picture " + name + ": unknown routine");
      const uint16_t bitmap = writer.DefineBitmap(picture.w, picture.h, drawn.Pixels());
      picture.cels.push_back(writer.DefineBitmapRect(bitmap, picture.w, picture.h));
    }
    pictures[name] = picture;
  }

  struct Actor {
    const Picture* picture;
    std::vector<Key> keys;
    bool placed = false;
    State last{};
    size_t cel = 0;
  };
  std::vector<Actor> actors;
  for (const json& a : d.at("actors")) {
    auto it = pictures.find(a.at("picture"));
    if (it == pictures.end()) throw std::runtime_error("an actor names an unknown picture");
    Actor actor{&it->second, {}};
    for (const json& k : a.at("keys")) {
      Key key;
      key.frame = k.at("frame");
      key.x = k.at("at").at(0);
      key.y = k.at("at").at(1);
      key.scale = k.value("scale", 1.0);
      key.rotation = k.value("rotation", 0.0);
      key.alpha = k.value("alpha", 255.0);
      if (!actor.keys.empty() && key.frame <= actor.keys.back().frame)
        throw std::runtime_error("keys must go forward in time");
      actor.keys.push_back(key);
    }
    if (actor.keys.empty()) throw std::runtime_error("an actor needs keys");
    actors.push_back(actor);
  }

  for (int frame = 0; frame < frames; ++frame) {
    for (size_t i = 0; i < actors.size(); ++i) {
      Actor& a = actors[i];
      const uint16_t depth = static_cast<uint16_t>(10 + i);
      if (frame < a.keys.front().frame || frame > a.keys.back().frame) {
        if (a.placed) writer.Remove(depth);
        a.placed = false;
        continue;
      }
      const State s = StateAt(a.keys, frame);
      const size_t cel = static_cast<size_t>(frame - a.keys.front().frame) % a.picture->cels.size();
      std::optional<swfwriter::ColorTransform> cx;
      if (s.alpha < 255) cx = swfwriter::ColorTransform::Alpha(std::max(0, s.alpha));
      const swfwriter::Matrix m = MatrixFor(s, a.picture->w, a.picture->h);
      if (!a.placed) {
        writer.Place(depth, a.picture->cels[cel], m, cx);
      } else if (!(s == a.last) || cel != a.cel) {
        std::optional<uint16_t> next;
        if (cel != a.cel) next = a.picture->cels[cel];
        writer.Move(depth, m, cx ? cx : swfwriter::ColorTransform(), next);
      }
      a.placed = true;
      a.last = s;
      a.cel = cel;
    }
    writer.ShowFrame();
  }
  return writer.Finish(d.value("compress", true));
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, stamp;
  if (!content::ParseToolArguments(argc, argv, folder, stamp)) return 2;
  content::Writer writer(folder);

  // The descriptions in name order, so that every run does the same.
  std::vector<std::string> names;
  for (const char* sub : {"", "extras/", "stills/"}) {
    if (DIR* dir = opendir((std::string("movies/") + sub).c_str())) {
      while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0)
          names.push_back(sub + name.substr(0, name.size() - 5));
      }
      closedir(dir);
    }
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    try {
      std::ifstream in("movies/" + name + ".json");
      writer.Write("movies/" + name + ".swf", MakeMovie(json::parse(in)));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "movies: movies/%s.json: %s\n", name.c_str(), e.what());
      return 1;
    }
  }
  // The locked pages' portrait, in the frame of the units' portraits
  // (kit/Portrait.h): the badge rocking on the panel.
  content::PortraitLoop question;
  question.unit = [](cairo_t* cr, double phase) {
    cairo_rotate(cr, 0.1 * std::sin(2 * M_PI * phase));
    QuestionBadge(cr, 40);
  };
  question.bob = 3.0;
  if (!content::WritePortraitLoop(writer, "questionmark", question)) return 1;
  if (!writer.Finish(stamp)) return 1;
  std::printf("movies: %zu files, %d rewritten\n", writer.Files().size(), writer.Rewritten());
  return 0;
}
