// The level tool's description reader on random damage: descriptions made
// from valid ones by damaging their bytes and by replacing values with values
// of other kinds and sizes. The reader must neither crash nor hang, refuse
// with a DescriptionError that names the field, and whatever it accepts must
// be a level file the game reads back. Fixed seed, so every run sees the same
// descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/board/LevelFile.h"
#include "platform/system/Random.h"
#include "tests/support/FuzzBytes.h"
#include "tools/lvltool/LevelDescription.h"

namespace {

using nlohmann::json;
using testsupport::FuzzBelow;

const char* const kSmall = R"({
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
})";

std::string Level01() {
  std::ifstream in(std::string(LEVEL_SOURCE_DIR) + "/level01.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A value of another kind or size than the one it replaces.
json OtherValue() {
  switch (FuzzBelow(15)) {
    case 0: return nullptr;
    // Beyond the ranges of int, long and float.
    case 12: return FuzzBelow(2) ? 1e10 : -1e10;
    case 13: return uint64_t{18446744073709551615u};
    case 14: return 1e300;
    case 1: return -1;
    case 2: return 2147483648.0;
    case 3: return -1e300;
    case 4: return 255;
    case 5: return 3.5;
    case 6: return "branch";
    case 7: return std::string(300, 'n');
    case 8: return json::array();
    case 9: return json::array({json::array({1e9, -1e9}), 7, "x"});
    case 10: return json::object({{"path", 9}, {"position", -5}});
    default: return true;
  }
}

// Replaces one value somewhere in the tree (or adds an unknown key).
void ReplaceSomeValue(json& node) {
  if ((node.is_object() || node.is_array()) && !node.empty() && FuzzBelow(4) != 0) {
    auto it = node.begin();
    std::advance(it, FuzzBelow(static_cast<uint32_t>(node.size())));
    ReplaceSomeValue(*it);
    return;
  }
  if (node.is_object() && FuzzBelow(3) == 0) {
    node["unknownKey"] = OtherValue();
    return;
  }
  node = OtherValue();
}

// Runs the reader on one description: a refusal is a DescriptionError with a
// message; an accepted level must survive the game's own reader.
void Read(const json& description) {
  try {
    const LevelFile file = lvltool::FromDescription(description);
    const std::vector<uint8_t> bytes = file.Serialize();
    ASSERT_FALSE(bytes.empty()) << description.dump();
    LevelFile back;
    std::string error;
    EXPECT_TRUE(back.Parse(bytes.data(), bytes.size(), error)) << error << " " << description.dump();
  } catch (const lvltool::DescriptionError& e) {
    EXPECT_NE(std::string(e.what()), "") << description.dump();
  }
}

TEST(LvlToolFuzzTest, DamagedDescriptionsAreRefusedOrRead) {
  plat::SRand(4711);
  const std::vector<std::string> bases = {kSmall, Level01()};
  ASSERT_FALSE(bases[1].empty()) << "level01.json not found";
  for (int round = 0; round < 300; ++round) {
    const std::string& base = bases[round % bases.size()];
    // Byte damage: most of it no longer parses, which the tool reports as such.
    const std::string text = testsupport::MutateBytes(base, "[]{}\",:-.e0123456789", [] {
      return std::string(1, "[]{}\",:-.e9"[FuzzBelow(11)]);
    });
    const json parsed = json::parse(text, nullptr, false);
    if (!parsed.is_discarded()) Read(parsed);
    // Value damage: a well-formed description with one to three wrong values.
    json description = json::parse(base);
    const uint32_t changes = 1 + FuzzBelow(3);
    for (uint32_t i = 0; i < changes; ++i) ReplaceSomeValue(description);
    Read(description);
    if (HasFatalFailure()) return;
  }
}

// Numbers far beyond the field and the types' ranges in each place that takes
// one: read (a clearance beyond the field clears all of it) or refused.
TEST(LvlToolFuzzTest, HugeNumbersAreHeldOrRefused) {
  struct Case {
    const char* pointer;
    json value;
    bool read;
  };
  const Case cases[] = {
      {"/grid/pathClearance", 1e10, true},
      {"/grid/pathClearance", -1e10, true},
      {"/grid/spots/0/radius", 1e10, true},
      {"/grid/spots/0/at", json::array({1e300, -1e300}), true},
      {"/paths/0/points/1", json::array({1e300, 1e10}), false},
      {"/junctions/1/options/0/fromEnd", -1e300, false},
      {"/junctions/0/options/1", json::object({{"path", 1}, {"position", 1e10}}), false},
      {"/junctions/1/link", uint64_t{18446744073709551615u}, false},
      {"/grid/fill", uint64_t{18446744073709551615u}, false},
  };
  for (const Case& c : cases) {
    json description = json::parse(kSmall);
    description[json::json_pointer(c.pointer)] = c.value;
    try {
      const LevelFile file = lvltool::FromDescription(description);
      EXPECT_TRUE(c.read) << c.pointer;
      if (std::string(c.pointer) == "/grid/pathClearance" && c.value.get<double>() > 0) {
        EXPECT_EQ(std::count(file.grid.begin(), file.grid.end(), 0), static_cast<long>(file.grid.size()));
      }
    } catch (const lvltool::DescriptionError& e) {
      EXPECT_FALSE(c.read) << c.pointer << ": " << e.what();
    }
  }
}

}  // namespace
