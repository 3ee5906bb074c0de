/*
 * Turns a JSON level description into a LevelFile, and a LevelFile into a JSON report.
 * ReadDescription parses a file and hands the tree to FromDescription, which reads the paths, has
 * them checked, builds them through the game's Level, places the junctions on them and computes
 * the grid last. That order is needed, because junction positions and the cleared strips of the
 * grid are measured on the built paths. Refusals are thrown as DescriptionError with the field in
 * front, and ReadDescription adds the file's path. Dump's report is not a description: it has keys
 * such as "bytes" that FromDescription refuses.
 */
#include "tools/lvltool/LevelDescription.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "game/core/board/Level.h"

namespace lvltool {

namespace {

using nlohmann::json;

// Marked noreturn because callers rely on it: the code after a failed check runs only with a value
// that passed.
[[noreturn]] void Fail(const std::string& field, const std::string& what) {
  throw DescriptionError(field + ": " + what);
}

// Refuses misspelt keys, which would otherwise go unnoticed wherever a key is optional: "fil" in
// the grid would quietly leave the default fill. It also establishes that the value is an object,
// so it comes before the lookups by key.
void OnlyKeys(const json& object, const std::string& field, std::initializer_list<const char*> keys) {
  if (!object.is_object()) Fail(field, "expected an object");
  const std::set<std::string> known(keys.begin(), keys.end());
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (!known.count(it.key())) Fail(field + "." + it.key(), "unknown key");
  }
}

// The result refers into the object passed in, so that object must outlive it.
const json& Required(const json& object, const char* key, const std::string& field) {
  if (!object.contains(key)) Fail(field + "." + key, "missing");
  return object.at(key);
}

// Takes whole numbers as well as fractions. Infinity and NaN are stopped here because later range
// checks would let NaN through: both position < 0 and position > length are false for it.
double Number(const json& value, const std::string& field) {
  if (!value.is_number()) Fail(field, "expected a number");
  const double v = value.get<double>();
  if (!std::isfinite(v)) Fail(field, "not a finite number");
  return v;
}

// Both bounds are allowed values. A number written as 3.0 is refused, since JSON's reader stores
// it as a fraction.
long Integer(const json& value, const std::string& field, long low, long high) {
  if (!value.is_number_integer()) Fail(field, "expected a whole number");
  // A number above the range of long arrives unsigned: refused as it stands.
  if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(high))
    Fail(field, std::to_string(value.get<uint64_t>()) + " is outside " + std::to_string(low) + " .. " +
                    std::to_string(high));
  // Without the unsigned test above, 18446744073709551615 would turn into -1 here, which a
  // junction type's range of -128 .. 127 would accept.
  const long v = value.get<long>();
  if (v < low || v > high)
    Fail(field, std::to_string(v) + " is outside " + std::to_string(low) + " .. " + std::to_string(high));
  return v;
}

// A description's number as the float the level file keeps, held at the
// float's range (the game's checks then refuse what lies off the field).
float ToFloat(double v) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  // Converting a double beyond float's range is undefined, so it is clamped first: 1e300 becomes
  // about 3.4e38.
  return static_cast<float>(std::clamp(v, -kLargest, kLargest));
}

void Point(const json& value, const std::string& field, double& x, double& y) {
  if (!value.is_array() || value.size() != 2) Fail(field, "expected [x, y]");
  x = Number(value[0], field + "[0]");
  y = Number(value[1], field + "[1]");
}

// Since each byte must be within 32 .. 126, one byte is one character and can be widened as it
// stands. A letter with an accent, several bytes in UTF-8, is refused.
std::wstring Name(const json& value, const std::string& field) {
  if (!value.is_string()) Fail(field, "expected a text");
  const std::string text = value.get<std::string>();
  std::wstring wide;
  for (unsigned char c : text) {
    if (c < 32 || c > 126) Fail(field, "names are plain ASCII");
    wide += static_cast<wchar_t>(c);
  }
  return wide;
}

// A number is taken as the flag byte itself; names in a list are combined by OR, so a repeated
// name changes nothing. An empty list gives 0, unlike a missing "flags", for which FromDescription
// sets both bits.
uint8_t PathFlags(const json& value, const std::string& field) {
  if (value.is_number()) return static_cast<uint8_t>(Integer(value, field, 0, 255));
  if (!value.is_array()) Fail(field, "expected a number or a list of \"crawlers\", \"fliers\"");
  uint8_t flags = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    // Asking json for the text of an item that is not one would throw json's own exception; this
    // way the item matches neither name and is refused with its index.
    const std::string item = value[i].is_string() ? value[i].get<std::string>() : std::string();
    if (item == "crawlers") flags |= Path::kCrawlers;
    else if (item == "fliers") flags |= Path::kFliers;
    else Fail(field + "[" + std::to_string(i) + "]", "expected \"crawlers\" or \"fliers\"");
  }
  return flags;
}

