// The level tool: descriptions made into level files (positions measured on
// the game's tables, the grid computed from the paths), refusals that name
// the field, level01 as the game loads it, and the picture.
#include <gtest/gtest.h>

#include <string>

#include "game/core/units/Defense.h"
#include "game/core/board/Level.h"
#include "tests/support/ShellFileTest.h"
#include "tools/lvltool/LevelDescription.h"
#include "tools/lvltool/LevelPicture.h"

namespace {

using nlohmann::json;

// Two straight paths that meet at (250, 200): path 0 runs 300 pixels to the right at y 200, path 1
// runs 150 pixels down at x 250 and ends there. With lengths this simple the positions and grid
// values expected below can be worked out by hand. Each call parses a new tree, so a test may
// change its own.
json Straight() {
  return json::parse(R"({
    "screen": "s.png", "xml": "l.XML",
    "paths": [
      {"flags": ["crawlers"], "points": [[100, 200], [200, 200], [300, 200], [400, 200]]},
      {"flags": 2, "points": [[250, 50], [250, 100], [250, 150], [250, 200]]}
    ],
    "junctions": [
      {"type": "branch", "options": [{"path": 0, "near": [250, 210]}, {"path": 1, "fromEnd": 0}]},
      {"options": [{"path": 0, "fromEnd": 8}], "link": 2}
    ],
    "grid": {"fill": 2, "pathClearance": 20, "areas": [{"rect": [0, 0, 50, 50], "value": 1}],
             "spots": [{"at": [600, 400], "radius": 10}]}
  })");
}

// The grid lies row by row, 688 bytes to a row: (10, 10) is byte 10 * 688 + 10 = 6890. Coordinates
// are the play field's and are not checked, so they must lie inside it.
uint8_t GridAt(const LevelFile& file, int x, int y) { return file.grid[static_cast<size_t>(y) * 688 + x]; }

TEST(LvlToolTest, DescriptionBecomesTheLevelFile) {
  const LevelFile file = lvltool::FromDescription(Straight());
  EXPECT_EQ(file.screenImage, L"s.png");
  ASSERT_EQ(file.paths.size(), 2u);
  EXPECT_EQ(file.paths[0].flags, 1);
  EXPECT_EQ(file.paths[1].flags, 2);
  ASSERT_EQ(file.junctions.size(), 2u);
  const Junction& branch = file.junctions[0];
  EXPECT_EQ(branch.type, Junction::kBranch);
  // The search looks only at the places in the path's table, so its answer can miss by part of a
  // step: hence a tolerance of 1 here, against 1e-3 for positions computed from the length.
  EXPECT_NEAR(branch.options[0].position, 150.0f, 1.0f);  // nearest place to (250, 210)
  EXPECT_NEAR(branch.options[1].position, 150.0f, 1e-3f);  // the end of path 1
  EXPECT_EQ(file.junctions[1].linkCount, 1);
  EXPECT_EQ(file.junctions[1].linkedObject, 2);
  // Path 0 is 300 long and fromEnd counts back from there: 300 - 8.
  EXPECT_NEAR(file.junctions[1].options[0].position, 292.0f, 1e-3f);

  // The grid: the fill, the area, 0 along the paths and on the spot.
  EXPECT_EQ(GridAt(file, 500, 450), 2);
  EXPECT_EQ(GridAt(file, 10, 10), 1);
  EXPECT_EQ(GridAt(file, 150, 200), 0);
  // Distances are taken from the pixel's centre: y 215.5 is 15.5 from the path, within the
  // clearance of 20, while y 225.5 below is 25.5 away and keeps the fill.
  EXPECT_EQ(GridAt(file, 150, 215), 0);
  EXPECT_EQ(GridAt(file, 150, 225), 2);
  EXPECT_EQ(GridAt(file, 250, 120), 0);  // along path 1
  EXPECT_EQ(GridAt(file, 600, 400), 0);
  EXPECT_EQ(GridAt(file, 600, 415), 2);

  // What the tool writes reads back as the game reads it.
  const std::vector<uint8_t> bytes = file.Serialize();
  LevelFile back;
  std::string error;
  ASSERT_TRUE(back.Parse(bytes.data(), bytes.size(), error)) << error;
  EXPECT_EQ(back.grid, file.grid);
  EXPECT_EQ(lvltool::Dump(back)["junctions"][1]["link"], 2);
}

