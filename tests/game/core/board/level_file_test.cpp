// The level file: written and read back, damaged files refused with the
// level in play left as it was, and what a taken level resets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "game/core/board/Level.h"
#include "game/core/board/LevelFile.h"
#include "game/core/board/LevelObj.h"
#include "platform/system/Files.h"
#include "tests/game/core/board/LevelFixtures.h"
#include "tests/support/ShellFileTest.h"

namespace {

using levelfixtures::Bytes;
using levelfixtures::Example;

// A test starts with the templates read and with the XML files that the level files name in place,
// so Load can run from the level file through to the objects.
class LevelFileTest : public testsupport::PlainFileTest {
 protected:
  void SetUp() override {
    testsupport::PlainFileTest::SetUp();
    ASSERT_TRUE(level.ReadTemplates(levelfixtures::kTemplates));
    ASSERT_TRUE(plat::MakeDirectories(work.File("xml")));
    for (const char* name : {"xml/level01.XML", "xml/level02.XML", "xml/challenge03.XML"})
      ASSERT_TRUE(work.Write(name, levelfixtures::LevelXmlText()));
  }
  // The level in play: the example and its level XML.
  void LoadExample() {
    ASSERT_TRUE(work.Write("level.lvl", Bytes(Example())));
    ASSERT_TRUE(level.Load(L"level.lvl"));
  }

  Level level;
};

TEST_F(LevelFileTest, ExampleWritesTheDocumentedLengthAndReadsBack) {
  const LevelFile example = Example();
  const std::string bytes = Bytes(example);
  EXPECT_EQ(bytes.size(), 368878u);
  EXPECT_EQ(example.ByteSize(), 368878u);
  // The explicit length 4 keeps the zero bytes in the string. An octal escape takes at most three
  // digits, so \000 ends before the 1 and the bytes are 'l', 0, '1', 0.
  EXPECT_EQ(bytes.compare(0, 4, std::string("l\0001\000", 4)), 0);  // UTF-16LE
  LevelFile back;
  std::string error;
  ASSERT_TRUE(back.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error)) << error;
  EXPECT_EQ(back.screenImage, L"l1.jpg");
  EXPECT_EQ(back.xmlName, L"level01.XML");
  ASSERT_EQ(back.paths.size(), 1u);
  EXPECT_EQ(back.paths[0].flags, 3);
  ASSERT_EQ(back.paths[0].points.size(), 7u);
  EXPECT_FLOAT_EQ(back.paths[0].points[6].x, 600.0f);
  ASSERT_EQ(back.junctions.size(), 1u);
  EXPECT_EQ(back.junctions[0].optionCount, 1);
  EXPECT_FLOAT_EQ(back.junctions[0].options[0].position, 592.0f);
  EXPECT_EQ(back.junctions[0].linkCount, 1);
  EXPECT_EQ(back.grid, example.grid);
  EXPECT_EQ(Bytes(back), bytes);
}

TEST_F(LevelFileTest, LoadKeepsScreenCoordinatesAndTables) {
  LoadExample();
  EXPECT_EQ(level.pathCount, 1);
  EXPECT_EQ(level.screenImage, L"l1.jpg");
  EXPECT_EQ(level.xmlName, L"level01.XML");
  EXPECT_FLOAT_EQ(level.paths[0].points[0].x, 112.0f);  // play-field x + 112
  // The shift of 112 moves the whole path, so its length is still the 600 pixels between file x 0
  // and 600.
  EXPECT_FLOAT_EQ(level.paths[0].Length(), 600.0f);
  EXPECT_EQ(level.paths[0].SegmentCount(), 2);
  EXPECT_EQ(level.junctionCount, 1);
  EXPECT_TRUE(level.perfect);
  EXPECT_EQ(level.placementGrid[5], 1);
}