// A text must be one of the two names, and "plain" is the same 0 that ReadJunction uses when the
// type is missing. Numbers are held to the range of a signed byte.
int32_t JunctionType(const json& value, const std::string& field) {
  if (value.is_string()) {
    if (value == "branch") return Junction::kBranch;
    if (value == "plain") return 0;
    Fail(field, "expected \"branch\", \"plain\" or a number");
  }
  return static_cast<int32_t>(Integer(value, field, -128, 127));
}

// The game's paths for the file's points (screen coordinates, tables built).
std::unique_ptr<Level> GamePaths(const LevelFile& file) {
  auto level = std::make_unique<Level>();
  // Only the paths are copied, so this can be called while the junctions and the grid are still to
  // be made.
  LevelFile geometry;
  geometry.paths = file.paths;
  level->Commit(geometry);
  return level;
}

// The arc length of the place of the path nearest the play-field point.
float NearestPosition(const Path& path, double x, double y) {
  float best = 0.0f;
  double bestDistance = std::numeric_limits<double>::infinity();
  // Only the table's places are compared, not the stretches between them, so the result is as fine
  // as the table's spacing. The strict comparison below keeps the earliest place on a tie, such as
  // where a path crosses itself.
  for (int32_t i = 0; i < path.table.Count(); ++i) {
    float at[2];
    path.PointAt(at, path.table[i].parameter);
    // PointAt answers in screen coordinates while x is the play field's, so kFieldLeft is taken
    // off; y needs no shift.
    const double dx = at[0] - Level::kFieldLeft - x;
    const double dy = at[1] - y;
    const double d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = path.table[i].length;
    }
  }
  return best;
}

// The file supplies the number of paths and the Level the same paths, in the same order, with
// their lengths. Both must therefore come from the same description, as FromDescription arranges.
Junction ReadJunction(const json& value, const std::string& field, const LevelFile& file, const Level& paths) {
  OnlyKeys(value, field, {"type", "options", "link"});
  Junction junction;
  junction.type = value.contains("type") ? JunctionType(value.at("type"), field + ".type") : 0;
  const json& options = Required(value, "options", field);
  if (!options.is_array()) Fail(field + ".options", "expected a list");
  // Must come before the loop, which writes into the junction's fixed array of kMaxOptions
  // entries.
  if (options.size() > Junction::kMaxOptions)
    Fail(field + ".options", std::to_string(options.size()) + " options; a junction has at most 2");
  junction.optionCount = static_cast<uint8_t>(options.size());
  for (size_t i = 0; i < options.size(); ++i) {
    const std::string optionField = field + ".options[" + std::to_string(i) + "]";
    const json& option = options[i];
    OnlyKeys(option, optionField, {"path", "position", "fromEnd", "near"});
    // The upper bound is the last path's index, so p can index the built paths below. With no
    // paths it is -1 and every index is refused.
    const long p = Integer(Required(option, "path", optionField), optionField + ".path", 0,
                           static_cast<long>(file.paths.size()) - 1);
    junction.options[i].path = static_cast<uint8_t>(p);
    const Path& path = paths.paths[p];
    // Counted so that two ways of giving a place are refused as well as none. The last branch
    // below depends on it: it takes "near" to be present.
    const int given = static_cast<int>(option.contains("position")) + static_cast<int>(option.contains("fromEnd")) +
                      static_cast<int>(option.contains("near"));
    if (given != 1) Fail(optionField, "give exactly one of \"position\", \"fromEnd\" and \"near\"");
    float position = 0.0f;
    if (option.contains("position")) {
      position = ToFloat(Number(option.at("position"), optionField + ".position"));
    } else if (option.contains("fromEnd")) {
      // Counts back from the end: 8 on a path of length 300 gives 292, and 400 on a path of length
      // 150 gives -250, which the range check below refuses.
      position = path.Length() - ToFloat(Number(option.at("fromEnd"), optionField + ".fromEnd"));
    } else {
      double x = 0, y = 0;
      Point(option.at("near"), optionField + ".near", x, y);
      position = NearestPosition(path, x, y);
    }
    // Both ends belong to the path, so 0 and the full length are accepted.
    if (position < 0.0f || position > path.Length())
      Fail(optionField, "position " + std::to_string(position) + " is off the path (length " +
                            std::to_string(path.Length()) + ")");
    junction.options[i].position = position;
  }
  if (value.contains("link")) {
    // The count is what tells a link to object 0 from no link at all; Dump goes by it too.
    junction.linkCount = 1;
    junction.linkedObject = static_cast<uint8_t>(Integer(value.at("link"), field + ".link", 0, 255));
  }
  return junction;
}