TEST(LvlToolTest, RefusalsNameTheField) {
  struct Case {
    const char* pointer;  // JSON pointer of the value changed
    json value;
    const char* field;
  };
  const Case cases[] = {
      {"/paths/0/points/3", json::array({1, "x"}), "paths[0].points[3][1]"},
      {"/paths/0/points/3", json::array({1}), "paths[0].points[3]: expected [x, y]"},
      {"/paths/1/flags", json::array({"walkers"}), "paths[1].flags[0]"},
      {"/junctions/0/options/1/path", 5, "junctions[0].options[1].path"},
      {"/junctions/0/options/1/fromEnd", 400, "junctions[0].options[1]: position"},
      {"/junctions/1/link", 300, "junctions[1].link"},
      {"/junctions/1/colour", "red", "junctions[1].colour: unknown key"},
      {"/grid/fill", 4, "grid.fill"},
      {"/screen", 7, "screen: expected a text"},
      // What the game refuses, in the game's words.
      {"/paths/0/points/3", json::array({5000, 0}), "path 0 point 3"},
      {"/paths/1/points", json::array({{0, 0}, {1, 1}}), "path 1: point count 2"},
      {"/junctions/0/options", json::array({{{"path", 0}, {"position", 3}}}), "branch junction with 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    json description = Straight();
    // Assigning through the pointer creates a key that is not there yet, which is how "colour"
    // gets into junction 1; the other cases overwrite a value.
    description[json::json_pointer(c.pointer)] = c.value;
    try {
      lvltool::FromDescription(description);
      ADD_FAILURE() << "accepted";
    } catch (const lvltool::DescriptionError& e) {
      // The expected text need only occur somewhere in the message, so the words around the field
      // are free to change.
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
  // Eight copies of path 0 on top of the two present make ten paths. The copied path is accepted
  // on its own, so what is refused here is the number.
  json nine = Straight();
  for (int i = 0; i < 8; ++i) nine["paths"].push_back(nine["paths"][0]);
  EXPECT_THROW(lvltool::FromDescription(nine), lvltool::DescriptionError);
}

class LvlToolFiles : public testsupport::PlainFileTest {};

// Takes level01 the whole way: description, bytes, a file on disk, the game's reader and a
// committed Level.
TEST_F(LvlToolFiles, Level01LoadsInTheGame) {
  const LevelFile file = lvltool::ReadDescription(std::string(LEVEL_SOURCE_DIR) + "/level01.json");
  const std::vector<uint8_t> bytes = file.Serialize();
  ASSERT_TRUE(work.Write("level01.lvl", std::string(bytes.begin(), bytes.end())));
  LevelFile read;
  std::string error;
  ASSERT_TRUE(read.ReadFile(L"level01.lvl", error)) << error;
  Level level;
  level.Commit(read);
  EXPECT_EQ(level.screenImage, L"level01.png");
  EXPECT_EQ(level.xmlName, L"level01.XML");
  ASSERT_GE(level.junctionCount, 1);
  // Enemies reach the junction before the path's end.
  const Junction& end = level.junctions[0];
  EXPECT_LT(end.options[0].position, level.paths[end.options[0].path].Length());
  // Nothing may be placed on the path.
  float start[2];
  // LengthToParam turns 200 pixels along the path into the parameter PointAt wants. The result is
  // in screen coordinates, so kFieldLeft comes off x before CanPlaceAt is asked.
  level.paths[0].PointAt(start, level.paths[0].LengthToParam(200.0f));
  const float onPath[2] = {start[0] - Level::kFieldLeft, start[1]};
  // With an empty list of defenses, no neighbour can be the reason for the 0.
  EXPECT_EQ(level.CanPlaceAt(onPath, StableList<Defense>()), 0);
}

TEST_F(LvlToolFiles, PictureIsThePlayField) {
  const LevelFile file = lvltool::FromDescription(Straight());
  std::string error;
  const std::string out = work.File("picture.png");
  // The test never creates missing.png, and the picture must be written all the same.
  ASSERT_TRUE(lvltool::WritePicture(file, work.File("missing.png"), out, error)) << error;
  // A PNG whose header gives the play field's size.
  const std::string png = work.Read("picture.png");
  // A PNG holds its width in bytes 16 to 19 and its height in bytes 20 to 23, so the reads below
  // need this length.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.compare(1, 3, "PNG"), 0);
  // Reads four bytes, highest first: 0, 0, 2, 176 give 2 * 256 + 176 = 688. The step through
  // uint8_t matters where char is signed, as a byte above 127 would otherwise set all the higher
  // bits.
  auto be32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(png[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(png[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(png[at + 2])) << 8 | static_cast<uint8_t>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 688u);
  EXPECT_EQ(be32(20), 536u);
  EXPECT_FALSE(lvltool::WritePicture(file, "", work.File("no/such/folder/p.png"), error));
}

}  // namespace