TEST_F(LevelFileTest, DamagedFilesAreRefusedAndTheLevelStays) {
  using namespace levelfixtures;
  const std::string good = Bytes(Example());
  auto with = [&](size_t at, uint8_t value) {
    std::string b = good;
    b[at] = static_cast<char>(value);
    return b;
  };
  auto floatAt = [&](size_t at, float value) {
    std::string b = good;
    std::memcpy(&b[at], &value, 4);
    return b;
  };
  std::string longName = good;
  // "l1.jpg" and its terminator are 7 UTF-16 units, 14 bytes. They give way to 256 units of two
  // 'a' bytes each and a new terminator, so what follows the name is unchanged.
  longName.replace(0, 14, std::string(2 * 256, 'a') + std::string(2, '\0'));
  // The byte after the junction count is the first junction's type. Type 1 makes it a branch,
  // while the example gives it a single option.
  std::string branchOneOption = with(kJunctionCountAt + 1, 1);
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // The reason is part of the expected message, so a file refused on other grounds fails its case.
  // 6 points are not 3k + 1, path index 1 is out of range with a single path, and 4 bytes past the
  // first point's x lies its y.
  const Case cases[] = {
      {"nine paths", with(kPathCountAt, 9), "path count 9"},
      {"point count 6", with(kPointCountAt, 6), "point count 6"},
      {"26 junctions", with(kJunctionCountAt, 26), "junction count 26"},
      {"three options", with(kOptionCountAt, 3), "option count 3"},
      {"two links", with(kLinkCountAt, 2), "linked-object count 2"},
      {"name of 256", longName, "screen image name"},
      {"short by one byte", good.substr(0, good.size() - 1), "ends inside the placement grid"},
      {"one byte too many", good + '\x03', "1 bytes follow"},
      {"NaN point", floatAt(kFirstPointAt + 4, std::numeric_limits<float>::quiet_NaN()), "path 0 point 0"},
      {"point beyond 4096", floatAt(kFirstPointAt, 4096.5f), "path 0 point 0"},
      {"bad path index", with(kOptionPathAt, 1), "path index 1"},
      {"one-option branch", branchOneOption, "branch junction with 1"},
      {"empty", std::string(), "ends inside screen image name"},
  };
  LoadExample();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelFile file;
    std::string error;
    EXPECT_FALSE(file.Parse(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;

    ASSERT_TRUE(work.Write("bad.lvl", c.bytes));
    // Taking a level sets perfect, so false serves as a mark here: it would turn true if the
    // refused file had got as far as the resets.
    level.perfect = false;
    EXPECT_FALSE(level.Load(L"bad.lvl"));
    EXPECT_FALSE(level.perfect);  // no reset happened
    EXPECT_EQ(level.pathCount, 1);
    EXPECT_EQ(level.paths[0].points.Count(), 7);
    EXPECT_FLOAT_EQ(level.paths[0].Length(), 600.0f);
    EXPECT_EQ(level.junctionCount, 1);
    EXPECT_EQ(level.screenImage, L"l1.jpg");
    EXPECT_EQ(level.placementGrid[6], 2);
  }
  EXPECT_FALSE(level.Load(L"missing.lvl"));
  EXPECT_EQ(level.pathCount, 1);
}

// Serialize gives no bytes for a file that Check refuses. The file is set back to the example
// before each further fault, so one refusal cannot hide another.
TEST_F(LevelFileTest, WriterRefusesWhatTheReaderWould) {
  LevelFile file = Example();
  file.paths[0].points.resize(256);  // 3k + 1, but more than a byte holds
  std::string error;
  EXPECT_FALSE(file.Check(error));
  EXPECT_TRUE(file.Serialize().empty());
  file = Example();
  file.junctions[0].type = 200;
  EXPECT_FALSE(file.Check(error));
  file = Example();
  // The length 3 is needed to get the zero into the string. A name ends at its terminator, so the
  // reader would stop after 'a' and take the rest for the next field.
  file.xmlName = std::wstring(L"a\0b", 3);
  EXPECT_FALSE(file.Check(error));
  file = Example();
  file.junctions[0].options[0].position = INFINITY;
  EXPECT_FALSE(file.Check(error));
  EXPECT_NE(error.find("junction 0 option 0"), std::string::npos) << error;
}

// The level file alone cannot tell whether a link is valid, because the objects come from the XML
// it names. Load has to compare the index with the object count: with four objects, 0 to 3 fit.
TEST_F(LevelFileTest, LinksAreCheckedAgainstTheObjects) {
  LevelFile file = Example();
  file.junctions[0].linkedObject = 3;  // the bed: the fourth object
  ASSERT_TRUE(work.Write("level.lvl", Bytes(file)));
  EXPECT_TRUE(level.Load(L"level.lvl"));
  file.junctions[0].linkedObject = 4;  // there are four
  ASSERT_TRUE(work.Write("level.lvl", Bytes(file)));
  EXPECT_FALSE(level.Load(L"level.lvl"));
}

TEST_F(LevelFileTest, SecondLevelRebuildsEveryPath) {
  LoadExample();
  LevelFile second = Example();
  second.screenImage = L"l2.png";
  second.xmlName = L"level02.XML";
  LevelFile::PathRecord shorter;
  shorter.flags = 1;
  shorter.points = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
  // The first path shrinks from 7 points to 4 and the second comes into use, so points or tables
  // left from the example would show in the counts or in the length of 30.
  second.paths = {shorter, shorter};
  second.junctions.clear();
  ASSERT_TRUE(work.Write("second.lvl", Bytes(second)));
  // These values differ from a fresh level's. A flower total that was added to and not reset would
  // come out as 90, the 40 left over plus the new bed's 50.
  level.flowerHealth = 40;
  level.bossWave = true;
  level.branchStartCursor = 9;
  ASSERT_TRUE(level.Load(L"second.lvl"));
  EXPECT_EQ(level.pathCount, 2);
  for (int32_t p = 0; p < 2; ++p) {
    EXPECT_EQ(level.paths[p].points.Count(), 4);
    EXPECT_EQ(level.paths[p].SegmentCount(), 1);
    EXPECT_FLOAT_EQ(level.paths[p].Length(), 30.0f);
  }
  EXPECT_EQ(level.paths[2].points.Count(), 0);
  EXPECT_EQ(level.junctionCount, 0);
  EXPECT_EQ(level.flowerHealth, 50);  // the new level's bed
  EXPECT_FALSE(level.bossWave);
  EXPECT_EQ(level.branchStartCursor, 0);
  EXPECT_EQ(level.xmlName, L"level02.XML");
}

TEST_F(LevelFileTest, ChallengeKeepsItsXmlName) {
  level.challenge = true;
  // The level file names level01.XML, but a challenge keeps the name set before Load; the screen
  // image is still taken from the file.
  level.xmlName = L"challenge03.XML";
  ASSERT_TRUE(work.Write("level.lvl", Bytes(Example())));
  ASSERT_TRUE(level.Load(L"level.lvl"));
  EXPECT_EQ(level.xmlName, L"challenge03.XML");
  EXPECT_EQ(level.screenImage, L"l1.jpg");
}

}  // namespace