// Squared distance from (px, py) to the segment a-b.
double SegmentDistanceSquared(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double length = dx * dx + dy * dy;
  // The point's projection onto the line, 0 at a and 1 at b, held to the segment by the clamp. For
  // a (0, 0), b (10, 0) and the point (13, 4), t is 1.3, held at 1, and the result is 3 * 3 + 4 *
  // 4 = 25. A segment of no length would divide by zero, so t is 0 and the distance to a is used.
  double t = length > 0 ? ((px - ax) * dx + (py - ay) * dy) / length : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = ax + t * dx - px, ey = ay + t * dy - py;
  return ex * ex + ey * ey;
}

// A column or row of the play field for a coordinate, held at -1 .. size so
// that any coordinate (a clearance of 1e10 reaches far beyond the field)
// converts.
int FieldIndex(double v, int size) { return static_cast<int>(std::clamp(v, -1.0, static_cast<double>(size))); }

// Sets to 0 the pixels whose centre is nearer than reach to the segment a-b, in play-field
// coordinates. The comparison is strict, so a reach of 0 clears nothing.
void ClearAround(std::vector<uint8_t>& grid, double ax, double ay, double bx, double by, double reach) {
  // The segment's bounding box, widened by reach and cut to the field. A box wholly to the right
  // of the field gives x0 = kFieldWidth and x1 = kFieldWidth - 1, one wholly to the left gives 0
  // and -1; either way x0 > x1 and nothing is written.
  const int x0 = std::max(0, FieldIndex(std::floor(std::min(ax, bx) - reach), Level::kFieldWidth));
  const int x1 = std::min(Level::kFieldWidth - 1, FieldIndex(std::ceil(std::max(ax, bx) + reach), Level::kFieldWidth));
  const int y0 = std::max(0, FieldIndex(std::floor(std::min(ay, by) - reach), Level::kFieldHeight));
  const int y1 = std::min(Level::kFieldHeight - 1, FieldIndex(std::ceil(std::max(ay, by) + reach), Level::kFieldHeight));
  if (x0 > x1 || y0 > y1) return;
  // The distance to a segment is convex: when the box's corner pixels are
  // within reach, every pixel of it is (a clearance far beyond the field then
  // costs one pass over the box, not a distance per pixel).
  bool whole = true;
  for (const int x : {x0, x1})
    for (const int y : {y0, y1}) whole = whole && SegmentDistanceSquared(x + 0.5, y + 0.5, ax, ay, bx, by) < reach * reach;
  if (whole) {
    for (int y = y0; y <= y1; ++y)
      std::fill_n(grid.begin() + static_cast<long>(static_cast<size_t>(y) * Level::kFieldWidth + static_cast<size_t>(x0)),
                  x1 - x0 + 1, uint8_t{0});
    return;
  }
  // Cuts the round shape out of the box. For a reach of 10 around (600, 400) the box starts at
  // (590, 390), but that pixel's centre is about 13.4 away and keeps its value, while (590, 400)
  // is cleared.
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (SegmentDistanceSquared(x + 0.5, y + 0.5, ax, ay, bx, by) < reach * reach)
        grid[static_cast<size_t>(y) * Level::kFieldWidth + static_cast<size_t>(x)] = 0;
    }
  }
}

}  // namespace

