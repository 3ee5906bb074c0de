// The level file reader on random damage: files made from valid ones by
// changing, inserting and removing bytes of the header (the names, paths and
// junctions) and by cutting or lengthening the file. The reader must neither
// crash nor hang; whatever it accepts must write back to a file that reads the
// same and build its tables, in time linear in the file (the largest legal
// file is among the seeds, and the target has its time limit). Fixed seed, so
// every run sees the same files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/board/Level.h"
#include "game/core/board/LevelFile.h"
#include "platform/system/Random.h"
#include "tests/game/core/board/LevelFixtures.h"
#include "tests/support/FuzzBytes.h"

namespace {

using testsupport::FuzzBelow;

uint32_t Below(uint32_t n) { return FuzzBelow(n); }

// A valid file of random shape: up to 8 paths and 25 junctions.
LevelFile RandomLevel() {
  LevelFile file;
  file.screenImage = std::wstring(Below(12), L's');
  file.xmlName = std::wstring(Below(12), L'x');
  const uint32_t paths = Below(9);
  for (uint32_t p = 0; p < paths; ++p) {
    LevelFile::PathRecord path;
    path.flags = static_cast<uint8_t>(Below(4));
    const uint32_t points = 3 * Below(6) + 1;
    for (uint32_t i = 0; i < points; ++i)
      path.points.push_back({static_cast<float>(Below(700)), static_cast<float>(Below(540))});
    file.paths.push_back(path);
  }
  const uint32_t junctions = paths == 0 ? 0 : Below(26);
  for (uint32_t j = 0; j < junctions; ++j) {
    Junction junction;
    junction.type = Below(3) == 0 ? Junction::kBranch : 0;
    junction.optionCount = static_cast<uint8_t>(junction.type == Junction::kBranch ? 2 : Below(3));
    for (uint32_t i = 0; i < junction.optionCount; ++i)
      junction.options[i] = {static_cast<uint8_t>(Below(paths)), static_cast<float>(Below(800))};
    junction.linkCount = static_cast<uint8_t>(Below(2));
    junction.linkedObject = static_cast<uint8_t>(Below(256));
    file.junctions.push_back(junction);
  }
  return file;
}

std::string Mutate(std::string bytes, size_t header) {
  const uint32_t steps = 1 + Below(4);
  for (uint32_t step = 0; step < steps; ++step) {
    const size_t at = Below(static_cast<uint32_t>(std::min(header, bytes.size()) + 1));
    switch (Below(8)) {
      case 0:
        bytes.resize(Below(2) ? at : bytes.size() - std::min<size_t>(bytes.size(), Below(3)));
        break;
      case 1:
        if (at < bytes.size()) bytes[at] ^= static_cast<char>(1 << Below(8));
        break;
      case 2:
        bytes.insert(at, 1 + Below(8), static_cast<char>(Below(256)));
        break;
      case 3:
        if (at < bytes.size()) bytes.erase(at, 1 + Below(8));
        break;
      case 4:  // a float's bytes: NaN, infinity, a huge value
        if (at + 4 <= bytes.size()) {
          static const uint32_t kFloats[] = {0x7FC00000u, 0x7F800000u, 0xFF800000u, 0x4F000000u, 0x45800800u};
          const uint32_t bits = kFloats[Below(5)];
          for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(bits >> (8 * i));
        }
        break;
      case 5:
        bytes.append(1 + Below(3), '\0');
        break;
      default:
        if (at < bytes.size()) bytes[at] = static_cast<char>(Below(256));
        break;
    }
  }
  return bytes;
}

TEST(LevelFuzzTest, ReaderSurvivesAndRoundTrips) {
  plat::SRand(20261219);
  int accepted = 0;
  for (int n = 0; n < 600; ++n) {
    SCOPED_TRACE(n);
    // Now and then the largest legal file: its tables are the longest the
    // reader lets a file make.
    const uint32_t kind = Below(16);
    const LevelFile source = kind == 0 ? levelfixtures::Largest() : kind < 4 ? levelfixtures::Example() : RandomLevel();
    const std::vector<uint8_t> valid = source.Serialize();
    ASSERT_FALSE(valid.empty());
    const size_t header = valid.size() - LevelFile::kGridBytes;
    // Mostly damage in the header, where the counts are; now and then the
    // shared mutation anywhere in the file.
    const std::string whole(valid.begin(), valid.end());
    const std::string bytes =
        Below(5) == 0 ? testsupport::MutateBytes(whole, std::string("\0\1\3\x19\xff", 5),
                                                 [] { return std::string(1 + Below(4), static_cast<char>(Below(256))); })
                      : Mutate(whole, header);

    LevelFile file;
    std::string error;
    if (!file.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error)) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    ++accepted;
    // Written back it has the same length (the three unused bytes of an
    // option come back as 0) and reads back to the same bytes again.
    const std::vector<uint8_t> written = file.Serialize();
    EXPECT_EQ(written.size(), bytes.size());
    LevelFile again;
    ASSERT_TRUE(again.Parse(written.data(), written.size(), error)) << error;
    EXPECT_TRUE(again.Serialize() == written);
    Level level;
    level.Commit(file);
    for (int32_t p = 0; p < level.pathCount; ++p) {
      float out[2];
      level.paths[p].PointAt(out, level.paths[p].LengthToParam(level.paths[p].Length()));
      EXPECT_EQ(level.paths[p].SegmentCount(), static_cast<int32_t>(file.paths[p].points.size() / 3));
    }
  }
  // Some damage keeps the file valid (a changed coordinate or grid byte).
  EXPECT_GT(accepted, 0);
}

TEST(LevelFuzzTest, RandomBytesAreRefused) {
  plat::SRand(7);
  for (int n = 0; n < 300; ++n) {
    std::string bytes(Below(600), '\0');
    for (char& c : bytes) c = static_cast<char>(Below(256));
    LevelFile file;
    std::string error;
    // Far shorter than the grid: never a level.
    EXPECT_FALSE(file.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