// Replaces the file's grid in layers, later ones over earlier ones: the fill, the areas in list
// order, the strips along the paths, the spots. An area therefore cannot give a value back to a
// pixel near a path. The file's paths must already be read and checked.
void ComputeGrid(LevelFile& file, const json& grid) {
  const std::string field = "grid";
  OnlyKeys(grid, field, {"fill", "areas", "pathClearance", "spots"});
  const uint8_t fill = grid.contains("fill") ? static_cast<uint8_t>(Integer(grid.at("fill"), "grid.fill", 0, 3)) : 3;
  file.grid.assign(LevelFile::kGridBytes, fill);

  if (grid.contains("areas")) {
    const json& areas = grid.at("areas");
    if (!areas.is_array()) Fail("grid.areas", "expected a list");
    for (size_t i = 0; i < areas.size(); ++i) {
      const std::string areaField = "grid.areas[" + std::to_string(i) + "]";
      OnlyKeys(areas[i], areaField, {"rect", "value"});
      const json& rect = Required(areas[i], "rect", areaField);
      if (!rect.is_array() || rect.size() != 4) Fail(areaField + ".rect", "expected [x, y, width, height]");
      long r[4];
      // The bounds keep the sums of corner and size below small, so they cannot overflow a long.
      for (int k = 0; k < 4; ++k) r[k] = Integer(rect[k], areaField + ".rect[" + std::to_string(k) + "]", -10000, 10000);
      const uint8_t value = static_cast<uint8_t>(Integer(Required(areas[i], "value", areaField), areaField + ".value", 0, 3));
      // The right and lower edges are left out: [0, 0, 50, 50] covers 0 to 49 both ways. Parts off
      // the field are cut away, so x -10 with width 30 covers 0 to 19, and a negative width or
      // height covers nothing.
      for (long y = std::max(0L, r[1]); y < std::min<long>(Level::kFieldHeight, r[1] + r[3]); ++y)
        for (long x = std::max(0L, r[0]); x < std::min<long>(Level::kFieldWidth, r[0] + r[2]); ++x)
          file.grid[static_cast<size_t>(y) * Level::kFieldWidth + static_cast<size_t>(x)] = value;
    }
  }

  // The default applies to a description without "grid" too, because FromDescription then passes
  // an empty object: the grid is 3 all over, with 0 within 30 pixels of the paths. Zero or a
  // negative number turns the clearing off.
  const double clearance = grid.contains("pathClearance") ? Number(grid.at("pathClearance"), "grid.pathClearance") : 30.0;
  if (clearance > 0) {
    const std::unique_ptr<Level> level = GamePaths(file);
    for (int32_t p = 0; p < level->pathCount; ++p) {
      const Path& path = level->paths[p];
      float previous[2];
      path.PointAt(previous, 0.0f);
      // The table's places are at most 3 pixels apart; a path of one point
      // clears a disc.
      for (int32_t i = 0; i < path.table.Count(); ++i) {
        float at[2];
        path.PointAt(at, path.table[i].parameter);
        // Clearing from the previous place to this one, rather than around each place, leaves no
        // notches between them. The shift by kFieldLeft is made only for the call; previous stays
        // in screen coordinates.
        ClearAround(file.grid, previous[0] - Level::kFieldLeft, previous[1], at[0] - Level::kFieldLeft, at[1],
                    clearance);
        previous[0] = at[0];
        previous[1] = at[1];
      }
    }
  }

  if (grid.contains("spots")) {
    const json& spots = grid.at("spots");
    if (!spots.is_array()) Fail("grid.spots", "expected a list");
    for (size_t i = 0; i < spots.size(); ++i) {
      const std::string spotField = "grid.spots[" + std::to_string(i) + "]";
      OnlyKeys(spots[i], spotField, {"at", "radius"});
      double x = 0, y = 0;
      Point(Required(spots[i], "at", spotField), spotField + ".at", x, y);
      const double radius = Number(Required(spots[i], "radius", spotField), spotField + ".radius");
      // Both ends are the same point, which makes the cleared shape a disc. The spot is already
      // given in play-field coordinates and needs no shift.
      ClearAround(file.grid, x, y, x, y, radius);
    }
  }
}

// Throws DescriptionError at the first thing refused, so the caller gets either a complete,
// checked file or none.
LevelFile FromDescription(const json& description) {
  // "theme" is the play-field picture's look (content/tools/levels.cpp draws it).
  OnlyKeys(description, "level", {"screen", "xml", "theme", "paths", "junctions", "grid"});
  LevelFile file;
  file.screenImage = Name(Required(description, "screen", "level"), "screen");
  file.xmlName = Name(Required(description, "xml", "level"), "xml");

  const json& paths = Required(description, "paths", "level");
  if (!paths.is_array()) Fail("paths", "expected a list");
  for (size_t p = 0; p < paths.size(); ++p) {
    const std::string field = "paths[" + std::to_string(p) + "]";
    OnlyKeys(paths[p], field, {"flags", "points"});
    LevelFile::PathRecord record;
    record.flags = paths[p].contains("flags") ? PathFlags(paths[p].at("flags"), field + ".flags")
                                              : static_cast<uint8_t>(Path::kCrawlers | Path::kFliers);
    const json& points = Required(paths[p], "points", field);
    if (!points.is_array()) Fail(field + ".points", "expected a list of [x, y]");
    for (size_t i = 0; i < points.size(); ++i) {
      double x = 0, y = 0;
      Point(points[i], field + ".points[" + std::to_string(i) + "]", x, y);
      record.points.push_back(PathPoint{ToFloat(x), ToFloat(y)});
    }
    file.paths.push_back(record);
  }

  // The game's checks of the paths come first: the positions below are
  // measured on them.
  std::string error;
  {
    // A file with nothing but the paths lets Check judge them alone, before Level builds its
    // tables from them and before the junctions and grid exist.
    LevelFile geometry;
    geometry.paths = file.paths;
    if (!geometry.Check(error)) throw DescriptionError("refused as the game would refuse it: " + error);
  }
  const std::unique_ptr<Level> level = GamePaths(file);

  if (description.contains("junctions")) {
    const json& junctions = description.at("junctions");
    if (!junctions.is_array()) Fail("junctions", "expected a list");
    for (size_t j = 0; j < junctions.size(); ++j)
      file.junctions.push_back(ReadJunction(junctions[j], "junctions[" + std::to_string(j) + "]", file, *level));
  }
  ComputeGrid(file, description.contains("grid") ? description.at("grid") : json::object());

  // Now the whole file is checked, for rules the reading above does not apply: a branch junction
  // with a single option passes ReadJunction and is refused here.
  if (!file.Check(error)) throw DescriptionError("refused as the game would refuse it: " + error);
  return file;
}

// Both kinds of failure leave as DescriptionError with the path in front, so a caller that reads
// several files can tell which one was refused.
LevelFile ReadDescription(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw DescriptionError(path + ": cannot be opened");
  json description;
  try {
    description = json::parse(in);
  } catch (const json::parse_error& e) {
    throw DescriptionError(path + ": not JSON: " + e.what());
  }
  try {
    return FromDescription(description);
  } catch (const DescriptionError& e) {
    throw DescriptionError(path + ": " + e.what());
  }
}

// Builds the paths through Level to report their lengths and tables, so the file's paths must be
// ones the game accepts.
json Dump(const LevelFile& file) {
  auto narrow = [](const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
  };
  const std::unique_ptr<Level> level = GamePaths(file);
  json out;
  out["screen"] = narrow(file.screenImage);
  out["xml"] = narrow(file.xmlName);
  out["bytes"] = file.ByteSize();
  out["paths"] = json::array();
  for (size_t p = 0; p < file.paths.size(); ++p) {
    json path;
    path["flags"] = file.paths[p].flags;
    path["points"] = json::array();
    for (const PathPoint& point : file.paths[p].points) path["points"].push_back({point.x, point.y});
    path["length"] = level->paths[p].Length();
    path["tableEntries"] = level->paths[p].table.Count();
    out["paths"].push_back(path);
  }
  out["junctions"] = json::array();
  for (const Junction& junction : file.junctions) {
    json entry;
    entry["type"] = junction.type;
    entry["options"] = json::array();
    for (int i = 0; i < junction.optionCount; ++i) {
      const JunctionOption& option = junction.options[i];
      float at[2] = {0, 0};
      // An option's path index is not taken on trust here. If the file has no such path, the zeros
      // stay and the place is written as [-kFieldLeft, 0].
      if (option.path < file.paths.size()) {
        const Path& path = level->paths[option.path];
        path.PointAt(at, path.LengthToParam(option.position));
      }
      entry["options"].push_back(
          {{"path", option.path}, {"position", option.position}, {"at", {at[0] - Level::kFieldLeft, at[1]}}});
    }
    if (junction.linkCount > 0) entry["link"] = junction.linkedObject;
    out["junctions"].push_back(entry);
  }
  // Counts the pixels of each grid value. Values that do not occur get no entry, and the counts
  // add up to the size of the grid. JSON keys are texts, hence the to_string.
  std::map<int, size_t> counts;
  for (uint8_t g : file.grid) ++counts[g];
  json grid = json::object();
  for (const auto& [value, count] : counts) grid[std::to_string(value)] = count;
  out["grid"] = grid;
  return out;
}

}  // namespace lvltool
